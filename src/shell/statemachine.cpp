#include "shell/statemachine.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "build_config.h"
#include "data/pak.h"
#include "data/stage.h"
#include "editor/editor.h"
#include "play/explosions.h"
#include "play/gameloop.h"
#include "render/text.h"
#include "replay/replay.h"
#include "shell/choosers.h"
#include "shell/game.h"
#include "shell/levelstart.h"
#include "shell/mainmenu.h"
#include "shell/progress.h"
#include "shell/startup.h"

namespace shell {
namespace {
namespace key = platform::key;

void showframe(Game& g) {
  platform::Runtime& rt = g.rt;
  rt.CopyRect(0, 0, 800, 600, 0, 0, rt.ImageBuffer(g.assets.bufferimg), rt.BackBuffer());
  rt.Flip();
}

void playframe(Game& g) {
  g.rt.Viewport(16, 0, 768, 600);
  g.rt.Origin(16, 0);
}

// Hits of several keys, every one of them read (and so consumed) even when an earlier one hit.
bool anyhit(Game& g, std::initializer_list<int> scancodes, bool leftButton = false) {
  bool hit = false;
  for (int k : scancodes) hit = (g.rt.KeyHit(k) > 0) | hit;
  if (leftButton) hit = (g.rt.MouseHit(1) > 0) | hit;
  return hit;
}

// State 31: what every entry to the main menu does before the menu itself runs.
void mainmenustate(Game& g) {
  platform::Runtime& rt = g.rt;
  Shell& s = g.shell;
  s.sfxvol = s.tmpsfxvol;
  s.musicvol = s.tmpmusicvol;
  g.run.tutorial = 0;
  rt.SetBuffer(rt.ImageBuffer(g.assets.bufferimg));
  rt.ChangeDir(s.apppath);
  g.run.user = 0;
  g.run.mainmenu = 0;
  g.run.demomode = 0;
  // A click that ended the screen before (game over, a refused level) is no choice on the menu.
  rt.FlushKeys();
  rt.FlushMouse();
  rt.StopChannel(s.sfx);
  rt.StopChannel(s.song);
  // The title music plays at the runtime's own volume, whatever the music volume is.
  s.song = rt.PlayMusic("Music\\Title.ogg");
  rt.Viewport(0, 0, 800, 600);
  rt.Origin(0, 0);
  g.world.editmode = 1;
  g.run.cantfly = 1;
  g.run.showgrid = s.difficulity == 1 ? 1 : 0;
  mainmenu(g);
}

// The level's title screen, with the screen left behind sliding up and away.
void titlescreen(Game& g, platform::Image snapshot) {
  platform::Runtime& rt = g.rt;
  Run& run = g.run;
  int top = 0;
  // Play reads no clicks: one made during the level before would pass this screen at once.
  rt.FlushKeys();
  rt.FlushMouse();
  for (;;) {
    rt.Cls();
    if (top > -600) top -= 8;
    rt.DrawBlock(snapshot, -16, top);
    if (rt.KeyHit(key::kEsc)) {
      run.mainmenu = 1;
      g.game.state = kStateMainMenu;
    }
    if (run.user == 0) {
      const std::string name = "LEVEL " + std::to_string(g.game.levelno + 1);
      render::displaytext(g, name, 0, 250, 1, 1);
      render::displaytext(g, "&&&&&&&&&&", 0, 270, 1, 1);
      render::flashingmsg(g, "SPACE/ENTER/LMB TO CONTINUE", 1000, 0, 580, 1, 0);
      run.replayname = name;
    } else {
      if (run.tutorial == 0) {
        render::displaytext(g, "LEVEL " + platform::Upper(run.userstage), 0, 250, 1, 1);
      } else {
        render::displaytext(g, "TUTORIAL " + std::to_string(run.tutno), 0, 250, 1, 1);
        render::helpbox(g, g.tables.tut[run.tutno], 350);
        run.userstage = "Tut" + std::to_string(run.tutno);
      }
      render::flashingmsg(g, "SPACE/ENTER/LMB TO CONTINUE", 1000, 0, 580, 1, 0);
      run.replayname = platform::Upper(run.userstage);
    }
    showframe(g);
    if (anyhit(g, {g.keys.spacebar, key::kEnter, key::kKpEnter}, true) || run.mainmenu) break;
  }
}

void congratulations(Game& g) {
  platform::Runtime& rt = g.rt;
  int a = 0, b = 0;
  for (;;) {
    if (!rt.ChannelPlaying(g.shell.song)) {
      g.shell.song = rt.PlayMusic("Music\\Song2.ogg");
      rt.ChannelVolume(g.shell.song, g.shell.musicvol);
    }
    a = (a + 1) % 96;
    b = (b + 1) % 192;
    rt.Cls();
    rt.TileImage(g.assets.back, b, a, 11);
    render::displaytext(g, "CONGRATULATIONS....!!", 0, 200, 1, 1);
    render::displaytext(g, "YOU HAVE FINISHED ALL LEVELS SUCCESSFULLY %", 0, 230, 1, 1);
    render::displaytext(g, "%-%-%-%  YOU ARE ONE OF THE BEST  %-%-%-%", 0, 300, 1, 0);
    render::displaytext(g, "- WE HOPE YOU ENJOYED THE GAME -", 0, 350, 1, 1);
    render::displaytext(g, "SPACE BAR/ESC TO RETURN TO MAIN MENU", 0, 580, 1, 1);
    if (rt.Rnd(0, 1000) > 850) {
      const int x = platform::RoundToInt(rt.Rnd(0, 800));
      const int y = platform::RoundToInt(rt.Rnd(0, 600));
      const int speed = 50 + platform::RoundToInt(rt.Rnd(0, 2));
      const int count = 80 + platform::RoundToInt(rt.Rnd(0, 500));
      play::makeexplosion(g, x, y, speed, count);
    }
    play::updateexplosion(g);
    play::updateexplosion(g);
    showframe(g);
    if (anyhit(g, {g.keys.spacebar, key::kEsc})) break;
  }
}

// Lines of text, each centred at its height, on a cleared screen until Space or Esc.
// Nothing pressed before the screen shows answers it, and its answer goes no further.
void waitscreen(Game& g, std::initializer_list<std::pair<std::string, int>> lines) {
  g.rt.FlushKeys();
  g.rt.FlushMouse();
  do {
    g.rt.Cls();
    for (const auto& [text, y] : lines) render::displaytext(g, text, 0, y, 1, 1);
    showframe(g);
  } while (!anyhit(g, {key::kEsc, g.keys.spacebar}));
  g.rt.FlushKeys();
  g.rt.FlushMouse();
}

// A stage that is missing or cannot be read (a damaged or foreign file chosen as a user level)
// is not played: the world would still hold the level before it, or nothing. The reason stays
// on screen until Space or Esc, and the game goes back to the main menu.
void unreadablestage(Game& g, const std::string& stage, LevelStart why) {
  waitscreen(g, {{leveltitle(g, stage), 250},
                 {refusalreason(g, why), 300},
                 {"SPACE BAR/ESC TO RETURN TO MAIN MENU", 580}});
  g.game.state = kStateMainMenu;
  g.game.levelno = 0;
  g.run.user = 0;
  g.run.demomode = 0;
  g.run.tutorial = 0;
}

// State 27: the next stage is chosen, announced and loaded; or every level is done.
void nextlevel(Game& g) {
  platform::Runtime& rt = g.rt;
  Run& run = g.run;
  openlevel(g);
  const platform::Image snapshot = rt.CopyImage(g.assets.bufferimg);
  if (g.game.levelno >= 70) {
    rt.FreeImage(snapshot);
    congratulations(g);
    g.game.state = kStateMainMenu;
    return;
  }
  if (g.game.levelno == 0 && run.user == 0 && run.demomode == 0) chooselevel(g);
  if (run.tutorial) {
    run.demomode = 1;
    run.tutno += 1;
    if (run.tutno == 1) choosetutorial(g);
    // There is no tutorial after the eleventh: a death in it ends the tutorials as finishing does.
    if (run.tutno > 11) run.mainmenu = 1;
  }
  if (run.mainmenu) {
    run.mainmenu = 0;
    g.game.state = kStateMainMenu;
    rt.FreeImage(snapshot);
    pakclean(g);
    rt.FlushKeys();
    return;
  }
  titlescreen(g, snapshot);
  rt.FreeImage(snapshot);
  const std::string stage = nextstagename(g);
  const LevelStart started = startlevel(g);
  if (started != LevelStart::Started) unreadablestage(g, stage, started);
}

// State 28.
void gameover(Game& g) {
  platform::Runtime& rt = g.rt;
  rt.StopChannel(g.shell.song);
  waitscreen(g, {{"GAME OVER", 300}});
  g.game.state = kStateMainMenu;
  g.run.user = 0;
  rt.StopChannel(g.shell.sfx);
}

void playstate(Game& g) {
  while (g.game.state == kStatePlay) {
    play::updategame(g);
    play::rendergame(g);
  }
}

}  // namespace

void quit(Game& g) {
  platform::Runtime& rt = g.rt;
  Shell& s = g.shell;
  rt.FlushKeys();
  rt.FlushMouse();
  while (s.quit == 0) {
    showframe(g);
    rt.DrawImage(g.assets.esc_quit, 300, 280);
    if (rt.KeyHit(key::kY)) s.quit = 1;
    if (rt.KeyHit(key::kN)) s.quit = 2;
  }
  // What was pressed or clicked while the question stood is not for the screen under it.
  rt.FlushKeys();
  rt.FlushMouse();
  rt.SetBuffer(rt.ImageBuffer(g.assets.bufferimg));
  if (s.quit == 1) {
    if (g.game.state == kStateMainMenu) {
      pakclean(g);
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
    if (g.game.state == kStatePlay) playframe(g);
  }
}

void levelcompleted(Game& g) {
  g.world.weaponlist.clear();
  if (g.run.demomode == 0 && g.run.user == 1) replay::savereplay(g);
  g.game.state = kStateNextLevel;
  g.run.demomode = 0;
  if (g.run.tutorial && g.run.tutno > 10) g.game.state = kStateMainMenu;
  // Only a shipped level is marked done, but the progress file is written at every completion,
  // so a missing or shortened one is made whole again by whatever level is finished next.
  if (g.run.user == 0 && g.game.levelno >= 1 && g.game.levelno <= kShippedLevels)
    g.played[g.game.levelno] = g.game.levelno;
  writeprogress(g);
  g.rt.FlushKeys();
}

void runstates(Game& g) {
  while (g.game.state != 0) {
    switch (g.game.state) {
      case kStateMainMenu:
        mainmenustate(g);
        break;
      case kStatePlay:
        playstate(g);
        break;
      case kStateNextLevel:
        nextlevel(g);
        break;
      case kStateGameOver:
        gameover(g);
        break;
      case kStateEditor:
        editor::editorloop(g);
        break;
      default:
        // A state with nothing to run still lets a frame pass, so the loop never spins.
        g.rt.Flip();
        break;
    }
  }
}

}  // namespace shell
