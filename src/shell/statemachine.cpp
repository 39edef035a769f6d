#include "shell/statemachine.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "build_config.h"
#include "data/pak.h"
#include "editor/editor.h"
#include "game/codes.h"
#include "game/game.h"
#include "game/progress.h"
#include "game/screen.h"
#include "game/stage.h"
#include "play/explosions.h"
#include "play/gameloop.h"
#include "render/text.h"
#include "replay/replay.h"
#include "shell/choosers.h"
#include "shell/levelstart.h"
#include "shell/mainmenu.h"
#include "shell/startup.h"

namespace shell {
namespace {
namespace key = platform::key;

// Hits of several keys, every one of them read (and so consumed) even when an earlier one hit.
bool anyhit(game::Game& g, std::initializer_list<int> scancodes, bool leftButton = false) {
  bool hit = false;
  for (int k : scancodes) hit = (g.rt.KeyHit(k) > 0) | hit;
  if (leftButton) hit = (g.rt.MouseHit(1) > 0) | hit;
  return hit;
}

// kStateMainMenu: what every entry to the main menu does before the menu itself runs.
void mainmenustate(game::Game& g) {
  platform::Runtime& rt = g.rt;
  game::Shell& s = g.shell;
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
  g.run.showgrid = s.difficulity == game::kNormal ? 1 : 0;
  mainmenu(g);
}

// The level's title screen, with the screen left behind sliding up and away.
void titlescreen(game::Game& g, platform::Image snapshot) {
  platform::Runtime& rt = g.rt;
  game::Run& run = g.run;
  int top = 0;
  // A file the level before could not write is told here, once.
  const std::string note = std::exchange(g.shell.writenote, "");
  // Play reads no clicks: one made during the level before would pass this screen at once.
  rt.FlushKeys();
  rt.FlushMouse();
  for (;;) {
    rt.Cls();
    if (top > -600) top -= 8;
    rt.DrawBlock(snapshot, -16, top);
    if (rt.KeyHit(key::kEsc)) {
      run.mainmenu = 1;
      g.game.state = game::kStateMainMenu;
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
    if (!note.empty()) render::helpbox(g, note, run.tutorial ? 400 : 350);
    game::showbuffer(g);
    if (anyhit(g, {g.keys.spacebar, key::kEnter, key::kKpEnter}, true) || run.mainmenu) break;
  }
}

void congratulations(game::Game& g) {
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
    game::showbuffer(g);
    if (anyhit(g, {g.keys.spacebar, key::kEsc})) break;
  }
}

// Lines of text, each centred at its height, on a cleared screen until Space or Esc.
// Nothing pressed before the screen shows answers it, and its answer goes no further.
void waitscreen(game::Game& g, std::initializer_list<std::pair<std::string, int>> lines) {
  g.rt.FlushKeys();
  g.rt.FlushMouse();
  do {
    g.rt.Cls();
    for (const auto& [text, y] : lines) render::displaytext(g, text, 0, y, 1, 1);
    game::showbuffer(g);
  } while (!anyhit(g, {key::kEsc, g.keys.spacebar}));
  g.rt.FlushKeys();
  g.rt.FlushMouse();
}

// A stage that is missing or cannot be read (a damaged or foreign file chosen as a user level)
// is not played: the world would still hold the level before it, or nothing. The reason stays
// on screen until Space or Esc, and the game goes back to the main menu.
void unreadablestage(game::Game& g, const std::string& stage, LevelStart why) {
  waitscreen(g, {{leveltitle(g, stage), 250},
                 {refusalreason(g, why), 300},
                 {"SPACE BAR/ESC TO RETURN TO MAIN MENU", 580}});
  g.game.state = game::kStateMainMenu;
  g.game.levelno = 0;
  g.run.user = 0;
  g.run.demomode = 0;
  g.run.tutorial = 0;
}

// kStateNextLevel: the next stage is chosen, announced and loaded; or every level is done.
void nextlevel(game::Game& g) {
  platform::Runtime& rt = g.rt;
  game::Run& run = g.run;
  openlevel(g);
  const platform::Image snapshot = rt.CopyImage(g.assets.bufferimg);
  if (g.game.levelno >= game::kShippedLevels) {
    rt.FreeImage(snapshot);
    congratulations(g);
    g.game.state = game::kStateMainMenu;
    return;
  }
  if (g.game.levelno == 0 && run.user == 0 && run.demomode == 0) chooselevel(g);
  if (run.tutorial) {
    run.demomode = 1;
    run.tutno += 1;
    if (run.tutno == 1) choosetutorial(g);
    // There is no tutorial after the eleventh: a death in it ends the tutorials as finishing does.
    if (run.tutno > game::kTutorials) run.mainmenu = 1;
  }
  if (run.mainmenu) {
    run.mainmenu = 0;
    g.game.state = game::kStateMainMenu;
    rt.FreeImage(snapshot);
    pakcleanstep(g);
    rt.FlushKeys();
    return;
  }
  titlescreen(g, snapshot);
  rt.FreeImage(snapshot);
  const std::string stage = nextstagename(g);
  const LevelStart started = startlevel(g);
  if (started != LevelStart::Started) unreadablestage(g, stage, started);
}

// kStateGameOver.
void gameover(game::Game& g) {
  platform::Runtime& rt = g.rt;
  rt.StopChannel(g.shell.song);
  waitscreen(g, {{"GAME OVER", 300}});
  g.game.state = game::kStateMainMenu;
  g.run.user = 0;
  rt.StopChannel(g.shell.sfx);
}

void playstate(game::Game& g) {
  while (g.game.state == game::kStatePlay) {
    play::updategame(g);
    play::rendergame(g);
  }
}

}  // namespace

void runstates(game::Game& g) {
  while (g.game.state != 0) {
    switch (g.game.state) {
      case game::kStateMainMenu:
        mainmenustate(g);
        break;
      case game::kStatePlay:
        playstate(g);
        break;
      case game::kStateNextLevel:
        nextlevel(g);
        break;
      case game::kStateGameOver:
        gameover(g);
        break;
      case game::kStateEditor:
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
