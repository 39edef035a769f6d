// Recording actions into the run-length table, solution files on disk and in the level pak, and
// stepping a replay.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "build_config.h"
#include "data/pak.h"
#include "replay/replay.h"
#include "support/testgame.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing_support::HeadlessGame;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

struct Entry {
  int code;
  int count;  // as the file holds it: the run length minus 1
};

// A solution file's bytes: the count N, then the entries.
Bytes solution(int n, const std::vector<Entry>& entries) {
  Bytes b;
  auto word = [&](std::int32_t v) {
    for (int s = 0; s < 32; s += 8)
      b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> s));
  };
  word(n);
  for (const Entry& r : entries) {
    b.push_back(static_cast<std::uint8_t>(r.code));
    word(r.count);
  }
  return b;
}

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hg = std::make_unique<HeadlessGame>(dir.str());
    game::Game& game = g();
    game.demo.assign(2, {});
    game.shell.filepath = game.rt.CurrentDir() + "PlayerLevels\\";
    fs::create_directory(dir / "PlayerLevels");
  }

  game::Game& g() { return *hg->game; }
  fs::path userfile(const std::string& name) { return dir / "PlayerLevels" / (name + ".SOL"); }

  void record(std::initializer_list<int> codes) {
    for (int c : codes) {
      g().replay.actiontype = c;
      replay::recordaction(g());
    }
  }
  void recordrepeated(int code, int ticks) {
    for (int i = 0; i < ticks; ++i) record({code});
  }

  // A user level's solution, loaded as the level sequence loads it in replay mode.
  void loaduser(const std::string& name) {
    g().run.user = 1;
    g().run.tutorial = 0;
    g().run.replayname = name;
    g().run.demomode = 1;
    replay::loadreplay(g());
  }

  TempDir dir;
  std::unique_ptr<HeadlessGame> hg;
};

// ---- Recording ----

TEST_F(ReplayTest, WalkingRightTenTicksThenTheDoorRecordsTheStartAndOneRun) {
  recordrepeated(2, 10);
  record({100});
  const auto& d = g().demo;
  EXPECT_EQ(g().replay.actioncount, 2);
  EXPECT_EQ(d[0][0], 0);
  EXPECT_EQ(d[1][0], 0);
  EXPECT_EQ(d[0][1], 2);
  EXPECT_EQ(d[1][1], 9);
  // The door's own run is in progress, never stored.
  EXPECT_EQ(g().replay.lastactiontype, 100);
  EXPECT_EQ(g().replay.actionno, 0);

  g().run.replayname = "WALK";
  replay::savereplay(g());
  const Bytes file = readBytes(userfile("WALK"));
  EXPECT_EQ(file, solution(2, {{0, 0}, {2, 9}, {0, 0}}));

  // Read back: runs become tick counts, and the last entry repeats the one before it.
  g().demo[0][2] = 55;
  loaduser("WALK");
  EXPECT_EQ(g().run.demomode, 1);
  EXPECT_EQ(g().replay.totalactioncount, 2);
  EXPECT_EQ(d[0][0], 0);
  EXPECT_EQ(d[1][0], 1);
  EXPECT_EQ(d[0][1], 2);
  EXPECT_EQ(d[1][1], 10);
  EXPECT_EQ(d[0][2], 2);
  EXPECT_EQ(d[1][2], 10);
}

TEST_F(ReplayTest, AFullTableStopsStoringAndStillSavesALoadableSolution) {
  // Alternating codes finish a run every tick: far more runs than the table holds.
  for (int i = 0; i < 6000; ++i) record({1 + i % 2});
  EXPECT_EQ(g().replay.actioncount, replay::kTableSize - 1);
  EXPECT_EQ(g().demo[0][4999], 1);  // the run of tick 4998, not one of a later tick
  EXPECT_EQ(g().demo[1][4999], 0);

  g().run.replayname = "LONG";
  replay::savereplay(g());
  EXPECT_EQ(fs::file_size(userfile("LONG")), 9u + 5u * 5000u);
  loaduser("LONG");
  EXPECT_EQ(g().run.demomode, 1);
  EXPECT_EQ(g().replay.totalactioncount, 5000);
}

TEST_F(ReplayTest, SolvingALevelAgainOverwritesItsSolution) {
  g().run.replayname = "TWICE";
  recordrepeated(2, 40);
  record({1, 1, 100});
  replay::savereplay(g());
  const Bytes first = readBytes(userfile("TWICE"));
  EXPECT_EQ(first.size(), 9u + 5u * 3u);

  g().replay = {};
  recordrepeated(4, 3);
  record({100});
  replay::savereplay(g());
  EXPECT_EQ(readBytes(userfile("TWICE")),
            solution(2, {{0, 0}, {4, 2}, {g().demo[0][2], g().demo[1][2]}}));
  EXPECT_TRUE(testing_support::filesStartingWith(dir / "PlayerLevels", "TWICE").size() == 1);
}

// ---- Files that are refused ----

TEST_F(ReplayTest, AFileThatDoesNotHoldItsEntriesIsRefusedAndTheLevelPlayedLive) {
  const Bytes good = solution(2, {{0, 0}, {2, 9}, {2, 9}});
  Bytes shortbyone = good;
  shortbyone.pop_back();
  std::vector<Entry> many(5002, Entry{3, 4});
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"three bytes", {2, 0, 0}},
      {"N = 0", solution(0, {{0, 0}})},
      {"N negative", solution(-1, {{0, 0}, {1, 1}})},
      {"N = 5001", solution(5001, many)},
      {"N huge", solution(0x7fffffff, {{0, 0}, {1, 1}})},
      {"one byte short", shortbyone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g().demo[0][0] = 77;
    g().demo[1][0] = 78;
    g().replay.totalactioncount = 9;
    writeBytes(userfile("BAD"), c.bytes);
    loaduser("BAD");
    EXPECT_EQ(g().run.demomode, 0);
    EXPECT_EQ(g().demo[0][0], 77);
    EXPECT_EQ(g().demo[1][0], 78);
    EXPECT_EQ(g().replay.totalactioncount, 9);
  }
  // The longest file the table holds is taken, and bytes after the entries do not matter.
  Bytes longest = solution(5000, std::vector<Entry>(5001, Entry{2, 0}));
  longest.push_back(9);
  writeBytes(userfile("BAD"), longest);
  loaduser("BAD");
  EXPECT_EQ(g().run.demomode, 1);
  EXPECT_EQ(g().replay.totalactioncount, 5000);
}

TEST_F(ReplayTest, NoSolutionFilePlaysTheLevelLive) {
  loaduser("NOSUCH");
  EXPECT_EQ(g().run.demomode, 0);
}

// ---- Where a solution is found ----

class ReplayPakTest : public ReplayTest {
 protected:
  // LEVELS.BIN in the game's folder, holding `entries`, opened as the next-level step opens it.
  void makepak(const std::vector<std::pair<std::string, Bytes>>& entries) {
    ASSERT_TRUE(testing_support::packArchive(dir / "LEVELS.BIN", entries, dir / "src"));
    ASSERT_TRUE(data::openpak(g().rt.files(), g().pak, "LEVELS.BIN"));
  }
  bool copiesgone() { return testing_support::filesStartingWith(dir.path(), "TMP").empty(); }
};

TEST_F(ReplayPakTest, ShippedLevelsAndTutorialsReadThePakUserLevelsTheirFolder) {
  makepak({{"LEVEL 4.SOL", solution(1, {{2, 4}, {0, 0}})},
           {"TUT2.SOL", solution(1, {{3, 6}, {0, 0}})},
           {"MINE.SOL", solution(1, {{8, 0}, {0, 0}})}});
  // The player's folder holds other solutions of the same names; only the user level reads it.
  writeBytes(userfile("LEVEL 4"), solution(1, {{9, 9}, {9, 9}}));
  writeBytes(userfile("TUT2"), solution(1, {{9, 9}, {9, 9}}));
  writeBytes(userfile("MINE"), solution(1, {{1, 19}, {0, 0}}));
  struct Case {
    int user, tutorial;
    const char* name;
    int code, ticks;
  };
  for (const Case& c :
       {Case{0, 0, "LEVEL 4", 2, 5}, Case{1, 1, "TUT2", 3, 7}, Case{1, 0, "MINE", 1, 20}}) {
    SCOPED_TRACE(c.name);
    g().run.user = c.user;
    g().run.tutorial = c.tutorial;
    g().run.replayname = c.name;
    g().run.demomode = 1;
    replay::loadreplay(g());
    EXPECT_EQ(g().run.demomode, 1);
    EXPECT_EQ(g().demo[0][0], c.code);
    EXPECT_EQ(g().demo[1][0], c.ticks);
    EXPECT_EQ(g().demo[0][1], c.code);  // the copy of entry 0
    EXPECT_TRUE(copiesgone());
  }
}

TEST_F(ReplayPakTest, AShippedLevelWithoutASolutionInThePakIsPlayedLive) {
  makepak({{"LEVEL 1", Bytes(10, 0)}});
  g().run.user = 0;
  g().run.tutorial = 0;
  g().run.replayname = "LEVEL 1";
  g().run.demomode = 1;
  replay::loadreplay(g());
  EXPECT_EQ(g().run.demomode, 0);
  EXPECT_TRUE(copiesgone());
}

// A solution is read no further than the table can use: one with a huge tail (a sparse 64 GiB
// file) replays as it would without it.
TEST_F(ReplayTest, ASolutionWithAHugeTailIsReadAsItsTable) {
  writeBytes(userfile("MINE"), solution(3, {{0, 3}, {2, 40}, {100, 0}, {100, 0}}));
  fs::resize_file(userfile("MINE"), std::uintmax_t{64} << 30);
  loaduser("MINE");
  EXPECT_EQ(g().run.demomode, 1);
  EXPECT_EQ(g().replay.totalactioncount, 3);
  EXPECT_EQ(g().demo[0][1], 2);
  EXPECT_EQ(g().demo[1][1], 41);
}

// ---- Stepping a replay ----

TEST_F(ReplayTest, EachDrawnTickCountsIntoTheEntryAndMovesOnWhenItsRunIsOver) {
  // A recording's first run counts the level's start as a tick of standing that play never had:
  // the replay passes over it, a whole entry when that tick is all the run holds. A first run of
  // anything else is not the recording's start and is played in full.
  struct Case {
    const char* what;
    Bytes file;
    std::vector<int> codes;
  };
  const std::vector<Case> cases = {
      {"standing first", solution(3, {{0, 2}, {2, 1}, {5, 0}, {0, 0}}), {0, 0, 2, 2, 5, 0, 0}},
      {"the start alone", solution(3, {{0, 0}, {2, 1}, {5, 0}, {0, 0}}), {2, 2, 5, 0, 0, 0, 0}},
      {"walking first", solution(2, {{2, 2}, {5, 0}, {0, 0}}), {2, 2, 2, 5, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g().replay = {};
    writeBytes(userfile("STEP"), c.file);
    loaduser("STEP");
    ASSERT_EQ(g().run.demomode, 1);
    std::vector<int> codes;
    for (std::size_t t = 0; t < c.codes.size(); ++t) {
      codes.push_back(replay::replaycode(g()));
      replay::replaystep(g());
    }
    // Then the slot of the exit (which holds a copy of the entry before it) and the table beyond
    // it read as no action: the solution says nothing more.
    EXPECT_EQ(codes, c.codes);
  }
  EXPECT_EQ(g().demo[0][2], 5);
}

TEST_F(ReplayTest, TheReplayLineFlashesOnACycleOfEightyTicks) {
  g().look.pausecounter = 79;
  replay::replaystep(g());
  EXPECT_EQ(g().look.pausecounter, 0);
}

TEST_F(ReplayTest, ACodeOutsideTheTableReadsAsNoAction) {
  g().demo[0][0] = 4;
  g().replay.totalactioncount = 1;
  for (int k : {-1, replay::kTableSize, replay::kTableSize + 100}) {
    g().replay.actioncount = k;
    EXPECT_EQ(replay::replaycode(g()), 0) << k;
  }
  g().replay.actioncount = 0;
  EXPECT_EQ(replay::replaycode(g()), 4);
  // At the table's last entry a replay stays there rather than walking off its end.
  g().replay.actioncount = replay::kTableSize - 1;
  g().demo[1][replay::kTableSize - 1] = 1;
  replay::replaystep(g());
  EXPECT_EQ(g().replay.actioncount, replay::kTableSize - 1);
}

}  // namespace
