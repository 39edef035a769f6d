// The game's command line: the parse itself, the real program's answers to --help, --version and
// an unknown option, and a mode for one run that leaves prefs.ini as the player set it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_config.h"
#include "shell/commandline.h"
#include "support/testgame.h"

namespace {
using shell::CommandLine;
using testing_support::TempDir;

struct ParseCase {
  std::vector<std::string> args;
  CommandLine::Action action;
  int mode;
  const char* message;  // a piece of the message, for errors
};

TEST(CommandLine, ParsesEveryOption) {
  const ParseCase cases[] = {
      {{}, CommandLine::Play, -1, ""},
      {{"--window"}, CommandLine::Play, 1, ""},
      {{"--fullscreen"}, CommandLine::Play, 0, ""},
      {{"--scaled"}, CommandLine::Play, 2, ""},
      {{"--window", "--window"}, CommandLine::Play, 1, ""},
      {{"--help"}, CommandLine::Help, -1, ""},
      {{"-h"}, CommandLine::Help, -1, ""},
      {{"--window", "--version"}, CommandLine::Version, 1, ""},
      {{"--fullscreeen"}, CommandLine::Error, -1, "unknown option --fullscreeen"},
      {{"-x"}, CommandLine::Error, -1, "unknown option -x"},
      {{"level1"}, CommandLine::Error, -1, "unexpected argument level1"},
      {{"--window", "--scaled"}, CommandLine::Error, 1, "choose one"},
  };
  for (const ParseCase& c : cases) {
    const CommandLine line = shell::parsecommandline(c.args);
    const std::string args = ::testing::PrintToString(c.args);
    EXPECT_EQ(line.action, c.action) << args;
    EXPECT_EQ(line.mode, c.mode) << args;
    EXPECT_NE(line.message.find(c.message), std::string::npos) << args << ": " << line.message;
  }
}

const std::string kGame = std::string(SANDKEEP_GAME_DIR) + "/sandkeep";

// None of these needs a display: the program answers before it opens anything.
TEST(CommandLine, TheRealProgramAnswersHelpVersionAndMistakes) {
  const auto help = testing_support::runCommand(testing_support::shellQuoted(kGame) + " --help");
  EXPECT_EQ(help.code, 0);
  for (const char* option : {"--fullscreen", "--window", "--scaled", "--help", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option << " missing from\n" << help.out;

  const auto version =
      testing_support::runCommand(testing_support::shellQuoted(kGame) + " --version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("Sandkeep Ruzo ") + buildconfig::kVersion + "\n");

  const auto wrong = testing_support::runCommand(
      "SDL_VIDEODRIVER=none " + testing_support::shellQuoted(kGame) + " --widnow 2>&1");
  EXPECT_EQ(wrong.code, 2);
  EXPECT_EQ(wrong.out,
            "sandkeep: unknown option --widnow\nTry 'sandkeep --help' for the options.\n");
}

// A mode given for one run opens that display and leaves the player's prefs.ini alone.
TEST(CommandLine, AModeForOneRunLeavesPrefsAlone) {
  TempDir dir;
  testing_support::copyGameFolder(dir.path());
  testing_support::writeBytes(dir / "prefs.ini", {0});
  for (const char* option : {"--window", "--scaled", "--fullscreen"}) {
    const auto r = testing_support::runCommand(
        testing_support::shellQuoted(SANDKEEP_SIM) + " run --frames 5 --dir " +
        testing_support::shellQuoted(dir.str()) + " " + option);
    EXPECT_EQ(r.code, 0) << r.out;
    const std::string want = std::string(option) == "--window"   ? "\"display\":\"window\""
                             : std::string(option) == "--scaled" ? "\"display\":\"scaled\""
                                                                 : "\"display\":\"fullscreen\"";
    EXPECT_NE(r.out.find(want), std::string::npos) << option << ": " << r.out;
    EXPECT_EQ(testing_support::readBytes(dir / "prefs.ini"), std::vector<std::uint8_t>{0})
        << option;
  }
}

}  // namespace
