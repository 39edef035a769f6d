// A solution recorded in live play replays as the play went: many seeded random plays of levels
// with every kind of move in them (walking, climbing, jumps, falls, digging, breaking walls,
// throwing, doors, stones, room changes), each replayed from what it recorded and compared tick
// by tick, in step, to the same end. The soak runs the same check far longer.
#include <gtest/gtest.h>

#include "build_config.h"
#include "replaycheck.h"

namespace {

TEST(ReplayFollowsRecording, EveryRandomPlayIsReplayedTickForTickToTheSameEnd) {
  soak::ReplayCheckOptions o;
  o.gameDir = SANDKEEP_GAME_DIR;
  o.levels = {SANDKEEP_BUILD_DIR "/tools/soak/replay-check.stage",
              SANDKEEP_BUILD_DIR "/tools/soak/replay-check-exit.stage"};
  o.seed = 5;
  o.plays = 40;
  o.ticks = 1500;
  soak::ReplayCheckReport r;
  ASSERT_TRUE(soak::runReplayCheck(o, r)) << r.failure;
  EXPECT_EQ(r.plays, 80);
  // The plays did what the check is about, and some of them finished the level.
  EXPECT_GT(r.completed, 0);
  const auto& m = r.moves;
  for (auto [what, ticks] : {std::pair{"walking", m.walking},
                             {"climbing", m.climbing},
                             {"jumping", m.jumping},
                             {"falling", m.falling},
                             {"breaking", m.breaking},
                             {"digging", m.digging},
                             {"doors", m.doors},
                             {"throws", m.throws},
                             {"stones", m.stones},
                             {"rooms", m.rooms}})
    EXPECT_GT(ticks, 0) << what;
  // Almost every play is compared to its end.
  EXPECT_LT(r.cutShort, r.plays / 4);
}

// The same with every kind of mummy, which moves on its own from the first tick: the gold under
// the player's feet and the exit a few steps to the right, so that many plays get out, some of
// them just before a mummy, and many are caught. A replay out of step by a tick is caught by a
// mummy at another tick, or where its play got out.
TEST(ReplayFollowsRecording, PlaysAmongMummiesAreReplayedInStepToTheirExitOrDeath) {
  soak::ReplayCheckOptions o;
  o.gameDir = SANDKEEP_GAME_DIR;
  o.levels = {SANDKEEP_BUILD_DIR "/tools/soak/replay-check-mummies.stage"};
  o.seed = 3;
  o.plays = 60;
  o.ticks = 1500;
  o.goOn = true;
  soak::ReplayCheckReport r;
  EXPECT_TRUE(soak::runReplayCheck(o, r)) << r.failure;
  EXPECT_EQ(r.plays, 60);
  EXPECT_EQ(r.diverged, 0);
  EXPECT_EQ(r.notReplayed, 0);
  EXPECT_GT(r.completed, 10);
  EXPECT_GT(r.died, 10);
}

}  // namespace
