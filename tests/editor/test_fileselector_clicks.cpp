// Clicks and keys quicker than a frame in the file selector, and keys still held from the screen
// before it: a press and its release reported at the same frame still work every control, and
// an Enter or Esc that is only still held answers nothing until it has been let go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "editor/fileselector.h"
#include "game/game.h"
#include "platform/headless/movie.h"
#include "shell/startup.h"
#include "shell/statemachine.h"
#include "support/testgame.h"

namespace {
using testing_support::HeadlessGame;
using testing_support::TempDir;
namespace fs = std::filesystem;

// The panel's top-left on the 800 x 600 screen, and points of its controls in panel coordinates.
constexpr int kDx = 256;
constexpr int kDy = 176;
constexpr int kOkX = 240, kOkY = 215;
constexpr int kCancelX = 240, kCancelY = 231;
constexpr int kFieldX = 50, kFieldY = 211;
constexpr int kDownX = 270, kDownY = 190;
constexpr int kListX = 20;
constexpr int kDriveQX = 8 + 16 * ('Q' - 'A') + 4, kDriveY = 40;
int rowY(int row) {
  return 72 + 8 * row + 4;
}

std::string line(int frame, const std::string& event) {
  return std::to_string(frame) + " " + event + "\n";
}
// A press and release of `button` at panel point (x, y), both reported at frame `frame`.
std::string quick(int frame, int x, int y, int button = 1) {
  const std::string b = std::to_string(button);
  return line(frame, "mouse " + std::to_string(kDx + x) + " " + std::to_string(kDy + y)) +
         line(frame, "mousedown " + b) + line(frame, "mouseup " + b);
}

void makeFile(const fs::path& p) {
  std::ofstream(p, std::ios::binary) << "x";
}

struct QuickCase {
  const char* name;
  std::function<void(const fs::path& disk)> files;
  std::string movie;  // frame 1 ends start-up: the dialog's first frame is frame 2
  const char* startName;
  const char* startFolder;
  const char* result;
  const char* filepath;  // afterwards; "C:\old\" when it was left alone
  int atLeastFrames;     // the dialog was still open until then
  int filePointer;
};

// Test names carry the case's name; the list of cases prints it too.
void PrintTo(const QuickCase& c, std::ostream* os) {
  *os << c.name;
}

const QuickCase kCases[] = {
    {"AQuickClickOnAFileThenOnOkReturnsIt",
     [](const fs::path& d) {
       makeFile(d / "alpha.map");
       makeFile(d / "beta.map");
     },
     quick(3, kListX, rowY(1)) + quick(8, kOkX, kOkY), "", "D:\\", "beta.map", "D:\\", 8, 0},
    {"AQuickClickOnCancelCancels", [](const fs::path& d) { makeFile(d / "alpha.map"); },
     quick(3, kListX, rowY(0)) + quick(6, kCancelX, kCancelY), "", "D:\\", "", "C:\\old\\", 6, 0},
    {"AQuickClickOnAFolderEntersIt",
     [](const fs::path& d) {
       fs::create_directories(d / "levels");
       makeFile(d / "levels" / "one");
     },
     quick(3, kListX, rowY(0)) + quick(7, kListX, rowY(2)) + quick(11, kOkX, kOkY), "", "D:\\",
     "one", "D:\\levels\\", 11, 0},
    {"AQuickRightClickGoesToTheParent",
     [](const fs::path& d) {
       fs::create_directories(d / "levels");
       makeFile(d / "top.map");
     },
     quick(3, 100, 100, 2) + quick(7, kListX, rowY(1)) + quick(11, kOkX, kOkY), "", "D:\\levels\\",
     "top.map", "D:\\", 11, 0},
    {"AQuickClickOnADriveButtonOpensTheDrive", [](const fs::path& d) { makeFile(d / "x"); },
     quick(3, kDriveQX, kDriveY) + line(7, "hit enter"), "kept", "D:\\", "kept", "q:\\", 7, 0},
    {"AQuickClickOnTheDownArrowScrollsOneEntry",
     [](const fs::path& d) {
       for (int i = 0; i < 20; ++i) makeFile(d / ("f" + std::to_string(100 + i)));
     },
     quick(3, kDownX, kDownY) + quick(7, kCancelX, kCancelY), "", "D:\\", "", "C:\\old\\", 7, 1},
    {"EnterTappedWithinAFrameConfirms", [](const fs::path&) {},
     line(3, "down enter") + line(3, "up enter"), "name", "D:\\", "name", "D:\\", 3, 0},
    {"EscTappedWithinAFrameCancels", [](const fs::path&) {},
     line(3, "down esc") + line(3, "up esc"), "name", "D:\\", "", "C:\\old\\", 3, 0},
    {"EnterStillHeldWhenTheDialogOpensIsNoAnswerUntilPressedAgain", [](const fs::path&) {},
     line(1, "down enter") + line(10, "up enter") + line(14, "hit enter"), "name", "D:\\", "name",
     "D:\\", 14, 0},
    {"EscStillHeldWhenTheDialogOpensCancelsNothing", [](const fs::path&) {},
     line(1, "down esc") + line(10, "up esc") + quick(14, kOkX, kOkY), "name", "D:\\", "name",
     "D:\\", 14, 0},
    // The Enter that ends typing an empty name is still down when the dialog takes over again:
    // the dialog stays open as for any empty name, and the name kept is not confirmed by it.
    {"TheEnterEndingAnEmptyNameConfirmsNothing", [](const fs::path&) {},
     quick(3, kFieldX, kFieldY) + line(5, "hit esc") + line(7, "down enter") +
         quick(12, kCancelX, kCancelY) + line(14, "up enter"),
     "name", "D:\\", "", "C:\\old\\", 12, 0},
};

class QuickClickTest : public ::testing::TestWithParam<QuickCase> {
 protected:
  void SetUp() override {
    testing_support::copyGameFolder(game.path());
    fs::create_directories(disk.path());
  }
  TempDir game;
  TempDir disk;
};

TEST_P(QuickClickTest, TheDialogTakesItAsAClickOrKeyOfItsOwn) {
  const QuickCase& c = GetParam();
  c.files(disk.path());
  platform::HeadlessOptions o;
  std::string why;
  ASSERT_TRUE(platform::parseMovie(c.movie, o.movie, why)) << why;
  o.frameLimit = 200;
  HeadlessGame hg(game.str(), std::move(o));
  game::Game& g = *hg.game;
  std::string fatal;
  ASSERT_TRUE(shell::startup(g, fatal)) << fatal;
  g.rt.files().mapDrive('D', disk.str());
  g.shell.filepath = "C:\\old\\";
  std::string result;
  try {
    result = editor::fileselect(g, "Load a map file", c.startName, c.startFolder, "", "", 0);
  } catch (const platform::EndProgram&) {
    FAIL() << "the dialog never closed";
  }
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(g.shell.filepath, c.filepath);
  EXPECT_GE(hg.backend->frames(), c.atLeastFrames) << "the dialog closed too early";
  EXPECT_EQ(g.files.file_pointer, c.filePointer);
}

INSTANTIATE_TEST_SUITE_P(Controls, QuickClickTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole way through the editor: F5, a quick click on the level in the list, a quick click on
// OK, and the level is the one being edited.
TEST(QuickClickInTheEditor, AQuickClickPicksTheLevelToLoad) {
  TempDir game;
  testing_support::copyGameFolder(game.path());
  fs::create_directories(game / "PlayerLevels");
  ASSERT_TRUE(testing_support::compileLevel(
      fs::path(SANDKEEP_SOURCE_DIR) / "tests" / "data-files" / "editor-two-rooms.txt",
      game / "PlayerLevels" / "MINE"));
  platform::HeadlessOptions o;
  o.frameLimit = 1 + 40;
  HeadlessGame hg(game.str(), std::move(o));
  game::Game& g = *hg.game;
  std::string fatal;
  ASSERT_TRUE(shell::startup(g, fatal)) << fatal;
  // The user-level folder lists ".", ".." and MINE.
  std::string why;
  ASSERT_TRUE(testing_support::scheduleMovie(
      hg, line(3, "hit f5") + quick(8, kListX, rowY(2)) + quick(12, kOkX, kOkY), why))
      << why;
  g.game.state = game::kStateEditor;
  try {
    shell::runstates(g);
  } catch (const platform::EndProgram& e) {
    EXPECT_EQ(e.reason, "frame limit");
  }
  EXPECT_EQ(g.game.state, game::kStateEditor);
  EXPECT_EQ(g.world.sn, "MINE");
  // The file's own look and rooms, not the empty room the editor starts with.
  EXPECT_EQ(g.world.worldtheme, 2);
  EXPECT_EQ(g.world.background, 4);
  EXPECT_EQ(g.world.numofrooms, 2);
}

}  // namespace
