// The 60 Hz rhythm of the SDL backend, on a clock the test moves by hand.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/sdl/frame_pacer.h"

namespace {

using platform::FramePacer;

TEST(FramePacer, FramesEndOnTheSixtiethsWithoutDrift) {
  FramePacer pacer;
  pacer.restart(5000);
  std::int64_t now = 5000;
  for (int frame = 1; frame <= 3600; ++frame) {
    const std::int64_t due = pacer.endFrame(now + 3000);  // each frame takes 3 ms of work
    ASSERT_EQ(due, 5000 + frame * 1000000LL / 60) << frame;
    now = due;
  }
  EXPECT_EQ(now, 5000 + 60 * 1000000LL);  // a minute of frames is exactly a minute
}

TEST(FramePacer, ALateFrameIsCaughtUpOnTheOldSchedule) {
  FramePacer pacer;
  pacer.restart(0);
  EXPECT_EQ(pacer.endFrame(1000), 16666);
  // The second frame overran by 20 ms: no wait, and the next frames keep their old boundaries.
  const std::int64_t late = 33333 + 20000;
  EXPECT_LT(pacer.endFrame(late), late);
  EXPECT_EQ(pacer.endFrame(late + 100), 50000);
  EXPECT_EQ(pacer.endFrame(50000), 66666);
}

TEST(FramePacer, AStallIsForgivenNotMadeUp) {
  FramePacer pacer;
  pacer.restart(0);
  pacer.endFrame(0);
  // Two seconds of loading: the clock starts afresh instead of racing through 120 frames.
  const std::int64_t resumed = 2000000;
  EXPECT_EQ(pacer.endFrame(resumed), resumed);
  EXPECT_EQ(pacer.endFrame(resumed + 1000), resumed + 16666);
  EXPECT_EQ(pacer.endFrame(resumed + 16666), resumed + 33333);
}

}  // namespace
