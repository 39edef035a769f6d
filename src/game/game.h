// The whole program's state in one object graph: what the game calls its globals, grouped by the
// subsystem that owns them, and the runtime it draws, plays and reads through. A test builds a
// fresh Game; nothing lives at namespace scope.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/pak.h"
#include "data/records.h"
#include "data/world.h"
#include "game/codes.h"
#include "game/editorstate.h"
#include "game/look.h"
#include "game/menustate.h"
#include "game/moment.h"
#include "game/playstate.h"
#include "game/replaystate.h"
#include "platform/runtime.h"

namespace game {

// Pictures, sounds and the font, loaded once at start-up and held for the whole run.
struct Assets {
  platform::Image bufferimg = 0, tip = 0, fstile = 0, fselect = 0;
  platform::Image fsfont = 0, fspointer = 0, fsarrows = 0;
  platform::Image back = 0, optalpha = 0, optalpha2 = 0, itemsprite = 0, logo = 0, kry = 0;
  platform::Image hammer = 0, drill = 0, shovel = 0, pick = 0, knife = 0, replay = 0;
  platform::Image mappy = 0, mappy2 = 0, playersprite = 0, bricks = 0, enemiesprite = 0;
  platform::Image hdigblock = 0, vdigblock = 0, editor = 0, editor2 = 0, xdoor = 0, doors = 0;
  platform::Image statusprite = 0, scorebar = 0, arrow = 0, title = 0, options1 = 0, options2 = 0;
  platform::Image f1_help = 0, esc_quit = 0, f1_edit = 0, buttons = 0;
  platform::Sound sndgold = 0, sndoptions = 0, jumpsound = 0, hitfloor = 0, snddrill = 0,
                  sndpick = 0, sndfall = 0, snditem = 0, sndknife = 0, sndboome = 0, sndscoop = 0,
                  sndhammer = 0, sndladder = 0, sndfloor = 0, sndcreatewall = 0,
                  sndclosecoffine = 0, sndkilled = 0, sndkillenemy = 0, sndponyjump = 0,
                  sndcreatepony = 0, snddoor = 0, sndpushstone = 0, sndrollstop = 0, sndallgold = 0,
                  sndcreateenemy = 0, sndexiting = 0;
  platform::Font fntsmall = 0;
};

// Settings of the shell: controls, volumes, the screen mode, folders and the loading bar.
struct Shell {
  std::string valchr;
  std::string cont;
  int control = 0;
  float musicvol = 0, sfxvol = 0, tmpmusicvol = 0, tmpsfxvol = 0;
  int quit = 0;
  int difficulity = 0;
  int mode = 0;
  int modeoverride = -1;  // a mode from the command line for this run only, or -1
  // How full screen and the scaled window show the picture: 0 sharp, at the largest
  // whole-number scale; 1 filling the screen with its proportions kept.
  int scaling = 0;
  std::string md;
  std::string apppath;
  std::string filepath;
  // The folder of the player's own files (settings, keys, progress, PlayerLevels): apppath, or
  // the per-user data folder when the game's folder cannot be written. Ends in a separator.
  std::string userpath;
  // A file the player's last finished level should have written and could not (the solution, the
  // progress), said once on the next screen: the level's title screen or the main menu; or the
  // keys the dialogue could not save, said on the options screen. "" when there is none.
  std::string writenote;
  int load = 0;  // the loading bar's progress, two pixels a step
  platform::Channel sfx = 0;
  platform::Channel song = 0;
};

// Constant tables and texts filled at start-up.
struct Tables {
  std::array<int, 19> playerjumpx{}, playerjump{}, bounce{};
  std::array<int, 26> w{}, h{};
  std::array<std::string, 31> itemname;
  std::array<std::string, 16> option;
  std::array<std::string, 31> txt;
  std::array<std::string, 12> tut;
};

// What kind of run of levels is going on: shipped levels, a user level or the tutorials, played
// by hand or replayed; and the switches the menus set for play.
struct Run {
  int user = 0;
  int tutorial = 0;
  int tutno = 0;
  int demomode = 0;
  int mainmenu = 0;
  std::string userstage;
  std::string replayname;
  std::string sng;
  int songnumber = 0;
  int cantfly = 1;
  int showgrid = 1;
};

// The file selector's listing.
struct FileList {
  std::array<std::string, 1000> file_list;
  std::array<int, 1000> file_type{};
  std::array<int, 1000> file_size{};
  int file_count = 0;
  int file_pointer = 0;
};

using game::Look;
using game::PlayState;
using game::ReplayState;

struct Game {
  explicit Game(platform::Runtime& runtime) : rt(runtime) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  platform::Runtime& rt;
  data::Pak pak;
  Assets assets;
  Shell shell;
  Keys keys;
  Tables tables;
  // The moment of play; the names below are its parts, as every layer reads and writes them.
  Moment moment;
  data::games& game = moment.game;
  data::players& player = moment.player;
  data::exitdoors& exitdoor = moment.exitdoor;
  PlayState& play = moment.play;
  ReplayState& replay = moment.replay;
  Look& look = moment.look;
  Run run;
  Menu menu;
  FileList files;
  data::World world;
  game::EditorState editor;
  std::array<int, 71> played{};             // played(n) non-zero once shipped level n is completed
  std::vector<std::array<int, 5001>> demo;  // replay actions, dimensioned at start-up
  bool recordsCreated = false;
  std::string endreason;  // why the program ended: "End", "window closed", "frame limit"
};

}  // namespace game
