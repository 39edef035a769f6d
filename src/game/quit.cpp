#include "game/quit.h"

#include "data/pak.h"
#include "game/game.h"
#include "game/screen.h"
#include "platform/keys.h"

namespace game {
namespace {
namespace key = platform::key;
}  // namespace

void quit(Game& g) {
  platform::Runtime& rt = g.rt;
  Shell& s = g.shell;
  rt.FlushKeys();
  rt.FlushMouse();
  while (s.quit == 0) {
    showbuffer(g);
    rt.DrawImage(g.assets.esc_quit, 300, 280);
    if (rt.KeyHit(key::kY)) s.quit = 1;
    if (rt.KeyHit(key::kN)) s.quit = 2;
    // A controller answers with A (yes) and B (no); both are read every frame.
    const int yes = rt.JoyHit(1);
    const int no = rt.JoyHit(2);
    if (s.quit == 0 && yes != 0) s.quit = 1;
    if (s.quit == 0 && no != 0) s.quit = 2;
  }
  // What was pressed or clicked while the question stood is not for the screen under it.
  rt.FlushKeys();
  rt.FlushMouse();
  rt.SetBuffer(rt.ImageBuffer(g.assets.bufferimg));
  if (s.quit == 1) {
    if (g.game.state == kStateMainMenu) {
      data::pakclean(rt.files(), g.pak);
      loadingstep(g);
      rt.End();
    }
    if (g.game.state == kStatePlay) {
      g.game.state = kStateMainMenu;
      s.quit = 0;
      rt.StopChannel(s.song);
    }
    // In the editor the answer stays 1, and the editor's loop ends on it.
  } else {
    s.quit = 0;
    if (g.game.state == kStatePlay) game::playframe(g);
  }
}

}  // namespace game
