// The real game on a machine that gives it no display: one message naming the cause, exit code
// 1, and nothing written in its folder, as for a missing file; never an abort, and never a game
// running unseen on a driver that shows nothing unless that driver was asked for.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/testgame.h"

namespace {
namespace fs = std::filesystem;
using testing_support::TempDir;

struct DisplayCase {
  const char* name;
  const char* environment;  // for env(1): what takes the display away
  int mode;                 // the screen mode in prefs.ini (-1: none, a first start)
  const char* cause;        // what the message must name
};

// Without a display SDL would take its offscreen driver and the game run unseen. A desktop session
// has a runtime folder; without one the Wayland library says so on its own line as SDL looks for
// a Wayland display.
const char* const kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

// Test names carry the case's name; the list of cases prints it too.
void PrintTo(const DisplayCase& c, std::ostream* os) {
  *os << c.name;
}

const DisplayCase kCases[] = {
    {"AVideoDriverThatDoesNotExistFullScreen", "SDL_VIDEODRIVER=nosuchdriver", 0, "nosuchdriver"},
    {"AVideoDriverThatDoesNotExistWindowed", "SDL_VIDEODRIVER=nosuchdriver", 1, "nosuchdriver"},
    {"NoXDisplayToOpenAScaledWindowOn", "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", 2,
     "x11"},
    {"NoDisplayAtAllOnAFirstStart", kNoDisplay, -1, "only its offscreen driver"},
    {"NoDisplayAtAllWindowed", kNoDisplay, 1, "only its offscreen driver"},
    {"AnEmptyVideoDriverIsNoChoice", "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=", 0,
     "only its offscreen driver"},
};

std::string gameCommand(const TempDir& dir, const TempDir& runtime, const std::string& env) {
  const std::string game = std::string(SANDKEEP_GAME_DIR) + "/sandkeep";
  EXPECT_TRUE(fs::exists(game)) << game;
  // The game takes the folder it is started in when DATA.BIN is there.
  return "cd " + testing_support::shellQuoted(dir.str()) + " && env " + env +
         " XDG_RUNTIME_DIR=" + testing_support::shellQuoted(runtime.str()) +
         " SDL_AUDIODRIVER=dummy " + testing_support::shellQuoted(game);
}

class DisplayFailureTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayFailureTest, TheGameSaysWhyAndExitsWithOne) {
  const DisplayCase& c = GetParam();
  TempDir dir, runtime;
  fs::permissions(runtime.path(), fs::perms::owner_all);
  testing_support::copyGameFolder(dir.path());
  if (c.mode >= 0)
    testing_support::writeBytes(dir / "prefs.ini", {static_cast<std::uint8_t>(c.mode)});
  const auto before = testing_support::folderSnapshot(dir.path());
  const testing_support::CommandResult r =
      testing_support::runCommand(gameCommand(dir, runtime, c.environment) + " 2>&1");
  EXPECT_EQ(r.code, 1) << r.out;
  const std::string expected =
      "Sandkeep Ruzo cannot start: there is no display to open its window on";
  EXPECT_EQ(r.out.rfind(expected, 0), 0u) << r.out;
  EXPECT_NE(r.out.find(c.cause), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "more than one line:\n" << r.out;
  EXPECT_EQ(testing_support::folderSnapshot(dir.path()), before) << "the game folder changed";
}

INSTANTIATE_TEST_SUITE_P(Machines, DisplayFailureTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Asked for by name, SDL's drivers that show nothing still run the game (the benchmark and tests
// measure it so): it starts, shows its frames and quits from its menu as the movie says.
TEST(DisplayDriverAskedFor, TheDummyAndOffscreenDriversStillRunTheGame) {
  for (const char* driver : {"dummy", "offscreen"}) {
    SCOPED_TRACE(driver);
    TempDir dir, runtime;
    fs::permissions(runtime.path(), fs::perms::owner_all);
    testing_support::copyGameFolder(dir.path());
    std::string movie;
    for (int n = 30; n < 3000; n += 20)
      movie += std::to_string(n) + " hit esc\n" + std::to_string(n + 5) + " hit y\n";
    testing_support::writeBytes(runtime / "quit.movie", {movie.begin(), movie.end()});
    // The offscreen driver loads EGL and the graphics driver at run time and unloads them when it
    // ends: under the sanitizers what those libraries keep for the life of the process shows as
    // leaks from modules no longer there, which no suppression can name. The dummy driver loads
    // nothing and keeps the leak check.
    const std::string noLeakCheck =
        std::string(driver) == "offscreen" ? " ASAN_OPTIONS=detect_leaks=0" : "";
    const testing_support::CommandResult r = testing_support::runCommand(
        gameCommand(dir, runtime,
                    std::string(kNoDisplay) + noLeakCheck + " SDL_VIDEODRIVER=" + driver +
                        " SANDKEEP_MOVIE=" +
                        testing_support::shellQuoted((runtime / "quit.movie").string()) +
                        " SANDKEEP_FRAME_LOG=" +
                        testing_support::shellQuoted((runtime / "frames.log").string())) +
        " 2>&1");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, "");
    const std::vector<std::uint8_t> log = testing_support::readBytes(runtime / "frames.log");
    EXPECT_NE(std::string(log.begin(), log.end()).find("frame 30 "), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "prefs.ini"));  // a first start keeps the screen mode
  }
}

// A movie that is no file is refused by name before the display is looked for; reading
// /dev/zero used to stop the game on the memory it took.
TEST(DisplayDriverAskedFor, AMovieThatIsNoFileIsRefusedByTheRealGame) {
  TempDir dir, runtime;
  fs::permissions(runtime.path(), fs::perms::owner_all);
  testing_support::copyGameFolder(dir.path());
  for (const std::string& movie : {std::string("/dev/zero"), runtime.str()}) {
    SCOPED_TRACE(movie);
    const testing_support::CommandResult r =
        testing_support::runCommand(gameCommand(dir, runtime,
                                                "SDL_VIDEODRIVER=nosuchdriver SANDKEEP_MOVIE=" +
                                                    testing_support::shellQuoted(movie)) +
                                    " 2>&1");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_EQ(r.out.rfind("SANDKEEP_MOVIE cannot be played (the movie " + movie + " is ", 0), 0u)
        << r.out;
    EXPECT_NE(r.out.find("\nSandkeep Ruzo cannot start: there is no display"), std::string::npos)
        << r.out;
  }
}

}  // namespace
