// The headless driver's play and verify commands: their arguments, what they print and write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "app/sim/sim.h"
#include "build_config.h"
#include "data/pak.h"
#include "platform/files.h"
#include "support/testgame.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::TempDir;

// Runs the driver's commands inside the test process, through sim::simMain, on a private copy of
// the game folder, and judges them by exit code, by the two output streams and by the files left
// behind. A test usually writes its input with writefile(), runs a command with sim() and reads
// the JSON it printed with lines(). Both streams are shared by the runs of one test and emptied
// when the next begins, so a result needed for a later comparison must be copied out first. Exit
// code 2 stands for refused arguments, 1 for a command that failed and 0 for success.
class SimPlayTest : public ::testing::Test {
 protected:
  // The copy lets a test replace LEVELS.BIN or write solutions into PlayerLevels without touching
  // the shipped folder or another test, since gtest builds a new fixture for each test.
  void SetUp() override { testing_support::copyGameFolder(dir.path()); }

  int sim(std::vector<std::string> args) {
    out.str("");
    err.str("");
    // The folder goes in right behind the command word: {"play", "LEVEL 1"} becomes {"play",
    // "--dir", <dir>, "LEVEL 1"}. So args must hold at least the command. It is taken by value,
    // which lets a test run the same vector again.
    args.insert(args.begin() + 1, {"--dir", dir.str()});
    return sim::simMain(args, out, err);
  }
  // Output that is not one JSON value per line makes json::parse throw, which fails the test. No
  // output gives an empty vector, so check the exit code before taking lines()[0].
  std::vector<json> lines() {
    std::vector<json> v;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) v.push_back(json::parse(l));
    return v;
  }
  // The name may include a subfolder, but that folder must exist already, because the stream
  // creates none. Binary mode keeps the bytes of a solution as given, and the temporary stream
  // closes at the end of its statement, so the file is complete when the path is returned.
  std::string writefile(const std::string& name, const std::string& text) {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  TempDir dir;
  std::ostringstream out, err;
};

TEST_F(SimPlayTest, BadArgumentsAreRefusedWithUsage) {
  // A movie that can be read but holds an unknown action counts as a bad argument, code 2; a movie
  // that cannot be read at all gives code 1 in the next test.
  const std::string movie = writefile("bad.movie", "0 frobnicate right\n");
  // Among the less obvious cases: 2147483648 is one more than an int holds, ticks count from 1 so
  // a dump at tick 0 is refused, --dump-at needs a --dump-dir beside it, and --demo and --replay
  // exclude each other.
  const std::vector<std::vector<std::string>> cases = {
      {"play"},
      {"play", "LEVEL 1", "--difficulty", "3"},
      {"play", "LEVEL 1", "--demo", "--replay", "x.sol"},
      {"play", "LEVEL 1", "--ticks", "0"},
      {"play", "LEVEL 1", "--ticks", "many"},
      {"play", "LEVEL 1", "--ticks", "-5"},
      {"play", "LEVEL 1", "--ticks", "12abc"},
      {"play", "LEVEL 1", "--ticks", "2147483648"},
      {"play", "LEVEL 1", "--ticks"},
      {"play", "LEVEL 1", "--bogus"},
      {"play", "LEVEL 1", "--dump-at", "3"},
      {"play", "LEVEL 1", "--dump-at", "0", "--dump-dir", "d"},
      {"play", "LEVEL 1", "--keys", movie},
      {"play", "LEVEL 1", "LEVEL 2"},
      {"verify", "--bogus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    EXPECT_EQ(sim(c), 2);
    EXPECT_FALSE(err.str().empty());
    EXPECT_TRUE(out.str().empty());
  }
}

// A --keys or --replay file that cannot be read stops the driver before it plays, naming the
// file; it used to play live (or without keys) and exit 0.
TEST_F(SimPlayTest, KeysAndSolutionFilesThatCannotBeReadAreErrors) {
  fs::create_directory(dir / "folder");
  // 8 * 1024 * 1024 + 1 is 8388609 bytes, one over 8 MiB, and the same number is expected in the
  // message below.
  const std::string huge = writefile("huge", std::string(8 * 1024 * 1024 + 1, '#'));
  // One byte over the limit: 4 bytes of count and 5001 entries of 5 bytes make 25009.
  const std::string longsol = writefile("long.sol", std::string(25010, '\0'));
  struct Case {
    std::string option, file, says;
  };
  // The texts are compared word for word, so a change to the driver's messages must be made here
  // too. /dev/zero exists and is no folder, yet reading it would not come to an end, so it has to
  // be refused by its kind and not by its size.
  const Case cases[] = {
      {"--keys", (dir / "nosuch.movie").string(),
       "the movie " + (dir / "nosuch.movie").string() + " does not exist"},
      {"--keys", (dir / "folder").string(),
       "the movie " + (dir / "folder").string() + " is a folder, not a file"},
      {"--keys", "/dev/zero", "the movie /dev/zero is not an ordinary file"},
      {"--keys", huge, "the movie " + huge + " is too large: 8388609 bytes"},
      {"--replay", (dir / "nosuch.sol").string(),
       "the solution " + (dir / "nosuch.sol").string() + " does not exist"},
      {"--replay", (dir / "folder").string(),
       "the solution " + (dir / "folder").string() + " is a folder, not a file"},
      {"--replay", "/dev/zero", "the solution /dev/zero is not an ordinary file"},
      {"--replay", longsol,
       "the solution " + longsol +
           " is too large: 25010 bytes, where a solution takes at most "
           "25009"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option + " " + c.file);
    EXPECT_EQ(sim({"play", "LEVEL 1", "--ticks", "2", c.option, c.file}), 1);
    // rfind with position 0 can match only at the start, so this asks for a prefix; anything may
    // follow the expected text.
    EXPECT_EQ(err.str().rfind("sandkeep-sim: " + c.says, 0), 0u) << err.str();
    EXPECT_TRUE(out.str().empty());
  }
}

// The largest solution file is the count and all 5001 entries of the table; a shorter solution
// with bytes after it is still read, as the game reads one.
TEST_F(SimPlayTest, ASolutionAsLargeAsTheTableIsRead) {
  // The length 14 must be given, since the literal holds zero bytes and would otherwise end after
  // its first one. It reads as a little-endian count of 1, then two 5-byte entries, numbered 0 and
  // 1, each a code of 2 and a length of 9.
  std::string sol("\x01\0\0\0\x02\x09\0\0\0\x02\x09\0\0\0", 14);
  // Zero padding brings the file to 4 + 5 * 5001 = 25009 bytes, exactly the limit, while the count
  // still says 1.
  sol.resize(4 + 5 * 5001, '\0');
  ASSERT_EQ(sim({"play", "LEVEL 1", "--ticks", "2", "--replay", writefile("full.sol", sol)}), 0)
      << err.str();
  EXPECT_EQ(lines()[0]["demomode"], 1);
}

TEST_F(SimPlayTest, AStageThatDoesNotExistIsAnError) {
  // "mine" and "nosuch" are tried on either side of --user: the first is looked for among the
  // game's own stages, the second among the player's levels. The trace message uses c[1], so a
  // case needs at least two arguments.
  for (const std::vector<std::string>& c : {std::vector<std::string>{"play", "LEVEL 71"},
                                            {"play", "Tut12"},
                                            {"play", "mine"},
                                            {"play", "LEVEL 69"},
                                            {"play", "nosuch", "--user"}}) {
    SCOPED_TRACE(c[1]);
    EXPECT_EQ(sim(c), 1);
    EXPECT_NE(err.str().find("sandkeep-sim:"), std::string::npos);
  }
}

TEST_F(SimPlayTest, ATracePrintsEveryTickWithTheWholeStateAndTheResultLast) {
  ASSERT_EQ(sim({"play", "LEVEL 1", "--ticks", "3", "--trace", "--cells"}), 0) << err.str();
  const std::vector<json> ticks = lines();
  ASSERT_EQ(ticks.size(), 3u);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    const json& t = ticks[i];
    // Ticks are numbered from 1, so the object at index 0 describes the state after the first
    // tick.
    EXPECT_EQ(t["tick"], i + 1);
    EXPECT_EQ(t["state"], 26);
    EXPECT_EQ(t["levelno"], 1);
    EXPECT_EQ(t["demomode"], 0);
    for (const char* k : {"roomx", "roomy", "actioncount", "jcounter", "rectjump"})
      EXPECT_TRUE(t[k].is_number_integer()) << k;
    // The size of a JSON object is its number of fields. Adding a field to the player, the door or
    // one of the lists below means changing the count here as well.
    EXPECT_EQ(t["player"].size(), 20u);
    EXPECT_EQ(t["player"]["lives"], 2);
    EXPECT_EQ(t["player"]["xspeed"], 3);
    EXPECT_EQ(t["exitdoor"].size(), 8u);
    for (const char* k : {"items", "enemies", "traps", "weapons", "sounds"})
      EXPECT_TRUE(t[k].is_array()) << k;
    // Cells are stored by row: 24 rows, each with 32 columns.
    ASSERT_EQ(t["cells"].size(), 24u);
    EXPECT_EQ(t["cells"][0].size(), 32u);
    EXPECT_EQ(t.contains("result"), i + 1 == ticks.size());
  }
  EXPECT_EQ(ticks.back()["result"], "running");
  // The level's music starts on the first tick, under its own name.
  EXPECT_EQ(ticks[0]["sounds"], json::array({"Music\\Song1.ogg"}));
  // The list holds what started in that tick, not what is still playing, so the music of tick 1 is
  // gone from tick 2.
  EXPECT_EQ(ticks[1]["sounds"], json::array());
  // The room may have none of these objects, so the shape of an entry is checked only where there
  // is one.
  if (!ticks[0]["items"].empty()) {
    EXPECT_EQ(ticks[0]["items"][0].size(), 6u);
  }
  if (!ticks[0]["enemies"].empty()) {
    EXPECT_EQ(ticks[0]["enemies"][0].size(), 28u);
  }
  if (!ticks[0]["traps"].empty()) {
    EXPECT_EQ(ticks[0]["traps"][0].size(), 16u);
  }
}

TEST_F(SimPlayTest, WithoutATraceOneObjectComesAtTheEnd) {
  ASSERT_EQ(sim({"play", "Tut1", "--ticks", "4"}), 0) << err.str();
  const std::vector<json> v = lines();
  ASSERT_EQ(v.size(), 1u);
  // The single object shows the state after the last tick played, not the one at the start.
  EXPECT_EQ(v[0]["tick"], 4);
  EXPECT_EQ(v[0]["levelno"], 0);
  EXPECT_FALSE(v[0].contains("cells"));
  // A tutorial always replays: its solution is in the pak.
  EXPECT_EQ(v[0]["demomode"], 1);
}

TEST_F(SimPlayTest, AGivenSolutionReplaysAndABadOneIsPlayedLive) {
  std::string good("\x01\0\0\0\x02\x09\0\0\0\x02\x09\0\0\0", 14);
  const std::string goodfile = writefile("good.sol", good);
  // A count of 1 needs 14 bytes, so 13 cut the last entry short. Such a file is no error: the run
  // still exits with 0, says on the error stream that it played live, and reports demomode 0.
  const std::string badfile = writefile("bad.sol", good.substr(0, 13));
  ASSERT_EQ(sim({"play", "LEVEL 1", "--ticks", "2", "--replay", goodfile}), 0) << err.str();
  EXPECT_EQ(lines()[0]["demomode"], 1);
  ASSERT_EQ(sim({"play", "LEVEL 1", "--ticks", "2", "--replay", badfile}), 0) << err.str();
  EXPECT_EQ(lines()[0]["demomode"], 0);
  EXPECT_NE(err.str().find("played live"), std::string::npos);
  // A level without a solution is played live even when asked to replay.
  fs::create_directories(dir / "PlayerLevels");
  ASSERT_TRUE(testing_support::compileLevel(
      fs::path(SANDKEEP_SOURCE_DIR) / "tests" / "data-files" / "no-solution.txt",
      dir / "PlayerLevels" / "nosol"));
  ASSERT_EQ(sim({"play", "nosol", "--user", "--ticks", "2", "--demo"}), 0) << err.str();
  EXPECT_EQ(lines()[0]["demomode"], 0);
}

TEST_F(SimPlayTest, UserLevelsAndTheirSolutionsComeFromPlayerLevels) {
  // A shipped stage, taken out of the pak, serves as the user's level "mine".
  {
    // The inner block ends the life of the file system and the pak before the driver runs on the
    // same folder.
    platform::FileSystem files(dir.str());
    data::Pak pak;
    ASSERT_TRUE(data::openpak(files, pak, "LEVELS.BIN"));
    const std::string copy = data::pak(files, pak, "LEVEL 1");
    // data::pak returns the name of the unpacked copy. Getting the requested name back would mean
    // there is no copy to rename, so the test stops here.
    ASSERT_NE(copy, "LEVEL 1");
    fs::create_directories(dir / "PlayerLevels");
    fs::rename(files.resolve(copy), dir / "PlayerLevels" / "mine");
  }
  ASSERT_EQ(sim({"play", "mine", "--user", "--ticks", "2", "--demo"}), 0) << err.str();
  json v = lines()[0];
  EXPECT_EQ(v["levelno"], 0);
  EXPECT_EQ(v["state"], 26);
  EXPECT_EQ(v["demomode"], 0);  // no solution yet
  // The stage is played as "mine" but its solution is stored as MINE.SOL, so this also covers the
  // upper-case name. The same command as before now replays.
  writefile("PlayerLevels/MINE.SOL", std::string("\x01\0\0\0\x02\x09\0\0\0\x02\x09\0\0\0", 14));
  ASSERT_EQ(sim({"play", "mine", "--user", "--ticks", "2", "--demo"}), 0) << err.str();
  EXPECT_EQ(lines()[0]["demomode"], 1);
}

TEST_F(SimPlayTest, RecordWritesWhatWasRecordedAsASolution) {
  const std::string sol = (dir / "out.sol").string();
  ASSERT_EQ(sim({"play", "LEVEL 1", "--ticks", "20", "--record", sol}), 0) << err.str();
  const int n = lines()[0]["actioncount"];
  const auto bytes = testing_support::readBytes(sol);
  ASSERT_GE(bytes.size(), 4u);
  // The file holds one entry more than its count, since entry 0 is stored too: 4 + 5 * (n + 1) = 9
  // + 5 * n bytes.
  EXPECT_EQ(bytes.size(), 9u + 5u * static_cast<unsigned>(n));
  // This looks at the low byte of the count alone, which is enough while n stays below 256, as it
  // does in a play of 20 ticks.
  EXPECT_EQ(bytes[0], n);
}

TEST_F(SimPlayTest, TheStateIsTheSameTickForTickWithAndWithoutDrawing) {
  const std::string movie = writefile("walk.movie",
                                      "0 down right\n40 up right\n45 down left\n90 up left\n"
                                      "95 hit space\n120 down up\n150 up up\n");
  // The trace matters here: it gives one state per tick, so a difference caused by drawing shows
  // up at the tick where it begins.
  const std::vector<std::string> run = {"play",    "LEVEL 1", "--ticks", "200",
                                        "--trace", "--keys",  movie};
  ASSERT_EQ(sim(run), 0) << err.str();
  const std::vector<json> plain = lines();
  std::vector<std::string> drawn = run;
  const std::string dumps = (dir / "dumps").string();
  for (const char* a : {"--dump-at", "1,100,200", "--dump-dir", dumps.c_str()}) drawn.push_back(a);
  ASSERT_EQ(sim(drawn), 0) << err.str();
  std::vector<json> withdrawing = lines();
  ASSERT_EQ(plain.size(), withdrawing.size());
  EXPECT_EQ(withdrawing.back()["dumps"], json::array({1, 100, 200}));
  // The list of dumps is the one field that the drawing run adds. It must go before the
  // comparison, which takes whole objects.
  withdrawing.back().erase("dumps");
  for (std::size_t i = 0; i < plain.size(); ++i)
    ASSERT_EQ(plain[i], withdrawing[i]) << "tick " << i + 1;
  // The tick in a picture's name is padded with zeros to six digits.
  for (const char* f : {"tick-000001.png", "tick-000100.png", "tick-000200.png"})
    EXPECT_TRUE(fs::exists(fs::path(dumps) / f)) << f;
}

TEST_F(SimPlayTest, ARecordedRunReplaysTheSamePathInStep) {
  // The solution's first run counts the level's start as a tick of standing, which the replay
  // passes over: its ticks are the play's ticks.
  const std::string movie =
      writefile("walk.movie", "0 down right\n40 up right\n55 down right\n80 up right\n");
  const std::string sol = (dir / "walk.sol").string();
  ASSERT_EQ(sim({"play", "LEVEL 1", "--ticks", "100", "--trace", "--keys", movie, "--record", sol}),
            0)
      << err.str();
  const std::vector<json> live = lines();
  ASSERT_EQ(sim({"play", "LEVEL 1", "--ticks", "100", "--trace", "--replay", sol}), 0) << err.str();
  const std::vector<json> replayed = lines();
  ASSERT_EQ(replayed.size(), live.size());
  // The ticks the finished runs cover: the run still going when play stopped is not stored, and
  // once the finished runs are over the replay has nothing more to do.
  const auto bytes = testing_support::readBytes(sol);
  const int n = bytes[0];
  ASSERT_EQ(bytes.size(), 9u + 5u * n);
  std::size_t covered = 0;
  // Entry k starts at byte 4 + 5 * k, with its code first and its length after it. A length of 39
  // covers 40 ticks, hence the 1 added. Only the length's low byte is read, so the movie must keep
  // its runs short. Entry 0 and the last entry, n, are left out.
  for (int k = 1; k < n; ++k) covered += bytes[4 + 5 * k + 1] + 1u;
  ASSERT_EQ(covered, 80u);  // right 40, standing 15, right 25
  // The walking animation runs on the tick count, so only where he is and what he does compare.
  for (std::size_t i = 0; i < covered; ++i) {
    for (const char* k : {"x", "y", "state", "facing", "roomx", "roomy"})
      ASSERT_EQ(live[i]["player"][k], replayed[i]["player"][k]) << "tick " << i + 1 << " " << k;
  }
  // Index 80 is tick 81, the first after the key was let go at 80, so he stands where tick 80 left
  // him. The line below checks that the replay too stands still once its runs are used up.
  EXPECT_EQ(live[covered]["player"]["x"], live[covered - 1]["player"]["x"]);
  EXPECT_EQ(replayed[covered + 5]["player"]["x"], replayed[covered]["player"]["x"]);
}

TEST_F(SimPlayTest, VerifyListsEveryStageAndASummary) {
  // Verify lists its findings on the output stream, so that is printed on failure along with the
  // errors.
  ASSERT_EQ(sim({"verify"}), 0) << out.str() << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("LEVEL 1: "), std::string::npos);
  EXPECT_NE(text.find("Tut1: "), std::string::npos);
  // The number of completed stages is left open, so the check holds for a pak with more or fewer
  // stages.
  EXPECT_NE(text.find(" completed, 0 failed, 0 without a solution\n"), std::string::npos) << text;
}

}  // namespace

namespace {

// One room: a ledge of floor on row 10 from column 0 to 7 over a floor across row 20, the player
// on a gold piece at (3, 8), the exit door at (7, 16) asking for that gold.
std::string ledgeroom() {
  std::string rows;
  for (int r = 0; r < 24; ++r) {
    std::string row(32, '.');
    // Replaces 8 characters by 8, so the row keeps its width of 32.
    if (r == 10) row.replace(0, 8, 8, '#');
    if (r == 20) row.assign(32, '#');
    rows += row + "\n";
  }
  // Positions are written column first, then row. The sheet test cuts this text at "room 0 0\n"
  // and at "\nitem", so both must stay, with the 24 rows directly after the room line.
  return "theme 0\nbackground 1\n\nroom 0 0\n" + rows +
         "\nitem gold room 0 0 at 3 8\n\nplayer room 0 0 at 3 8\nexit room 0 0 at 7 16 gold 1\n";
}

}  // namespace

TEST_F(SimPlayTest, VerifyFailsOnAStageWithoutASolutionOrWithOneThatStopsShort) {
  // A pak of our own packer: LEVEL 1 with a solution that finishes it, LEVEL 2 with one that
  // stands still, LEVEL 3 with none.
  const fs::path source = writefile("ledge.txt", ledgeroom());
  ASSERT_TRUE(testing_support::compileLevel(source, dir / "ledge.stage"));
  const std::string keys = writefile("keys.movie", "0 down right\n8 hit space\n");
  fs::create_directories(dir / "PlayerLevels");
  // The route command with --user reads its level from PlayerLevels, so the compiled stage has to
  // be there before the good solution can be made.
  fs::copy_file(dir / "ledge.stage", dir / "PlayerLevels" / "LEDGE");
  ASSERT_EQ(sim({"route", "LEDGE", "--user", "--keys", keys, "--out", (dir / "good.sol").string()}),
            0)
      << err.str();
  const std::vector<std::uint8_t> stage = testing_support::readBytes(dir / "ledge.stage");
  // A count of 1 and two entries with code 0 and length 10: he stands still for a few ticks, and
  // the stage is still running when the solution is over.
  const std::vector<std::uint8_t> idle = {1, 0, 0, 0, 0, 10, 0, 0, 0, 0, 10, 0, 0, 0};
  // Writes over the LEVELS.BIN that SetUp copied, so verify sees just these stages.
  ASSERT_TRUE(
      testing_support::packArchive(dir / "LEVELS.BIN",
                                   {{"LEVEL 1", stage},
                                    {"LEVEL 1.SOL", testing_support::readBytes(dir / "good.sol")},
                                    {"LEVEL 2", stage},
                                    {"LEVEL 2.SOL", idle},
                                    {"LEVEL 3", stage}},
                                   dir / "src"));
  EXPECT_EQ(sim({"verify"}), 1);
  const std::string text = out.str();
  EXPECT_NE(text.find("LEVEL 1: completed after "), std::string::npos) << text;
  EXPECT_NE(text.find("LEVEL 2: running after "), std::string::npos) << text;
  EXPECT_NE(text.find("LEVEL 3: no solution\n"), std::string::npos) << text;
  EXPECT_NE(text.find("1 completed, 1 failed, 1 without a solution"), std::string::npos) << text;

  // Without the failing one, a stage with no solution alone still fails the run.
  ASSERT_TRUE(
      testing_support::packArchive(dir / "LEVELS.BIN",
                                   {{"LEVEL 1", stage},
                                    {"LEVEL 1.SOL", testing_support::readBytes(dir / "good.sol")},
                                    {"LEVEL 3", stage}},
                                   dir / "src"));
  EXPECT_EQ(sim({"verify"}), 1) << out.str();
  ASSERT_TRUE(testing_support::packArchive(
      dir / "LEVELS.BIN",
      {{"LEVEL 1", stage}, {"LEVEL 1.SOL", testing_support::readBytes(dir / "good.sol")}},
      dir / "src"));
  // The counter-check: with the solved stage alone verify succeeds, so the failures above come
  // from the stages added to it.
  EXPECT_EQ(sim({"verify"}), 0) << out.str();
}

TEST_F(SimPlayTest, TheSheetDrawsTheRoomsSmallUnderACaptionThatFitsWithTheRoutesTicks) {
  // Two rooms side by side: the ledge room and a copy of it to its right.
  std::string two = ledgeroom();
  // "room 0 0\n" is 9 characters long, and 24 rows of 32 cells and a line end take 24 * 33 = 792
  // more. The next line drops the 9 again to put the same rows under a heading for room 1 0.
  const std::string grid = two.substr(two.find("room 0 0\n"), 9 + 24 * 33);
  two.insert(two.find("\nitem"), "\n" + std::string("room 1 0\n") + grid.substr(9));
  for (const auto& [name, source] : {std::pair{"ONE", ledgeroom()}, std::pair{"TWO", two}}) {
    const fs::path text = writefile(std::string(name) + ".txt", source);
    fs::create_directories(dir / "PlayerLevels");
    ASSERT_TRUE(testing_support::compileLevel(text, dir / "PlayerLevels" / name)) << name;
  }
  const std::string keys = writefile("keys.movie", "0 down right\n8 hit space\n");
  struct Case {
    const char* stage;
    int rooms;
  };
  for (const Case c : {Case{"ONE", 1}, Case{"TWO", 2}}) {
    SCOPED_TRACE(c.stage);
    const std::string png = (dir / (std::string(c.stage) + ".png")).string();
    ASSERT_EQ(sim({"sheet", c.stage, "--user", "--keys", keys, "--out", png}), 0) << err.str();
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // One fixed format of 32 bits a pixel, whatever the PNG was saved as, so that pixel() can read
    // plain numbers. The pitch is in bytes, hence the division by 4, and the mask drops the alpha.
    SDL_Surface* sheet = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(sheet, nullptr);
    auto pixel = [&](int x, int y) {
      return static_cast<const std::uint32_t*>(sheet->pixels)[y * sheet->pitch / 4 + x] & 0xffffffu;
    };
    // Rooms of 192 x 144 with gaps of 4 under a caption 24 high; the caption's text ends before
    // the picture's right edge, however narrow the rooms are.
    EXPECT_EQ(sheet->h, 24 + 144 + 2 * 4);
    // Only a lower bound, 200 for one room and 396 for two, because a long caption may make the
    // picture wider than its rooms.
    EXPECT_GE(sheet->w, c.rooms * (192 + 4) + 4);
    // The last column in the caption's strip with a bright pixel, blue above 0xc0. It stays -1 if
    // there is none, which the first check below catches.
    int rightmost = -1;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < sheet->w; ++x)
        if ((pixel(x, y) & 0xff) > 0xc0) rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, 0) << "no caption";
    EXPECT_LT(rightmost, sheet->w - 4) << "the caption runs off the picture";
    // Each room's place holds a drawn room, not the sheet's dark ground; beyond them is ground.
    for (int r = 0; r < c.rooms; ++r) EXPECT_NE(pixel(4 + r * 196 + 96, 28 + 72), 0x202020u);
    // Only now, since pixel() reads the surface through a reference.
    SDL_FreeSurface(sheet);
    EXPECT_NE(out.str().find(png), std::string::npos);
  }
}

TEST_F(SimPlayTest, ALevelFinishedLiveAfterALongSideJumpIsFinishedByItsSolution) {
  // Right held from the start and the jump at frame 8: a jump whose run is 37 ticks long, then
  // a walk off the ledge and a fall onto the door.
  const fs::path source = writefile("ledge.txt", ledgeroom());
  fs::create_directories(dir / "PlayerLevels");
  ASSERT_TRUE(testing_support::compileLevel(source, dir / "PlayerLevels" / "LEDGE"));
  const std::string keys = writefile("keys.movie", "0 down right\n8 hit space\n");
  // 1000 ticks is just the upper limit; the play ends by itself when the level is finished.
  ASSERT_EQ(sim({"play", "LEDGE", "--user", "--keys", keys, "--ticks", "1000"}), 0) << err.str();
  json live = lines()[0];
  ASSERT_EQ(live["result"], "completed");
  EXPECT_EQ(live["tick"], 405);
  // A level of the player's own that is finished live leaves its solution beside it, without
  // --record. The --demo run below depends on that file.
  ASSERT_TRUE(fs::exists(dir / "PlayerLevels" / "LEDGE.SOL"));
  ASSERT_EQ(sim({"play", "LEDGE", "--user", "--demo", "--ticks", "1000"}), 0) << err.str();
  json replayed = lines()[0];
  EXPECT_EQ(replayed["result"], "completed");
  EXPECT_EQ(replayed["tick"], 405);  // in step with the play
  EXPECT_EQ(replayed["player"]["x"], live["player"]["x"]);
}

TEST_F(SimPlayTest, ALivePlayThatEscapesAMummyByATickIsReplayedInStepToTheExit) {
  const fs::path data = fs::path(SANDKEEP_SOURCE_DIR) / "tests" / "data-files";
  fs::create_directories(dir / "PlayerLevels");
  ASSERT_TRUE(testing_support::compileLevel(data / "replay-check-mummies.txt",
                                            dir / "PlayerLevels" / "MUMMIES"));
  const fs::path sol = dir / "PlayerLevels" / "MUMMIES.SOL";
  const std::string movie = (data / "mummy-escape.movie").string();
  // The margin is a tick: the same keys a tick later are caught, and leave no solution.
  std::ifstream in(movie);
  // Rebuilds the movie with 1 added to the number that opens a line, so "8 hit space" would become
  // "9 hit space". Comments and empty lines are copied as they are; any other line must start with
  // a number followed by a space.
  std::string later;
  for (std::string line; std::getline(in, line);)
    later += line.empty() || line[0] == '#'
                 ? line + "\n"
                 : std::to_string(std::stoi(line) + 1) + line.substr(line.find(' ')) + "\n";
  const std::vector<std::string> live = {"play", "MUMMIES", "--user", "--ticks", "2000", "--trace"};
  std::vector<std::string> run = live;
  run.insert(run.end(), {"--keys", writefile("later.movie", later)});
  ASSERT_EQ(sim(run), 0) << err.str();
  EXPECT_EQ(lines().back()["result"], "died");
  // This has to be asked before the successful play, which writes the same file.
  EXPECT_FALSE(fs::exists(sol));

  run = live;
  run.insert(run.end(), {"--keys", movie});
  ASSERT_EQ(sim(run), 0) << err.str();
  const std::vector<json> played = lines();
  ASSERT_EQ(played.back()["result"], "completed");
  ASSERT_TRUE(fs::exists(sol));
  run = live;
  run.push_back("--demo");
  ASSERT_EQ(sim(run), 0) << err.str();
  const std::vector<json> replayed = lines();
  EXPECT_EQ(replayed.back()["result"], "completed");
  // Equal lengths mean that both runs ended on the same tick, and they let the loop use one index
  // for both.
  ASSERT_EQ(replayed.size(), played.size());
  // Tick for tick the same: the player (but for his walking picture, which runs on the keys
  // held), the mummies, the door and the items.
  for (std::size_t i = 0; i < played.size(); ++i) {
    // Copies, so the animation frame can be taken out while the recorded states stay whole.
    json a = played[i]["player"], b = replayed[i]["player"];
    a.erase("animframe");
    b.erase("animframe");
    ASSERT_EQ(a, b) << "tick " << i + 1;
    for (const char* k : {"enemies", "exitdoor", "items"})
      ASSERT_EQ(played[i][k], replayed[i][k]) << "tick " << i + 1 << " " << k;
  }
}

TEST_F(SimPlayTest, AUserLevelThatCannotBeReadIsRefusedWithItsReason) {
  fs::create_directories(dir / "PlayerLevels");
  // Ten bytes that are no compiled stage. The file is found, so the failure must come from reading
  // its contents, and nothing may reach the output stream.
  writefile("PlayerLevels/JUNK", "0123456789");
  EXPECT_EQ(sim({"play", "JUNK", "--user", "--ticks", "10"}), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("JUNK cannot be played: corrupt data"), std::string::npos) << err.str();
}

TEST_F(SimPlayTest, ARouteThatFinishesItsLevelBecomesASolutionThatReplaysToTheExit) {
  const fs::path source = writefile("ledge.txt", ledgeroom());
  fs::create_directories(dir / "PlayerLevels");
  ASSERT_TRUE(testing_support::compileLevel(source, dir / "PlayerLevels" / "LEDGE"));
  const std::string route = writefile("ledge.route", "0 down right\n8 hit space\n");
  // The solution lies outside PlayerLevels, so the replay below has to name it with --replay.
  const std::string sol = (dir / "LEDGE.SOL").string();
  ASSERT_EQ(sim({"route", "LEDGE", "--user", "--keys", route, "--out", sol}), 0) << err.str();
  EXPECT_EQ(out.str(), "LEDGE: completed after 405 ticks\n");
  ASSERT_EQ(sim({"play", "LEDGE", "--user", "--replay", sol, "--ticks", "1000"}), 0) << err.str();
  EXPECT_EQ(lines()[0]["result"], "completed");
  EXPECT_EQ(lines()[0]["tick"], 405);
}

TEST_F(SimPlayTest, ARouteThatDoesNotFinishNamesTheLevelAndWhereThePlayerWas) {
  const fs::path source = writefile("ledge.txt", ledgeroom());
  fs::create_directories(dir / "PlayerLevels");
  ASSERT_TRUE(testing_support::compileLevel(source, dir / "PlayerLevels" / "LEDGE"));
  // Right for a while, then nothing: he never reaches the door.
  const std::string route = writefile("short.route", "0 down right\n30 up right\n");
  const fs::path sol = dir / "LEDGE.SOL";
  // An older file at the output path shows that a failed route removes it, so it cannot be
  // mistaken for the route's result.
  writefile("LEDGE.SOL", "an older solution");
  EXPECT_EQ(
      sim({"route", "LEDGE", "--user", "--keys", route, "--out", sol.string(), "--ticks", "500"}),
      1);
  // The place is in pixels. Right is held for ticks 0 to 29, and 30 steps of 3 make 90; from x 72,
  // which is column 3 at 24 pixels a cell, that gives 162. Row 8 gives 192.
  EXPECT_NE(err.str().find("LEDGE: the route does not finish the level: running after tick 500, "
                           "the player in room (0, 0) at (162, 192)"),
            std::string::npos)
      << err.str();
  EXPECT_FALSE(fs::exists(sol));
  // Leaving out --keys is a mistake in the arguments, code 2, unlike a route that was played and
  // fell short, code 1.
  EXPECT_EQ(sim({"route", "LEDGE", "--user", "--out", sol.string()}), 2);
}

TEST_F(SimPlayTest, AtPrintsTheStateOfTheTicksNamedThenTheEnd) {
  // Tick 9 lies beyond the 5 played and is passed over without an error. The third object is the
  // closing one, for tick 5, and only that one carries a result.
  ASSERT_EQ(sim({"play", "Tut1", "--ticks", "5", "--at", "2,4,9"}), 0) << err.str();
  const std::vector<json> v = lines();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0]["tick"], 2);
  EXPECT_EQ(v[1]["tick"], 4);
  EXPECT_EQ(v[2]["tick"], 5);
  EXPECT_EQ(v[2]["result"], "running");
  EXPECT_FALSE(v[0].contains("result"));
  EXPECT_EQ(sim({"play", "Tut1", "--at", "0"}), 2);
}
