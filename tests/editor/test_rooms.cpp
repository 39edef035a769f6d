// Deleting rooms in the editor: the presence grid, the room count and every record list kept in
// step, and the prompts that guard it, on a started-up headless game in a copy of the game folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/rooms.h"
#include "game/game.h"
#include "game/stage.h"
#include "platform/headless/movie.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {
using testing_support::HeadlessGame;
using testing_support::TempDir;

// Checks room deletion in the level editor against a real started-up game. Each test begins with
// room (0, 0) alone, adds rooms and records through small helpers, deletes, and compares what
// remains. The helpers write the world's state directly and raise the matching counts themselves,
// so a new helper must do both or expectcountsmatch() will report its own slip. Tests of the
// prompts queue their keys with script() before the call that asks, because the answer is read
// inside that call.
class RoomsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copy comes before the game is opened on it. Some tests save levels there, and the real
    // game folder must stay as it was.
    testing_support::copyGameFolder(dir.path());
    platform::HeadlessOptions o;
    o.frameLimit = 20000;
    hg = std::make_unique<HeadlessGame>(dir.str(), std::move(o));
    std::string fatal;
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a game that did
    // not start.
    ASSERT_TRUE(shell::startup(game(), fatal)) << fatal;
    game().game.state = game::kStateEditor;
    game().world.editmode = 1;
    game().rt.Viewport(0, 0, 800, 600);
    game().rt.Origin(0, 0);
    freshlevel();
  }

  // As the editor starts a level: every room deleted, then room (0, 0) alone.
  void freshlevel() {
    // Deleting takes each room's cells and records with it, which lets a loop over several cases
    // call this again to wipe what the last case left.
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 6; ++c) editor::deleteroom(game(), c, r);
    // Set by hand so that the starting state does not depend on what deleteroom() leaves behind
    // when the last room goes.
    world().setroom(0, 0, 1);
    world().numofrooms = 1;
  }

  game::Game& game() { return *hg->game; }
  data::World& world() { return hg->game->world; }

  // Input for the frames after the present one; frame numbers count from now.
  void script(const std::string& movie) {
    std::string why;
    ASSERT_TRUE(testing_support::scheduleMovie(*hg, movie, why)) << why;
  }

  void addroom(int rx, int ry) {
    // A room already present must not be counted twice: after freshlevel(), addroom(0, 0) leaves
    // the count at 1.
    if (world().room(rx, ry)) return;
    world().setroom(rx, ry, 1);
    ++world().numofrooms;
  }
  // Fills a room's cells with a pattern that shows whether they were cleared.
  void fillroom(int rx, int ry) {
    // Cells are addressed across the whole stage, 32 columns by 24 rows to a room, so room (3, 2)
    // starts at column 96, row 48. The pattern runs from 1 to 3 and never gives 0, so any cell
    // left uncleared shows.
    for (int r = 0; r < 24; ++r)
      for (int c = 0; c < 32; ++c) world().setstage(rx * 32 + c, ry * 24 + r, 1 + (c + r) % 3);
  }
  // One cell that is not 0 is enough for false. A false result therefore proves that something is
  // left, not that the whole room is untouched.
  bool roomempty(int rx, int ry) {
    for (int r = 0; r < 24; ++r)
      for (int c = 0; c < 32; ++c)
        if (world().stage(rx * 32 + c, ry * 24 + r) != 0) return false;
    return true;
  }
  void additem(int kind, int x, int rx, int ry) {
    data::items& it = world().itemlist.create();
    it.kind = kind;
    it.frame = kind * 8;
    it.x = x;
    it.y = 3;
    it.roomx = rx;
    it.roomy = ry;
    ++world().numofitems;
    // Kind 6 is gold, which counts both as an item and as gold. The door's goldleft is set to the
    // new total, so the two agree after every piece added.
    if (kind == 6) game().exitdoor.goldleft = ++world().numofgold;
  }
  // Sets only the home room; the current room keeps the value create() gave it. Deletion has to go
  // by the home room for such an enemy to be found.
  void addenemy(int x, int homerx, int homery) {
    data::enemies& e = world().enemylist.create();
    e.x = x;
    e.homeroomx = homerx;
    e.homeroomy = homery;
    ++world().numofenemies;
  }
  void addtrap(int x, int rx, int ry) {
    data::traps& t = world().traplist.create();
    t.x = x;
    t.roomx = rx;
    t.roomy = ry;
    ++world().numoftraps;
  }
  void addstatus(int x, int rx, int ry) {
    data::statuses& s = world().statuslist.create();
    s.x = x;
    s.roomx = rx;
    s.roomy = ry;
    ++world().numofstatus;
  }
  // Scans row by row, so (2, 0) comes before (0, 1), and expected lists must be written in that
  // order. It looks one row and one column past the six by six rooms that freshlevel() clears, so
  // a room set just outside shows up too.
  std::vector<std::pair<int, int>> presentrooms() {
    std::vector<std::pair<int, int>> out;
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 7; ++c)
        if (world().room(c, r)) out.emplace_back(c, r);
    return out;
  }
  // The counts the stage writer stores must match the lists it writes.
  void expectcountsmatch() {
    // These are EXPECT checks so that one run reports every count that is off, not just the first.
    // The door's goldleft is not compared here; tests that depend on it check it themselves.
    EXPECT_EQ(world().numofitems, static_cast<int>(world().itemlist.size()));
    EXPECT_EQ(world().numofenemies, static_cast<int>(world().enemylist.size()));
    EXPECT_EQ(world().numoftraps, static_cast<int>(world().traplist.size()));
    EXPECT_EQ(world().numofstatus, static_cast<int>(world().statuslist.size()));
    EXPECT_EQ(world().numofrooms, static_cast<int>(presentrooms().size()));
    int gold = 0;
    world().itemlist.each([&](const data::items& it) { gold += it.kind == 6; });
    EXPECT_EQ(world().numofgold, gold);
  }

  // Declared before the game because members are destroyed in reverse order: the game is gone
  // before its folder is.
  TempDir dir;
  std::unique_ptr<HeadlessGame> hg;
};

TEST_F(RoomsTest, DeletingTheOnlyRoomLeavesRoomZeroZeroEmpty) {
  // (0, 0) is in the list as the special case where the deleted room and the one that replaces it
  // are the same.
  const std::vector<std::pair<int, int>> only = {{0, 0}, {3, 2}, {5, 5}, {5, 0}};
  for (auto [rx, ry] : only) {
    SCOPED_TRACE("room " + std::to_string(rx) + "," + std::to_string(ry));
    freshlevel();
    // Takes away the room freshlevel() made, so the case's own room is the only one. For the case
    // (0, 0), addroom() puts it back.
    world().setroom(0, 0, 0);
    world().numofrooms = 0;
    addroom(rx, ry);
    fillroom(rx, ry);
    fillroom(0, 0);  // cells of an absent room that the new (0, 0) must not inherit
    addtrap(4, rx, ry);

    editor::deleteroom(game(), rx, ry);

    EXPECT_EQ(presentrooms(), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(world().numofrooms, 1);
    EXPECT_TRUE(roomempty(rx, ry));
    EXPECT_TRUE(roomempty(0, 0));
    EXPECT_EQ(world().numoftraps, 0);
    expectcountsmatch();
  }
}

TEST_F(RoomsTest, OtherRoomsAndTheMarginKeepTheirCells) {
  addroom(1, 0);
  addroom(2, 0);
  fillroom(0, 0);
  fillroom(2, 0);
  fillroom(1, 1);                  // absent, below
  // Six rooms of 32 columns fill columns 0 to 191, so 192 is the first one outside. Clearing room
  // (5, 0), columns 160 to 191, must stop just short of it.
  world().setstage(192, 0, 1);     // margin right of the last room column
  world().setstage(5 * 32, 0, 2);  // room (5, 0)
  editor::deleteroom(game(), 1, 0);
  // This room was never added, yet its cells are still expected to be cleared.
  editor::deleteroom(game(), 5, 0);
  EXPECT_TRUE(roomempty(1, 0));
  EXPECT_FALSE(roomempty(0, 0));
  EXPECT_FALSE(roomempty(2, 0));
  EXPECT_FALSE(roomempty(1, 1));
  EXPECT_TRUE(roomempty(5, 0));
  EXPECT_EQ(world().stage(192, 0), 1);
  EXPECT_EQ(presentrooms(), (std::vector<std::pair<int, int>>{{0, 0}, {2, 0}}));
}

TEST_F(RoomsTest, DeletingARoomWithThreeGoldLowersTheGoldEverywhere) {
  addroom(1, 0);
  additem(6, 1, 0, 0);
  additem(6, 2, 1, 0);
  additem(0, 3, 1, 0);  // a knife there too
  additem(6, 4, 1, 0);
  additem(6, 5, 1, 0);
  additem(3, 6, 0, 0);
  // Checks the setup first: one gold in (0, 0) and three in (1, 0), with the door agreeing.
  // Otherwise the 1 expected below would prove little.
  ASSERT_EQ(world().numofgold, 4);
  ASSERT_EQ(game().exitdoor.goldleft, 4);

  editor::deleteroom(game(), 1, 0);

  EXPECT_EQ(world().numofgold, 1);
  EXPECT_EQ(game().exitdoor.goldleft, 1);
  EXPECT_EQ(world().numofitems, 2);
  std::vector<int> left;
  world().itemlist.each([&](const data::items& it) { left.push_back(it.x); });
  // The x values serve as tags. The four items in (1, 0), three gold and the knife, are gone, and
  // the two survivors keep their order.
  EXPECT_EQ(left, (std::vector<int>{1, 6}));
  expectcountsmatch();
}

TEST_F(RoomsTest, RecordsGoWithTheirRoomEnemiesByHomeRoom) {
  addroom(2, 3);
  addenemy(1, 2, 3);
  addenemy(2, 0, 0);
  data::enemies& wandered = world().enemylist.create();  // came from (0, 0), is now in (2, 3)
  wandered.x = 3;
  wandered.roomx = 2;
  wandered.roomy = 3;
  ++world().numofenemies;
  addtrap(1, 2, 3);
  addtrap(2, 0, 0);
  addtrap(3, 2, 3);
  addstatus(1, 0, 0);
  addstatus(2, 2, 3);

  editor::deleteroom(game(), 2, 3);

  std::vector<int> enemies, traps, statuses;
  world().enemylist.each([&](const data::enemies& e) { enemies.push_back(e.x); });
  world().traplist.each([&](const data::traps& t) { traps.push_back(t.x); });
  world().statuslist.each([&](const data::statuses& s) { statuses.push_back(s.x); });
  // Enemy 3 stands in the deleted room but its home is elsewhere, so it stays. Enemy 1 goes by its
  // home room alone.
  EXPECT_EQ(enemies, (std::vector<int>{2, 3}));
  EXPECT_EQ(traps, (std::vector<int>{2}));
  EXPECT_EQ(statuses, (std::vector<int>{1}));
  expectcountsmatch();
}

TEST_F(RoomsTest, AnAbsentRoomLosesItsRecordsButNotTheCount) {
  addroom(1, 0);
  addtrap(5, 4, 4);  // names a room that is not there
  additem(6, 2, 4, 4);
  editor::deleteroom(game(), 4, 4);
  // Rooms (0, 0) and (1, 0) are still there. Lowering the count for a room that was absent would
  // give 1 for two rooms.
  EXPECT_EQ(world().numofrooms, 2);
  EXPECT_EQ(world().numoftraps, 0);
  EXPECT_EQ(world().numofgold, 0);
  expectcountsmatch();

  // The count still matches the room list, so the saved level loads back.
  game::savestage(game(), "absent");
  ASSERT_EQ(world().msg, "Stage Saved Successfully");
  // Removes a room by hand after saving, so the final check can pass only if the load really
  // brings it back.
  world().setroom(1, 0, 0);
  world().numofrooms = 1;
  game::loadstage(game(), "absent");
  EXPECT_EQ(world().msg, "Stage Loaded Successfully");
  EXPECT_EQ(presentrooms(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));
}

TEST_F(RoomsTest, TheExitDoorsRoomHidesTheDoorButASaveKeepsIt) {
  addroom(2, 1);
  additem(6, 1, 0, 0);
  additem(6, 2, 0, 0);
  // Clears what additem() wrote to the door, then gives door and player different positions so the
  // saved bytes can be told apart.
  game().exitdoor = {};
  game().exitdoor.x = 5;
  game().exitdoor.y = 6;
  game().exitdoor.goldleft = 2;
  game().exitdoor.doorstate = 1;
  game().exitdoor.roomx = 2;
  game().exitdoor.roomy = 1;
  game().player = {};
  game().player.x = 7;
  game().player.y = 8;
  game().player.roomx = 2;
  game().player.roomy = 1;
  game().player.placed = 1;

  editor::deleteroom(game(), 2, 1);

  // Only the door's state and the player's placed flag are reset. Position, room and gold stay,
  // and the save below still writes them.
  EXPECT_EQ(game().exitdoor.doorstate, 0);
  EXPECT_EQ(game().exitdoor.x, 5);
  EXPECT_EQ(game().exitdoor.roomx, 2);
  EXPECT_EQ(game().exitdoor.goldleft, 2);
  EXPECT_EQ(game().player.placed, 0);
  EXPECT_EQ(game().player.x, 7);

  game::savestage(game(), "nodoor");
  const auto bytes = testing_support::readBytes(dir / "PlayerLevels" / "nodoor");
  // One room, no enemies or traps, two items: the player's start and the door follow them.
  const std::size_t start = 4 + 1 + 2 + 768 + 1 + 1 + 1 + 2 * 6;
  // The offset comes to 790, of which 768 is the one room's 32 by 24 cells and 12 the two items.
  // This must be an ASSERT, since the next check would otherwise read past the end of a short
  // file.
  ASSERT_GE(bytes.size(), start + 9);
  // The player's x, y and room come first, then the door's x and y, its gold and its room.
  EXPECT_EQ(std::vector<int>(bytes.begin() + start, bytes.begin() + start + 9),
            (std::vector<int>{7, 8, 2, 1, 5, 6, 2, 2, 1}));
}

TEST_F(RoomsTest, DeletingAnotherRoomLeavesTheDoorAndStart) {
  addroom(1, 0);
  // Door and start are in the room that stays, so both flags must survive a deletion elsewhere.
  game().exitdoor.doorstate = 1;
  game().exitdoor.roomx = 0;
  game().exitdoor.roomy = 0;
  game().player.placed = 1;
  game().player.roomx = 0;
  game().player.roomy = 0;
  editor::deleteroom(game(), 1, 0);
  EXPECT_EQ(game().exitdoor.doorstate, 1);
  EXPECT_EQ(game().player.placed, 1);
}

struct Answer {
  // Holds a backslash and an n as two characters, for the movie reader to turn into Enter. A real
  // line break here would end the movie line instead.
  const char* typed;
  bool deletes;
};

// Only a single y in either case deletes. A bare Enter, the whole word, a leading space and a
// doubled letter all count as no.
const Answer kAnswers[] = {
    {"y\\n", true}, {"Y\\n", true},    {"n\\n", false},  {"N\\n", false},
    {"\\n", false}, {"yes\\n", false}, {" y\\n", false}, {"yy\\n", false},
};

TEST_F(RoomsTest, DeleteOneRoomOnlyOnYes) {
  for (const Answer& a : kAnswers) {
    SCOPED_TRACE(a.typed);
    freshlevel();
    addroom(3, 2);
    fillroom(3, 2);
    additem(6, 1, 3, 2);
    // deleteoneroom() takes no room argument; it acts on the room selected in the world.
    world().roomx = 3;
    world().roomy = 2;
    world().sn = "level";
    script(std::string("6 type ") + a.typed + "\n");

    editor::deleteoneroom(game());

    EXPECT_EQ(world().room(3, 2), a.deletes ? 0 : 1);
    EXPECT_EQ(roomempty(3, 2), a.deletes);
    EXPECT_EQ(world().numofgold, a.deletes ? 0 : 1);
    EXPECT_EQ(world().sn, a.deletes ? "" : "level");
    // The prompt stays in msg after either answer, unlike deleteall(), which leaves it empty after
    // a yes.
    EXPECT_EQ(world().msg, "Delete selected room <Y/N>? ");
    // The room being edited stays chosen, present or not.
    EXPECT_EQ(world().roomx, 3);
    EXPECT_EQ(world().roomy, 2);
    expectcountsmatch();
  }
}

TEST_F(RoomsTest, DeleteAllOnlyOnYes) {
  for (const Answer& a : kAnswers) {
    SCOPED_TRACE(a.typed);
    freshlevel();
    addroom(3, 2);
    addroom(5, 5);
    fillroom(0, 0);
    fillroom(5, 5);
    additem(6, 1, 3, 2);
    addenemy(1, 5, 5);
    // The trap is in (0, 0), which is present before and after. Its records and cells must go like
    // those of any other room.
    addtrap(1, 0, 0);
    addstatus(1, 3, 2);
    world().roomx = 3;
    world().roomy = 2;
    world().sn = "level";
    // Emptied so that a prompt found after a refusal comes from this call and not from the
    // previous answer.
    world().msg = "";
    script(std::string("4 type ") + a.typed + "\n");

    editor::deleteall(game());

    if (a.deletes) {
      EXPECT_EQ(presentrooms(), (std::vector<std::pair<int, int>>{{0, 0}}));
      EXPECT_TRUE(roomempty(0, 0));
      EXPECT_TRUE(roomempty(5, 5));
      // One sum covers five counts. expectcountsmatch() below ties each to its list, so a negative
      // count cannot hide behind a positive one.
      EXPECT_EQ(world().numofitems + world().numofenemies + world().numoftraps +
                    world().numofstatus + world().numofgold,
                0);
      EXPECT_EQ(world().sn, "");
      EXPECT_EQ(world().msg, "");
    } else {
      EXPECT_EQ(presentrooms(), (std::vector<std::pair<int, int>>{{0, 0}, {3, 2}, {5, 5}}));
      EXPECT_FALSE(roomempty(5, 5));
      EXPECT_EQ(world().numofenemies, 1);
      EXPECT_EQ(world().sn, "level");
      EXPECT_EQ(world().msg, "Delete ALL ROOMS  <Y/N>? ");
    }
    EXPECT_EQ(world().roomx, 3);
    EXPECT_EQ(world().roomy, 2);
    expectcountsmatch();
  }
}

TEST_F(RoomsTest, KeysTypedBeforeThePromptDoNotAnswerIt) {
  addroom(1, 0);
  world().roomx = 1;
  // The y arrives before the prompt is ready and must be dropped. The later n is the real answer,
  // so the room stays.
  script("0 type y\\n\n8 type n\\n\n");
  editor::deleteoneroom(game());
  EXPECT_EQ(world().room(1, 0), 1);
}

}  // namespace
