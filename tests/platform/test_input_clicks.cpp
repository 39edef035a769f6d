// A click never slips between two frames: a button pressed and let go before any frame could see
// it held is reported held for one frame, as its hit is counted, whatever the backend.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/headless/movie.h"
#include "platform/runtime.h"

namespace {

struct Seen {
  bool down;
  int hits;
};

struct ClickCase {
  const char* name;
  const char* movie;
  std::vector<Seen> afterFlip;  // what button 1 shows after flips 1, 2, 3 ...
};

// Test names carry the case's name; the list of cases prints it too.
void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << c.name;
}

const ClickCase kCases[] = {
    {"AOneFrameClickIsHeldForThatFrame",
     "1 mousedown 1\n1 mouseup 1\n",
     {{true, 1}, {false, 0}, {false, 0}}},
    {"AClickLettingGoNextFrameIsUnchanged", "1 click 1\n", {{true, 1}, {false, 0}}},
    {"TwoClicksInOneFrameAreTwoHitsHeldOneFrame",
     "1 mousedown 1\n1 mouseup 1\n1 mousedown 1\n1 mouseup 1\n",
     {{true, 2}, {false, 0}}},
    {"AButtonHeldForFramesGoesUpWhenLetGo",
     "1 mousedown 1\n3 mouseup 1\n",
     {{true, 1}, {true, 0}, {false, 0}}},
    {"LetGoAndPressedAgainInOneFrameIsANewHitStillHeld",
     "1 mousedown 1\n3 mouseup 1\n3 mousedown 1\n",
     {{true, 1}, {true, 0}, {true, 1}, {true, 0}}},
    {"ReleasedInTheFrameAfterAOneFrameClickStaysUp",
     "1 mousedown 1\n1 mouseup 1\n2 mouseup 1\n",
     {{true, 1}, {false, 0}, {false, 0}}},
};

class ClickTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickTest, ButtonOneAsThePollingCodeSeesIt) {
  const ClickCase& c = GetParam();
  platform::HeadlessOptions o;
  std::string why;
  ASSERT_TRUE(platform::parseMovie(c.movie, o.movie, why)) << why;
  platform::Runtime rt(std::make_unique<platform::HeadlessBackend>(std::move(o)), ".");
  for (std::size_t i = 0; i < c.afterFlip.size(); ++i) {
    rt.Flip();
    EXPECT_EQ(rt.MouseDown(1), c.afterFlip[i].down) << "after flip " << i + 1;
    EXPECT_EQ(rt.MouseHit(1), c.afterFlip[i].hits) << "after flip " << i + 1;
    EXPECT_FALSE(rt.MouseDown(2)) << "after flip " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, ClickTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A loop waiting for the button to be let go ends one frame after a quick click, and the blocking
// commands (WaitKey, Input) are frame boundaries too.
TEST(ClickTiming, WaitingForTheReleaseTakesOneFrameAndBlockingCommandsCountAsFrames) {
  platform::HeadlessOptions o;
  std::string why;
  ASSERT_TRUE(
      platform::parseMovie("1 mousedown 1\n1 mouseup 1\n3 mousedown 2\n3 mouseup 2\n"
                           "3 type x\n",
                           o.movie, why))
      << why;
  auto backend = std::make_unique<platform::HeadlessBackend>(std::move(o));
  platform::HeadlessBackend* b = backend.get();
  platform::Runtime rt(std::move(backend), ".");
  rt.Flip();
  int flips = 0;
  while (rt.MouseDown(1)) {
    rt.Flip();
    ++flips;
  }
  EXPECT_EQ(flips, 1);
  EXPECT_EQ(rt.WaitKey(), 'x');
  EXPECT_EQ(b->frames(), 3);
  // The right click of frame 3 came with the typed key: held now, let go at the next frame.
  EXPECT_TRUE(rt.MouseDown(2));
  rt.Flip();
  EXPECT_FALSE(rt.MouseDown(2));
  EXPECT_EQ(rt.MouseHit(2), 1);
}

}  // namespace
