#include "shell/mainmenu.h"

#include <string>
#include <utility>

#include "build_config.h"
#include "data/pak.h"
#include "game/codes.h"
#include "game/game.h"
#include "game/quit.h"
#include "game/screen.h"
#include "platform/keys.h"
#include "platform/strings.h"
#include "render/instructions.h"
#include "render/text.h"
#include "shell/keys.h"
#include "shell/prefs.h"

namespace shell {
namespace {

namespace key = platform::key;

// The menu's six entries, top to bottom, and where the highlight of each sits.
enum Entry { kPlay, kInstructions, kTutorials, kEditor, kOptions, kQuit };
constexpr int kEntries = 6;
constexpr int kFirstPos = 327;
constexpr int kEntryHeight = 44;
// The line of a note above the entries.
constexpr int kNoteY = 300;

// The options screen's seven rows, 40 pixels apart from y 220.
enum Row { kDifficulty, kControls, kRedefine, kMusic, kEffects, kScreenMode, kExit };
constexpr int kRows = 7;
constexpr int kFirstRowY = 220;
constexpr int kRowHeight = 40;

constexpr const char* kOptionLabels[kRows] = {
    "DIFFICULTY", "CONTROLS", "REDEFINE KEYS", "MUSIC VOLUME", "SFX VOLUME", "SCREEN MODE", "EXIT"};
constexpr const char* kOptionHelp[kRows] = {
    "Setting difficulity to hard makes mummies harder and disables rooms grid.",
    "Choose controls (Keyboard or Joystick)",
    "Redefine keyboard to control the player during game.",
    "Adjust music volume.",
    "Adjust sound effects volume.",
    "You need to quit and restart the game for changes to take effect",
    "Return to main menu."};

void playclick(game::Game& g) {
  g.shell.sfx = g.rt.PlaySound(g.assets.sndoptions);
  g.rt.ChannelVolume(g.shell.sfx, g.shell.sfxvol);
}

// The pointer beside the highlighted line turns one picture every six frames; both screens
// share its counters, so it never restarts.
void animatearrow(game::Game& g, int x, int y) {
  game::Menu& m = g.menu;
  m.arrowcounter = (m.arrowcounter + 1) % 6;
  if (m.arrowcounter == 0) m.arrowframe = (m.arrowframe + 1) % 10;
  g.rt.DrawImage(g.assets.arrow, x, y, m.arrowframe);
}

void drawpointer(game::Game& g) {
  g.rt.DrawImage(g.assets.itemsprite, g.rt.MouseX(), g.rt.MouseY(), 62);
}

// Every hit is read, whichever comes first, so none is left over for the next screen.
bool selecthit(game::Game& g) {
  platform::Runtime& rt = g.rt;
  const int action = rt.KeyHit(g.keys.spacebar);
  const int enter = rt.KeyHit(key::kEnter);
  const int keypad = rt.KeyHit(key::kKpEnter);
  const int mouse = rt.MouseHit(1);
  return (action | enter | keypad | mouse) != 0;
}

void startplay(game::Game& g) {
  platform::Runtime& rt = g.rt;
  g.player.score = 0;
  g.player.lives = 2;
  g.player.xspeed = 3;
  g.player.climbspeed = 3;
  g.game.levelno = 0;
  g.game.state = game::kStateNextLevel;
  g.world.editmode = 0;
  rt.ClsColor(0, 0, 0);
  rt.Cls();
  rt.Color(255, 255, 255);
  rt.Viewport(16, 0, 768, 600);
  rt.Origin(16, 0);
  rt.StopChannel(g.shell.song);
  g.play.dooropened = 0;
  // The choice is made: what else was pressed on the menu is not for the chooser.
  rt.FlushKeys();
  rt.FlushMouse();
}

void starttutorials(game::Game& g) {
  g.menu.selection = 0;
  g.run.tutorial = 1;
  g.run.tutno = 0;
  g.run.demomode = 1;
  g.run.user = 1;
  // The tutorials play silent; the next main-menu entry puts these back.
  g.shell.tmpmusicvol = g.shell.musicvol;
  g.shell.tmpsfxvol = g.shell.sfxvol;
  g.shell.musicvol = 0.0f;
  g.shell.sfxvol = 0.0f;
  startplay(g);
}

// Sets the highlighted entry and the y of its line together.
void selectentry(game::Game& g, int entry) {
  g.menu.selection = entry;
  g.menu.pos = kFirstPos + kEntryHeight * entry;
}

// Volumes are whole tenths on this screen, so repeated steps never drift off 0.0 .. 1.0.
int totenths(float volume) {
  const int tenths = platform::RoundToInt(static_cast<double>(volume) * 10.0);
  return tenths < 0 ? 0 : tenths > 10 ? 10 : tenths;
}

struct Volume {
  int tenths;
  float* value;
  platform::Channel* channel;
};

void stepvolume(game::Game& g, Volume& v, int step) {
  const int next = v.tenths + step;
  if (next < 0 || next > 10) return;
  v.tenths = next;
  *v.value = static_cast<float>(next) / 10.0f;
  g.rt.ChannelVolume(*v.channel, *v.value);
}

}  // namespace

void filloptiontexts(game::Game& g) {
  for (int row = 0; row < kRows; ++row) {
    g.tables.option[row] = kOptionLabels[row];
    g.tables.option[row + 8] = kOptionHelp[row];
  }
}

void optionsscreen(game::Game& g) {
  platform::Runtime& rt = g.rt;
  game::Shell& s = g.shell;
  const game::Assets& a = g.assets;
  filloptiontexts(g);
  rt.SetFont(a.fntsmall);
  int selection = 0;
  std::string note;  // a setting that could not be saved, and the row it was chosen on
  int noterow = -1;
  auto tellfailure = [&](const platform::WriteResult& written, int row) {
    note = platform::unsavednote("screen mode", written);
    noterow = row;
  };
  rt.MoveMouse(318, 228);
  std::string difficulty = s.difficulity == game::kNormal ? "NORMAL" : "HARD";
  s.cont = s.control == 0 ? "KEYBOARD" : "JOYSTICK";
  Volume music{totenths(s.musicvol), &s.musicvol, &s.song};
  Volume effects{totenths(s.sfxvol), &s.sfxvol, &s.sfx};
  auto rowy = [](int row) { return kFirstRowY + kRowHeight * row; };

  for (;;) {
    // Both are read every frame, as the loop's own test.
    const bool escape = rt.KeyHit(key::kEsc) != 0;
    if (escape || g.game.state == game::kStateLeaveOptions) break;

    rt.Cls();
    rt.TileImage(a.back, 0, 0, 0);

    if (rt.KeyHit(g.keys.downarrow)) {
      selection = selection == kRows - 1 ? 0 : selection + 1;
      playclick(g);
      rt.MoveMouse(318, 228 + kRowHeight * selection);
    }
    if (rt.KeyHit(g.keys.uparrow)) {
      selection = selection == 0 ? kRows - 1 : selection - 1;
      playclick(g);
      rt.MoveMouse(318, 228 + kRowHeight * selection);
    }

    for (int row = 0; row < kRows; ++row) {
      const int y = rowy(row);
      render::displaytext(g, g.tables.option[row], 250, y, 0, 1);
      if (row == kMusic || row == kEffects) {
        render::displaytext(g, "$ #", 500, y, 0, 0);
        rt.Rect(514, y - 2, 20, 20, 0);
        rt.Rect(546, y - 2, 20, 20, 0);
        const int tenths = row == kMusic ? music.tenths : effects.tenths;
        render::displaytext(g, platform::Str(tenths), 460, y, 0, 1);
      }
    }
    render::displaytext(g, difficulty, 500, rowy(kDifficulty), 0, 0);
    render::displaytext(g, s.cont, 500, rowy(kControls), 0, 0);
    render::displaytext(g, s.md, 500, rowy(kScreenMode), 0, 0);
    // The plain window shows the picture as it is; the others say how they scale it.
    if (s.mode != 1)
      render::displaytext(g, s.scaling == 0 ? "SHARP" : "FILL", 660, rowy(kScreenMode), 0,
                          selection == kScreenMode ? 0 : 1);

    const int mx = rt.MouseX(), my = rt.MouseY();
    if (mx > 260 && mx < 596 && my > 220 && my < 485 && (my - 220) / kRowHeight != selection) {
      playclick(g);
      selection = (my - 220) / kRowHeight;
    }

    render::displaytext(g, g.tables.option[selection], 250, rowy(selection), 0, 0);
    // A setting that could not be saved is said in the help line's place until another row is
    // chosen.
    if (selection != noterow) note.clear();
    render::helpbox(g, note.empty() ? g.tables.option[selection + 8] : note, 150);
    animatearrow(g, 230, 210 + kRowHeight * selection);
    drawpointer(g);
    render::flashingmsg(g, "%  #$ TO MOVE  -  SPACE/ENTER TO SELECT  %", 1000, 0, 580, 1, 0);

    if (rt.KeyHit(key::kEsc)) {
      g.game.state = game::kStateLeaveOptions;
      rt.FlushKeys();
    }
    const int minus = rt.KeyHit(key::kMinus) | rt.KeyHit(key::kKpMinus);
    if (minus != 0) {
      if (selection == kMusic) stepvolume(g, music, -1);
      if (selection == kEffects) stepvolume(g, effects, -1);
    }
    const int plus = rt.KeyHit(key::kEquals) | rt.KeyHit(key::kKpPlus);
    if (plus != 0) {
      if (selection == kMusic) stepvolume(g, music, 1);
      if (selection == kEffects) stepvolume(g, effects, 1);
    }
    // On the screen mode's row, - and + choose between sharp pixels and filling the screen,
    // shown at once and kept.
    if ((minus | plus) != 0 && selection == kScreenMode) {
      s.scaling = 1 - s.scaling;
      rt.SetSharpScaling(s.scaling == 0);
      tellfailure(writeprefs(g), selection);
    }

    if (selecthit(g)) {
      rt.FlushKeys();
      switch (selection) {
        case kDifficulty:
          if (s.difficulity == game::kNormal) {
            s.difficulity = game::kHard;
            g.run.showgrid = 0;
            difficulty = "HARD";
          } else {
            s.difficulity = game::kNormal;
            g.run.showgrid = 1;
            difficulty = "NORMAL";
          }
          break;
        case kControls:
          s.control = s.control == 0 ? 1 : 0;
          s.cont = s.control == 0 ? "KEYBOARD" : "JOYSTICK";
          break;
        case kRedefine:
          // The open archive may be LEVELS.BIN by now; the key names live in DATA.BIN.
          data::openpak(rt.files(), g.pak, "DATA.BIN");
          resetredefinition(g);
          redfinekeys(g);
          note = std::exchange(g.shell.writenote, "");
          noterow = selection;
          // A click made while the keys were asked for must not start the dialogue again.
          rt.FlushKeys();
          rt.FlushMouse();
          break;
        case kMusic:
        case kEffects: {
          const int top = selection == kMusic ? 339 : 379;
          const int bottom = selection == kMusic ? 359 : 397;
          Volume& v = selection == kMusic ? music : effects;
          if (mx > 513 && mx < 569 && my > top && my < bottom) {
            if (mx < 534) stepvolume(g, v, -1);
            if (mx > 546) stepvolume(g, v, 1);
          }
          break;
        }
        case kScreenMode:
          s.mode = (s.mode + 1) % 3;
          s.md = modelabel(s.mode);
          tellfailure(writeprefs(g), selection);
          break;
        case kExit:
          g.game.state = game::kStateLeaveOptions;
          rt.FlushKeys();
          break;
        default:
          break;
      }
    }
    game::showbuffer(g);
  }

  s.tmpmusicvol = s.musicvol;
  s.tmpsfxvol = s.sfxvol;
  g.game.state = game::kStateMainMenu;
  // Left with Esc, a click of the same frame would otherwise choose on the menu underneath.
  rt.FlushKeys();
  rt.FlushMouse();
}

void mainmenu(game::Game& g) {
  platform::Runtime& rt = g.rt;
  const game::Assets& a = g.assets;
  game::Menu& m = g.menu;
  selectentry(g, kPlay);
  rt.MoveMouse(405, 355);
  // A file the last finished level could not write (the tutorials and the last level end here)
  // is told on this visit of the menu.
  const std::string note = std::exchange(g.shell.writenote, "");

  while (g.game.state == game::kStateMainMenu) {
    rt.DrawBlock(a.title, 0, 0);
    render::displaytext(g, "DOZO", 710, 180, 0, 1);

    if (rt.KeyHit(g.keys.uparrow)) {
      selectentry(g, m.selection == 0 ? kEntries - 1 : m.selection - 1);
      playclick(g);
      rt.MoveMouse(405, m.pos + 20);
    }
    if (rt.KeyHit(g.keys.downarrow)) {
      selectentry(g, m.selection == kEntries - 1 ? 0 : m.selection + 1);
      playclick(g);
      rt.MoveMouse(405, m.pos + 20);
    }
    const int mx = rt.MouseX(), my = rt.MouseY();
    if (mx > 260 && mx < 535 && my > 327 && my < 590 &&
        (my - kFirstPos) / kEntryHeight != m.selection) {
      playclick(g);
      selectentry(g, (my - kFirstPos) / kEntryHeight);
    }

    // The hidden switch: play keys and map marks that are otherwise locked.
    if (rt.KeyHit(key::kF10)) {
      g.run.cantfly = 0;
      rt.Rect(0, 0, 800, 600, 1);
    }

    rt.DrawImage(a.options1, 258, kFirstPos);
    rt.DrawImage(a.options2, 258, m.pos, m.selection);
    rt.Color(255, 255, 255);
    rt.Text(760, 0, "v1.50");
    animatearrow(g, 250, m.pos + 10);
    if (!note.empty()) render::helpbox(g, note, kNoteY);
    drawpointer(g);

    if (rt.KeyHit(key::kEsc)) game::quit(g);

    if (selecthit(g)) {
      g.player.frame = 6;
      switch (m.selection) {
        case kTutorials:
          starttutorials(g);
          return;
        case kPlay:
          startplay(g);
          return;
        case kInstructions:
          render::instructions(g);
          break;
        case kEditor:
          g.game.state = game::kStateEditor;
          return;
        case kOptions:
          optionsscreen(g);
          break;
        case kQuit:
          game::quit(g);
          break;
        default:
          break;
      }
    }
    game::showbuffer(g);
  }
}

}  // namespace shell
