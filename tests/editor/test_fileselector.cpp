// The editor's file selector on a started-up headless game: listings on drives mapped to temporary
// folders, mouse and keys scripted with movies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/fileselector.h"
#include "game/game.h"
#include "platform/headless/movie.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {
using testing_support::HeadlessGame;
using testing_support::TempDir;
namespace fs = std::filesystem;

// The panel's top-left on the 800 x 600 screen.
constexpr int kDx = 256;
constexpr int kDy = 176;

// Binary mode keeps the size exact, because the listing tests compare sizes in bytes. With `bytes`
// 0 the file is still created, but empty.
void makeFile(const fs::path& p, std::size_t bytes) {
  std::ofstream out(p, std::ios::binary);
  out << std::string(bytes, 'x');
}

// Movie lines: a press and release of `button` at panel point (x, y) on frame `frame`.
std::string click(int frame, int x, int y, int button = 1) {
  // For example, click(3, 50, 211) gives "3 mouse 306 387" and "3 click 1": the panel offset is
  // added here, so callers pass panel points. The move has to come before the click, or the press
  // would land where the pointer was before.
  const std::string f = std::to_string(frame);
  return f + " mouse " + std::to_string(kDx + x) + " " + std::to_string(kDy + y) + "\n" + f +
         " click " + std::to_string(button) + "\n";
}
// The line ends with its own newline, so results can be joined with + into a longer movie.
std::string line(int frame, const std::string& event) {
  return std::to_string(frame) + " " + event + "\n";
}

// Panel points of the controls.
constexpr int kOkX = 240, kOkY = 215;
constexpr int kCancelX = 240, kCancelY = 231;
constexpr int kFieldX = 50, kFieldY = 211;
constexpr int kUpX = 270, kUpY = 80;
constexpr int kDownX = 270, kDownY = 190;
// Buttons are 16 pixels apart, starting at x = 8: 'B' gives 28 and 'Q' gives 268.
int driveX(char letter) {
  return 8 + 16 * (letter - 'A') + 4;  // the Q button is clickable on its left half only
}
constexpr int kDriveY = 40;
// List rows are 8 pixels high from y = 72 and the extra 4 aims at the middle of one, so row 5
// gives 116. Rows count from the top of the visible list, which is the entry number only while
// nothing is scrolled.
int rowY(int row) {
  return 72 + 8 * row + 4;
}

// Keeps two temporary folders, one for the game and one that serves as drive D:, plus the running
// game. Tests fill `disk`, call start() with a movie and then select() or grab_files(); the movie
// has to be complete before start().
class FileSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::copyGameFolder(game.path());
    fs::create_directories(disk.path());
  }

  // Starts the game up with `movie`; start-up ends with frame 1, so the dialog's first frame is
  // frame 2 and an event at frame 2 is seen after it.
  game::Game& start(const std::string& movie = "") {
    // This replaces the game of an earlier start() call and destroys it, so references returned
    // before are dead. Tests that loop take a new reference on each round.
    hg = testing_support::startedGame(game.str(), movie, 400);
    game::Game& g = *hg->game;
    EXPECT_EQ(hg->backend->frames(), 1);
    // The mapping belongs to the game just started, so it has to be made again after each start.
    g.rt.files().mapDrive('D', disk.str());
    return g;
  }

  // Runs the dialog on drive D:; a run that reaches the frame limit fails the test.
  std::string select(game::Game& g, const std::string& name = "", const std::string& filter = "",
                     const std::string& forced = "", int strip = 0,
                     const std::string& folder = "D:\\") {
    // The arguments change order here: `folder` comes last in select() so that most tests can
    // leave it out. "<open>" differs from the empty string a cancelled dialog returns, so a run
    // that hangs can't pass for a cancel.
    try {
      return editor::fileselect(g, "Load a map file", name, folder, filter, forced, strip);
    } catch (const platform::EndProgram&) {
      ADD_FAILURE() << "the dialog never closed";
      return "<open>";
    }
  }

  // Only the first file_count elements make up the listing; whatever lies behind them is ignored.
  std::vector<std::string> listed(const game::Game& g) const {
    return {g.files.file_list.begin(), g.files.file_list.begin() + g.files.file_count};
  }

  // The height of the blue thumb on the screen last shown.
  int thumbHeight() const {
    // Counts blue pixels in a single column of the scroll bar, over the 128 rows the list covers.
    // The mask drops the top byte, leaving the colour alone to be compared. A mouse pointer drawn
    // over that column would make the count too small.
    const auto& screen = hg->game->rt.canvas().front();
    int n = 0;
    for (int y = kDy + 72; y < kDy + 200; ++y)
      if ((screen.at(kDx + 271, y) & 0xFFFFFFu) == 0x0064FFu) ++n;
    return n;
  }
  // The result is in panel coordinates, or -1 when the column shows no blue at all.
  int thumbTop() const {
    const auto& screen = hg->game->rt.canvas().front();
    for (int y = kDy + 72; y < kDy + 200; ++y)
      if ((screen.at(kDx + 271, y) & 0xFFFFFFu) == 0x0064FFu) return y - kDy;
    return -1;
  }

  // Names start at f1000 so that all have four digits and sort in the order they were made. Files
  // are only added: to get a shorter list, the folder must be emptied first.
  void fill(int count) {
    for (int i = 0; i < count; ++i) makeFile(disk / ("f" + std::to_string(1000 + i)), 1);
  }

  TempDir game;
  TempDir disk;
  // Declared after the folders, so it is destroyed first and the game is gone before they are.
  std::unique_ptr<HeadlessGame> hg;
};

// ---- Pure formatting ----

TEST(FileSelectorText, SizesKeepFourDigitsAndAUnit) {
  // The unit changes only above 1024 of the smaller one: 1024 stays in bytes and 1025 becomes 1k.
  // Division rounds down, so 1048577 is still 1024k, 1049600 (1025 times 1024) is the first 1m,
  // and the largest int gives 2047m.
  const std::pair<int, const char*> cases[] = {
      {0, "   0b"},       {1024, "1024b"},    {1025, "   1k"},    {1048576, "1024k"},
      {1048577, "1024k"}, {1049600, "   1m"}, {3145728, "   3m"}, {2147483647, "2047m"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(editor::sizetext(bytes), text) << bytes;
}

TEST(FileSelectorText, ShortenKeepsTheLastFolder) {
  // A path of up to 34 characters stays whole, apart from the raised drive letter. A longer one
  // has its middle folders replaced by "..", and if that is still too long it is cut at 34, which
  // also loses the closing backslash.
  const std::pair<const char*, const char*> cases[] = {
      {"d:\\games\\levels\\my own levels folder\\PlayerLevels\\", "D:\\..\\PlayerLevels\\"},
      {"c:\\levels\\", "C:\\levels\\"},
      {"C:\\abcdefghijklmnopqrstuvwxyz0123\\", "C:\\abcdefghijklmnopqrstuvwxyz0123\\"},  // 34
      {"C:\\x\\a-folder-name-far-too-long-to-fit-anyway\\", "C:\\..\\a-folder-name-far-too-long-t"},
  };
  for (const auto& [path, shown] : cases) EXPECT_EQ(editor::shorten(path), shown) << path;
}

// ---- Listing ----

TEST_F(FileSelectorTest, ListingIsSortedIgnoringCaseWithFoldersMixedIn) {
  fs::create_directories(disk / "sub" / "Gamma");
  makeFile(disk / "sub" / "beta", 3);
  makeFile(disk / "sub" / "alpha2", 2000);
  makeFile(disk / "sub" / "Alpha", 7);
  game::Game& g = start();
  // A value other than 0 shows that grab_files() itself scrolls back to the top.
  g.files.file_pointer = 5;
  EXPECT_EQ(editor::grab_files(g, "D:\\sub\\", ""), 0);
  EXPECT_EQ(listed(g), (std::vector<std::string>{".", "..", "Alpha", "alpha2", "beta", "Gamma"}));
  EXPECT_EQ(g.files.file_pointer, 0);
  const int types[] = {2, 2, 1, 1, 1, 2};
  const int sizes[] = {0, 0, 7, 2000, 3, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g.files.file_type[i], types[i]) << i;
    EXPECT_EQ(g.files.file_size[i], sizes[i]) << i;
  }
}

TEST_F(FileSelectorTest, FilterMatchesTheExtensionAfterTheFirstDotExactly) {
  fs::create_directories(disk / "folder.x");
  // a.png and a.PNG must be two separate files, so this needs a file system that tells case apart.
  for (const char* n : {"a.png", "a.PNG", "a.b.png", "b.txt", "png", "c.map"})
    makeFile(disk / n, 1);
  game::Game& g = start();
  // A colon separates several extensions. "a.b.png" has the extension "b.png", so "png" leaves it
  // out, while the dotless file "png" is compared by its whole name and matches. Folders are
  // listed whatever the filter.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"png", {"a.png", "folder.x", "png"}},
      {"png:txt", {"a.png", "b.txt", "folder.x", "png"}},
      {"b.png", {"a.b.png", "folder.x"}},
      {"", {"a.b.png", "a.PNG", "a.png", "b.txt", "c.map", "folder.x", "png"}},
  };
  for (const auto& [filter, names] : cases) {
    editor::grab_files(g, "D:\\", filter);
    auto got = listed(g);
    // a.PNG and a.png differ only in case: their order is the reading order, not checked here.
    EXPECT_EQ(got.size(), names.size()) << filter;
    std::sort(got.begin(), got.end());
    auto want = names;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << filter;
  }
}

TEST_F(FileSelectorTest, UnreadableFolderAndEmptyDriveListNothing) {
  makeFile(disk / "x", 1);
  game::Game& g = start();
  editor::grab_files(g, "D:\\", "");
  // The list has to hold something first, or the zero counts below would prove nothing. A drive's
  // root lists no "." or "..", hence exactly one entry.
  ASSERT_EQ(g.files.file_count, 1);
  editor::grab_files(g, "Q:\\", "");
  EXPECT_EQ(g.files.file_count, 0);
  editor::grab_files(g, "D:\\missing\\", "");
  EXPECT_EQ(g.files.file_count, 0);
}

TEST_F(FileSelectorTest, AtMostAThousandEntriesAreListed) {
  fill(1003);
  game::Game& g = start();
  editor::grab_files(g, "D:\\", "");
  EXPECT_EQ(g.files.file_count, 1000);
}

// ---- Thumb and scrolling ----

TEST_F(FileSelectorTest, ThumbHeightFollowsTheEntryCount) {
  // The height is 94 * 16 / count rounded down, with 16 rows visible: 17 entries give 88, 20 give
  // 75 and 1000 give 1. Up to 16 entries it stays at 94.
  const std::pair<int, int> cases[] = {{0, 94}, {16, 94}, {17, 88}, {20, 75}, {1000, 1}};
  for (const auto& [count, height] : cases) {
    fs::remove_all(disk.path());
    fs::create_directories(disk.path());
    fill(count);
    game::Game& g = start(line(3, "hit esc"));
    EXPECT_EQ(select(g), "");
    EXPECT_EQ(thumbHeight(), height) << count;
    EXPECT_EQ(thumbTop(), 89) << count;
  }
}

TEST_F(FileSelectorTest, ArrowsScrollOneEntryPerFrameWithinTheList) {
  struct Case {
    int count;
    std::string movie;
    int pointer;
    int top;
  };
  // The button is down from frame `from` until `from + frames`, which scrolls one entry for each
  // of those frames.
  const auto hold = [](int from, int frames, int x, int y) {
    return line(from, "mouse " + std::to_string(kDx + x) + " " + std::to_string(kDy + y)) +
           line(from, "mousedown 1") + line(from + frames, "mouseup 1");
  };
  // The pointer stops at count - 16, so 20 entries allow 4. The thumb travels the 94 pixels less
  // its own height: with 20 entries that is 19 pixels, so pointer 3 puts it at 89 + 14 = 103 and
  // pointer 4 at 108.
  const Case cases[] = {
      {16, hold(2, 3, kDownX, kDownY), 0, 89},
      {17, hold(2, 3, kDownX, kDownY), 1, 95},
      {20, hold(2, 3, kDownX, kDownY), 3, 89 + 19 * 3 / 4},
      {20, hold(2, 10, kDownX, kDownY), 4, 108},
      {20, hold(2, 3, kDownX, kDownY) + hold(8, 2, kUpX, kUpY), 1, 89 + 19 / 4},
      {20, hold(2, 3, kUpX, kUpY), 0, 89},
  };
  for (const Case& c : cases) {
    fs::remove_all(disk.path());
    fs::create_directories(disk.path());
    fill(c.count);
    // The pointer moves off the scroll bar so it hides no part of the thumb.
    game::Game& g = start(c.movie + line(18, "mouse 10 10") + line(20, "hit esc"));
    EXPECT_EQ(select(g), "");
    EXPECT_EQ(g.files.file_pointer, c.pointer) << c.count << "\n" << c.movie;
    EXPECT_EQ(thumbTop(), c.top) << c.count << "\n" << c.movie;
  }
}

TEST_F(FileSelectorTest, DraggingTheThumbRoundsHalvesToEven) {
  // 24 entries: thumb 62 px, 4 px of track per entry, eight entries to scroll.
  fill(24);
  // Moving 2, 6, 10 and 14 pixels means 0.5, 1.5, 2.5 and 3.5 entries, which round to 0, 2, 2 and
  // 4. 45 pixels would be past the end and stops at 8; -5 stops at 0.
  const std::pair<int, int> cases[] = {{2, 0}, {6, 2}, {10, 2}, {14, 4}, {45, 8}, {-5, 0}};
  for (const auto& [moved, pointer] : cases) {
    const std::string x = std::to_string(kDx + 270);
    // The press at y = 100 lies inside the thumb, which covers 89 to 150 at first, so it grabs the
    // thumb and the distance counts from there.
    const std::string movie = line(2, "mouse " + x + " " + std::to_string(kDy + 100)) +
                              line(2, "mousedown 1") +
                              line(3, "mouse " + x + " " + std::to_string(kDy + 100 + moved)) +
                              line(4, "mouseup 1") + line(6, "hit esc");
    game::Game& g = start(movie);
    EXPECT_EQ(select(g), "");
    EXPECT_EQ(g.files.file_pointer, pointer) << moved;
  }
}

// ---- Choosing ----

TEST_F(FileSelectorTest, ForcedExtensionReplacesEverythingAfterTheFirstDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"level", "level.map"}, {"level.txt", "level.map"}, {"a.b.c", "a.map"}};
  for (const auto& [name, result] : cases) {
    game::Game& g = start(line(3, "hit enter"));
    EXPECT_EQ(select(g, name, "", "map"), result) << name;
    // The dialog returns the bare name; the folder chosen with it is passed back through
    // shell.filepath.
    EXPECT_EQ(g.shell.filepath, "D:\\");
  }
}

TEST_F(FileSelectorTest, TypingEditsTheNameField) {
  struct Case {
    const char* name;
    const char* typing;
    const char* result;
  };
  // In the first case two lefts put the cursor between a and b, so delete removes b. Dots, colons
  // and slashes of both kinds are dropped, typing stops at 25 characters, and the cursor starts
  // behind an existing name. Esc inside the field empties it without closing the dialog.
  const Case cases[] = {
      {"", "5 type abc\n6 hit left\n8 hit left\n10 hit delete\n12 hit enter\n", "ac"},
      {"",
       "5 type abc\n6 hit backspace\n8 hit left\n10 type X\n12 hit right\n14 type Y\n"
       "16 hit enter\n",
       "aXbY"},
      {"", "5 type a.b:c\\\\d/e\n12 hit enter\n", "abcde"},
      {"", "5 type 0123456789012345678901234567\n12 hit enter\n", "0123456789012345678901234"},
      {"old", "5 type er\n12 hit enter\n", "older"},
      {"old", "5 hit esc\n7 type new\n12 hit enter\n", "new"},
  };
  for (const Case& c : cases) {
    game::Game& g = start(click(3, kFieldX, kFieldY) + c.typing);
    EXPECT_EQ(select(g, c.name), c.result) << c.typing;
    EXPECT_EQ(g.shell.filepath, "D:\\");
  }
}

TEST_F(FileSelectorTest, EmptyNameKeepsTheDialogOpen) {
  // Enter on an emptied field, then OK and Enter with no name: only Cancel ends it.
  const std::string movie = click(3, kFieldX, kFieldY) + line(5, "hit esc") + line(7, "hit enter") +
                            click(10, kOkX, kOkY) + line(14, "hit enter") +
                            click(18, kCancelX, kCancelY);
  game::Game& g = start(movie);
  // A folder the dialog would not choose by itself, so that any write to filepath shows up below.
  g.shell.filepath = "C:\\old\\";
  EXPECT_EQ(select(g), "");
  // Cancel is clicked at frame 18, so an earlier end would mean that one of the empty answers had
  // closed the dialog.
  EXPECT_GE(hg->backend->frames(), 18);
  EXPECT_EQ(g.shell.filepath, "C:\\old\\");
}

TEST_F(FileSelectorTest, ClickingAFileOnlyFillsTheName) {
  makeFile(disk / "alpha.map", 1);
  makeFile(disk / "a-name-longer-than-25-characters.map", 1);
  // '-' sorts before 'l', so the long name is row 0 and alpha.map is row 1.
  game::Game& g = start(click(3, 20, rowY(1)) + click(8, kOkX, kOkY));
  EXPECT_EQ(select(g, "typed"), "alpha.map");
  EXPECT_GE(hg->backend->frames(), 8);  // the file click left it open

  game::Game& g2 = start(click(3, 20, rowY(0)) + click(8, kOkX, kOkY));
  // The limit of 25 characters applies to typing only; a name taken from the list stays whole.
  EXPECT_EQ(select(g2), "a-name-longer-than-25-characters.map");

  game::Game& g3 = start(click(3, 20, rowY(1)) + click(8, kOkX, kOkY));
  // With `strip` set to 1 the clicked name loses its extension.
  EXPECT_EQ(select(g3, "", "", "", 1), "alpha");

  // A row below the last entry leaves the name as it was.
  game::Game& g4 = start(click(3, 20, rowY(5)) + click(8, kOkX, kOkY));
  EXPECT_EQ(select(g4, "typed"), "typed");
}

TEST_F(FileSelectorTest, CancelKeepsFilepathAfterBrowsing) {
  fs::create_directories(disk / "levels");
  makeFile(disk / "levels" / "one", 1);
  game::Game& g = start(click(3, 20, rowY(0)) + line(8, "hit esc"));
  g.shell.filepath = "C:\\old\\";
  EXPECT_EQ(select(g, "name"), "");
  EXPECT_EQ(g.shell.filepath, "C:\\old\\");
  // Browsing does move the current folder, and cancelling doesn't move it back; only filepath is
  // left alone.
  EXPECT_EQ(g.rt.CurrentDir(), "D:\\levels\\");
  EXPECT_EQ(listed(g), (std::vector<std::string>{".", "..", "one"}));
}

TEST_F(FileSelectorTest, FolderClicksBrowseAndOkSetsFilepath) {
  fs::create_directories(disk / "levels" / "deeper");
  // Into levels, into deeper, back up through "..", then type a name.
  const std::string movie = click(3, 20, rowY(0)) + click(7, 20, rowY(2)) + click(11, 20, rowY(1)) +
                            click(15, kFieldX, kFieldY) + line(18, "type mine") +
                            line(19, "hit enter");
  // Row 0 of the root is "levels". Inside a folder "." and ".." come first, so row 2 is "deeper"
  // and row 1 leads back up.
  game::Game& g = start(movie);
  EXPECT_EQ(select(g), "mine");
  EXPECT_EQ(g.shell.filepath, "D:\\levels\\");
}

TEST_F(FileSelectorTest, DriveBOpensDriveA) {
  TempDir floppy;
  makeFile(floppy / "disk.map", 1);
  game::Game& g =
      start(click(3, driveX('B'), kDriveY) + click(7, 20, rowY(0)) + click(11, kOkX, kOkY));
  g.rt.files().mapDrive('A', floppy.str());
  EXPECT_EQ(select(g), "disk.map");
  EXPECT_EQ(g.shell.filepath, "a:\\");
}

TEST_F(FileSelectorTest, DriveWithNothingBehindItListsNothing) {
  makeFile(disk / "x", 1);
  game::Game& g = start(click(3, driveX('Q'), kDriveY) + line(7, "hit enter"));
  // The name survives the change of drive, and Enter accepts it although no such file is listed.
  EXPECT_EQ(select(g, "kept"), "kept");
  EXPECT_EQ(g.files.file_count, 0);
  EXPECT_EQ(g.shell.filepath, "q:\\");
}

TEST_F(FileSelectorTest, RightClickGoesToTheParentFolder) {
  // One right click drops the last folder of the path, and a drive's root stays where it is. Enter
  // then accepts the given name, so filepath shows where the click led.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\", "C:\\"}, {"C:\\A\\", "C:\\"}, {"C:\\A\\B\\", "C:\\A\\"}};
  for (const auto& [from, to] : cases) {
    game::Game& g = start(click(3, 100, 100, 2) + line(7, "hit enter"));
    EXPECT_EQ(select(g, "name", "", "", 0, from), "name") << from;
    EXPECT_EQ(g.shell.filepath, to) << from;
  }
}

}  // namespace
