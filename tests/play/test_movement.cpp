// The player's moves tick by tick on small rooms built here: walking, walls, ladders, jumps,
// the ledge hop, falls and ceilings.
#include <gtest/gtest.h>

#include "play/player.h"
#include "playfixture.h"

namespace {
using namespace playtest;

using Movement = PlayTest;

TEST_F(Movement, WalkingRightMovesThreePixelsATickAndStepsTheFrameEveryEight) {
  floor();
  place(100, kStandY);
  hold(kRight);
  ticks(10);
  EXPECT_EQ(player().x, 130);
  EXPECT_EQ(player().y, kStandY);
  EXPECT_EQ(player().frame, 4);
  EXPECT_EQ(player().animframe, 1);  // one step of the cycle after 8 ticks
  EXPECT_EQ(game().play.dx, 12);
  // The first run is the level's start, then ten ticks of right.
  EXPECT_EQ(game().demo[0][0], 0);
  EXPECT_EQ(game().replay.lastactiontype, 2);
  // The run in progress counts from zero, so ten ticks of right, action 2, read 9.
  EXPECT_EQ(game().replay.actionno, 9);
  release(kRight);
  tick();
  EXPECT_EQ(player().animframe, 1);  // the standing frame 5 facing right
  EXPECT_EQ(player().frame + player().animframe, 5);
}

TEST_F(Movement, WalkingIntoAWallEndsThreePixelsInsideItsColumn) {
  floor();
  // The wall covers rows 18 and 19, the two rows his body takes up above the floor. Its column
  // ends at x 144, so he gets one step in, to 141, and the remaining ticks leave him there.
  column(5, 18, 19, 1);
  place(6 * 24, kStandY, 0);
  hold(kLeft);
  ticks(20);
  EXPECT_EQ(player().x, 6 * 24 - 3);
  EXPECT_EQ(player().frame, 0);
}

TEST_F(Movement, ClimbsALadderLinedUpAndStepsOutOnTop) {
  floor();
  ladder(10, 10, 19);
  place(236, kStandY);
  hold(kUp);
  tick();
  EXPECT_EQ(player().state, game::kClimbing);
  EXPECT_EQ(player().x, 240);  // lined up on the ladder's left column
  EXPECT_EQ(player().y, kStandY - 3);
  EXPECT_EQ(player().facing, 2);
  EXPECT_EQ(player().frame, 8);
  // From 432 up to 192 is 240 pixels, 80 ticks at 3 each, and the first is already done. At 192
  // his feet are level with the ladder's top row, 10, but it takes one more tick to leave the
  // climbing state.
  ticks(79);
  EXPECT_EQ(player().state, game::kClimbing);
  EXPECT_EQ(player().y, 192);
  tick();
  EXPECT_EQ(player().state, game::kStanding);
  EXPECT_EQ(player().y, 192);
  ticks(5);  // standing on the ladder's top, up does nothing more
  EXPECT_EQ(player().y, 192);
  release(kUp);

  // Left and right together are the down code: back down to the floor.
  hold(kLeft);
  hold(kRight);
  // The way down takes as long as the way up, so a hundred ticks leave some to spare, and he must
  // stay on the floor through them.
  ticks(100);
  EXPECT_EQ(player().state, game::kStanding);
  EXPECT_EQ(player().x, 240);
  EXPECT_EQ(player().y, kStandY);
}

TEST_F(Movement, AJumpCarriesFiftyOnePixelsAcrossAndLandsWhereItStarted) {
  floor();
  place(100, kStandY);
  hold(kRight);
  hit(kSpace);
  tick();
  // The direction is taken when the jump starts: he is carried the full 51 pixels with the key
  // already up.
  release(kRight);
  EXPECT_EQ(player().state, game::kJumping);
  EXPECT_EQ(player().frame, 125);
  EXPECT_EQ(game().look.rectjump, 1);
  int highest = kStandY;
  // With the first tick this makes 36, two for each of the jump's 18 steps. He is then back at
  // floor height but falling, and one more tick lands him without moving him.
  for (int i = 1; i < 36; ++i) {
    tick();
    highest = std::min(highest, player().y);
  }
  EXPECT_EQ(highest, kStandY - 45);
  EXPECT_EQ(player().state, game::kFalling);  // the jump's 18 steps are over
  EXPECT_EQ(player().x, 151);
  tick();
  EXPECT_EQ(player().state, game::kStanding);
  EXPECT_EQ(player().x, 151);
  EXPECT_EQ(player().y, kStandY);
}

TEST_F(Movement, AJumpIntoAOneTileStepHopsOntoIt) {
  floor();
  row(19, 8, 31, 1);
  place(100, kStandY);
  hold(kRight);
  hit(kSpace);
  tick();
  release(kRight);
  ticks(39);
  EXPECT_EQ(player().state, game::kStanding);
  // The hop carries him 57 pixels across instead of a plain jump's 51, and leaves him one tile
  // higher, at 408 instead of 432.
  EXPECT_EQ(player().x, 157);
  EXPECT_EQ(player().y, 17 * 24);
}

TEST_F(Movement, JumpsAreRefusedUnderABreakableOrUnbreakableCeiling) {
  const struct {
    int code;
    bool jumps;
  } cases[] = {{1, false}, {2, false}, {88, true}, {3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    floor();
    // Row 17 is right above his head, which is in row 18. Codes 1 and 2 there stop the jump before
    // it starts; 88 and the ladder's 3 do not.
    row(17, 0, 31, c.code);
    place(100, kStandY);
    player().state = 0;
    hit(kSpace);
    tick();
    EXPECT_EQ(player().state == game::kJumping, c.jumps);
    // A plain jump is over after 37 ticks, so forty let it run out before the next case.
    ticks(40);
  }
}

TEST_F(Movement, FallsTwelvePixelsATickAndLandsSnappedToTheRow) {
  floor();
  place(100, 96);
  player().state = game::kFalling;
  // 96 + 12 * 28 is 432, the floor's height, yet he is still falling when he reaches it. The
  // landing is found on the tick after, which also sets falltime back to 0.
  for (int i = 1; i <= 28; ++i) {
    tick();
    ASSERT_EQ(player().y, 96 + 12 * i);
  }
  EXPECT_EQ(player().falltime, 28);
  tick();
  EXPECT_EQ(player().state, game::kStanding);
  EXPECT_EQ(player().y, kStandY);
  EXPECT_EQ(player().falltime, 0);
}

TEST_F(Movement, AFallStopsOnTheTopOfALadder) {
  floor();
  ladder(4, 10, 19);
  place(96, 0);
  player().state = game::kFalling;
  // The ladder's top row is 10, so he stands at (10 - 2) * 24 = 192, sixteen ticks down; the rest
  // show that he does not fall on through the ladder.
  ticks(30);
  EXPECT_EQ(player().state, game::kStanding);
  EXPECT_EQ(player().y, 192);
}

// The room has no floor at all here, so only x decides: after one step of 3 he still stands at x 3
// but falls at x 6.
TEST_F(Movement, WalkingOffAnEdgeFallsExceptRightAtTheRoomsLeftSide) {
  const struct {
    int from;
    int state;
  } cases[] = {{6, game::kStanding}, {9, game::kFalling}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    place(c.from, kStandY, 0);
    player().state = 0;
    hold(kLeft);
    play::updateplayer(game());
    release(kLeft);
    EXPECT_EQ(player().x, c.from - 3);
    EXPECT_EQ(player().state, c.state);
  }
}

TEST_F(Movement, UpUnderASolidTileDoesNotClimbButSnapsToTheRow) {
  floor();
  ladder(4, 10, 19);
  cell(5, 17, 1);  // right above the head's centre
  // His centre is at 100 + 24 = 124, in column 5 under the solid tile. Up then only moves y from
  // 434 to the row's 432, and x is not lined up with the ladder at 96.
  place(100, 434);
  hold(kUp);
  tick();
  EXPECT_EQ(player().state, game::kStanding);
  EXPECT_EQ(player().y, 432);
  EXPECT_EQ(player().x, 100);
}

TEST_F(Movement, AKnifeCanBeThrownInMidFall) {
  floor();
  player().tool = 1;
  place(100, 96);
  player().state = game::kFalling;
  // The throw empties his hand and adds one weapon without breaking the fall: the same tick still
  // takes him 12 pixels down, from 96 to 108.
  hit(kSpace);
  tick();
  EXPECT_EQ(game().world.weaponlist.size(), 1u);
  EXPECT_EQ(player().tool, 0);
  EXPECT_EQ(player().state, game::kFalling);
  EXPECT_EQ(player().y, 108);
}

}  // namespace
