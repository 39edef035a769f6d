// The real game on a machine that gives it no display: one message naming the cause, exit code
// 1, and nothing left behind, as for a missing file; never an abort.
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
  int mode;                 // the screen mode in prefs.ini: each opens its display its own way
  const char* cause;        // what the message must name
};

// Test names carry the case's name; the list of cases prints it too.
void PrintTo(const DisplayCase& c, std::ostream* os) {
  *os << c.name;
}

const DisplayCase kCases[] = {
    {"AVideoDriverThatDoesNotExistFullScreen", "SDL_VIDEODRIVER=nosuchdriver", 0, "nosuchdriver"},
    {"AVideoDriverThatDoesNotExistWindowed", "SDL_VIDEODRIVER=nosuchdriver", 1, "nosuchdriver"},
    {"NoXDisplayToOpenAScaledWindowOn", "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", 2,
     "x11"},
};

class DisplayFailureTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayFailureTest, TheGameSaysWhyAndExitsWithOne) {
  const DisplayCase& c = GetParam();
  TempDir dir;
  testing_support::copyGameFolder(dir.path());
  testing_support::writeBytes(dir / "prefs.ini", {static_cast<std::uint8_t>(c.mode)});
  const std::string game = std::string(SANDKEEP_GAME_DIR) + "/sandkeep";
  ASSERT_TRUE(fs::exists(game)) << game;
  // The game takes the folder it is started in when DATA.BIN is there.
  const std::string command = "cd " + testing_support::shellQuoted(dir.str()) + " && env " +
                              c.environment + " SDL_AUDIODRIVER=dummy " +
                              testing_support::shellQuoted(game) + " 2>&1";
  const testing_support::CommandResult r = testing_support::runCommand(command);
  EXPECT_EQ(r.code, 1) << r.out;
  const std::string expected =
      "Sandkeep Ruzo cannot start: there is no display to open its window on";
  EXPECT_EQ(r.out.rfind(expected, 0), 0u) << r.out;
  EXPECT_NE(r.out.find(c.cause), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "more than one line:\n" << r.out;
  EXPECT_TRUE(testing_support::filesStartingWith(dir.path(), "TMP").empty());
  EXPECT_EQ(testing_support::readBytes(dir / "prefs.ini"),
            std::vector<std::uint8_t>{static_cast<std::uint8_t>(c.mode)});
}

INSTANTIATE_TEST_SUITE_P(Machines, DisplayFailureTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
