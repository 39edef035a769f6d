// Traps tick by tick on small rooms built here: trap walls building themselves, two-pass floors
// and ladders wearing out, stones leaning, pushed, falling and changing rooms, and doors that
// let the player through only their way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "play/player.h"
#include "play/traps.h"
#include "playfixture.h"

namespace {
using namespace playtest;

class Traps : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    game().rt.logStartedSounds(true);
  }

  data::traps& trap(int kind, int x, int y, int length = 0, int rx = 0, int ry = 0) {
    data::traps& t = game().world.traplist.create();
    t.kind = kind;
    t.frame = kind + 23;
    t.x = x;
    t.y = y;
    t.length = length;
    t.roomx = rx;
    t.roomy = ry;
    return t;
  }
  // A trap wall as play sees it: `y` is its trigger row, the wall runs from y - length to y + 1.
  data::traps& trapwall(int x, int y, int length) { return trap(game::kTrapWall, x, y, length); }
  data::traps& trapfloor(int x, int y) {
    row(y + 1, x, x + 3, data::kHiddenSolid);
    return trap(game::kTrapFloor, x, y);
  }
  data::traps& trapladder(int x, int y, int length) {
    column(x, y, y + length - 1, data::kTwoPassLadder);
    column(x + 1, y, y + length - 1, data::kLadderRight);
    return trap(game::kTrapLadder, x, y, length);
  }
  data::traps& stone(int x, int y, int rx = 0, int ry = 0) {
    for (int r = y; r < y + 2; ++r) row(r, x, x + 1, data::kUnbreakable, rx, ry);
    return trap(game::kTrapStone, x, y, 0, rx, ry);
  }
  // A door four cells high standing on the floor; it opens its first frame for kinds 4 and 6,
  // its last for 5 and 7.
  data::traps& door(int kind, int x) {
    constexpr int length = 5, top = kFloorRow - 4;
    data::traps& t = trap(kind, x, top, length);
    const bool twoway = kind == game::kDoorTwoWayLeft || kind == game::kDoorTwoWayRight;
    const bool startslast = kind == game::kDoorTwoWayRight || kind == game::kDoorOneWayRight;
    t.frame = length * 4 - (twoway ? 12 : 0) + (startslast ? 3 : 0);
    const bool blocksright = kind == game::kDoorTwoWayLeft || kind == game::kDoorOneWayLeft;
    column(blocksright ? x + 1 : x, top, top + length - 2, data::kUnbreakable);
    return t;
  }
  data::traps* first() { return game().world.traplist.at(0); }
  // An empty world again for the next case of a table: room (0, 0) alone, no traps, the player
  // standing with no key held.
  void fresh() {
    game::Game& g = game();
    std::fill(g.world.stagecells.begin(), g.world.stagecells.end(), 0);
    g.world.rooms = {};
    g.world.numofrooms = 0;
    addroom(0, 0);
    g.world.traplist.clear();
    g.world.roomx = g.world.roomy = 0;
    player().state = game::kStanding;
    player().stepcount = 0;
    g.play.dx = 0;
    for (const int k : {kLeft, kRight, kUp, kDown}) release(k);
    g.rt.takeStartedSounds();
  }

  // How many of the sounds started since the last look were made from `file`.
  int started(const std::string& file) {
    const std::vector<std::string> all = game().rt.takeStartedSounds();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const std::string& s) {
      return s.size() >= file.size() && s.compare(s.size() - file.size(), file.size(), file) == 0;
    }));
  }
  // Ticks until `done` holds, at most `limit`; the count of ticks taken.
  template <class F>
  int until(F&& done, int limit = 400) {
    int n = 0;
    while (!done() && n < limit) {
      tick();
      ++n;
    }
    return n;
  }
};

// ---- Trap walls ----

TEST_F(Traps, ATrapWallGrowsOneCellPer41TicksAndItsRecordGoesAfterItsLastCell) {
  constexpr int length = 3, top = 18 - length;
  floor();
  trapwall(10, 18, length);
  place(240, kStandY);
  tick();  // triggered: the top cell at once
  EXPECT_EQ(first()->active, 1);
  EXPECT_EQ(at(10, top), 2);
  EXPECT_EQ(at(10, top + 1), 0);
  EXPECT_EQ(started("CrtWall.ogg"), 0);
  tick();
  EXPECT_EQ(started("CrtWall.ogg"), 1);  // a tick after the first cell
  int done = 2;
  for (int k = 1; k < length + 2; ++k) {
    SCOPED_TRACE(k);
    // Cell k comes in tick 41k, counting the trigger tick as the first.
    ticks(41 * k - 1 - done);
    EXPECT_EQ(at(10, top + k), 0);
    tick();
    EXPECT_EQ(at(10, top + k), 2);
    done = 41 * k;
  }
  // Each later cell sounds two ticks after it comes; the last one's is still to come.
  EXPECT_EQ(started("CrtWall.ogg"), length);
  // Deleted 41 * (length + 2) - 1 ticks after the trigger tick; the cells stay.
  ticks(41 * (length + 2) - 1 - done);
  ASSERT_NE(first(), nullptr);
  tick();
  EXPECT_EQ(first(), nullptr);
  for (int r = top; r <= 19; ++r) EXPECT_EQ(at(10, r), 2) << r;
  EXPECT_EQ(at(10, 20), 1);  // the floor under it is untouched
}

TEST_F(Traps, ATrapWallTriggersOnlyForAStandingPlayerWithinEightPixelsOfItsColumn) {
  const struct {
    const char* name;
    int x, y, state, roomx;
    bool triggers;
  } cases[] = {
      {"on the column", 240, kStandY, game::kStanding, 0, true},
      {"8 px left", 232, kStandY, game::kStanding, 0, true},
      {"8 px right", 248, kStandY, game::kStanding, 0, true},
      {"9 px left", 231, kStandY, game::kStanding, 0, false},
      {"9 px right", 249, kStandY, game::kStanding, 0, false},
      {"jumping", 240, kStandY - 20, game::kJumping, 0, false},
      {"falling", 240, kStandY - 12, game::kFalling, 0, false},
      {"above the box", 240, 336, game::kStanding, 0, false},
      {"in another room", 240, kStandY, game::kStanding, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game::Game& g = game();
    g.world.traplist.clear();
    data::traps& t = trapwall(10, 18, 3);
    g.world.roomx = c.roomx;
    place(c.x, c.y);
    player().state = c.state;
    play::updatetraps(g);
    EXPECT_EQ(t.active, c.triggers ? 1 : 0);
    EXPECT_EQ(at(10, 15), c.triggers ? 2 : 0);
    cell(10, 15, 0);
  }
}

// ---- Two-pass floors and ladders ----

TEST_F(Traps, ATwoPassFloorVanishesAtTheFirstStepOutsideItsBoxAfterTheSecondPass) {
  floor();
  data::traps& t = trapfloor(10, 19);
  place(150, kStandY);
  hold(kRight);
  until([&] { return player().x >= 400; });
  EXPECT_EQ(t.usecount, 1);
  EXPECT_EQ(t.touching, 0);  // stepped off on solid ground
  release(kRight);
  hold(kLeft);
  // The step from x 195 is the first on solid ground, but still inside the box: the floor holds.
  EXPECT_EQ(until([&] { return player().x <= 192; }), 70);
  EXPECT_EQ(t.usecount, 2);
  EXPECT_EQ(t.touching, 1);
  EXPECT_EQ(at(10, 20), data::kHiddenSolid);
  EXPECT_EQ(started("Floor.ogg"), 0);
  tick();  // from x 192 the body is clear of the box
  EXPECT_EQ(first(), nullptr);
  for (int c = 10; c < 14; ++c) EXPECT_EQ(at(c, 20), 0) << c;
  EXPECT_EQ(at(9, 20), 1);
  EXPECT_EQ(at(14, 20), 1);
  EXPECT_EQ(started("Floor.ogg"), 1);
}

TEST_F(Traps, ATwoPassFloorCountsAPassOnlyWhenEnteredStandingOnIt) {
  const struct {
    const char* name;
    int y;
    int usecount;
  } cases[] = {
      {"standing on the floor row", kStandY, 1},
      {"dropping in from above", kStandY - 12, 0},
      {"just under the top of the box", kStandY + 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game::Game& g = game();
    g.world.traplist.clear();
    data::traps& t = trapfloor(10, 19);
    place(260, c.y);
    play::updatetraps(g);
    EXPECT_EQ(t.touching, 1);
    EXPECT_EQ(t.usecount, c.usecount);
    play::updatetraps(g);  // a pass in progress counts once
    EXPECT_EQ(t.usecount, c.usecount);
  }
}

TEST_F(Traps, AUsedUpTwoPassLadderLeavesTwoBreakableCellsAtItsTop) {
  floor();
  row(10, 12, 20, 1);  // a ledge beside the ladder's top
  data::traps& t = trapladder(10, 10, 10);
  place(240, kStandY);

  // Up and down without stepping on solid ground in between: one pass.
  hold(kUp);
  until([&] { return player().state == game::kStanding && player().y == 192; });
  release(kUp);
  EXPECT_EQ(t.usecount, 1);
  hold(kDown);
  until([&] { return player().state == game::kStanding && player().y == kStandY; });
  release(kDown);
  EXPECT_EQ(t.usecount, 1);
  EXPECT_EQ(t.touching, 1);

  // Walking on the floor ends the pass; the next climb is the second.
  hold(kRight);
  ticks(16);
  release(kRight);
  EXPECT_EQ(t.touching, 0);
  hold(kLeft);
  until([&] { return player().x <= 240; });
  release(kLeft);
  hold(kUp);
  until([&] { return t.usecount == 2; });
  release(kUp);
  hold(kDown);
  until([&] { return player().state == game::kStanding && player().y == kStandY; });
  release(kDown);
  ASSERT_NE(first(), nullptr);
  EXPECT_EQ(started("Ladder.ogg"), 0);

  hold(kRight);
  tick();
  EXPECT_EQ(first(), nullptr);
  EXPECT_EQ(started("Ladder.ogg"), 1);
  EXPECT_EQ(at(10, 10), data::kBreakable);
  EXPECT_EQ(at(11, 10), data::kBreakable);
  for (int r = 11; r < 20; ++r) {
    EXPECT_EQ(at(10, r), 0) << r;
    EXPECT_EQ(at(11, r), 0) << r;
  }
}

// ---- Stones ----

// Against the right side of a stone at column 10, pressing left.
constexpr int kAgainstStone = 12 * 24 - 3;

TEST_F(Traps, AStoneMovesOneTileAfter30TicksOfLeaningAndGivesBackTheCellsItLeaves) {
  floor();
  ladder(8, 18, 19);  // the stone will cover the ladder's right column
  data::traps& t = stone(10, 18);
  place(12 * 24, kStandY, 0);
  hold(kLeft);
  tick();  // the first step: from now on the push probe looks 12 px ahead
  EXPECT_EQ(player().x, kAgainstStone);
  ticks(29);
  EXPECT_EQ(t.usecount, 29);
  EXPECT_EQ(t.x, 10);
  EXPECT_EQ(started("PushSton.ogg"), 0);
  tick();
  EXPECT_EQ(t.x, 9);
  EXPECT_EQ(t.usecount, 0);
  EXPECT_EQ(started("PushSton.ogg"), 1);
  EXPECT_EQ(at(9, 18), 1);
  EXPECT_EQ(at(9, 19), 1);
  EXPECT_EQ(at(11, 18), 0);
  EXPECT_EQ(at(11, 19), 0);
  EXPECT_EQ(t.savedtl, 99);
  EXPECT_EQ(t.savedbl, 99);

  // Over the ladder and off it again: the ladder's cells come back.
  until([&] { return t.x == 7; }, 200);
  EXPECT_EQ(at(8, 18), 1);
  EXPECT_EQ(at(9, 18), data::kLadderRight);
  EXPECT_EQ(t.savedtl, 0);
  EXPECT_EQ(t.savedtr, data::kLadder);
  until([&] { return t.x == 6; }, 200);
  EXPECT_EQ(at(8, 18), data::kLadder);
  EXPECT_EQ(at(8, 19), data::kLadder);
  EXPECT_EQ(at(9, 19), data::kLadderRight);
}

TEST_F(Traps, LeaningCountsOnlyWhilePressingAndStartsOverWhenThePlayerStepsAway) {
  floor();
  data::traps& t = stone(10, 18);
  place(12 * 24, kStandY, 0);
  hold(kLeft);
  ticks(30);
  EXPECT_EQ(t.usecount, 29);
  release(kLeft);
  ticks(5);  // still against the stone: the count waits
  EXPECT_EQ(t.usecount, 29);
  hold(kLeft);
  tick();
  EXPECT_EQ(t.x, 9);

  hold(kLeft);
  until([&] { return t.usecount == 29; });
  release(kLeft);
  hold(kRight);
  ticks(2);
  EXPECT_EQ(t.usecount, 0);
  EXPECT_EQ(t.x, 9);
}

TEST_F(Traps, AStoneBlockedByAWallOrBrickStays) {
  for (const int code : {1, 2}) {
    SCOPED_TRACE(code);
    fresh();
    floor();
    cell(9, 19, code);
    data::traps& t = stone(10, 18);
    place(12 * 24, kStandY, 0);
    hold(kLeft);
    ticks(31);
    release(kLeft);
    EXPECT_EQ(t.x, 10);
    EXPECT_EQ(t.usecount, 0);
    EXPECT_EQ(at(9, 19), code);
    EXPECT_EQ(at(9, 18), 0);
    EXPECT_EQ(started("PushSton.ogg"), 0);
  }
}

TEST_F(Traps, AStoneFallsARowPerTickAndSoundsWhenItLands) {
  floor();
  data::traps& t = stone(10, 10);
  place(500, kStandY);
  for (int y = 11; y <= 18; ++y) {
    tick();
    EXPECT_EQ(t.y, y);
    EXPECT_EQ(t.active, 1);
    EXPECT_EQ(at(10, y - 1), 0);
    EXPECT_EQ(at(11, y - 1), 0);
    EXPECT_EQ(at(10, y + 1), 1);
  }
  EXPECT_EQ(started("CloseCof.ogg"), 0);
  tick();
  EXPECT_EQ(t.y, 18);
  EXPECT_EQ(t.active, 0);
  EXPECT_EQ(started("CloseCof.ogg"), 1);
  tick();
  EXPECT_EQ(started("CloseCof.ogg"), 0);
}

TEST_F(Traps, AStoneWithAGapUnderOneColumnOnlyStaysPut) {
  floor();
  cell(11, 20, 0);
  data::traps& t = stone(10, 18);
  ticks(3);
  EXPECT_EQ(t.y, 18);
  EXPECT_EQ(t.active, 0);
}

TEST_F(Traps, AStonePushedPastTheLastRoomOfARowComesOutInTheFirst) {
  game::Game& g = game();
  addroom(1, 0);
  g.world.roomx = 1;
  floor(1, 0);
  floor(1, 1);
  data::traps& t = stone(29, 18, 1);
  place(29 * 24 - 48 + 3, kStandY, 1);  // pressed against its left side
  g.play.dx = 12;
  hold(kRight);
  ticks(30);
  EXPECT_EQ(t.x, 30);
  EXPECT_EQ(t.roomx, 1);
  until([&] { return t.roomx != 1; }, 60);
  EXPECT_EQ(t.roomx, 0);
  EXPECT_EQ(t.x, 2);
  EXPECT_EQ(t.y, 18);
  for (int c = 30; c < 32; ++c) {
    EXPECT_EQ(at(c, 18, 1), 0) << c;
    EXPECT_EQ(at(c, 19, 1), 0) << c;
  }
  EXPECT_EQ(at(1, 18), 0);  // pushed on from the column it came in at
  EXPECT_EQ(at(2, 18), 1);
  EXPECT_EQ(at(3, 19), 1);
}

TEST_F(Traps, AStoneFallingOutOfTheBottomOfARoomComesInAtTheTopOfAnother) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> rooms;  // besides (0, 0)
    int fromx, fromy, x;
    int tox, toy, landx;
  } cases[] = {
      {"into the room below", {{0, 1}}, 0, 0, 10, 0, 1, 10},
      {"round to the top of its column", {}, 0, 0, 10, 0, 0, 10},
      {"from the bottom row of rooms through the margin", {{2, 5}, {2, 1}}, 2, 5, 10, 2, 1, 10},
      {"at column 0 also one room left", {{1, 0}, {1, 1}}, 0, 0, 0, 1, 1, 28},
      {"at column 30 also one room right", {{1, 0}, {1, 1}}, 0, 0, 30, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    game::Game& g = game();
    for (const auto& [rx, ry] : c.rooms) addroom(rx, ry);
    if (c.fromx != 0 || c.fromy != 0) addroom(c.fromx, c.fromy);
    // The room it comes into has a floor at row 3 to catch it.
    row(3, 0, 31, 1, c.tox, c.toy);
    data::traps& t = stone(c.x, 22, c.fromx, c.fromy);
    g.world.roomx = 3;  // the player is elsewhere
    ticks(3);
    EXPECT_EQ(t.roomx, c.tox);
    EXPECT_EQ(t.roomy, c.toy);
    EXPECT_EQ(t.x, c.landx);
    EXPECT_EQ(t.y, 1);
    EXPECT_EQ(t.active, 1);
    EXPECT_EQ(at(c.landx, 1, c.tox, c.toy), 1);
    EXPECT_EQ(at(c.landx + 1, 2, c.tox, c.toy), 1);
    // Nothing is left behind under the room it fell from, margin rows included.
    const bool below = c.tox == c.fromx && c.toy == c.fromy + 1;
    for (int r = 22; r <= (below ? 23 : 26); ++r)
      for (int dc = 0; dc < 2; ++dc)
        EXPECT_EQ(g.world.stage(c.fromx * 32 + c.x + dc, c.fromy * 24 + r), 0) << r;
    tick();
    EXPECT_EQ(t.y, 1);
    EXPECT_EQ(t.active, 0);
    EXPECT_EQ(started("CloseCof.ogg"), 1);
  }
}

// ---- Doors ----

// Walks with `key` held until the player stands still against the door and then pushes it;
// returns the ticks from the first counted push until a passage starts, or -1.
class Doors : public Traps {
 protected:
  int pushuntilopen(data::traps& t, int key, int limit = 200) {
    hold(key);
    int counted = -1;
    for (int n = 0; n < limit; ++n) {
      tick();
      if (counted < 0 && t.usecount == 1) counted = 0;
      if (player().state >= game::kPassingTwoWayLeft &&
          player().state <= game::kPassingOneWayRight) {
        release(key);
        return counted;
      }
      if (counted >= 0) ++counted;
    }
    release(key);
    return -1;
  }
  // The rest of a passage: the player is let go after 30 ticks of it.
  void finishpassage() {
    ticks(28);
    EXPECT_GE(player().state, game::kPassingTwoWayLeft);
    tick();
    EXPECT_EQ(player().state, game::kStanding);
  }
};

TEST_F(Doors, ATwoWayDoorOpensAfter40TicksOfPushingAndThenFacesTheOtherWay) {
  floor();
  data::traps& t = door(game::kDoorTwoWayLeft, 10);
  place(12 * 24, kStandY, 0);
  EXPECT_EQ(pushuntilopen(t, kLeft), 39);
  EXPECT_EQ(player().state, 22);
  EXPECT_EQ(t.kind, game::kDoorTwoWayRight);
  EXPECT_EQ(t.active, 2);
  EXPECT_EQ(started("RLDoor.ogg"), 1);
  for (int r = 16; r < 20; ++r) EXPECT_EQ(at(11, r), 0) << r;
  EXPECT_EQ(t.frame, 8);
  EXPECT_EQ(player().x, kAgainstStone - 3);  // the first passage step came with the opening
  finishpassage();
  EXPECT_EQ(player().x, kAgainstStone - 90);
  EXPECT_EQ(t.frame, 11);
  EXPECT_EQ(t.active, 0);
  EXPECT_EQ(t.usecount, 0);
  for (int r = 16; r < 20; ++r) {
    EXPECT_EQ(at(10, r), 1) << r;
    EXPECT_EQ(at(11, r), 0) << r;
  }

  // Back from the left, and then from the right again.
  place(7 * 24, kStandY, 1);
  EXPECT_EQ(pushuntilopen(t, kRight), 39);
  EXPECT_EQ(player().state, 23);
  EXPECT_EQ(t.kind, game::kDoorTwoWayLeft);
  finishpassage();
  EXPECT_EQ(t.frame, 8);
  for (int r = 16; r < 20; ++r) {
    EXPECT_EQ(at(10, r), 0) << r;
    EXPECT_EQ(at(11, r), 1) << r;
  }
  place(12 * 24, kStandY, 0);
  EXPECT_EQ(pushuntilopen(t, kLeft), 39);
  EXPECT_EQ(t.kind, game::kDoorTwoWayRight);
}

TEST_F(Doors, ADoorPushedAgainstItsWayOnlyCountsTo40AndStartsOver) {
  const struct {
    const char* name;
    int kind, x, facing, key;
  } cases[] = {
      {"two-way right to left, pushed from the left", game::kDoorTwoWayLeft, 7 * 24, 1, kRight},
      {"two-way left to right, pushed from the right", game::kDoorTwoWayRight, 12 * 24, 0, kLeft},
      {"one-way right to left, pushed from the left", game::kDoorOneWayLeft, 7 * 24, 1, kRight},
      {"one-way left to right, pushed from the right", game::kDoorOneWayRight, 12 * 24, 0, kLeft},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    floor();
    data::traps& t = door(c.kind, 10);
    const int frame = t.frame;
    place(c.x, kStandY, c.facing);
    hold(c.key);
    int most = 0, restarts = 0;
    for (int n = 0; n < 150; ++n) {
      const int before = t.usecount;
      tick();
      most = std::max(most, t.usecount);
      if (before == 39 && t.usecount == 0) ++restarts;
    }
    release(c.key);
    EXPECT_EQ(player().state, game::kStanding);
    EXPECT_EQ(most, 39);
    EXPECT_GE(restarts, 2);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.frame, frame);
    EXPECT_EQ(started("RLDoor.ogg"), 0);
  }
}

TEST_F(Doors, AOneWayDoorLetsThePlayerThroughAndSwingsBackShutKeepingItsCells) {
  const struct {
    const char* name;
    int kind, x, facing, key, state, blocking, endx;
  } cases[] = {
      {"right to left", game::kDoorOneWayLeft, 12 * 24, 0, kLeft, 24, 11, 10 * 24 - 24},
      {"left to right", game::kDoorOneWayRight, 7 * 24, 1, kRight, 25, 10, 10 * 24 + 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    floor();
    data::traps& t = door(c.kind, 10);
    const int frame = t.frame;
    place(c.x, kStandY, c.facing);
    EXPECT_EQ(pushuntilopen(t, c.key), 39);
    EXPECT_EQ(player().state, c.state);
    EXPECT_EQ(started("RLDoor.ogg"), 1);
    finishpassage();
    EXPECT_EQ(player().x, c.endx);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.frame, frame);
    EXPECT_EQ(started("CloseCof.ogg"), 1);
    for (int r = 16; r < 20; ++r) EXPECT_EQ(at(c.blocking, r), 1) << r;
  }
}

}  // namespace
