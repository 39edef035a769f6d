// A solution recorded in live play replays as the play went: many seeded random plays of levels
// with every kind of move in them (walking, climbing, jumps, falls, digging, breaking walls,
// throwing, doors, stones, room changes), each replayed from what it recorded and compared tick
// by tick, one tick behind, to the same end. The soak runs the same check far longer.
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

}  // namespace
