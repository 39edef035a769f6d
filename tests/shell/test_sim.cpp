// The whole program through the headless driver, as CI and level tools run it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>

#include "app/sim/sim.h"
#include "build_config.h"
#include "data/pak.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "support/testgame.h"

namespace {
namespace fs = std::filesystem;
using testing_support::TempDir;

// Runs the simulator's entry point inside the test process with a list of arguments, then judges
// the run by its exit code, the JSON report it prints and the text on its error stream. Each game
// run works in a temporary folder, so the tests share no files with one another. The codes tell
// failures apart: 0 for a completed run, 1 for one that could not start or read its movie, 2 for
// refused arguments or movie text. Pictures are checked by decoding the dumped frames or comparing
// their bytes. The last test runs the two built programs instead.
struct SimResult {
  int code;
  // Null when the run printed nothing, which the refusal tests rely on.
  nlohmann::json json;
  std::string err;
};

SimResult runSim(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = sim::simMain(args, out, err);
  SimResult r{code, nullptr, err.str()};
  // Parsing an empty string would throw, so silence leaves the report null. Output that is not
  // JSON still throws and fails the test.
  if (!out.str().empty()) r.json = nlohmann::json::parse(out.str());
  return r;
}

// The title picture as the archive holds it, decoded.
platform::Surface titlePicture(const fs::path& gameDir) {
  TempDir work;
  // Works on a copy in a folder of its own, so reading the archive cannot add files to the game
  // folder under test.
  fs::copy(gameDir / "DATA.BIN", work / "DATA.BIN");
  platform::FileSystem files(work.str());
  data::Pak p;
  // EXPECT rather than ASSERT, since ASSERT returns without a value and so cannot be used in a
  // function that returns one.
  EXPECT_TRUE(data::openpak(files, p, "DATA.BIN"));
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(files.readAll(data::pak(files, p, "Title.jpg"), bytes));
  platform::Surface s;
  EXPECT_TRUE(platform::decodeImage(bytes, s));
  return s;
}

platform::Surface decodeFile(const fs::path& file) {
  platform::Surface s;
  EXPECT_TRUE(platform::decodeImage(testing_support::readBytes(file), s)) << file;
  return s;
}

TEST(Sim, SixHundredFramesFromAFreshFolderEndOnTheTitleScreen) {
  TempDir game, dumps;
  testing_support::copyGameFolder(game.path());
  // The dumped frame lies inside the 600-frame run, and its number is padded to six digits in the
  // file name: 599 becomes frame-000599.png.
  const SimResult r = runSim({"run", "--dir", game.str(), "--frames", "600", "--dump-at", "599",
                              "--dump-dir", dumps.str()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.json["frames"], 600);
  EXPECT_EQ(r.json["state"], 31);
  EXPECT_EQ(r.json["levelno"], 0);
  EXPECT_EQ(r.json["ended"], false);
  EXPECT_EQ(r.json["display"], "fullscreen");
  EXPECT_TRUE(r.json["error"].is_null());
  EXPECT_TRUE(testing_support::filesStartingWith(game.path(), "TMP").empty());
  EXPECT_EQ(testing_support::readBytes(game / "prefs.ini"), std::vector<std::uint8_t>{0});

  const platform::Surface shown = decodeFile(dumps / "frame-000599.png");
  const platform::Surface title = titlePicture(game.path());
  // The size must hold before the loop below reads pixels by position, so a mismatch stops the
  // test here.
  ASSERT_EQ(shown.w, 800);
  ASSERT_EQ(shown.h, 600);
  // The main menu is the title picture with the menu panel, its pointer and the version over it:
  // everything left of the panel is the title as it is.
  int differ = 0;
  // Compares 240 x 600 = 144000 pixels, each mismatch adding one to the count.
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 240; ++x) differ += shown.at(x, y) != title.at(x, y);
  EXPECT_EQ(differ, 0) << "frame 599 does not show the title picture";
}

TEST(Sim, EscAndYOnTheMainMenuEndTheProgramCleanly) {
  TempDir game;
  testing_support::copyGameFolder(game.path());
  const fs::path movie = game / "esc.movie";
  // The number opening a movie line is its frame, and a line starting with # is a comment.
  std::ofstream(movie) << "# leave at once\n20 hit esc\n24 hit y\n";
  const SimResult r = runSim({"run", "--dir", game.str(), "--movie", movie.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.json["ended"], true);
  EXPECT_EQ(r.json["frames"], 24);  // Y answers the quit prompt as soon as it arrives
  EXPECT_TRUE(testing_support::filesStartingWith(game.path(), "TMP").empty());
}

TEST(Sim, TheSameMovieGivesTheSameFramesByteForByte) {
  TempDir game, first, second;
  testing_support::copyGameFolder(game.path());
  const std::vector<std::string> base = {"run", "--dir",     game.str(), "--frames",
                                         "40",  "--dump-at", "1,2,39"};
  // Copies the shared arguments, so the two runs differ only in where their frames go.
  auto withDir = [&](const TempDir& d) {
    auto a = base;
    a.insert(a.end(), {"--dump-dir", d.str()});
    return a;
  };
  ASSERT_EQ(runSim(withDir(first)).code, 0);
  ASSERT_EQ(runSim(withDir(second)).code, 0);
  for (const char* f : {"frame-000001.png", "frame-000002.png", "frame-000039.png"}) {
    ASSERT_TRUE(fs::exists(first / f)) << f;
    EXPECT_EQ(testing_support::readBytes(first / f), testing_support::readBytes(second / f)) << f;
  }
}

TEST(Sim, AFolderWithoutTheArchiveReportsWhyAndFails) {
  TempDir empty;
  const SimResult r = runSim({"run", "--dir", empty.str(), "--frames", "10"});
  EXPECT_EQ(r.code, 1);
  // Asserted first because reading a null as a string would throw.
  ASSERT_TRUE(r.json["error"].is_string());
  EXPECT_NE(r.json["error"].get<std::string>().find("DATA.BIN"), std::string::npos);
  EXPECT_EQ(r.json["display"], "none");
}

TEST(Sim, BadArgumentsAndMoviesAreRefused) {
  TempDir d;
  const fs::path movie = d / "bad.movie";
  std::ofstream(movie) << "5 press x\n";
  struct Case {
    std::vector<std::string> args;
  };
  // In order: a zero count, an option without its value, a list entry that is no number, a movie
  // with an unknown action, an unknown command and no command at all.
  for (const Case& c : {Case{{"run", "--frames", "0"}}, Case{{"run", "--frames"}},
                        Case{{"run", "--dump-at", "1,x"}}, Case{{"run", "--movie", movie.string()}},
                        Case{{"fly"}}, Case{{}}}) {
    const SimResult r = runSim(c.args);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_FALSE(r.err.empty());
  }
}

// A movie that is no file to read stops the run before start-up, naming it; /dev/zero used to
// be read until memory ran out, and a folder played as an empty movie.
TEST(Sim, AMovieThatCannotBeReadIsRefusedByName) {
  TempDir d;
  fs::create_directory(d / "folder");
  // One byte over 8 MiB: 8 x 1024 x 1024 + 1 = 8388609, the size the message must quote.
  std::ofstream(d / "huge.movie") << std::string(8 * 1024 * 1024 + 1, '#');
  const std::pair<std::string, const char*> cases[] = {
      {(d / "missing").string(), "does not exist"},
      {(d / "folder").string(), "is a folder, not a file"},
      {"/dev/zero", "is not an ordinary file"},
      {(d / "huge.movie").string(), "is too large: 8388609 bytes"},
  };
  for (const auto& [movie, why] : cases) {
    const SimResult r = runSim({"run", "--dir", d.str(), "--movie", movie});
    EXPECT_EQ(r.code, 1) << movie;
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // message begins and leaves its ending free.
    EXPECT_EQ(r.err.rfind("sandkeep-sim: the movie " + movie + " " + why, 0), 0u) << r.err;
    EXPECT_TRUE(r.json.is_null()) << movie;
  }
}

// One version, the game's: the driver and the game say the same.
TEST(Sim, TheRealDriverGivesTheGamesVersion) {
  const auto sim =
      testing_support::runCommand(testing_support::shellQuoted(SANDKEEP_SIM) + " --version");
  const auto game = testing_support::runCommand(
      testing_support::shellQuoted(std::string(SANDKEEP_GAME_DIR) + "/sandkeep") + " --version");
  EXPECT_EQ(sim.code, 0);
  EXPECT_EQ(game.code, 0);
  // The exact text, newline included, ties the driver to the build's version; the next check then
  // ties the game to the driver.
  EXPECT_EQ(sim.out, std::string("Sandkeep Ruzo ") + buildconfig::kVersion + "\n");
  EXPECT_EQ(sim.out, game.out);
}

}  // namespace
