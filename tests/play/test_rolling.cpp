// Rolling mummies (a rolling block that rests as a platform, falls and bounces) and jumping
// mummies (hops, turns, ledges, ladders), driven tick by tick on small stages.
#include <algorithm>
#include <string>
#include <vector>

#include "play/gameloop.h"
#include "play/jumping.h"
#include "play/player.h"
#include "play/rolling.h"
#include "playfixture.h"

namespace {

using playtest::kFloorRow;
using playtest::kStandY;

constexpr int kRolling = 2, kJumping = 3;

class RollingTest : public playtest::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    floor();
    // The player stays out of the way, standing on the floor at the far left.
    place(0, kStandY);
    game().play.bld = game().play.brd = 1;
  }

  // An enemy of `kind` standing with its top-left at cell (c, r) of room (rx, ry).
  data::enemies& enemy(int kind, int c, int r, int state, int rx = 0, int ry = 0) {
    data::enemies& e = game().world.enemylist.create();
    e.kind = kind;
    e.x = rx * 768 + c * 24;
    e.y = ry * 576 + r * 24;
    e.homex = c * 24;
    e.homey = r * 24 - 24;
    e.roomx = e.homeroomx = rx;
    e.roomy = e.homeroomy = ry;
    e.frame = kind == kRolling ? 26 : 14;
    e.state = state;
    e.facing = 1;
    e.visible = 1;
    return e;
  }
  data::enemies& roller(int c, int r, int state) { return enemy(kRolling, c, r, state); }
  data::enemies& pony(int c, int r, int state) { return enemy(kJumping, c, r, state); }

  void update(data::enemies& e, int n = 1) {
    for (int i = 0; i < n; ++i) {
      if (e.kind == kRolling)
        play::updaterockroll(game(), e);
      else
        play::updatepony(game(), e);
    }
  }
  // Ticks until the state changes, at most `limit`; the number of ticks taken.
  int untilchange(data::enemies& e, int limit) {
    const int from = e.state;
    for (int n = 1; n <= limit; ++n) {
      update(e);
      if (e.state != from) return n;
    }
    return -1;
  }

  void logsounds() { game().rt.logStartedSounds(true); }
  int sounds(const std::string& name) {
    const std::vector<std::string> s = game().rt.takeStartedSounds();
    return static_cast<int>(std::count_if(s.begin(), s.end(), [&](const std::string& f) {
      return f.size() >= name.size() && f.compare(f.size() - name.size(), name.size(), name) == 0;
    }));
  }

  // The four cells a body at cell (c, r) covers.
  std::vector<int> body(int c, int r) {
    return {at(c, r), at(c + 1, r), at(c, r + 1), at(c + 1, r + 1)};
  }
};

// --- Appearing ---

struct AppearCase {
  const char* name;
  int kind;
  int under, underright;  // the floor cells under its two columns
  int after;              // the state it goes on in
  int frame;              // its frame then
};

class Appearing : public RollingTest, public ::testing::WithParamInterface<AppearCase> {};

TEST_P(Appearing, LastsHundredFortyTicksThenPausesOrFalls) {
  const AppearCase& k = GetParam();
  cell(10, kFloorRow, k.under);
  cell(11, kFloorRow, k.underright);
  data::enemies& e = enemy(k.kind, 10, 18, 0);
  e.visible = 0;
  logsounds();
  update(e);
  EXPECT_EQ(e.visible, 1);
  EXPECT_EQ(e.frame, 28);
  EXPECT_EQ(sounds("CrtPony.ogg"), 1);
  update(e, 138);
  EXPECT_EQ(e.state, 0);
  EXPECT_EQ(sounds("CrtPony.ogg"), 0);
  update(e);
  EXPECT_EQ(e.state, k.after);
  EXPECT_EQ(e.frame, k.frame);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Appearing,
    ::testing::Values(AppearCase{"RollingOnFloor", kRolling, 1, 1, 19, 28},
                      AppearCase{"RollingOnHiddenSolid", kRolling, 88, 88, 19, 28},
                      AppearCase{"RollingOnHalfFloor", kRolling, 0, 2, 19, 28},
                      AppearCase{"RollingOverGap", kRolling, 0, 0, 14, 12},
                      AppearCase{"RollingOnLadderTop", kRolling, 3, 99, 14, 12},
                      AppearCase{"JumpingOverGapStillTurnsFirst", kJumping, 0, 0, 19, 28}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RollingTest, AppearingOutsideThePlayersRoomIsSilentAndKeepsItsFrame) {
  addroom(1, 0);
  floor(1, 1, 0);
  data::enemies& e = enemy(kRolling, 10, 18, 0, 1, 0);
  logsounds();
  update(e);
  EXPECT_EQ(sounds("CrtPony.ogg"), 0);
  EXPECT_EQ(e.frame, 26);
  EXPECT_EQ(e.visible, 1);
}

// --- The rolling mummy's pause ---

struct TouchCase {
  const char* name;
  int dx, dy;  // the player's offset from the mummy
  int feet;    // what is under his feet
  bool killed;
};

class PauseTouch : public RollingTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(PauseTouch, PlayerDroppingOntoItDiesWithoutLosingALife) {
  const TouchCase& k = GetParam();
  data::enemies& e = roller(10, 18, 19);
  place(e.x + k.dx, e.y + k.dy);
  game().play.bld = game().play.brd = k.feet;
  update(e);
  EXPECT_EQ(player().state == game::kDying, k.killed);
  EXPECT_EQ(player().lives, 2);
}

INSTANTIATE_TEST_SUITE_P(Offsets, PauseTouch,
                         ::testing::Values(TouchCase{"Above", 0, -24, 0, true},
                                           TouchCase{"Corner", 24, 24, 0, true},
                                           TouchCase{"LeftBelow", -24, 24, 0, true},
                                           TouchCase{"TooFarRight", 25, 0, 0, false},
                                           TouchCase{"TooFarAbove", 0, -25, 0, false},
                                           TouchCase{"Standing", 0, -24, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RollingTest, PauseTouchMeasuresRoomsSevenSixtySevenApart) {
  addroom(1, 0);
  floor(1, 1, 0);
  game().world.roomx = 1;
  data::enemies& e = enemy(kRolling, 9, 18, 19, 1, 0);
  // 24 px to its right when rooms are 767 px apart, 25 px on the 768 grid.
  e.x -= 1;
  place(240, 18 * 24);
  game().play.bld = game().play.brd = 0;
  update(e);
  EXPECT_EQ(player().state, game::kDying);
}

struct ChoiceCase {
  const char* name;
  int playerx;      // room pixel; the mummy is at 240
  int left, right;  // cells at head height just outside its sides (0 none)
  int lowonly;      // 1: the walls stand at its lower body only
  int turnsbefore;
  int state, facing, turns;
};

class PauseChoice : public RollingTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(PauseChoice, ChoosesItsWayAfterHundredTwentyTicks) {
  const ChoiceCase& k = GetParam();
  const int r = k.lowonly ? 19 : 18;
  cell(9, r, k.left);
  cell(12, r, k.right);
  data::enemies& e = roller(10, 18, 19);
  e.turns = k.turnsbefore;
  e.facing = 1 - k.facing;  // the choice, not the old facing, must decide
  place(k.playerx, 0);
  EXPECT_EQ(untilchange(e, 200), 120);
  EXPECT_EQ(e.state, k.state);
  if (k.state == 20) {
    EXPECT_EQ(e.facing, k.facing);
  }
  EXPECT_EQ(e.turns, k.turns);
  EXPECT_EQ(e.frame, 26);
  EXPECT_EQ(e.statetimer, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PauseChoice,
    ::testing::Values(ChoiceCase{"TowardPlayerRight", 400, 0, 0, 0, 0, 20, 1, 0},
                      ChoiceCase{"TowardPlayerLeft", 100, 0, 0, 0, 0, 20, 0, 0},
                      ChoiceCase{"TieGoesLeft", 240, 0, 0, 0, 0, 20, 0, 0},
                      ChoiceCase{"WallRightTurnsLeft", 400, 0, 1, 0, 0, 20, 0, 1},
                      ChoiceCase{"WallLeftTurnsRight", 100, 2, 0, 0, 0, 20, 1, 1},
                      ChoiceCase{"WallLeftBeatsPlayerLeft", 100, 88, 0, 1, 0, 20, 1, 1},
                      ChoiceCase{"HiddenBothSidesGoesRight", 400, 88, 88, 0, 0, 20, 1, 2},
                      ChoiceCase{"LowWallsBothSidesGoesRight", 400, 1, 1, 1, 0, 20, 1, 2},
                      ChoiceCase{"WalledInAtHeadHeightCollapses", 400, 1, 2, 0, 0, 16, 0, 0},
                      ChoiceCase{"TenthTurnCollapses", 400, 0, 1, 0, 9, 16, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Rolling, resting, the platform ---

TEST_F(RollingTest, RollsThreePixelsATickAndRestsAgainstAWall) {
  column(20, 18, 19, 2);
  data::enemies& e = roller(10, 18, 20);
  logsounds();
  update(e, 8);
  EXPECT_EQ(e.x, 240 + 24);
  EXPECT_EQ(e.frame, 12);
  EXPECT_EQ(untilchange(e, 200), 65 - 8);
  EXPECT_EQ(e.state, 21);
  EXPECT_EQ(e.x, 432);
  EXPECT_EQ(sounds("RollStop.ogg"), 1);
  update(e);
  EXPECT_EQ(body(18, 18), (std::vector<int>{88, 88, 88, 88}));
  update(e, 398);
  EXPECT_EQ(e.state, 21);
  update(e);
  EXPECT_EQ(e.state, 19);
  EXPECT_EQ(body(18, 18), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(RollingTest, RollStopSoundsOutsideThePlayersRoom) {
  addroom(1, 0);
  floor(1, 1, 0);
  cell(12, 18, 1, 1, 0);
  data::enemies& e = enemy(kRolling, 10, 18, 20, 1, 0);
  logsounds();
  update(e);
  EXPECT_EQ(e.state, 21);
  EXPECT_EQ(sounds("RollStop.ogg"), 1);
}

TEST_F(RollingTest, RollsOffAnEdgeAndThroughALadder) {
  row(kFloorRow, 14, 31, 0);
  data::enemies& e = roller(10, 18, 20);
  ladder(14, kFloorRow, 23);
  // It keeps rolling while either foot has floor, and falls once both are over the ladder.
  const int n = untilchange(e, 200);
  EXPECT_EQ(e.state, 14);
  EXPECT_EQ(e.x, 336);
  EXPECT_EQ(n, 2 * (336 - 240) / 6 + 1);
}

TEST_F(RollingTest, RestingMummyIsAPlatformThatGivesWayWhenItsRestEnds) {
  data::enemies& e = roller(10, 18, 21);
  place(240, 16 * 24);
  update(e);
  ASSERT_EQ(body(10, 18), (std::vector<int>{88, 88, 88, 88}));
  // Stood on and walked across, the block holds him up.
  hold(playtest::kRight);
  for (int i = 0; i < 6; ++i) {
    update(e);
    play::updateplayer(game());
    play::rendergame(game());
  }
  release(playtest::kRight);
  EXPECT_EQ(player().y, 16 * 24);
  EXPECT_GT(player().x, 240);
  EXPECT_NE(player().state, game::kFalling);
  EXPECT_NE(player().state, game::kDying);
  // Its rest over, the cells go back and his next step drops him into it.
  while (e.state == 21) {
    update(e);
    play::updateplayer(game());
    play::rendergame(game());
  }
  EXPECT_EQ(body(10, 18), (std::vector<int>{0, 0, 0, 0}));
  hold(playtest::kRight);
  for (int i = 0; i < 4; ++i) {
    update(e);
    play::updateplayer(game());
    play::rendergame(game());
  }
  EXPECT_GT(player().y, 16 * 24);
}

TEST_F(RollingTest, PlayerStandingOnARestingMummyComesToNoHarmInFullTicks) {
  data::enemies& e = roller(10, 18, 21);
  place(240, 16 * 24);
  ticks(300);
  EXPECT_EQ(e.state, 21);
  EXPECT_EQ(player().state, game::kStanding);
  EXPECT_EQ(player().lives, 2);
  EXPECT_EQ(player().y, 16 * 24);
}

TEST_F(RollingTest, RestingOnALadderKeepsTheLadderCells) {
  ladder(10, 18, 19);
  data::enemies& e = roller(10, 18, 21);
  update(e);
  EXPECT_EQ(body(10, 18), (std::vector<int>{88, 88, 88, 88}));
  EXPECT_EQ((std::vector<int>{e.savedtl, e.savedtr, e.savedbl, e.savedbr}),
            (std::vector<int>{3, 99, 3, 99}));
  update(e, 399);
  EXPECT_EQ(body(10, 18), (std::vector<int>{3, 99, 3, 99}));
}

// --- Falling and bouncing ---

TEST_F(RollingTest, DugOutFromUnderItGivesCellsBackFallsAndBounces) {
  data::enemies& e = roller(10, 18, 21);
  update(e, 5);
  ASSERT_EQ(body(10, 18), (std::vector<int>{88, 88, 88, 88}));
  cell(10, kFloorRow, 0);
  cell(11, kFloorRow, 0);
  row(22, 0, 31, 1);
  update(e);
  EXPECT_EQ(e.state, 14);
  EXPECT_EQ(body(10, 18), (std::vector<int>{0, 0, 0, 0}));
  // Two rows down: six ticks of 8 px, then the landing.
  EXPECT_EQ(untilchange(e, 100), 7);
  EXPECT_EQ(e.y, 20 * 24);
  EXPECT_EQ(e.state, 18);
  EXPECT_EQ(e.falltime, 0);
}

TEST_F(RollingTest, ShortFallsAddUpToABounce) {
  data::enemies& e = roller(10, 17, 14);
  logsounds();
  // One row: three ticks of falling, not yet a bounce.
  EXPECT_EQ(untilchange(e, 100), 4);
  EXPECT_EQ(e.state, 21);
  EXPECT_EQ(e.y, 18 * 24);
  EXPECT_EQ(e.falltime, 3);
  EXPECT_EQ(sounds("CloseCof.ogg"), 1);
  update(e);
  // The floor under it goes and it drops one row more: 3 + 3 ticks.
  cell(10, kFloorRow, 0);
  cell(11, kFloorRow, 0);
  row(21, 0, 31, 1);
  update(e);
  ASSERT_EQ(e.state, 14);
  EXPECT_EQ(untilchange(e, 100), 4);
  EXPECT_EQ(e.state, 18);
  EXPECT_EQ(e.y, 19 * 24);
}

TEST_F(RollingTest, BounceIsThreeHopsBackToTheSameHeight) {
  data::enemies& e = roller(10, 18, 18);
  int top = e.y;
  int n = 0;
  while (e.state == 18 && n < 100) {
    update(e);
    ++n;
    top = std::min(top, e.y);
  }
  EXPECT_EQ(n, 36);
  EXPECT_EQ(top, 18 * 24 - 24);
  EXPECT_EQ(e.state, 21);
  EXPECT_EQ(e.y, 18 * 24);
  EXPECT_EQ(e.jumpstep, 0);
  EXPECT_EQ(e.x, 240);
}

TEST_F(RollingTest, CollapsedMummiesRiseAtHome) {
  for (const int kind : {kRolling, kJumping}) {
    data::enemies& e = enemy(kind, 5, 18, 16);
    e.x += 200;
    e.y -= 100;
    e.jumpstep = 7;
    logsounds();
    update(e);
    EXPECT_EQ(sounds("KillEnmy.ogg"), 1);
    EXPECT_EQ(e.frame, 20);
    update(e, 9);
    EXPECT_EQ(e.visible, 0);
    update(e, 389);
    EXPECT_EQ(e.state, 16);
    update(e);
    EXPECT_EQ(e.state, 0);
    EXPECT_EQ(e.x, 120);
    EXPECT_EQ(e.y, 18 * 24);
    EXPECT_EQ(e.frame, kind == kRolling ? 26 : 28);
    EXPECT_EQ(e.spawnstep, 0);
    if (kind == kJumping) {
      EXPECT_EQ(e.jumpstep, 0);
    }
  }
}

// --- Leaving the level ---

TEST_F(RollingTest, LeavingGivesRestingCellsBackBeforeTheEnemiesGo) {
  ladder(10, 18, 19);
  data::enemies& resting = roller(10, 18, 21);
  update(resting, 3);
  // A falling one still carries the cells of its last rest; they are no longer its to give.
  data::enemies& falling = roller(20, 10, 14);
  falling.savedtl = falling.savedtr = falling.savedbl = falling.savedbr = 3;
  pony(25, 18, 20);
  game().exitdoor.exittimer = 29;
  play::leaving(game());
  EXPECT_EQ(body(10, 18), (std::vector<int>{3, 99, 3, 99}));
  EXPECT_EQ(body(20, 10), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(game().world.enemylist.empty());
}

// --- The jumping mummy ---

TEST_F(RollingTest, TurningFacesThePlayerATieFacingRight) {
  for (const int px : {100, 240, 400}) {
    data::enemies& e = pony(10, 18, 19);
    e.facing = px < 240 ? 1 : 0;
    place(px, kStandY);
    update(e);
    EXPECT_EQ(e.state, 20);
    EXPECT_EQ(e.facing, px < 240 ? 0 : 1) << px;
    EXPECT_EQ(e.frame, px < 240 ? 15 : 16) << px;
  }
}

TEST_F(RollingTest, HopCarriesFiftyOnePixelsInFiftyFourTicks) {
  data::enemies& e = pony(10, 18, 20);
  logsounds();
  int top = e.y;
  for (int i = 0; i < 54; ++i) {
    update(e);
    top = std::min(top, e.y);
  }
  EXPECT_EQ(sounds("Pony.ogg"), 3);
  EXPECT_EQ(e.x, 240 + 51);
  EXPECT_EQ(e.y, kStandY);
  EXPECT_EQ(top, kStandY - 45);
  EXPECT_EQ(e.jumpstep, 0);
  EXPECT_EQ(e.frame, 17);
  EXPECT_EQ(e.walktime, 54);
  // Its feet were still a row above the floor when the last step was looked at, so the hop
  // ends in a fall that lands on the next tick, silently.
  EXPECT_EQ(e.state, 14);
  update(e);
  EXPECT_EQ(e.state, 20);
  EXPECT_EQ(e.y, kStandY);
  EXPECT_EQ(sounds("Pony.ogg"), 0);
  update(e);
  EXPECT_EQ(sounds("Pony.ogg"), 1);
}

TEST_F(RollingTest, HopTurnsOnlyAtItsStartAndOnlyAtAFullWall) {
  column(7, 10, 19, 1);
  data::enemies& e = pony(9, 18, 20);
  e.facing = 0;
  // It hops into the wall and is held there for the rest of the hop.
  for (int i = 0; i < 53; ++i) {
    update(e);
    ASSERT_EQ(e.facing, 0) << i;
  }
  EXPECT_EQ(e.jumpstep, 17);
  EXPECT_GE(e.x, 7 * 24 + 24 - 3);
  EXPECT_LT(e.x, 8 * 24);
  update(e);
  EXPECT_EQ(e.jumpstep, 0);
  EXPECT_EQ(e.facing, 0);
  // It lands, and the next hop's first step turns it about.
  update(e, 4);
  EXPECT_EQ(e.facing, 1);
  EXPECT_EQ(e.turns, 1);
  EXPECT_EQ(e.frame, 16);
}

TEST_F(RollingTest, LowStepOnlyHoldsItBackAndItHopsOntoTheStep) {
  cell(7, 19, 1);
  data::enemies& e = pony(9, 18, 20);
  e.facing = 0;
  bool onstep = false;
  for (int i = 0; i < 54 * 4 && !onstep; ++i) {
    update(e);
    ASSERT_EQ(e.facing, 0) << i;
    ASSERT_EQ(e.turns, 0) << i;
    onstep = e.state == 20 && e.jumpstep == 0 && e.y == 17 * 24;
  }
  EXPECT_TRUE(onstep);
  EXPECT_LT(e.x + 12, 8 * 24);
}

TEST_F(RollingTest, BoxedInJumperCollapsesOnItsFifteenthTurn) {
  column(7, 10, 19, 1);
  column(11, 10, 19, 1);
  data::enemies& e = pony(8, 18, 20);
  int n = 0;
  while (e.state != 16 && n < 55 * 40) {
    update(e);
    ++n;
  }
  EXPECT_EQ(e.state, 16);
  EXPECT_EQ(e.turns, 0);
}

struct LadderCase {
  const char* name;
  int ladderc;  // left column of the ladder
  int ladderr0, ladderr1;
  int floorgone;  // 1: no floor under the ladder's two columns
  int playery;    // room pixel y of the player
  int x;          // where the hop ends
  int state, wantx, dy;
};

class LadderChoice : public RollingTest, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(LadderChoice, HopEndingAtALadderLandsAgainAndClimbsTowardThePlayer) {
  const LadderCase& k = GetParam();
  ladder(k.ladderc, k.ladderr0, k.ladderr1);
  if (k.floorgone) row(kFloorRow, k.ladderc, k.ladderc + 1, 0);
  if (k.floorgone) ladder(k.ladderc, kFloorRow, 23);
  data::enemies& e = pony(0, 18, 20);
  e.x = k.x;
  e.jumpstep = 17;
  e.movetick = 2;
  place(300, k.playery);
  update(e);
  EXPECT_EQ(e.jumpstep, 0);
  update(e);
  EXPECT_EQ(e.state, k.state);
  EXPECT_EQ(e.x, k.wantx);
  if (k.state == 15) {
    EXPECT_EQ(e.dy, k.dy);
    EXPECT_EQ(e.frame, 18);
    EXPECT_EQ(e.walktime, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ladders, LadderChoice,
    ::testing::Values(
        // Its head in a ladder: the hop ends in a fall that lands at once.
        LadderCase{"UpFromLeftColumn", 10, 10, 19, 0, 100, 243, 15, 240, -3},
        LadderCase{"UpFromRightColumn", 10, 10, 19, 0, 100, 266, 15, 240, -3},
        LadderCase{"PlayerLevelStaysHopping", 10, 10, 19, 0, kStandY, 243, 20, 246, 0},
        LadderCase{"PlayerBelowNoLadderDown", 10, 10, 19, 0, 500, 243, 20, 246, 0},
        // A ladder down through the floor and the player below it.
        LadderCase{"DownThroughTheFloor", 10, 17, 19, 1, 500, 243, 15, 240, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RollingTest, ClimbsUpToStandOnTheLadderTop) {
  ladder(10, 10, 19);
  data::enemies& e = pony(10, 18, 15);
  e.dy = -3;
  EXPECT_EQ(untilchange(e, 200), 82);
  EXPECT_EQ(e.state, 19);
  EXPECT_EQ(e.y, 10 * 24 - 48);
  EXPECT_EQ(e.x, 240);
}

TEST_F(RollingTest, ClimbsDownToTheFloorOrFallsOffTheLadderEnd) {
  ladder(10, 10, 19);
  data::enemies& e = pony(10, 8, 15);
  e.dy = 3;
  EXPECT_EQ(untilchange(e, 200), 81);
  EXPECT_EQ(e.state, 19);
  EXPECT_EQ(e.y, kStandY);

  row(kFloorRow, 20, 21, 0);
  ladder(20, 10, 14);
  data::enemies& f = pony(20, 8, 15);
  f.dy = 3;
  untilchange(f, 200);
  EXPECT_EQ(f.state, 14);
}

TEST_F(RollingTest, ClimbingIntoACeilingTurnsBack) {
  ladder(10, 10, 19);
  row(9, 10, 11, 1);
  data::enemies& e = pony(10, 12, 15);
  e.dy = -3;
  int n = 0;
  while (e.dy < 0 && n < 200) {
    update(e);
    ++n;
  }
  EXPECT_EQ(e.dy, 3);
  EXPECT_EQ(e.y, 10 * 24);
  EXPECT_EQ(e.state, 15);
}

TEST_F(RollingTest, FallingJumperDriftsAPixelEveryFourthTick) {
  row(kFloorRow, 0, 31, 0);
  row(23, 0, 31, 1);
  data::enemies& e = pony(10, 10, 14);
  update(e, 8);
  EXPECT_EQ(e.y, 10 * 24 + 48);
  EXPECT_EQ(e.x, 240 + 2);
  column(12, 10, 12, 1);  // a wall at head height beside it stops the drift
  data::enemies& f = pony(10, 10, 14);
  update(f, 8);
  EXPECT_EQ(f.x, 240);
}

TEST_F(RollingTest, JumperAboveTheStageSeesNothing) {
  data::enemies& e = pony(10, 0, 14);
  e.y = 0;
  cell(10, 2, 1);
  cell(11, 2, 1);
  update(e);
  // The floor right under it is not seen from y 0: it goes on falling.
  EXPECT_EQ(e.state, 14);
  EXPECT_EQ(e.y, 6);
  update(e);
  EXPECT_EQ(e.state, 20);
  EXPECT_EQ(e.y, 0);
}

}  // namespace
