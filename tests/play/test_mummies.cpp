// Stupid and smart mummies tick by tick on small rooms built here: the coffin, pausing, walking,
// climbing, falling, collapsing and rising again, moving between rooms, and catching the player.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "play/mummies.h"
#include "play/player.h"
#include "playfixture.h"

namespace {
using namespace playtest;

constexpr int kStupid = 0, kSmart = 1;
constexpr int kCoffin = 0, kFalls = 14, kClimbs = 15, kDead = 16, kPauses = 19, kWalks = 20;
constexpr int kMummyRow = 18;  // a mummy standing on the tests' floor

class Mummies : public PlayTest {
 protected:
  // A mummy as the stage loader leaves it for play: in its coffin at tile (col, row).
  data::enemies& mummy(int kind, int col, int row = kMummyRow, int rx = 0, int ry = 0) {
    data::enemies& e = game().world.enemylist.create();
    e.kind = kind;
    e.frame = kind * 2 + 22;
    e.homex = col * 24;
    e.homey = row * 24 - 24;
    e.homeroomx = e.roomx = rx;
    e.homeroomy = e.roomy = ry;
    e.x = col * 24 + rx * 768;
    e.y = row * 24 + ry * 576;
    return e;
  }
  // Sounds started since the last call, by their file name.
  int started(const std::vector<std::string>& log, const std::string& file) {
    int n = 0;
    for (const std::string& s : log)
      if (s.size() >= file.size() && s.compare(s.size() - file.size(), file.size(), file) == 0) ++n;
    return n;
  }
  std::vector<std::string> sounds() { return game().rt.takeStartedSounds(); }
  // Ticks until the mummy is in `state`, at most `limit`; how many it took, or -1.
  int until(const data::enemies& e, int state, int limit) {
    for (int n = 1; n <= limit; ++n) {
      tick();
      if (e.state == state) return n;
    }
    return -1;
  }
};

TEST_F(Mummies, LeavesTheCoffinOnTheTicksOfItsSequence) {
  floor();
  place(600, kStandY);
  data::enemies& e = mummy(kStupid, 5);
  game().rt.logStartedSounds(true);
  ticks(79);
  EXPECT_EQ(e.spawnstep, 0);
  EXPECT_EQ(started(sounds(), "CrtWall.ogg"), 0);
  tick();  // 80
  EXPECT_EQ(e.spawnstep, 1);
  EXPECT_EQ(started(sounds(), "CrtWall.ogg"), 1);
  ticks(79);
  EXPECT_EQ(e.visible, 0);
  tick();  // 160: wide open, the mummy shows
  EXPECT_EQ(e.spawnstep, 2);
  EXPECT_EQ(e.visible, 1);
  EXPECT_EQ(started(sounds(), "CrtWall.ogg"), 1);
  ticks(79);
  EXPECT_EQ(e.state, kCoffin);
  tick();  // 240: the coffin closes behind it
  EXPECT_EQ(e.state, kPauses);
  EXPECT_EQ(e.spawnstep, 0);
  EXPECT_EQ(e.facing, 1);  // toward the player
  EXPECT_EQ(started(sounds(), "CloseCof.ogg"), 1);
  EXPECT_EQ(e.visible, 1);
  EXPECT_EQ(e.frame, 22);
  ticks(79);
  EXPECT_EQ(e.state, kPauses);
  EXPECT_EQ(e.statetimer, 3);
  tick();  // 320
  EXPECT_EQ(e.state, kWalks);
  EXPECT_EQ(e.x, 5 * 24);  // the first step comes on the second walking tick
  EXPECT_EQ(e.animframe, 0);
  ticks(20);
  EXPECT_EQ(e.x, 5 * 24 + 30);
  EXPECT_EQ(e.frame, 2);  // walking right
  EXPECT_EQ(e.animframe, 0);
  EXPECT_EQ(player().state, game::kStanding);
}

TEST_F(Mummies, CoffinSoundsOnlyInThePlayersRoom) {
  addroom(1, 0);
  floor();
  floor(1, 1, 0);
  place(600, kStandY);
  data::enemies& e = mummy(kStupid, 5, kMummyRow, 1, 0);
  game().rt.logStartedSounds(true);
  ticks(240);
  EXPECT_EQ(e.state, kPauses);
  EXPECT_EQ(e.x, 5 * 24 + 768);
  const std::vector<std::string> log = sounds();
  EXPECT_EQ(started(log, "CrtWall.ogg"), 0);
  EXPECT_EQ(started(log, "CloseCof.ogg"), 0);
}

struct ClimbCase {
  int kind, difficulity;
  bool climbs;
  int dy;
};

void PrintTo(const ClimbCase& c, std::ostream* os) {
  *os << "kind " << c.kind << " difficulity " << c.difficulity;
}

class MummyClimbing : public Mummies, public ::testing::WithParamInterface<ClimbCase> {};

TEST_P(MummyClimbing, TakesTheLadderUpTowardThePlayerByKindAndDifficulty) {
  const ClimbCase c = GetParam();
  game().shell.difficulity = c.difficulity;
  floor();
  row(10, 0, 31, 1);
  ladder(12, 10, 19);
  place(600, 8 * 24);  // on the upper floor
  data::enemies& e = mummy(c.kind, 5);
  const int n = until(e, kClimbs, 320 + 200);
  if (!c.climbs) {
    EXPECT_EQ(n, -1);
    EXPECT_NE(e.x, 12 * 24);
    return;
  }
  ASSERT_GT(n, 320);
  EXPECT_EQ(e.x, 12 * 24);  // lined up on the ladder's left column
  EXPECT_EQ(e.dy, c.dy);
  EXPECT_EQ(e.dx, 0);
  EXPECT_EQ(e.walktime, 0);
  EXPECT_EQ(e.frame, c.kind * 6 + 4);
  EXPECT_EQ(e.y, kMummyRow * 24);  // it starts to climb in the next tick
  tick();
  EXPECT_EQ(e.y, kMummyRow * 24 + c.dy);
  ASSERT_GT(until(e, kPauses, 200), 0);
  EXPECT_EQ(e.y, 8 * 24);  // standing on the ladder's top
  EXPECT_EQ(e.x, 12 * 24);
}

INSTANTIATE_TEST_SUITE_P(ByKind, MummyClimbing,
                         ::testing::Values(ClimbCase{kStupid, 1, false, 0},
                                           ClimbCase{kStupid, 2, true, -3},
                                           ClimbCase{kSmart, 1, true, -9},
                                           ClimbCase{kSmart, 2, true, -9}));

TEST_F(Mummies, ClimbingIntoACeilingTurnsBackDownAndStopsOnTheFloor) {
  floor();
  ladder(12, 11, 19);
  row(10, 0, 31, 1);  // the ladder ends under a ceiling
  place(600, 8 * 24);
  data::enemies& e = mummy(kSmart, 12);
  e.state = kClimbs;
  e.dy = -9;
  e.dx = 0;
  ticks(8);  // 432 - 8 * 9 = 360, head in row 15
  EXPECT_EQ(e.dy, -9);
  // Rows 11 and up are reached when y drops below 264: at 261 the head meets row 10.
  int reversed = 0;
  for (int n = 0; n < 30 && e.dy < 0; ++n) {
    tick();
    reversed = n;
  }
  ASSERT_GT(reversed, 0);
  EXPECT_EQ(e.dy, 9);
  EXPECT_EQ(e.y, 11 * 24);
  ASSERT_GT(until(e, kPauses, 40), 0);
  EXPECT_EQ(e.y, kMummyRow * 24);
}

TEST_F(Mummies, AFallEndsOnAnythingUnderAFootLadderTopsToo) {
  floor();
  ladder(12, 15, 19);
  place(600, kStandY);
  data::enemies& e = mummy(kStupid, 12, 5);
  e.state = kFalls;
  e.visible = 1;
  tick();
  EXPECT_EQ(e.y, 5 * 24 + 6);
  const int n = until(e, kPauses, 100);
  ASSERT_GT(n, 0);
  EXPECT_EQ(e.y, 13 * 24);  // on the ladder's top row
}

TEST_F(Mummies, WalksOffALedgeAndFalls) {
  floor();
  row(14, 0, 8, 1);  // a ledge ending at column 8
  place(600, kStandY);
  data::enemies& e = mummy(kStupid, 5, 12);
  ASSERT_GT(until(e, kFalls, 500), 0);
  // Off the ledge only once neither foot nor head sees anything.
  EXPECT_GE(e.x + 4, 9 * 24);
  EXPECT_EQ(e.y, 12 * 24);
  ASSERT_GT(until(e, kPauses, 100), 0);
  EXPECT_EQ(e.y, kMummyRow * 24);
}

TEST_F(Mummies, ASmartMummyEndingAPauseFacesThePlayerLeftOnATie) {
  struct Case {
    int playerx;
    int facing;
  };
  floor();
  for (const Case c : {Case{240, 0}, Case{239, 0}, Case{241, 1}}) {
    game().world.enemylist.clear();
    data::enemies& e = mummy(kSmart, 10);
    e.state = kPauses;
    e.statetimer = 3;
    e.movetick = 19;
    e.facing = 1 - c.facing;
    place(c.playerx, 8 * 24);  // out of reach above
    play::updateenemies(game());
    EXPECT_EQ(e.state, kWalks) << c.playerx;
    EXPECT_EQ(e.facing, c.facing) << c.playerx;
    EXPECT_EQ(e.turns, 0) << c.playerx;
  }
}

// Walls at columns 4 and 10: the mummy walks 25 steps each way between them and turns at each.
TEST_F(Mummies, ABoxedInMummyCollapsesOnItsFifteenthTurnAndWalksAgain720TicksLater) {
  floor();
  column(4, 18, 19, 1);
  column(10, 18, 19, 1);
  place(600, kStandY);
  data::enemies& e = mummy(kStupid, 5);
  game().rt.logStartedSounds(true);
  int turnsseen = 0, last = 0, collapse = 0;
  for (int n = 1; n < 10000 && collapse == 0; ++n) {
    tick();
    if (e.turns > last) ++turnsseen;
    if (e.state == kDead) collapse = n;
    last = e.turns;
  }
  ASSERT_GT(collapse, 0);
  EXPECT_EQ(turnsseen, 14);  // the fifteenth turn is the collapse itself
  EXPECT_EQ(e.turns, 0);
  EXPECT_EQ(e.movetick, 0);
  EXPECT_EQ(started(sounds(), "KillEnmy.ogg"), 0);
  tick();
  EXPECT_EQ(started(sounds(), "KillEnmy.ogg"), 1);
  EXPECT_EQ(e.frame, 20);
  EXPECT_EQ(e.visible, 1);
  ticks(8);
  EXPECT_EQ(e.visible, 1);  // nine ticks on show
  tick();
  EXPECT_EQ(e.visible, 0);
  ticks(389);
  EXPECT_EQ(e.state, kDead);
  tick();  // 400 ticks dead
  EXPECT_EQ(e.state, kCoffin);
  EXPECT_EQ(e.x, 5 * 24);
  EXPECT_EQ(e.y, kMummyRow * 24);
  EXPECT_EQ(e.frame, 22);
  EXPECT_EQ(e.visible, 0);
  ticks(160);
  EXPECT_EQ(e.visible, 1);
  ticks(159);
  EXPECT_EQ(e.state, kPauses);
  tick();  // 720 ticks after the collapse
  EXPECT_EQ(e.state, kWalks);
}

// A mummy with no room to move turns at every pause end as well; the turn count is only judged
// while walking, so the collapse waits for the wall turn after the fifteenth.
TEST_F(Mummies, AMummyThatCannotMoveTurnsAtEveryPauseEndAndWall) {
  floor();
  column(4, 18, 19, 1);
  column(7, 18, 19, 1);
  place(600, kStandY);
  data::enemies& e = mummy(kStupid, 5);
  std::vector<int> turnstates;  // the state in each tick that counted a turn
  int last = 0, collapse = 0;
  for (int n = 1; n < 10000 && collapse == 0; ++n) {
    tick();
    if (e.turns > last) turnstates.push_back(e.state);
    if (e.state == kDead) collapse = n;
    last = e.turns;
  }
  ASSERT_GT(collapse, 0);
  ASSERT_EQ(turnstates.size(), 15u);
  for (std::size_t i = 0; i < turnstates.size(); ++i)
    EXPECT_EQ(turnstates[i], i % 2 == 0 ? kWalks : kPauses) << i;
}

TEST_F(Mummies, EveryClimbOnHardClearsTheTurns) {
  game().shell.difficulity = 2;
  floor();
  row(10, 0, 31, 1);
  ladder(12, 10, 19);
  place(600, 8 * 24);
  data::enemies& e = mummy(kSmart, 5);
  ASSERT_GT(until(e, kWalks, 400), 0);
  e.turns = 14;
  ASSERT_GT(until(e, kClimbs, 200), 0);
  EXPECT_EQ(e.turns, 0);
}

TEST_F(Mummies, ClimbsDownTowardAPlayerBelow) {
  floor();
  row(10, 0, 31, 1);
  ladder(12, 10, 19);
  place(600, kStandY);
  data::enemies& e = mummy(kSmart, 5, 8);
  ASSERT_GT(until(e, kClimbs, 600), 0);
  EXPECT_EQ(e.x, 12 * 24);
  EXPECT_EQ(e.dy, 9);
  ASSERT_GT(until(e, kPauses, 100), 0);
  EXPECT_EQ(e.y, kMummyRow * 24);
}

struct CatchCase {
  int room;  // room column of the mummy and the player
  int playerx, playery;
  bool caught;
};

void PrintTo(const CatchCase& c, std::ostream* os) {
  *os << "room " << c.room << " player " << c.playerx << "," << c.playery;
}

class MummyCatch : public Mummies, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(MummyCatch, CatchesAPlayerWithinReachEvenAtAClosedCoffin) {
  const CatchCase c = GetParam();
  addroom(1, 0);
  floor(1, c.room, 0);
  game().world.roomx = c.room;
  place(c.playerx, c.playery);
  data::enemies& e = mummy(kStupid, 5, kMummyRow, c.room, 0);
  play::updateenemies(game());
  EXPECT_EQ(e.state, kCoffin);
  EXPECT_EQ(e.visible, 0);
  EXPECT_EQ(player().state, c.caught ? game::kDying : game::kStanding);
  EXPECT_EQ(player().lives, c.caught ? 1 : 2);
}

// The touch works on a room pitch of 767: in room 1 the player's x counts one pixel less.
INSTANTIATE_TEST_SUITE_P(
    Reach, MummyCatch,
    ::testing::Values(CatchCase{0, 120, kStandY, true}, CatchCase{0, 144, kStandY, true},
                      CatchCase{0, 145, kStandY, false}, CatchCase{0, 96, kStandY, true},
                      CatchCase{0, 95, kStandY, false}, CatchCase{0, 120, kStandY + 24, true},
                      CatchCase{0, 120, kStandY + 25, false}, CatchCase{0, 120, kStandY - 24, true},
                      CatchCase{0, 120, kStandY - 25, false}, CatchCase{1, 145, kStandY, true},
                      CatchCase{1, 97, kStandY, true}, CatchCase{1, 96, kStandY, false}));

TEST_F(Mummies, NoCatchOutsideThePlayersRoomOrByADeadMummy) {
  addroom(1, 0);
  floor();
  place(120, kStandY);
  data::enemies& away = mummy(kStupid, 5, kMummyRow, 1, 0);
  away.x = 120;  // on the player's spot but counted in the other room
  data::enemies& dead = mummy(kSmart, 5);
  dead.state = kDead;
  dead.statetimer = 20;
  play::updateenemies(game());
  EXPECT_EQ(player().state, game::kStanding);
  EXPECT_EQ(player().lives, 2);
}

TEST_F(Mummies, TwoMummiesTouchingInOneTickTakeOneLife) {
  floor();
  place(120, kStandY);
  mummy(kStupid, 5);
  mummy(kSmart, 5);
  play::updateenemies(game());
  EXPECT_EQ(player().state, game::kDying);
  EXPECT_EQ(player().lives, 1);
}

TEST_F(Mummies, DiesUnseenOutsideThePlayersRoomButIsHeard) {
  addroom(1, 0);
  place(600, kStandY);
  data::enemies& e = mummy(kSmart, 5, kMummyRow, 1, 0);
  e.state = kDead;
  e.visible = 1;
  game().rt.logStartedSounds(true);
  play::updateenemies(game());
  EXPECT_EQ(started(sounds(), "KillEnmy.ogg"), 1);
  EXPECT_EQ(e.visible, 0);
}

struct RoomCase {
  const char* what;
  std::vector<std::pair<int, int>> rooms;
  int roomx, roomy, x, y;  // x, y relative to the 767/575 origin of the room
  int toroomx, toroomy, tox, toy;
};

void PrintTo(const RoomCase& c, std::ostream* os) {
  *os << c.what;
}

class EnemyRooms : public Mummies, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(EnemyRooms, FindEnemyRoomMovesToTheNeighbourOrWrapsAround) {
  const RoomCase c = GetParam();
  for (auto [rx, ry] : c.rooms) addroom(rx, ry);
  data::enemies& e = mummy(kStupid, 5);
  e.roomx = c.roomx;
  e.roomy = c.roomy;
  e.x = c.x + c.roomx * 767;
  e.y = c.y + c.roomy * 575;
  play::findenemyroom(game(), e);
  EXPECT_EQ(e.roomx, c.toroomx) << c.what;
  EXPECT_EQ(e.roomy, c.toroomy) << c.what;
  EXPECT_EQ(e.x, c.tox + c.toroomx * 767) << c.what;
  EXPECT_EQ(e.y, c.toy + c.toroomy * 575) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, EnemyRooms,
    ::testing::Values(
        RoomCase{"left into the neighbour", {{1, 0}}, 1, 0, 2, 300, 0, 0, 762, 300},
        RoomCase{"left off the row wraps", {{1, 0}, {2, 0}}, 0, 0, 2, 300, 2, 0, 762, 300},
        RoomCase{"right off the row wraps", {{1, 0}, {2, 0}}, 2, 0, 763, 300, 0, 0, 3, 300},
        RoomCase{"right into the neighbour", {{1, 0}}, 0, 0, 763, 300, 1, 0, 3, 300},
        RoomCase{"alone in its row", {}, 0, 0, 763, 300, 0, 0, 3, 300},
        RoomCase{"down into the neighbour", {{0, 1}}, 0, 0, 300, 576, 0, 1, 300, 4},
        RoomCase{"down off the column wraps", {{0, 1}}, 0, 1, 300, 576, 0, 0, 300, 4},
        RoomCase{"up off the column wraps", {{0, 1}, {0, 2}}, 0, 0, 300, 5, 0, 2, 300, 573},
        RoomCase{"up uses the new column", {{1, 0}, {1, 3}}, 0, 0, 2, 5, 1, 3, 762, 573}));

TEST_F(Mummies, TheRoomCheckLeavesTheTopBandOfARoomAlone) {
  struct Case {
    int x, y;
    bool moved;
  };
  addroom(0, 1);
  for (const Case c : {Case{300, 2, true}, Case{300, 3, false}, Case{300, 5, false},
                       Case{2, 300, true}, Case{3, 300, false}, Case{762, 300, false},
                       Case{763, 300, true}, Case{300, 575, false}, Case{300, 576, true}}) {
    game().world.enemylist.clear();
    data::enemies& e = mummy(7, 5, kMummyRow, 0, 1);  // a kind that never moves by itself
    e.x = c.x;
    e.y = c.y + 575;
    play::updateenemies(game());
    EXPECT_EQ(e.x != c.x || e.y != c.y + 575, c.moved) << c.x << "," << c.y;
  }
}

TEST_F(Mummies, AMummyWalkingOffTheRoomComesInFromTheOtherSide) {
  floor();
  place(600, 8 * 24);
  row(10, 0, 31, 1);
  data::enemies& e = mummy(kStupid, 30);
  e.state = kWalks;
  e.facing = 1;
  e.visible = 1;
  int n = 0;
  while (e.x < 700 + 3 && n < 200) {
    tick();
    ++n;
  }
  for (n = 0; n < 200 && e.x > 100; ++n) tick();
  EXPECT_LT(e.x, 10);
  EXPECT_EQ(e.roomx, 0);
  EXPECT_EQ(e.state, kWalks);
}

}  // namespace
