// Every file the game writes, cut short at every point (or, for the larger ones, at points spread
// over the whole file): the previous file stays byte for byte, no stray file is left beside it,
// what the player set stays in memory for this run, and the same write goes through once the disk
// takes it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/mapfiles.h"
#include "game/game.h"
#include "game/progress.h"
#include "game/stage.h"
#include "platform/headless/movie.h"
#include "play/gameloop.h"
#include "replay/replay.h"
#include "shell/keys.h"
#include "shell/prefs.h"
#include "shell/startup.h"
#include "shell/statemachine.h"
#include "support/testgame.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing_support::HeadlessGame;
using testing_support::TempDir;

class WritersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::copyGameFolder(dir.path());
    platform::HeadlessOptions o;
    o.frameLimit = 100000;
    hg = std::make_unique<HeadlessGame>(dir.str(), std::move(o));
    std::string fatal;
    ASSERT_TRUE(shell::startup(game(), fatal)) << fatal;
    levels = dir / "PlayerLevels";
  }

  game::Game& game() { return *hg->game; }

  // Input for the frames after the present one.
  void script(const std::string& movie) {
    std::string why;
    ASSERT_TRUE(testing_support::scheduleMovie(*hg, movie, why)) << why;
  }

  // The game folder, its small files (settings, levels, solutions) byte for byte; the pak copies
  // that come and go with loading are left out.
  std::map<std::string, std::string> snapshot() const {
    return testing_support::folderSnapshot(dir.path(), 65536, true);
  }

  // Cut points: every byte of a small file, and for a larger one the first and last few bytes
  // and some forty points spread over the rest.
  static std::vector<std::int64_t> cuts(std::size_t size) {
    const auto n = static_cast<std::int64_t>(size);
    std::set<std::int64_t> at;
    if (n <= 256) {
      for (std::int64_t c = 0; c < n; ++c) at.insert(c);
    } else {
      for (std::int64_t c = 0; c < 4; ++c) at.insert({c, n - 1 - c});
      for (std::int64_t c = 0; c < n; c += std::max<std::int64_t>(1, n / 40)) at.insert(c);
    }
    return {at.begin(), at.end()};
  }

  // Runs `write` once with the disk working to learn the new file, puts `old` back (or removes
  // the file when there was none), then cuts the same write short at every point: `write` must
  // say it failed, and the folder must be exactly as before. `kept` checks memory after each
  // failure. Ends with the write going through.
  void everycut(const fs::path& file, const std::optional<Bytes>& old,
                const std::function<bool()>& write, const std::function<void()>& kept) {
    auto restore = [&] {
      if (old)
        testing_support::writeBytes(file, *old);
      else
        fs::remove(file);
    };
    restore();
    ASSERT_TRUE(write());
    ASSERT_TRUE(fs::is_regular_file(file));
    const Bytes written = testing_support::readBytes(file);
    ASSERT_NE(std::optional<Bytes>(written), old) << "the write must change the file";
    restore();
    const auto before = snapshot();
    for (const std::int64_t cut : cuts(written.size())) {
      SCOPED_TRACE("cut after " + std::to_string(cut) + " of " + std::to_string(written.size()));
      game().rt.files().failWritesAfter(cut);
      EXPECT_FALSE(write());
      game().rt.files().failWritesAfter(std::nullopt);
      EXPECT_EQ(snapshot(), before);
      kept();
      if (HasFailure()) return;
    }
    EXPECT_TRUE(write());
    EXPECT_EQ(testing_support::readBytes(file), written);
  }

  TempDir dir;
  fs::path levels;
  std::unique_ptr<HeadlessGame> hg;
};

TEST_F(WritersTest, ScreenModeSetting) {
  game::Game& g = game();
  everycut(
      dir / "prefs.ini", Bytes{1},
      [&] {
        g.shell.mode = 2;
        return static_cast<bool>(shell::writeprefs(g));
      },
      [&] { EXPECT_EQ(g.shell.mode, 2); });
  // With no file at all and a folder that takes nothing, start-up's first reading still gives
  // full screen and leaves nothing behind.
  fs::remove(dir / "prefs.ini");
  const auto before = snapshot();
  g.shell.mode = 1;
  g.rt.files().failWritesAfter(0);
  shell::readprefs(g);
  g.rt.files().failWritesAfter(std::nullopt);
  EXPECT_EQ(g.shell.mode, 0);
  EXPECT_EQ(g.shell.md, "FULL");
  EXPECT_EQ(snapshot(), before);
}

TEST_F(WritersTest, RedefinedKeys) {
  game::Game& g = game();
  const game::Keys& k = g.keys;
  everycut(
      dir / "dKeys.cfg", Bytes{205, 203, 200, 208, 57},
      [&] {
        script("2 hit d\n4 hit a\n6 hit w\n8 hit s\n10 hit f\n");
        shell::resetredefinition(g);
        shell::redfinekeys(g);
        // The dialogue itself says nothing of the file; its bytes tell.
        std::vector<std::uint8_t> now;
        return g.rt.files().readAll("dKeys.cfg", now) && now == Bytes{32, 30, 17, 31, 33};
      },
      [&] {
        EXPECT_EQ((std::vector<int>{k.rightarrow, k.leftarrow, k.uparrow, k.downarrow, k.spacebar}),
                  (std::vector<int>{32, 30, 17, 31, 33}));
      });
}

TEST_F(WritersTest, ProgressOfTheShippedLevels) {
  game::Game& g = game();
  Bytes old(70, 0);
  old[0] = 1;
  everycut(
      dir / "Played.Bin", old,
      [&] {
        g.played = {};
        g.played[1] = 1;
        g.played[2] = 2;
        g.played[70] = 70;
        return static_cast<bool>(game::writeprogress(g));
      },
      [&] {
        EXPECT_EQ(g.played[2], 2);
        EXPECT_EQ(g.played[70], 70);
      });
  // Finishing a level that cannot be recorded on disk still counts it for this run.
  testing_support::writeBytes(dir / "Played.Bin", old);
  g.played = {};
  g.played[1] = 1;
  g.run = {};
  g.game.levelno = 5;
  g.rt.files().failWritesAfter(30);
  play::levelcompleted(g);
  g.rt.files().failWritesAfter(std::nullopt);
  EXPECT_EQ(g.played[5], 5);
  EXPECT_EQ(g.game.state, game::kStateNextLevel);
  EXPECT_EQ(testing_support::readBytes(dir / "Played.Bin"), old);
}

TEST_F(WritersTest, UserLevelSavedFromTheEditor) {
  game::Game& g = game();
  g.world.editmode = 1;
  ASSERT_TRUE(game::savestage(g, "castle"));
  const Bytes old = testing_support::readBytes(levels / "castle");
  g.world.setroom(2, 3, 1);
  g.world.numofrooms += 1;
  g.world.setstage(2 * data::kRoomCols + 5, 3 * data::kRoomRows + 6, 2);
  everycut(
      levels / "castle", old,
      [&] {
        g.editor.show = 0;
        g.editor.msgcount = 0;
        return editor::savelevel(g, "castle");
      },
      [&] {
        // A write cut short is a disk that filled up part way.
        EXPECT_EQ(g.world.msg, "Could not save castle: the disk is full");
        EXPECT_EQ(g.editor.show, 1);  // the hint line is on screen
        EXPECT_GT(g.editor.msgcount, 400);
        EXPECT_EQ(g.world.sn, "castle");
        EXPECT_EQ(g.world.room(2, 3), 1);
      });
}

TEST_F(WritersTest, SolutionRecordedByFinishingAUserLevel) {
  game::Game& g = game();
  auto record = [&] {
    g.replay = {};
    for (int run = 0; run < 40; ++run) {
      g.replay.actiontype = run % 7 + 1;
      for (int tick = 0; tick <= run; ++tick) replay::recordaction(g);
    }
  };
  everycut(
      levels / "castle.SOL", Bytes{1, 0, 0, 0, 3, 9, 0, 0, 0, 3, 9, 0, 0, 0},
      [&] {
        record();
        g.run = {};
        g.run.user = 1;
        g.run.replayname = "castle";
        g.game.levelno = 0;
        play::levelcompleted(g);
        std::vector<std::uint8_t> now;
        return g.rt.files().readAll(g.shell.filepath + "castle.SOL", now) &&
               now == replay::solutionbytes(g);
      },
      [&] {
        EXPECT_EQ(g.game.state, game::kStateNextLevel);
        EXPECT_EQ(g.replay.actioncount, 40);  // the recording is still there to save
      });
}

}  // namespace
