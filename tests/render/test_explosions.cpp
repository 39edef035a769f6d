// Fireworks sparks: bursts, flight under drag and gravity, the fade and when sparks go.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "play/explosions.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {
using testing_support::HeadlessGame;
using testing_support::TempDir;

// Each test gets a freshly started game and an empty black screen, adds sparks by hand or through
// makeexplosion, and steps them with updateexplosion, which moves, draws and fades them in one
// call.
class ExplosionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::copyGameFolder(dir.path());
    hg = std::make_unique<HeadlessGame>(dir.str());
    std::string fatal;
    ASSERT_TRUE(shell::startup(*hg->game, fatal)) << fatal;
    // The fireworks screen draws in the screen frame.
    g().rt.Origin(0, 0);
    // With the origin at the corner and the whole screen open, a spark's position is also its
    // pixel.
    g().rt.Viewport(0, 0, 800, 600);
    g().rt.ClsColor(0, 0, 0);
    g().rt.Cls();
  }
  game::Game& g() { return *hg->game; }
  data::RecordList<data::frag>& sparks() { return g().world.fraglist; }
  // Starts white. The reference leads to the stored spark, so it can be recoloured before an
  // update and read after one, as long as the spark has not gone.
  data::frag& spark(float x, float y, float dx, float dy) {
    data::frag& f = sparks().create();
    f = {x, y, dx, dy, 255, 255, 255};
    return f;
  }
  // Reads the buffer being drawn to, so the picture need not be shown first.
  std::uint32_t pixel(int x, int y) {
    platform::Canvas& c = g().rt.canvas();
    return c.surfaceOf(c.buffer())->at(x, y);
  }

  // Declared before the game so that it is destroyed after it: the folder outlives the game that
  // uses it.
  TempDir dir;
  std::unique_ptr<HeadlessGame> hg;
};

TEST_F(ExplosionTest, NoSparksForACountOfZeroOrLess) {
  for (int count : {0, -1, -500}) {
    play::makeexplosion(g(), 400, 300, 50, count);
    EXPECT_EQ(sparks().size(), 0u) << count;
  }
}

// Speed 50 gives at most 5 px per update along each axis and 150 gives 15, a tenth of the number
// passed in. 3000 sparks are enough for the extremes to come close to those limits.
TEST_F(ExplosionTest, BurstStartsWhiteAtItsPointWithinTheSpeedRange) {
  play::makeexplosion(g(), 123, 456, 50, 3000);
  ASSERT_EQ(sparks().size(), 3000u);
  float mindx = 0, maxdx = 0, mindy = 0, maxdy = 0;
  sparks().each([&](const data::frag& f) {
    EXPECT_EQ(f.x, 123.0f);
    EXPECT_EQ(f.y, 456.0f);
    EXPECT_EQ(f.red, 255);
    EXPECT_EQ(f.green, 255);
    EXPECT_EQ(f.blue, 255);
    // Inside the lambda a failed ASSERT leaves only this call; the remaining sparks are still
    // checked.
    ASSERT_LE(std::fabs(f.dx), 5.0f);
    ASSERT_LE(std::fabs(f.dy), 5.0f);
    mindx = std::min(mindx, f.dx);
    maxdx = std::max(maxdx, f.dx);
    mindy = std::min(mindy, f.dy);
    maxdy = std::max(maxdy, f.dy);
  });
  // The burst fills the whole range in every direction.
  EXPECT_LT(mindx, -4.5f);
  EXPECT_GT(maxdx, 4.5f);
  EXPECT_LT(mindy, -4.5f);
  EXPECT_GT(maxdy, 4.5f);

  // Faster bursts fly faster: at speed 150 every spark starts at 10 px per update or more.
  sparks().clear();
  play::makeexplosion(g(), 0, 0, 150, 500);
  sparks().each([&](const data::frag& f) {
    EXPECT_LE(std::fabs(f.dx), 15.0f);
    EXPECT_LE(std::fabs(f.dy), 15.0f);
    // The lower limit is on the length of the whole move, as one axis alone may be near 0. The
    // small allowance is for float rounding.
    EXPECT_GE(std::hypot(f.dx, f.dy), 10.0f - 0.001f);
  });
}

// The colours fade one after another: blue by 7 for 35 updates, 255 to 10, then green by 4 for 62,
// 255 to 7, then red by 2. After update 224 red is 1; the next step would take it below 0, and the
// spark goes.
TEST_F(ExplosionTest, SparkFadesWhiteYellowRedAndGoesOnItsTwoHundredAndTwentyFifthUpdate) {
  // High above the screen and at rest, it falls back but stays on screen for its whole life.
  spark(400, -300, 0, 0);
  for (int n = 1; n <= 225; ++n) {
    play::updateexplosion(g());
    if (n == 225) {
      EXPECT_EQ(sparks().size(), 0u);
      break;
    }
    ASSERT_EQ(sparks().size(), 1u) << "update " << n;
    const data::frag& f = *sparks().at(0);
    // Shows that the spark ends by fading and not by falling off the bottom.
    ASSERT_LT(f.y, 600.0f);
    if (n < 35) {
      EXPECT_EQ(f.blue, 255 - 7 * n) << n;
      EXPECT_EQ(f.green, 255);
    } else if (n == 35) {
      EXPECT_EQ(f.red, 255);  // yellow
      EXPECT_EQ(f.green, 255);
      EXPECT_EQ(f.blue, 10);
    } else if (n <= 97) {
      EXPECT_EQ(f.green, 255 - 4 * (n - 35)) << n;
      EXPECT_EQ(f.red, 255);
    } else {
      EXPECT_EQ(f.green, 7);
      EXPECT_EQ(f.red, 255 - 2 * (n - 97)) << n;
    }
  }
}

TEST_F(ExplosionTest, SparksLeaveBySidesAndBottomButNotByTheTop) {
  struct Case {
    float x, y;
    bool kept;
  };
  // Positions after the move (the sparks stand still; gravity only acts from the next update).
  const Case cases[] = {
      {800.0f, 300.0f, false},  {799.99f, 300.0f, true}, {0.0f, 300.0f, true},
      {-0.01f, 300.0f, false},  {400.0f, 600.0f, false}, {400.0f, 599.99f, true},
      {400.0f, -1000.0f, true},
  };
  for (const Case& c : cases) {
    sparks().clear();
    // The spark under test sits between two others, so removing it in the middle of the pass must
    // not skip the one after it. They move 0.99 rather than 1 because drag takes a hundredth off
    // the speed before the move.
    spark(10, 10, 1, 0);
    spark(c.x, c.y, 0, 0);
    spark(20, 20, 1, 0);
    play::updateexplosion(g());
    SCOPED_TRACE("spark at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
    ASSERT_EQ(sparks().size(), c.kept ? 3u : 2u);
    // The sparks around it moved on, whether it went or not.
    EXPECT_FLOAT_EQ(sparks().at(0)->x, 10.99f);
    EXPECT_FLOAT_EQ(sparks().at(c.kept ? 2 : 1)->x, 20.99f);
  }
}

TEST_F(ExplosionTest, SparkShotUpLeavesTheTopAndFallsBackIn) {
  spark(400, 20, 0, -5);
  float highest = 20;
  bool back = false;
  // Stays under the 225 updates of a spark's life, so the fade cannot end it first.
  for (int n = 0; n < 220 && !back; ++n) {
    play::updateexplosion(g());
    ASSERT_EQ(sparks().size(), 1u) << n;
    const data::frag& f = *sparks().at(0);
    highest = std::min(highest, f.y);
    back = highest < 0 && f.y > 20;
  }
  EXPECT_LT(highest, 0.0f);
  EXPECT_TRUE(back);
}

TEST_F(ExplosionTest, SparkIsDrawnAsATwoByTwoSquareAtItsRoundedPositionInItsColour) {
  // Rounds to (100, 201), the top-left corner of the square, which covers columns 100 and 101 and
  // rows 201 and 202. The loop below also reads a border around it, to catch a square that is too
  // big or shifted.
  data::frag& f = spark(100.4f, 200.6f, 0, 0);
  f.red = 200;
  f.green = 100;
  f.blue = 50;
  // Halves round to even.
  spark(300.5f, 301.5f, 0, 0);
  play::updateexplosion(g());
  const std::uint32_t colour = platform::rgb(200, 100, 50);
  for (int y = 199; y <= 203; ++y)
    for (int x = 99; x <= 102; ++x) {
      const bool inside = x >= 100 && x <= 101 && y >= 201 && y <= 202;
      EXPECT_EQ(pixel(x, y), inside ? colour : 0u) << x << ", " << y;
    }
  const std::uint32_t white = platform::rgb(255, 255, 255);
  EXPECT_EQ(pixel(300, 302), white);
  EXPECT_EQ(pixel(301, 303), white);
  EXPECT_EQ(pixel(299, 302), 0u);
  EXPECT_EQ(pixel(302, 302), 0u);
  EXPECT_EQ(pixel(300, 301), 0u);
  // The colour drawn is the one before this update's fade.
  EXPECT_EQ(f.blue, 43);
}

TEST_F(ExplosionTest, FireworksRunOnTheSameRandomNumbersTheSameWay) {
  // Clearing the list and seeding again make each run independent of the one before. A burst comes
  // every 20 frames, with two updates a frame, and the result is the position of every spark still
  // alive at the end.
  auto run = [&](std::uint32_t seed) {
    sparks().clear();
    g().rt.SeedRnd(seed);
    std::vector<float> out;
    for (int frame = 0; frame < 300; ++frame) {
      if (frame % 20 == 0) play::makeexplosion(g(), 400, 300, 51, 90);
      play::updateexplosion(g());
      play::updateexplosion(g());
    }
    sparks().each([&](const data::frag& f) {
      out.push_back(f.x);
      out.push_back(f.y);
    });
    return out;
  };
  const std::vector<float> a = run(7), b = run(7), c = run(8);
  // Two empty results would be equal as well, so the comparison needs sparks left over.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  // A different seed must show in the result, or the equality above would prove nothing about the
  // random numbers.
  EXPECT_NE(a, c);
}

}  // namespace
