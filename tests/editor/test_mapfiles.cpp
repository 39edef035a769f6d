// The editor's load and save commands driven through the real file selector: names typed into
// its name field, folders clicked in its list, the overwrite question answered on the hint line.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/fileselector.h"
#include "editor/mapfiles.h"
#include "editor/rooms.h"
#include "game/game.h"
#include "game/stage.h"
#include "platform/headless/movie.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {
namespace fs = std::filesystem;
using testing_support::HeadlessGame;
using testing_support::TempDir;

// The selector's panel sits at (256, 176) on the 800 x 600 screen.
constexpr int kPanelX = 256, kPanelY = 176;

class MapFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::copyGameFolder(dir.path());
    platform::HeadlessOptions o;
    o.frameLimit = 20000;
    hg = std::make_unique<HeadlessGame>(dir.str(), std::move(o));
    std::string fatal;
    ASSERT_TRUE(shell::startup(game(), fatal)) << fatal;
    game().game.state = game::kStateEditor;
    game().world.editmode = 1;
    game().rt.Viewport(0, 0, 800, 600);
    game().rt.Origin(0, 0);
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 6; ++c) editor::deleteroom(game(), c, r);
    levels = dir / "PlayerLevels";
  }

  game::Game& game() { return *hg->game; }
  data::World& world() { return hg->game->world; }

  // Input for the frames after the present one; frame numbers count from now.
  void script(const std::string& movie) {
    std::string why;
    ASSERT_TRUE(testing_support::scheduleMovie(*hg, movie, why)) << why;
  }
  // Movie lines that click panel point (x', y') with the left button at frame `at`.
  static std::string click(int at, int px, int py) {
    return std::to_string(at) + " mouse " + std::to_string(kPanelX + px) + " " +
           std::to_string(kPanelY + py) + "\n" + std::to_string(at + 1) + " mousedown 1\n" +
           std::to_string(at + 2) + " mouseup 1\n";
  }
  // Clicks the name field and types `text` (Enter included) into it.
  static std::string typed(int at, const std::string& text) {
    return click(at, 40, 211) + std::to_string(at + 6) + " type " + text + "\n";
  }
  static std::string cancel(int at) { return click(at, 240, 231); }
  static std::string ok(int at) { return click(at, 240, 215); }
  // The overwrite question's answer.
  static std::string answer(int at, const std::string& text) {
    return std::to_string(at) + " type " + text + "\n";
  }

  // A small level that tells itself apart from another: `mark` goes into its tiles and records.
  void buildlevel(int mark) {
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 6; ++c) editor::deleteroom(game(), c, r);
    world().setroom(0, 0, 1);
    world().setroom(1, 1, 1);
    world().numofrooms = 2;
    world().setstage(32 + 3, 24 + 4, 2);
    world().setstage(mark, 23, 1);
    data::items& it = world().itemlist.create();
    it.kind = 6;
    it.frame = 48;
    it.x = mark;
    it.y = 2;
    it.roomx = 1;
    it.roomy = 1;
    world().numofitems = 1;
    world().numofgold = 1;
    game().exitdoor = {};
    game().exitdoor.goldleft = 1;
    game().exitdoor.doorstate = 1;
    game().player = {};
    game().player.x = 4;
    game().player.y = 5;
    game().player.roomx = 1;
    game().player.roomy = 1;
    game().player.placed = 1;
    world().worldtheme = mark % 6;
    world().background = mark % 12;
  }
  std::vector<std::uint8_t> savedbytes(int mark) {
    buildlevel(mark);
    const std::string keepsn = world().sn;
    game::savestage(game(), "scratch-bytes");
    world().sn = keepsn;
    auto bytes = testing_support::readBytes(levels / "scratch-bytes");
    fs::remove(levels / "scratch-bytes");
    return bytes;
  }
  bool isfile(const std::string& name) { return fs::is_regular_file(levels / name); }

  TempDir dir;
  fs::path levels;
  std::unique_ptr<HeadlessGame> hg;
  int ddelay = 0;
};

TEST_F(MapFilesTest, SavingANewNameWritesItAndNamesTheLevel) {
  const auto expected = savedbytes(7);
  world().sn = "";
  world().msg = "something";
  script(typed(3, "abc\\n"));
  editor::save(game(), ddelay);
  ASSERT_TRUE(isfile("abc"));
  EXPECT_EQ(testing_support::readBytes(levels / "abc"), expected);
  EXPECT_EQ(world().sn, "abc");  // playable from the editor at once
  EXPECT_EQ(world().msg, "");
  EXPECT_EQ(ddelay, editor::kFileDrawDelay);
}

TEST_F(MapFilesTest, ASaveThatCannotBeWrittenSaysSoOnTheHintLine) {
  game().rt.files().failWritesAfter(0);
  script(typed(3, "abc\\n"));
  editor::save(game(), ddelay);
  game().rt.files().failWritesAfter(std::nullopt);
  EXPECT_FALSE(isfile("abc"));
  EXPECT_EQ(world().msg.rfind("Could not save abc", 0), 0u) << world().msg;
}

TEST_F(MapFilesTest, CancellingTheSaveWritesNothing) {
  buildlevel(3);
  world().sn = "before";
  const std::string folder = game().shell.filepath;
  script(cancel(3));
  editor::save(game(), ddelay);
  EXPECT_TRUE(fs::is_empty(levels));
  EXPECT_EQ(world().sn, "before");
  EXPECT_EQ(game().shell.filepath, folder);
  EXPECT_EQ(ddelay, editor::kFileDrawDelay);
}

// Saving onto "abc", which holds another level, and what follows the question.
struct Overwrite {
  const char* name;
  const char* reply;   // the answer to the question
  bool reopens;        // the selector comes back on "abc"
  bool secondcancels;  // in the reopened selector: cancel, or type "2" after the name
  bool overwritten;    // abc holds the new level
  bool abc2;           // abc2 was written
};

const Overwrite kOverwrites[] = {
    {"yes letter", "y\\n", false, false, true, false},
    {"capital", "Y\\n", false, false, true, false},
    {"no then new name", "n\\n", true, false, false, true},
    {"no then cancel", "n\\n", true, true, false, false},
    {"blank then new name", "\\n", true, false, false, true},
    {"word yes then cancel", "yes\\n", true, true, false, false},
};

TEST_F(MapFilesTest, AnExistingNameIsOnlyOverwrittenOnYes) {
  for (const Overwrite& c : kOverwrites) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(levels)) fs::remove_all(e.path());
    const auto old = savedbytes(1);
    testing_support::writeBytes(levels / "abc", old);
    const auto fresh = savedbytes(9);
    world().sn = "";

    std::string movie = typed(3, "abc\\n") + answer(20, c.reply);
    if (c.reopens) movie += c.secondcancels ? cancel(30) : typed(30, "2\\n");
    script(movie);
    editor::save(game(), ddelay);

    EXPECT_EQ(testing_support::readBytes(levels / "abc"), c.overwritten ? fresh : old);
    EXPECT_EQ(isfile("abc2"), c.abc2);
    if (c.abc2) {
      // The reopened selector held the refused name: typing after it made "abc2".
      EXPECT_EQ(testing_support::readBytes(levels / "abc2"), fresh);
      EXPECT_EQ(world().sn, "abc2");
    } else {
      EXPECT_EQ(world().sn, c.overwritten ? "abc" : "");
    }
    EXPECT_EQ(world().msg, "");
    EXPECT_EQ(ddelay, editor::kFileDrawDelay);
  }
}

TEST_F(MapFilesTest, AnotherExistingNameInTheReopenedSelectorIsAskedAboutAgain) {
  const auto old = savedbytes(1);
  testing_support::writeBytes(levels / "abc", old);
  testing_support::writeBytes(levels / "abc2", old);
  const auto fresh = savedbytes(9);
  script(typed(3, "abc\\n") + answer(20, "n\\n") + typed(30, "2\\n") + answer(50, "y\\n"));
  editor::save(game(), ddelay);
  EXPECT_EQ(testing_support::readBytes(levels / "abc"), old);
  EXPECT_EQ(testing_support::readBytes(levels / "abc2"), fresh);
  EXPECT_EQ(world().sn, "abc2");
}

TEST_F(MapFilesTest, SaveAndLoadRoundTripThroughTheSelector) {
  buildlevel(11);
  data::enemies& e = world().enemylist.create();
  e.x = 9;
  e.y = 10;
  e.kind = 1;
  e.frame = 24;
  e.homeroomx = 1;
  e.homeroomy = 1;
  world().numofenemies = 1;
  script(typed(3, "trip\\n"));
  editor::save(game(), ddelay);
  ASSERT_TRUE(isfile("trip"));

  // Something else in the editor, then the saved level back.
  buildlevel(2);
  world().enemylist.clear();
  world().numofenemies = 0;
  world().roomx = 4;
  world().roomy = 4;
  world().sn = "";
  ddelay = 0;
  script(typed(3, "trip\\n"));
  editor::load(game(), ddelay);

  EXPECT_EQ(world().msg, "Stage Loaded Successfully");
  EXPECT_EQ(world().sn, "trip");
  EXPECT_EQ(ddelay, editor::kFileDrawDelay);
  EXPECT_EQ(world().room(1, 1), 1);
  EXPECT_EQ(world().numofrooms, 2);
  EXPECT_EQ(world().stage(11, 23), 1);
  EXPECT_EQ(world().stage(2, 23), 0);
  EXPECT_EQ(world().worldtheme, 11 % 6);
  // The editor shows the player's start room; positions stay tiles.
  EXPECT_EQ(world().roomx, 1);
  EXPECT_EQ(world().roomy, 1);
  ASSERT_EQ(world().enemylist.size(), 1u);
  EXPECT_EQ(world().enemylist.at(0)->x, 9);
  EXPECT_EQ(world().itemlist.at(0)->x, 11);
}

TEST_F(MapFilesTest, LoadingANameThatIsNotThereKeepsTheLevel) {
  buildlevel(5);
  world().sn = "mine";
  script(typed(3, "nothere\\n"));
  editor::load(game(), ddelay);
  EXPECT_EQ(world().msg, "Corrupt data");
  EXPECT_EQ(world().sn, "");
  EXPECT_EQ(world().stage(5, 23), 1);
  EXPECT_EQ(world().room(1, 1), 1);
  EXPECT_EQ(ddelay, editor::kFileDrawDelay);
}

TEST_F(MapFilesTest, CancellingTheLoadChangesNothing) {
  buildlevel(5);
  game::savestage(game(), "there");
  world().msg = "kept";
  const std::string folder = game().shell.filepath;
  script(cancel(3));
  editor::load(game(), ddelay);
  EXPECT_EQ(world().msg, "kept");
  EXPECT_EQ(world().sn, "there");
  EXPECT_EQ(game().shell.filepath, folder);
  EXPECT_EQ(ddelay, editor::kFileDrawDelay);
}

class MapFolderTest : public MapFilesTest {
 protected:
  // The list row of `name` in the selector's sorted listing of the user-level folder.
  int rowof(const std::string& name) {
    editor::grab_files(game(), game().shell.filepath, "");
    const game::FileList& f = game().files;
    for (int i = 0; i < f.file_count; ++i)
      if (f.file_list[static_cast<std::size_t>(i)] == name) return i;
    ADD_FAILURE() << name << " is not listed";
    return 0;
  }
  static bool endswith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }
};

TEST_F(MapFolderTest, TheFolderChosenInTheSelectorBecomesTheUserLevelFolder) {
  fs::create_directory(levels / "sub");
  const std::string home = game().shell.filepath;
  const int row = rowof("sub");
  buildlevel(8);
  script(click(3, 40, 72 + 8 * row + 3) + typed(12, "deep\\n"));
  editor::save(game(), ddelay);
  EXPECT_TRUE(fs::is_regular_file(levels / "sub" / "deep"));
  EXPECT_FALSE(isfile("deep"));
  EXPECT_TRUE(endswith(game().shell.filepath, "\\sub\\")) << game().shell.filepath;
  const std::string sub = game().shell.filepath;

  // The next load opens there: the typed name is found in the sub-folder only.
  buildlevel(1);
  script(typed(3, "deep\\n"));
  editor::load(game(), ddelay);
  EXPECT_EQ(world().msg, "Stage Loaded Successfully");
  EXPECT_EQ(world().stage(8, 23), 1);
  EXPECT_EQ(game().shell.filepath, sub);

  // Browsing back up and cancelling leaves the folder where the last choice put it.
  script("3 mouse 400 300\n4 mousedown 2\n5 mouseup 2\n" + cancel(10));
  editor::load(game(), ddelay);
  EXPECT_EQ(game().shell.filepath, sub);
  EXPECT_NE(game().shell.filepath, home);
}

}  // namespace
