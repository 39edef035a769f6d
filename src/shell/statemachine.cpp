#include "shell/statemachine.h"

#include "shell/game.h"
#include "shell/startup.h"

namespace shell {
namespace {

// The title screen until the main menu is built on it: the title picture each frame, and Esc
// leaves the game as the menu's quit does.
void mainmenu(Game& g) {
  platform::Runtime& rt = g.rt;
  const Assets& a = g.assets;
  rt.SetBuffer(rt.ImageBuffer(a.bufferimg));
  rt.ChangeDir(g.shell.apppath);
  rt.FlushKeys();
  rt.StopChannel(g.shell.sfx);
  rt.StopChannel(g.shell.song);
  g.shell.song = rt.PlayMusic("Music\\Title.ogg");
  rt.Viewport(0, 0, 800, 600);
  rt.Origin(0, 0);
  while (g.game.state == kStateMainMenu) {
    rt.DrawBlock(a.title, 0, 0);
    rt.CopyRect(0, 0, 800, 600, 0, 0, rt.ImageBuffer(a.bufferimg), rt.BackBuffer());
    rt.Flip();
    if (rt.KeyHit(platform::key::kEsc)) {
      pakclean(g);
      rt.End();
    }
  }
}

}  // namespace

void runstates(Game& g) {
  while (g.game.state != 0) {
    switch (g.game.state) {
      case kStateMainMenu:
        mainmenu(g);
        break;
      default:
        // A state with nothing to run still lets a frame pass, so the loop never spins.
        g.rt.Flip();
        break;
    }
  }
}

}  // namespace shell
