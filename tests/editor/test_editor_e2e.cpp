// The editor through the whole program on the headless runtime: from the main menu into the
// editor, a small level built, saved through the file selector and played until it is finished,
// then loaded back in a second run. Only scripted input reaches the program, as a player's keys
// and mouse would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/stage.h"
#include "platform/headless/movie.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {
namespace fs = std::filesystem;
using testing_support::HeadlessGame;
using testing_support::TempDir;

// The level: a one-tile border of unbreakable tiles (F9), so the floor is row 23; the player
// starts at column 2, the gold lies at column 12 and the exit door stands at column 22, all on
// that floor, so walking right collects the gold before the door is reached.
constexpr int kStartCol = 2, kStartRow = 21;
constexpr int kGoldCol = 12, kGoldRow = 21;
constexpr int kDoorCol = 22, kDoorRow = 19;

// The pointer spot inside a room cell.
int cellx(int col) {
  return col * 24 + 5;
}
int celly(int row) {
  return row * 24 + 5;
}

// Palette cells are 52 px square, three to a row from x 650; item k sits in row (k - 1) / 3.
int palettex(int item) {
  return 650 + ((item - 1) % 3) * 52 + 10;
}
int palettey(int item) {
  return ((item - 1) / 3) * 52 + 10;
}

// The file selector's panel is centred on the 800 x 600 screen; its name field is at (8, 208).
constexpr int kFieldX = (800 - 288) / 2 + 50, kFieldY = (600 - 248) / 2 + 211;

// Builds a movie line by line, each event a few frames after the one before.
class Movie {
 public:
  explicit Movie(int frame) : frame_(frame) {}
  Movie& at(int gap, const std::string& event) {
    frame_ += gap;
    text_ += std::to_string(frame_) + " " + event + "\n";
    return *this;
  }
  Movie& hit(const std::string& key) { return at(3, "hit " + key); }
  Movie& click(int x, int y) {
    at(3, "mouse " + std::to_string(x) + " " + std::to_string(y));
    return at(2, "click 1");
  }
  Movie& pick(int item) {
    hit("space");  // the palette comes up
    click(palettex(item), palettey(item));
    return hit("space");  // and goes again, so the whole room takes clicks
  }
  int frame() const { return frame_; }
  const std::string& text() const { return text_; }

 private:
  int frame_;
  std::string text_;
};

// From the main menu to the editor: the fourth entry, three steps down from the first.
Movie toeditor() {
  Movie m(4);
  m.hit("down").hit("down").hit("down").hit("space");
  m.at(10, "mouse 400 300");
  return m;
}

// The name field of the file selector, typed into and confirmed.
void choosename(Movie& m, const std::string& name) {
  m.click(kFieldX, kFieldY);
  m.at(4, "type " + name);
  m.at(4, "hit enter");
}

class EditorEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::copyGameFolder(dir.path()); }

  game::Game& run(const Movie& movie, int frames, const std::vector<int>& dumps) {
    platform::HeadlessOptions o;
    std::string why;
    EXPECT_TRUE(platform::parseMovie(movie.text(), o.movie, why)) << why;
    o.frameLimit = frames;
    if (const char* out = std::getenv("EDITOR_DUMP")) {
      o.dumpDir = out;
      o.dumpAt.insert(dumps.begin(), dumps.end());
    }
    hg = std::make_unique<HeadlessGame>(dir.str(), std::move(o));
    std::string fatal;
    shell::runprogram(*hg->game, fatal);
    EXPECT_EQ(fatal, "");
    return *hg->game;
  }

  // What the built level holds, whether just built or loaded back from its file.
  static void expectlevel(const game::Game& g) {
    const data::World& w = g.world;
    EXPECT_EQ(w.numofrooms, 1);
    EXPECT_EQ(w.room(0, 0), 1);
    for (int c = 0; c < data::kRoomCols; ++c) {
      EXPECT_EQ(w.stage(c, 0), 1) << c;
      EXPECT_EQ(w.stage(c, 23), 1) << c;
    }
    for (int r = 0; r < data::kRoomRows; ++r) {
      EXPECT_EQ(w.stage(0, r), 1) << r;
      EXPECT_EQ(w.stage(31, r), 1) << r;
    }
    EXPECT_EQ(w.stage(5, 10), 0);
    EXPECT_EQ(w.stage(32, 0), 0);  // the border stays in its room
    ASSERT_EQ(w.itemlist.size(), 1u);
    const data::items& gold = *w.itemlist.at(0);
    EXPECT_EQ(gold.kind, 6);
    EXPECT_EQ(gold.x, kGoldCol);
    EXPECT_EQ(gold.y, kGoldRow);
    EXPECT_EQ(w.numofgold, 1);
    EXPECT_EQ(w.numofitems, 1);
    EXPECT_EQ(w.enemylist.size(), 0u);
    EXPECT_EQ(w.traplist.size(), 0u);
    EXPECT_EQ(w.statuslist.size(), 0u);
    EXPECT_EQ(g.player.x, kStartCol);
    EXPECT_EQ(g.player.y, kStartRow);
    EXPECT_EQ(g.exitdoor.x, kDoorCol);
    EXPECT_EQ(g.exitdoor.y, kDoorRow);
    EXPECT_EQ(g.exitdoor.goldleft, 1);
  }

  TempDir dir;
  std::unique_ptr<HeadlessGame> hg;
};

TEST_F(EditorEndToEnd, BuildSavePlayToTheEndThenLoadBack) {
  const fs::path levels = dir / "PlayerLevels";

  Movie m = toeditor();
  const int editing = m.at(5, "mouse 400 300").frame();
  m.hit("f9");  // border in item 1, the unbreakable tile
  m.pick(10).click(cellx(kGoldCol), celly(kGoldRow));
  m.pick(23).click(cellx(kStartCol), celly(kStartRow));
  m.pick(24).click(cellx(kDoorCol), celly(kDoorRow));
  const int palette = m.hit("space").at(3, "mouse 500 300").frame() + 3;
  const int hidden = m.hit("space").frame() + 3;
  m.at(3, "mouse 400 300");
  m.hit("f7");
  const int selector = m.frame() + 4;
  choosename(m, "test1");
  const int typing = m.frame() - 2;
  m.at(10, "hit f8");
  m.at(30, "hit space");  // the level's title screen
  m.at(20, "down right");
  const int limit = m.frame() + 600;
  game::Game& g = run(m, limit, {editing, palette, hidden, selector, typing, m.frame() + 100});
  EXPECT_EQ(g.endreason, "frame limit");
  EXPECT_EQ(g.run.user, 1);
  EXPECT_EQ(g.run.userstage, "test1");
  const std::vector<std::string> files = testing_support::filesStartingWith(levels, "test1");
  EXPECT_NE(std::find(files.begin(), files.end(), "test1"), files.end())
      << ::testing::PrintToString(files);
  EXPECT_NE(std::find(files.begin(), files.end(), "TEST1.SOL"), files.end())
      << ::testing::PrintToString(files);

  // A second run: the editor's load command, the same name in the selector.
  // With the list shown the hint line keeps the loader's message.
  Movie l = toeditor();
  l.hit("space").at(3, "mouse 300 200").hit("f5");
  choosename(l, "test1");
  const int loaded = l.at(10, "mouse 300 200").frame() + 3;
  // Another theme, then saved again under the same name: the overwrite prompt on the hint line,
  // answered yes.
  l.hit("3");
  l.at(3, "hit f7");
  choosename(l, "test1");
  const int prompt = l.frame() + 4;
  l.at(8, "type y");
  l.at(4, "hit enter");
  game::Game& h = run(l, l.frame() + 10, {loaded, prompt});
  EXPECT_EQ(h.endreason, "frame limit");
  EXPECT_EQ(h.game.state, game::kStateEditor);
  EXPECT_EQ(h.world.sn, "test1");
  EXPECT_EQ(h.world.msg, "");  // a save that worked clears its message
  expectlevel(h);
  EXPECT_EQ(h.world.worldtheme, 2);
  EXPECT_EQ(h.world.background, 4);

  // The file holds the new theme and still the same level.
  h.world.worldtheme = h.world.background = 0;
  game::loadstage(h, "test1");
  EXPECT_EQ(h.world.msg, "Stage Loaded Successfully");
  EXPECT_EQ(h.world.worldtheme, 2);
  EXPECT_EQ(h.world.background, 4);
  expectlevel(h);
}

}  // namespace
