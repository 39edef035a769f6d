// The instruction pages, driven by movies on the headless runtime after a real start-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/game.h"
#include "platform/headless/movie.h"
#include "render/instructions.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {
using testing_support::HeadlessGame;
using testing_support::TempDir;

constexpr std::uint32_t kRgb = 0x00FFFFFFu;

class InstructionsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::copyGameFolder(dir.path()); }

  // Starts up with `movie` (frames count from the program's start; start-up ends with frame 1)
  // and runs the pages until Esc (true) or the frame limit (false).
  bool show(const std::string& movie, int frameLimit = 400,
            const std::function<void(game::Game&)>& prepare = nullptr) {
    hg = testing_support::startedGame(dir.str(), movie, frameLimit);
    game::Game& g = *hg->game;
    EXPECT_EQ(hg->backend->frames(), 1);
    if (prepare) prepare(g);
    return again();
  }
  bool again() {
    try {
      render::instructions(*hg->game);
      return true;
    } catch (const platform::EndProgram&) {
      return false;
    }
  }

  const platform::Surface& screen() const { return hg->game->rt.canvas().front(); }
  std::uint64_t picture() const {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t p : screen().px) h = (h ^ (p & kRgb)) * 1099511628211ull;
    return h;
  }
  // How many pixels of rows y0..y1 are in colour `c`.
  int pixelsin(int y0, int y1, std::uint32_t c) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = 0; x < 800; ++x) n += (screen().at(x, y) & kRgb) == c;
    return n;
  }
  game::Game& game() { return *hg->game; }

  TempDir dir;
  std::unique_ptr<HeadlessGame> hg;
};

std::string presses(int count) {
  std::string movie;
  for (int i = 0; i < count; ++i) movie += std::to_string(3 + 3 * i) + " hit space\n";
  return movie;
}

TEST_F(InstructionsTest, TheActionKeyTurnsThroughThreePagesAndRoundAgain) {
  EXPECT_FALSE(show(presses(0), 20));
  const std::uint64_t legend = picture();
  EXPECT_FALSE(show(presses(1), 20));
  const std::uint64_t gamepage = picture();
  EXPECT_EQ(game().tables.txt[0], "GAME INSTRUCTIONS");
  EXPECT_EQ(game().tables.txt[1], "- Goal: collect all the gold, and get to the Exit.");
  EXPECT_EQ(game().tables.txt[18], "- Use F3 to see all the rooms in a level.");
  EXPECT_FALSE(show(presses(2), 20));
  const std::uint64_t editorpage = picture();
  EXPECT_EQ(game().tables.txt[0], "LEVEL EDITOR INSTRUCTIONS");
  EXPECT_EQ(game().tables.txt[13], "       erase a floor later, than it is to add one.");
  EXPECT_FALSE(show(presses(3), 20));
  EXPECT_EQ(picture(), legend);
  EXPECT_NE(legend, gamepage);
  EXPECT_NE(gamepage, editorpage);
  EXPECT_NE(legend, editorpage);
}

TEST_F(InstructionsTest, AClickTurnsThePageAndWithTheKeyInOneFrameTurnsOnlyOne) {
  EXPECT_FALSE(show("3 click 1\n", 10));
  EXPECT_EQ(game().tables.txt[0], "GAME INSTRUCTIONS");
  EXPECT_FALSE(show("3 click 1\n3 hit space\n", 10));
  EXPECT_EQ(game().tables.txt[0], "GAME INSTRUCTIONS");
  EXPECT_FALSE(show("3 click 2\n3 hit enter\n", 10));  // neither turns a page
  EXPECT_EQ(game().tables.txt[0], "");
}

TEST_F(InstructionsTest, TheBoundActionKeyTurnsThePage) {
  EXPECT_FALSE(show("4 hit space\n7 hit a\n", 12, [](game::Game& g) { g.keys.spacebar = 30; }));
  EXPECT_EQ(game().tables.txt[0], "GAME INSTRUCTIONS");
}

TEST_F(InstructionsTest, EscLeavesFromAnyPageAndTheNextCallStartsAtTheLegend) {
  EXPECT_TRUE(show(presses(2) + "12 hit esc\n20 hit space\n25 hit esc\n"));
  EXPECT_EQ(hg->backend->frames(), 12);
  EXPECT_EQ(game().tables.txt[0], "LEVEL EDITOR INSTRUCTIONS");
  EXPECT_TRUE(again());
  // One turn from the legend is the game page; from where it was left it would be the legend.
  EXPECT_EQ(game().tables.txt[0], "GAME INSTRUCTIONS");
  EXPECT_EQ(hg->backend->frames(), 25);
}

TEST_F(InstructionsTest, TheTipAndTheTwoWrappingLinesAreYellow) {
  const std::uint32_t yellow = platform::rgb(255, 255, 0), white = platform::rgb(255, 255, 255);
  EXPECT_FALSE(show(presses(1), 10));
  // Game page: line k at y 95 + 25k; lines 13 and 14 are yellow, the rest white.
  EXPECT_GT(pixelsin(420, 434, yellow), 0);
  EXPECT_GT(pixelsin(445, 459, yellow), 0);
  EXPECT_EQ(pixelsin(395, 409, yellow), 0);
  EXPECT_GT(pixelsin(395, 409, white), 0);
  EXPECT_EQ(pixelsin(470, 484, yellow), 0);
  EXPECT_FALSE(show(presses(2), 10));
  // Editor page: lines 1 to 11 at y 115 + 25k in white, the tip at y 450 and 470 in yellow.
  EXPECT_GT(pixelsin(450, 464, yellow), 0);
  EXPECT_GT(pixelsin(470, 484, yellow), 0);
  EXPECT_EQ(pixelsin(390, 404, yellow), 0);
  EXPECT_GT(pixelsin(390, 404, white), 0);
}

TEST_F(InstructionsTest, ThePromptBlinksOnTheSharedCounter) {
  auto prompt = [&] {
    std::uint64_t h = 0;
    for (int y = 580; y < 596; ++y)
      for (int x = 0; x < 800; ++x) h = h * 31 + (screen().at(x, y) & kRgb);
    return h;
  };
  auto counter = [](int value) { return [value](game::Game& g) { g.look.pausecounter = value; }; };
  EXPECT_FALSE(show("", 6, counter(0)));
  EXPECT_EQ(game().look.pausecounter, 5);
  const std::uint64_t lit = prompt();
  // Picked up where another screen left it: counts 975 to 999 of the cycle hide the prompt.
  EXPECT_FALSE(show("", 6, counter(970)));
  EXPECT_EQ(game().look.pausecounter, 975);
  EXPECT_NE(prompt(), lit);
  EXPECT_FALSE(show("", 6, counter(965)));
  EXPECT_EQ(prompt(), lit);
}

}  // namespace
