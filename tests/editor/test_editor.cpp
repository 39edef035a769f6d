// The level editor driven frame by frame on the headless runtime after a real start-up in a copy
// of the game folder: the pointer and buttons are set through the runtime's input, as a player's
// mouse would set them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/mapfiles.h"
#include "game/editorstate.h"
#include "game/game.h"
#include "game/stage.h"
#include "platform/canvas.h"
#include "platform/headless/movie.h"
#include "platform/keys.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {
namespace fs = std::filesystem;
namespace key = platform::key;
using testing_support::HeadlessGame;
using testing_support::TempDir;

constexpr int kLeft = 1, kRight = 2;

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::copyGameFolder(dir.path());
    start("");
  }

  // Starts up and sets what the main menu sets before the editor's state runs.
  game::Game& start(const std::string& movie) {
    hg = testing_support::startedGame(dir.str(), movie, 20000);
    game::Game& g = *hg->game;
    g.rt.Viewport(0, 0, 800, 600);
    g.rt.Origin(0, 0);
    g.world.editmode = 1;
    g.game.state = game::kStateEditor;
    return g;
  }

  game::Game& game() { return *hg->game; }
  // Input for the frames after the present one; frame numbers count from now.
  void script(const std::string& movie) {
    std::string why;
    ASSERT_TRUE(testing_support::scheduleMovie(*hg, movie, why)) << why;
  }
  data::World& world() { return hg->game->world; }
  platform::InputState& input() { return hg->game->rt.input(); }

  void enter() { editor::entereditor(game()); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) editor::editorframe(game());
  }
  // Enters and lets the tile delay run out, so held buttons draw at once.
  void enterready() {
    enter();
    frames(10);
  }
  void select(int item) { game().editor.item = item; }
  void point(int x, int y) {
    input().mouseMove(x, y);
    frames(1);
  }
  // A click as a player makes it: the pointer rests on the spot for a frame, then the button
  // goes down and up again.
  void click(int button, int x, int y) {
    point(x, y);
    input().mouseDown(button);
    frames(1);
    input().mouseUp(button);
  }
  // Draws or erases with the button held over the cell for one frame.
  void hold(int button, int x, int y) {
    input().mouseMove(x, y);
    input().mouseDown(button);
    frames(1);
    input().mouseUp(button);
  }
  void hit(int scancode) {
    input().keyDown(scancode);
    frames(1);
    input().keyUp(scancode);
  }
  int at(int tx, int ty) const {
    const data::World& w = hg->game->world;
    return w.stage(w.roomx * data::kRoomCols + tx, w.roomy * data::kRoomRows + ty);
  }
  void set(int tx, int ty, int code) {
    data::World& w = world();
    w.setstage(w.roomx * data::kRoomCols + tx, w.roomy * data::kRoomRows + ty, code);
  }
  std::uint32_t shown(int x, int y) const { return hg->game->rt.canvas().front().at(x, y); }
  const data::traps& onlytrap() {
    EXPECT_EQ(world().traplist.size(), 1u);
    return *world().traplist.at(0);
  }

  TempDir dir;
  std::unique_ptr<HeadlessGame> hg;
};

// ---- Entering ----

TEST_F(EditorTest, EnteringShowsOneEmptyRoomAndItemOne) {
  // Whatever the last level left behind is gone.
  world().setroom(3, 2, 1);
  world().numofrooms = 2;
  world().setstage(100, 50, 1);
  world().itemlist.create().roomx = 3;
  world().numofitems = 1;
  game().player.placed = 1;
  game().exitdoor.doorstate = 1;
  game().exitdoor.x = 7;
  enter();
  frames(1);
  EXPECT_EQ(world().numofrooms, 1);
  EXPECT_EQ(world().room(0, 0), 1);
  EXPECT_EQ(world().room(3, 2), 0);
  EXPECT_EQ(world().stage(100, 50), 0);
  EXPECT_EQ(world().itemlist.size(), 0u);
  EXPECT_EQ(world().numofitems, 0);
  EXPECT_EQ(game().player.placed, 0);
  EXPECT_EQ(game().exitdoor.doorstate, 0);
  EXPECT_EQ(game().exitdoor.x, 7);  // only placed and doorstate are cleared
  EXPECT_EQ(game().editor.item, 1);
  EXPECT_EQ(game().editor.edithelp, 1);
  EXPECT_EQ(game().editor.show, 0);  // hidden on the first entry of a run
  EXPECT_EQ(world().sn, "");

  hit(game().keys.spacebar);
  frames(1);
  EXPECT_EQ(shown(651, 478), platform::rgb(255, 0, 0));  // room (0, 0) red on the rooms grid
  EXPECT_NE(shown(665, 478), platform::rgb(255, 0, 0));

  // The list stays shown for the next use of the editor.
  game().editor.edithelp = 0;
  enter();
  EXPECT_EQ(game().editor.show, 1);
  EXPECT_EQ(game().editor.edithelp, 1);
}

TEST_F(EditorTest, HeldButtonDrawsNoTileInTheFirstTenFrames) {
  enter();
  input().mouseMove(100, 100);
  input().mouseDown(kLeft);
  frames(9);
  EXPECT_EQ(at(4, 4), 0);
  frames(1);
  EXPECT_EQ(at(4, 4), 1);
}

// ---- Tiles ----

TEST_F(EditorTest, LadderInColumn31LandsInColumns30And31) {
  enterready();
  select(3);
  hold(kLeft, 31 * 24 + 5, 10 * 24 + 5);
  EXPECT_EQ(at(30, 10), data::kLadder);
  EXPECT_EQ(at(31, 10), data::kLadderRight);
  EXPECT_EQ(world().stage(32, 10), 0);  // the next room is not touched
}

TEST_F(EditorTest, TilesLeaveTrapCellsAlone) {
  enterready();
  for (int code : {data::kTwoPassLadder, data::kHiddenSolid, data::kLadderRight}) {
    set(5, 5, code);
    select(1);
    hold(kLeft, 5 * 24 + 3, 5 * 24 + 3);
    EXPECT_EQ(at(5, 5), code);
    hold(kRight, 5 * 24 + 3, 5 * 24 + 3);
    EXPECT_EQ(at(5, 5), code);
  }
  // A ladder over a hidden solid still writes its right column.
  set(8, 5, data::kHiddenSolid);
  select(3);
  hold(kLeft, 8 * 24 + 3, 5 * 24 + 3);
  EXPECT_EQ(at(8, 5), data::kHiddenSolid);
  EXPECT_EQ(at(9, 5), data::kLadderRight);
}

TEST_F(EditorTest, ErasingALadderClearsBothColumns) {
  enterready();
  select(3);
  hold(kLeft, 4 * 24, 6 * 24);
  select(2);
  hold(kLeft, 10 * 24, 6 * 24);
  hold(kRight, 4 * 24, 6 * 24);
  hold(kRight, 10 * 24, 6 * 24);
  EXPECT_EQ(at(4, 6), 0);
  EXPECT_EQ(at(5, 6), 0);
  EXPECT_EQ(at(10, 6), 0);
}

// ---- Placing and limits ----

struct LimitCase {
  const char* name;
  int item;
  int limit;
  int data::World::*count;
};

class EditorLimitTest : public EditorTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(EditorLimitTest, OneMoreThanTheLimitPlacesNothing) {
  const LimitCase& c = GetParam();
  enterready();
  select(c.item);
  for (int i = 0; i < c.limit + 1; ++i) click(kLeft, 200, 200);
  EXPECT_EQ(world().*c.count, c.limit);
  if (c.item == 10) {
    EXPECT_EQ(game().exitdoor.goldleft, c.limit);
  }
  const std::size_t records = c.item <= 10   ? world().itemlist.size()
                              : c.item <= 18 ? world().traplist.size()
                              : c.item <= 22 ? world().enemylist.size()
                                             : world().statuslist.size();
  EXPECT_EQ(records, static_cast<std::size_t>(c.limit));
}

INSTANTIATE_TEST_SUITE_P(Limits, EditorLimitTest,
                         ::testing::Values(LimitCase{"gold", 10, 16, &data::World::numofgold},
                                           LimitCase{"traps", 11, 72, &data::World::numoftraps},
                                           LimitCase{"enemies", 19, 36, &data::World::numofenemies},
                                           LimitCase{"decorations", 25, 36,
                                                     &data::World::numofstatus},
                                           // the stage file keeps the item count in one byte
                                           LimitCase{"items", 4, 255, &data::World::numofitems}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, TwoHundredFiftyFiveItemsSaveAndLoadBack) {
  enterready();
  select(4);
  for (int i = 0; i < 256; ++i) click(kLeft, 100 + (i % 20) * 24, 100 + (i / 20) * 24);
  ASSERT_EQ(world().numofitems, 255);
  game::savestage(game(), "full");
  ASSERT_EQ(world().sn, "full") << world().msg;
  game::loadstage(game(), "full");
  EXPECT_EQ(world().numofitems, 255);
  EXPECT_EQ(world().itemlist.size(), 255u);
}

TEST_F(EditorTest, ErasingGoldLowersTheDoorsCountNeverBelowZero) {
  enterready();
  select(10);
  click(kLeft, 200, 200);
  click(kLeft, 300, 200);
  EXPECT_EQ(game().exitdoor.goldleft, 2);
  click(kRight, 200, 200);
  EXPECT_EQ(world().numofgold, 1);
  EXPECT_EQ(world().numofitems, 1);
  EXPECT_EQ(game().exitdoor.goldleft, 1);
  world().numofgold = 0;  // a count already at zero does not take the door below it
  click(kRight, 300, 200);
  EXPECT_EQ(game().exitdoor.goldleft, 0);
  EXPECT_EQ(world().itemlist.size(), 0u);
}

TEST_F(EditorTest, PlacingNeedsThePointerInBoundsAndTheRoom) {
  enterready();
  select(19);
  click(kLeft, 200, 40);  // too near the top for a mummy
  EXPECT_EQ(world().numofenemies, 0);
  click(kLeft, 200, 60);
  ASSERT_EQ(world().numofenemies, 1);
  const data::enemies& e = *world().enemylist.at(0);
  EXPECT_EQ(e.x, 8);
  EXPECT_EQ(e.y, 2);
  EXPECT_EQ(e.homex, 192);
  EXPECT_EQ(e.homey, 24);
  EXPECT_EQ(e.frame, 22);
  world().setroom(0, 0, 0);
  click(kLeft, 200, 100);
  hold(kLeft, 200, 100);
  EXPECT_EQ(world().numofenemies, 1);
  EXPECT_EQ(at(8, 4), 0);
}

TEST_F(EditorTest, ExitDoorClearsItsCellsAndTakesTheGoldCount) {
  enterready();
  for (int r = 4; r < 9; ++r)
    for (int c = 4; c < 9; ++c) set(c, r, 2);
  select(10);
  click(kLeft, 500, 300);
  select(24);
  click(kLeft, 4 * 24 + 2, 4 * 24 + 2);
  EXPECT_EQ(game().exitdoor.doorstate, 1);
  EXPECT_EQ(game().exitdoor.goldleft, 1);
  EXPECT_EQ(game().exitdoor.x, 4);
  for (int r = 4; r < 9; ++r)
    for (int c = 4; c < 9; ++c) EXPECT_EQ(at(c, r), (r == 8 || c == 8) ? 2 : 0) << c << "," << r;
}

// ---- Traps ----

struct DoorCase {
  int item;
  int frame;
  int x;
};

class EditorDoorTest : public EditorTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(EditorDoorTest, DoorHangsDownToTheFloor) {
  enterready();
  set(10, 7, 1);
  select(GetParam().item);
  click(kLeft, 10 * 24 + 5, 5 * 24 + 5);
  const data::traps& t = onlytrap();
  EXPECT_EQ(t.length, 3);
  EXPECT_EQ(t.frame, GetParam().frame);
  EXPECT_EQ(t.x, GetParam().x);
  EXPECT_EQ(at(10, 5), 1);
  EXPECT_EQ(at(10, 6), 1);
  // Erasing gives back exactly the cells the door wrote.
  click(kRight, 10 * 24 + 5, 5 * 24 + 5);
  EXPECT_EQ(world().traplist.size(), 0u);
  EXPECT_EQ(at(10, 5), 0);
  EXPECT_EQ(at(10, 6), 0);
  EXPECT_EQ(at(10, 7), 1);
}

INSTANTIATE_TEST_SUITE_P(Doors, EditorDoorTest,
                         ::testing::Values(DoorCase{15, 0, 9}, DoorCase{18, 15, 10}));

TEST_F(EditorTest, TrapLadderRunsDownToTheFloorAndErasesCellForCell) {
  enterready();
  for (int c = 0; c < 32; ++c) set(c, 8, 1);
  set(9, 7, 2);  // a neighbour the erase must not touch
  select(14);
  click(kLeft, 8 * 24 + 5, 3 * 24 + 5);
  const data::traps& t = onlytrap();
  EXPECT_EQ(t.length, 5);
  for (int r = 3; r <= 7; ++r) {
    EXPECT_EQ(at(8, r), data::kTwoPassLadder) << r;
    EXPECT_EQ(at(9, r), data::kLadderRight) << r;
  }
  click(kRight, 8 * 24 + 5, 3 * 24 + 5);
  EXPECT_EQ(world().numoftraps, 0);
  for (int r = 0; r < 24; ++r)
    for (int c = 0; c < 32; ++c) EXPECT_EQ(at(c, r), r == 8 ? 1 : 0) << c << "," << r;
}

TEST_F(EditorTest, TrapsReachIntoTheRoomToTheRight) {
  enterready();
  select(12);
  click(kLeft, 30 * 24 + 5, 10 * 24 + 5);
  EXPECT_EQ(onlytrap().y, 9);
  EXPECT_EQ(world().stage(30, 10), data::kHiddenSolid);
  EXPECT_EQ(world().stage(31, 10), data::kHiddenSolid);
  EXPECT_EQ(world().stage(32, 10), data::kHiddenSolid);
  EXPECT_EQ(world().stage(33, 10), data::kHiddenSolid);
  select(13);
  click(kLeft, 31 * 24 + 5, 14 * 24 + 5);
  EXPECT_EQ(world().stage(31, 15), 1);
  EXPECT_EQ(world().stage(32, 15), 1);
}

TEST_F(EditorTest, TrapAnswersToTheCursorNearItsCell) {
  struct Case {
    int col, row;
    bool erased;
  };
  for (const Case& c :
       {Case{9, 9, true}, Case{11, 13, true}, Case{10, 10, true}, Case{12, 10, false},
        Case{8, 10, false}, Case{10, 14, false}, Case{10, 8, false}}) {
    enterready();
    select(13);
    click(kLeft, 10 * 24 + 5, 10 * 24 + 5);
    ASSERT_EQ(world().numoftraps, 1);
    click(kRight, c.col * 24 + 5, c.row * 24 + 5);
    EXPECT_EQ(world().numoftraps, c.erased ? 0 : 1) << c.col << "," << c.row;
    EXPECT_EQ(at(11, 11), c.erased ? 0 : 1) << c.col << "," << c.row;
  }
}

TEST_F(EditorTest, TrapOnAFullCellOrAboveOneIsRefused) {
  enterready();
  set(6, 7, 2);
  select(13);
  click(kLeft, 6 * 24 + 5, 7 * 24 + 5);
  click(kLeft, 6 * 24 + 5, 6 * 24 + 5);
  EXPECT_EQ(world().numoftraps, 0);
  EXPECT_EQ(world().traplist.size(), 0u);
}

TEST_F(EditorTest, TrapWallMeasuresTheDropBelowIt) {
  enterready();
  set(5, 12, 1);
  select(11);
  click(kLeft, 5 * 24 + 5, 4 * 24 + 5);
  EXPECT_EQ(onlytrap().length, 6);  // rows 6..11
  for (int r = 0; r < 24; ++r) EXPECT_EQ(at(5, r), r == 12 ? 1 : 0);
}

// ---- The palette, strip and rooms grid ----

TEST_F(EditorTest, PaletteSelectsAndGridCreatesRooms) {
  enterready();
  hit(game().keys.spacebar);
  click(kLeft, 650 + 52 + 10, 52 + 10);  // row 1, column 1: item 5
  EXPECT_EQ(game().editor.item, 5);
  EXPECT_EQ(world().itemlist.size(), 0u);
  click(kLeft, 646 + 14 * 2 + 5, 472 + 14 * 3 + 5);
  EXPECT_EQ(world().roomx, 2);
  EXPECT_EQ(world().roomy, 3);
  EXPECT_EQ(world().room(2, 3), 1);
  EXPECT_EQ(world().numofrooms, 2);
  click(kLeft, 731, 480);  // just right of the grid
  EXPECT_EQ(world().roomx, 2);
  EXPECT_EQ(world().numofrooms, 2);
  click(kLeft, 200, 470);  // the pointer box reaches into the lower panel
  EXPECT_EQ(world().itemlist.size(), 0u);
}

TEST_F(EditorTest, RightClickOnTheGridSelectsTheRoomWhateverTheAnswer) {
  enterready();
  hit(game().keys.spacebar);
  point(646 + 14 * 4 + 5, 472 + 14 + 5);
  script("3 type n\\n\n");
  input().mouseDown(kRight);
  frames(1);
  input().mouseUp(kRight);
  EXPECT_EQ(world().roomx, 4);
  EXPECT_EQ(world().roomy, 1);
  EXPECT_EQ(world().room(4, 1), 0);
  EXPECT_EQ(world().numofrooms, 1);
  // Nothing is drawn or placed in a room that is not there.
  select(1);
  hold(kLeft, 100, 100);
  select(19);
  click(kLeft, 100, 100);
  EXPECT_EQ(at(4, 4), 0);
  EXPECT_EQ(world().numofenemies, 0);
  // Just right of the grid neither selects nor asks.
  click(kRight, 731, 480);
  EXPECT_EQ(world().roomx, 4);
  // A left click on the grid creates the room.
  click(kLeft, 646 + 14 * 4 + 5, 472 + 14 + 5);
  EXPECT_EQ(world().room(4, 1), 1);
  EXPECT_EQ(world().numofrooms, 2);
}

TEST_F(EditorTest, HighlightPulseSweepsUpAndBack) {
  enterready();
  hit(game().keys.spacebar);
  EXPECT_EQ(game().editor.green, 15);
  frames(16);
  EXPECT_EQ(game().editor.green, 255);
  EXPECT_EQ(game().look.highlightstep, -15);
  frames(17);
  EXPECT_EQ(game().editor.green, 0);
  EXPECT_EQ(game().look.highlightstep, 15);
  // The pulse is kept for the next use of the editor.
  frames(2);
  enter();
  EXPECT_EQ(game().editor.green, 30);
}

TEST_F(EditorTest, StripCellsPickThemesAndBackgrounds) {
  enterready();
  hit(game().keys.spacebar);
  struct Case {
    int x, theme, background;
  };
  for (const Case& c : {Case{3 * 52 + 5, 0, 0}, Case{3 * 52 + 30, 0, 1}, Case{8 * 52 + 40, 5, 11},
                        Case{9 * 52 + 5, 5, 11}, Case{12 * 52 + 5, 5, 11}}) {
    click(kLeft, c.x, 520);
    EXPECT_EQ(world().worldtheme, c.theme) << c.x;
    EXPECT_EQ(world().background, c.background) << c.x;
  }
}

TEST_F(EditorTest, RightDragWithTheListHiddenStaysInTheRoom) {
  enterready();
  world().setstage(32, 5, 1);
  set(31, 5, 1);
  input().mouseDown(kRight);
  for (int x = 740; x < 800; x += 6) {
    input().mouseMove(x, 5 * 24 + 3);
    frames(1);
  }
  input().mouseUp(kRight);
  EXPECT_EQ(at(31, 5), 0);
  EXPECT_EQ(world().stage(32, 5), 1);
}

// ---- Keys ----

TEST_F(EditorTest, ThemeKeysAndBorders) {
  enterready();
  hit(key::k1 + 3);
  EXPECT_EQ(world().worldtheme, 3);
  EXPECT_EQ(world().background, 6);
  hit(key::kB);
  EXPECT_EQ(world().background, 7);
  hit(key::kA);
  EXPECT_EQ(world().background, 6);
  select(2);
  hit(key::kF10);
  EXPECT_EQ(at(0, 0), 2);
  EXPECT_EQ(at(1, 1), 2);
  EXPECT_EQ(at(2, 2), 0);
  EXPECT_EQ(at(31, 23), 2);
  hit(key::kF1);
  EXPECT_EQ(game().editor.edithelp, 0);
  hit(key::kF1 + 1);
  EXPECT_EQ(game().editor.editlegend, 1);
}

TEST_F(EditorTest, PlayWithNoLevelNamedWarns) {
  enterready();
  hit(key::kF1 + 7);
  EXPECT_EQ(game().editor.flash, 1);
  EXPECT_EQ(game().editor.test, 0);
  hit(game().keys.spacebar);  // showing the list ends the bar
  EXPECT_EQ(game().editor.flash, 0);
  hit(key::kF1 + 7);
  EXPECT_EQ(world().msg, "Please save level or load a new one to play");
  EXPECT_GT(game().editor.msgcount, 400);
  EXPECT_TRUE(editor::editing(game()));
  hit(game().keys.spacebar);  // hiding the list blanks the message
  EXPECT_EQ(world().msg, "");
}

TEST_F(EditorTest, F8SavesAndStartsTestPlay) {
  enterready();
  game::savestage(game(), "mine");
  ASSERT_EQ(world().sn, "mine");
  select(10);
  click(kLeft, 200, 200);  // edited since the save
  hit(key::kF1 + 7);
  EXPECT_FALSE(editor::editing(game()));
  editor::leaveeditor(game());
  EXPECT_EQ(game().game.state, game::kStateNextLevel);
  EXPECT_EQ(game().game.levelno, 0);
  EXPECT_EQ(game().run.user, 1);
  EXPECT_EQ(game().run.userstage, "mine");
  EXPECT_EQ(world().editmode, 0);
  EXPECT_EQ(game().player.lives, 2);
  EXPECT_EQ(game().player.jumpframe, 124);
  // F8 saved first: the gold is in the file.
  world().editmode = 1;
  game::loadstage(game(), "mine");
  EXPECT_EQ(world().numofgold, 1);
}

// A name as long as a folder takes saves (the temporary file's name is short whatever the
// level's); one longer than that says so. A failure's reason is always shown whole on the hint
// line, a long name giving way to "..." so the line ends inside the panel's text field.
TEST_F(EditorTest, LongNamesSaveAndAFailureFitsTheHintLine) {
  enterready();
  const std::string longest(250, 'k');
  ASSERT_TRUE(game::savestage(game(), longest)) << world().msg;
  EXPECT_TRUE(fs::is_regular_file(dir / "PlayerLevels" / longest));

  struct Case {
    std::string name;
    std::optional<platform::WriteError>
        cut;  // a write cut short with this error, or the disk's own
    std::string reason;
  };
  const Case cases[] = {
      {std::string(300, 'k'), std::nullopt, "the name is too long"},
      {longest, platform::WriteError::DiskFull, "the disk is full"},
      {"mine", platform::WriteError::NotWritable, "the folder cannot be written"},
      {std::string(25, 'W'), platform::WriteError::DiskFull, "the disk is full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason + " " + std::to_string(c.name.size()));
    if (c.cut) game().rt.files().failWritesAfter(7, *c.cut);
    EXPECT_FALSE(editor::savelevel(game(), c.name));
    game().rt.files().failWritesAfter(std::nullopt);
    const std::string& msg = world().msg;
    EXPECT_TRUE(msg.ends_with(": " + c.reason)) << msg;
    EXPECT_EQ(msg.rfind("Could not save " + c.name.substr(0, 4), 0), 0u) << msg;
    game().rt.SetFont(game().assets.fntsmall);
    EXPECT_LE(game().rt.StringWidth(msg), game::kHintLineWidth) << msg;
    EXPECT_EQ(msg.find("...") != std::string::npos, c.name.size() > 40) << msg;
    frames(1);
    if (const char* out = std::getenv("SANDKEEP_TEST_DUMP"))
      testing_support::writeBytes(fs::path(out) / (std::to_string(c.name.size()) + ".png"),
                                  platform::encodePng(game().rt.canvas().front()));
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir / "PlayerLevels"))
    if (e.path().filename().string().size() < 20) left.push_back(e.path().filename().string());
  EXPECT_TRUE(left.empty()) << left.front();
}

// A quick save (F6) or a save before play (F8) that cannot be written keeps the old file, puts
// the reason on the hint line with the list shown so it can be read, and F8 then plays nothing:
// the file on disk would be an older level than the one on screen.
TEST_F(EditorTest, AQuickSaveThatFailsSaysSoAndF8ThenStaysInTheEditor) {
  enterready();
  ASSERT_TRUE(game::savestage(game(), "mine"));
  const auto before = testing_support::readBytes(dir / "PlayerLevels" / "mine");
  select(10);
  click(kLeft, 200, 200);  // gold, edited since the save
  for (const int command : {key::kF1 + 5, key::kF1 + 7}) {
    SCOPED_TRACE(command);
    ASSERT_EQ(game().editor.show, 0);
    game().rt.files().failWritesAfter(7);
    hit(command);
    game().rt.files().failWritesAfter(std::nullopt);
    EXPECT_TRUE(editor::editing(game()));
    EXPECT_EQ(game().editor.test, 0);
    EXPECT_EQ(testing_support::readBytes(dir / "PlayerLevels" / "mine"), before);
    EXPECT_EQ(world().msg, "Could not save mine: the disk is full");
    EXPECT_EQ(world().numofgold, 1);  // the level on screen is kept
    EXPECT_EQ(game().editor.show, 1);
    EXPECT_GT(game().editor.msgcount, 400);
    // The next frames keep the message on the hint line; hiding the list again ends it.
    frames(3);
    EXPECT_EQ(world().msg, "Could not save mine: the disk is full");
    hit(game().keys.spacebar);
  }
  hit(key::kF1 + 5);  // once the folder takes it again, the quick save goes through
  EXPECT_NE(testing_support::readBytes(dir / "PlayerLevels" / "mine"), before);
}

TEST_F(EditorTest, PlayCellPlaysTheSavedVersion) {
  enterready();
  game::savestage(game(), "cell");
  hit(game().keys.spacebar);
  select(10);
  click(kLeft, 300, 200);
  click(kLeft, 650 + 2 * 52 + 10, 8 * 52 + 10);
  EXPECT_FALSE(editor::editing(game()));
  world().editmode = 1;
  game::loadstage(game(), "cell");
  EXPECT_EQ(world().numofgold, 0);
}

TEST_F(EditorTest, EscAndNoKeepsEditing) {
  enterready();
  script("3 hit n\n");
  hit(key::kEsc);
  EXPECT_TRUE(editor::editing(game()));
  EXPECT_EQ(game().shell.quit, 0);
}

TEST_F(EditorTest, EscAndYesLeavesForTheMainMenu) {
  // Start-up ends with frame 1; the editor's frames follow.
  game::Game& g = start("5 hit esc\n8 hit y\n");
  editor::editorloop(g);
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  EXPECT_EQ(g.shell.quit, 0);
}

// The editor's screen with the item list hidden and shown, for looking at by eye.
TEST_F(EditorTest, DumpsFrames) {
  enterready();
  select(1);
  for (int c = 0; c < 32; ++c) hold(kLeft, c * 24, 20 * 24);
  select(10);
  click(kLeft, 200, 400);
  select(19);
  click(kLeft, 300, 400);
  hit(key::kF1);
  point(400, 300);
  const char* out = std::getenv("EDITOR_DUMP");
  if (out)
    testing_support::writeBytes(fs::path(out) / "hidden.png",
                                platform::encodePng(game().rt.canvas().front()));
  const std::uint32_t pink = platform::rgb(255, 100, 255);
  EXPECT_EQ(shown(384, 300), pink);  // the cursor frame's left side
  EXPECT_NE(shown(651, 478), platform::rgb(255, 0, 0));
  hit(game().keys.spacebar);
  point(400, 300);
  if (out)
    testing_support::writeBytes(fs::path(out) / "shown.png",
                                platform::encodePng(game().rt.canvas().front()));
  EXPECT_EQ(shown(651, 478), platform::rgb(255, 0, 0));
  EXPECT_EQ(shown(384, 300), pink);
}

}  // namespace
