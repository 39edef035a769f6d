// The level and tutorial choosers in the play frame, driven by movies on the headless runtime.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/game.h"
#include "platform/headless/movie.h"
#include "shell/choosers.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {
using testing_support::HeadlessGame;
using testing_support::TempDir;

constexpr std::uint32_t kRgb = 0x00FFFFFFu;

class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::copyGameFolder(dir.path()); }

  // Starts up with `movie` (frames count from the program's start; start-up ends with frame 1)
  // and sets the play frame the next-level step runs the choosers in.
  game::Game& start(const std::string& movie, int frameLimit = 600) {
    hg = testing_support::startedGame(dir.str(), movie, frameLimit);
    game::Game& g = *hg->game;
    EXPECT_EQ(hg->backend->frames(), 1);
    g.rt.Viewport(16, 0, 768, 600);
    g.rt.Origin(16, 0);
    g.game.levelno = -7;  // a value no choice writes
    return g;
  }

  bool run(const std::function<void(game::Game&)>& screen) {
    try {
      screen(*hg->game);
      return true;
    } catch (const platform::EndProgram&) {
      return false;
    }
  }

  // The picture on show, in the play frame's coordinates.
  std::uint32_t shown(int x, int y) const {
    return hg->game->rt.canvas().front().at(x + 16, y) & kRgb;
  }
  const platform::ImageData& buttons() const {
    return *hg->game->rt.canvas().image(hg->game->assets.buttons);
  }

  // A spot inside a button, clear of its number, where frame `over` drawn masked on frame 1
  // changes the picture.
  std::pair<int, int> telltale(int over) const {
    const platform::ImageData& b = buttons();
    for (int y = 0; y < 75; ++y)
      for (int x = 0; x < 75; ++x) {
        if (x >= 4 && x < 54 && y >= 28 && y < 46) continue;  // where the number goes
        const std::uint32_t top = b.frames[over].at(x, y) & kRgb;
        if (top != (b.mask & kRgb) && top != (b.frames[1].at(x, y) & kRgb)) return {x, y};
      }
    ADD_FAILURE() << "frames " << over << " and 1 of the buttons look alike";
    return {0, 0};
  }
  std::uint32_t buttonpixel(int frame, std::pair<int, int> at) const {
    return buttons().frames[frame].at(at.first, at.second) & kRgb;
  }
  // The picture at `at` inside the button in grid cell (column, row).
  std::uint32_t shownbutton(int column, int row, std::pair<int, int> at) const {
    return shown(10 + 75 * column + at.first, 40 + 75 * row + at.second);
  }

  TempDir dir;
  std::unique_ptr<HeadlessGame> hg;
};

std::string click(int x, int y) {
  return "2 mouse " + std::to_string(x) + " " + std::to_string(y) + "\n3 click 1\n";
}

// ---- Level chooser ----

struct PickCase {
  int x, y, chosen;  // the pointer in the play frame, and the level number picked
};

class LevelPickTest : public ChooserTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(LevelPickTest, APressPicksTheCellUnderThePointer) {
  const PickCase& c = GetParam();
  game::Game& g = start(click(c.x, c.y));
  ASSERT_TRUE(run(shell::chooselevel));
  EXPECT_EQ(g.game.levelno, c.chosen - 1);
  EXPECT_EQ(g.run.mainmenu, 0);
  EXPECT_EQ(g.shell.quit, 0);
  EXPECT_EQ(hg->backend->frames(), 4);  // the choosing frame is still shown
}

INSTANTIATE_TEST_SUITE_P(Cells, LevelPickTest,
                         ::testing::Values(PickCase{50, 80, 1}, PickCase{640, 520, 69},
                                           PickCase{780, 50, 11},   // right of the grid
                                           PickCase{760, 130, 21},  // the next row's first
                                           PickCase{5, 80, 1},      // left of the grid
                                           PickCase{50, 20, 1},     // above it
                                           PickCase{85, 40, 2}, PickCase{85, 115, 12},
                                           PickCase{84, 114, 1}, PickCase{160, 114, 3}));

TEST_F(ChooserTest, APressOnNoLevelIsIgnored) {
  game::Game& g = start(click(50, 570) + "5 mouse 780 530\n6 click 1\n9 hit esc\n");
  ASSERT_TRUE(run(shell::chooselevel));
  EXPECT_EQ(g.game.levelno, -7);
  EXPECT_EQ(g.run.mainmenu, 1);
  EXPECT_EQ(g.shell.quit, 0);
}

struct WayCase {
  const char* event;
  bool chooses;
};

class LevelWayTest : public ChooserTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(LevelWayTest, ClickEnterAndTheActionKeyChooseButNotKeypadEnter) {
  game::Game& g = start(std::string("2 mouse 200 80\n3 ") + GetParam().event + "\n8 hit esc\n");
  ASSERT_TRUE(run(shell::chooselevel));
  EXPECT_EQ(g.game.levelno, GetParam().chooses ? 2 : -7);
  EXPECT_EQ(g.run.mainmenu, GetParam().chooses ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, LevelWayTest,
                         ::testing::Values(WayCase{"click 1", true}, WayCase{"hit enter", true},
                                           WayCase{"hit space", true},
                                           WayCase{"hit kpenter", false},
                                           WayCase{"click 2", false}));

TEST_F(ChooserTest, DirectionKeysMoveThePointerOneButton) {
  game::Game& g = start(
      "2 mouse 50 80\n3 hit right\n5 hit right\n7 hit down\n9 hit d\n"
      "11 hit left\n13 hit enter\n");
  g.keys.rightarrow = 32;  // D; the cursor right key no longer moves
  ASSERT_TRUE(run(shell::chooselevel));
  EXPECT_EQ(g.rt.MouseX(), 50);
  EXPECT_EQ(g.rt.MouseY(), 155);
  EXPECT_EQ(g.game.levelno, 10);
}

TEST_F(ChooserTest, EscLeavesForTheMainMenu) {
  game::Game& g = start("2 mouse 200 80\n4 hit esc\n");
  ASSERT_TRUE(run(shell::chooselevel));
  EXPECT_EQ(g.run.mainmenu, 1);
  EXPECT_EQ(g.shell.quit, 0);
  EXPECT_EQ(g.game.levelno, -7);
  EXPECT_EQ(hg->backend->frames(), 5);
}

TEST_F(ChooserTest, AChoiceStillFinishesItsFrameSoEscThenCountsToo) {
  game::Game& g = start("2 mouse 200 80\n3 click 1\n3 hit esc\n");
  ASSERT_TRUE(run(shell::chooselevel));
  EXPECT_EQ(g.game.levelno, 2);
  EXPECT_EQ(g.run.mainmenu, 1);
}

TEST_F(ChooserTest, CompletedLevelsCarryTheirMark) {
  game::Game& g = start("2 mouse 790 590\n", 4);
  g.played[5] = 5;
  g.played[70] = 70;
  run(shell::chooselevel);
  const auto mark = telltale(2);
  for (int n = 1; n <= 70; ++n) {
    const int column = (n - 1) % 10, row = (n - 1) / 10;
    const bool done = n == 5 || n == 70;
    EXPECT_EQ(shownbutton(column, row, mark), buttonpixel(done ? 2 : 1, mark)) << "level " << n;
  }
}

TEST_F(ChooserTest, TheButtonUnderThePointerIsHighlightedOnlyInsideTheGrid) {
  start("2 mouse 200 130\n", 4);
  run(shell::chooselevel);
  const auto lit = telltale(0);
  EXPECT_EQ(shownbutton(2, 1, lit), buttonpixel(0, lit));
  EXPECT_EQ(shownbutton(3, 1, lit), buttonpixel(1, lit));
  start("2 mouse 5 130\n", 4);  // left of the grid: still cell (0, 1), but not lit
  run(shell::chooselevel);
  EXPECT_EQ(shownbutton(0, 1, lit), buttonpixel(1, lit));
}

// Whether any pixel of the message line differs from a picture without the message.
class LockedLevelTest : public ChooserTest {
 protected:
  std::vector<std::uint32_t> messageband(const std::string& movie, int frames,
                                         void (*prepare)(game::Game&) = nullptr) {
    game::Game& g = start(movie, frames);
    if (prepare) prepare(g);
    EXPECT_FALSE(run(shell::chooselevel));
    EXPECT_EQ(g.game.levelno, -7);
    std::vector<std::uint32_t> band;
    for (int y = 15; y < 31; ++y)
      for (int x = 0; x < 768; ++x) band.push_back(shown(x, y));
    return band;
  }
};

TEST_F(LockedLevelTest, LevelSeventyShowsItsMessageForTwoHundredFiftyFrames) {
  const std::string pointer = "2 mouse 715 520\n";
  const auto plain = messageband(pointer, 253);
  // Pressed at frame 3, chosen in frame 4: the message is on frames 4 to 253.
  EXPECT_NE(messageband(pointer + "3 click 1\n", 4), plain);
  EXPECT_NE(messageband(pointer + "3 click 1\n", 253), plain);
  EXPECT_EQ(messageband(pointer + "3 click 1\n", 254), plain);
  // Still refused later on, and the message comes back.
  EXPECT_NE(messageband(pointer + "3 click 1\n300 hit space\n", 320), plain);
  // Sixty-eight of the sixty-nine are not enough.
  EXPECT_NE(messageband(pointer + "3 click 1\n", 10,
                        [](game::Game& g) {
                          for (int n = 1; n <= 68; ++n) g.played[n] = n;
                        }),
            plain);
}

TEST_F(ChooserTest, LevelSeventyOpensOnceOneToSixtyNineAreCompleted) {
  game::Game& g = start(click(715, 520));
  for (int n = 1; n <= 69; ++n) g.played[n] = n;
  ASSERT_TRUE(run(shell::chooselevel));
  EXPECT_EQ(g.game.levelno, 69);
}

// ---- Tutorial chooser ----

class TutorialPickTest : public ChooserTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(TutorialPickTest, APressPicksTheTutorialUnderThePointer) {
  const PickCase& c = GetParam();
  game::Game& g = start(click(c.x, c.y));
  ASSERT_TRUE(run(shell::choosetutorial));
  EXPECT_EQ(g.run.tutno, c.chosen);
  EXPECT_EQ(g.run.mainmenu, 0);
  EXPECT_EQ(g.shell.quit, 0);
}

INSTANTIATE_TEST_SUITE_P(Cells, TutorialPickTest,
                         ::testing::Values(PickCase{50, 80, 1}, PickCase{720, 80, 10},
                                           PickCase{50, 155, 11}, PickCase{780, 50, 11},
                                           PickCase{5, 20, 1}));

TEST_F(ChooserTest, TutorialPressesOffTheButtonsAndKeypadEnterAreIgnored) {
  game::Game& g = start(click(200, 160) + "5 mouse 50 80\n6 hit kpenter\n9 hit esc\n");
  ASSERT_TRUE(run(shell::choosetutorial));
  EXPECT_EQ(g.run.tutno, 0);
  EXPECT_EQ(g.run.mainmenu, 1);
  EXPECT_EQ(g.shell.quit, 0);
}

class TutorialTextTest : public ChooserTest {
 protected:
  // The left margin of the text box for tutorial `n`, inside the box but left of its text.
  std::pair<int, int> boxmargin(int n) {
    game::Game& g = *hg->game;
    const int w = g.rt.StringWidth(g.tables.tut[n]);
    return {376 - w / 2, 360};
  }
};

TEST_F(TutorialTextTest, TheTextShowsAboveTheButtonsWithoutAHighlight) {
  // Tutorial 8 is in column 7; above the grid the pointer still counts as row 0.
  start("2 mouse 570 20\n", 4);
  run(shell::choosetutorial);
  auto margin = boxmargin(8);
  EXPECT_EQ(shown(margin.first, margin.second), platform::rgb(100, 100, 0));
  const auto lit = telltale(0);
  EXPECT_EQ(shownbutton(7, 0, lit), buttonpixel(1, lit));

  start("2 mouse 570 80\n", 4);
  run(shell::choosetutorial);
  EXPECT_EQ(shown(margin.first, margin.second), platform::rgb(100, 100, 0));
  EXPECT_EQ(shownbutton(7, 0, lit), buttonpixel(0, lit));

  start("2 mouse 420 160\n", 4);  // cell 15: no tutorial, no text
  run(shell::choosetutorial);
  EXPECT_NE(shown(margin.first, margin.second), platform::rgb(100, 100, 0));
}

}  // namespace
