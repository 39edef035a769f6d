// The soak tools' command lines, run for real: a number option takes a whole number in its range
// and nothing else (std::stoi took "12abc" as 12, "-5" as -5 and stopped the program on "");
// a stage name that names no stage is refused, where it used to stop sk-routefind with an
// uncaught exception.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/testgame.h"

namespace {

using testing_support::shellQuoted;

struct Tool {
  const char* program;
  const char* name;
  std::string fixed;                 // the options it needs besides the one under test
  std::vector<const char*> options;  // its number options
};

TEST(ToolOptions, NumberOptionsTakeWholeNumbersInTheirRangeOnly) {
  testing_support::TempDir dir;
  const std::string game = shellQuoted(SANDKEEP_GAME_DIR);
  const std::string out = shellQuoted((dir / "route.movie").string());
  const Tool tools[] = {
      {SANDKEEP_ROUTESEARCH,
       "sk-routesearch",
       "--dir " + game + " --stage 'LEVEL 1' --out " + out,
       {"--ticks", "--states"}},
      {SANDKEEP_ROUTEFIND,
       "sk-routefind",
       "--dir " + game + " --stage 'LEVEL 1' --out " + out,
       {"--plays", "--ticks", "--seed"}},
      {SANDKEEP_REPLAYCHECK,
       "sk-replaycheck",
       "--dir " + game + " level.stage",
       {"--plays", "--ticks", "--seed"}},
      {SANDKEEP_SOAK,
       "sk-soak",
       "--dir " + game + " --level level.stage",
       {"--ticks", "--seed", "--sample"}},
  };
  // Each is refused by every one of these options.
  const char* values[] = {"-5", "12abc", "1e3", "", " 7", "+7", "99999999999999999999"};
  for (const Tool& t : tools) {
    for (const char* option : t.options) {
      for (const char* value : values) {
        SCOPED_TRACE(std::string(t.name) + " " + option + " '" + value + "'");
        const auto r = testing_support::runCommand(shellQuoted(t.program) + " " + t.fixed + " " +
                                                   option + " " + shellQuoted(value) + " 2>&1");
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(std::string(t.name) + ": "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(option), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("usage: "), std::string::npos) << r.out;
      }
    }
  }
  // Beyond the int range of a count (the search's limits are ints).
  for (const char* option : {"--ticks", "--states"}) {
    SCOPED_TRACE(option);
    const auto r = testing_support::runCommand(shellQuoted(SANDKEEP_ROUTESEARCH) + " " +
                                               tools[0].fixed + " " + option + " 2147483648 2>&1");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(std::string("sk-routesearch: ") + option +
                         " takes a whole number from 1 to 2147483647, not \"2147483648\""),
              std::string::npos)
        << r.out;
  }
}

TEST(ToolOptions, AStageNameThatNamesNoStageIsRefused) {
  testing_support::TempDir dir;
  testing_support::copyGameFolder(dir.path());
  const std::pair<const char*, const char*> programs[] = {{SANDKEEP_ROUTEFIND, " --plays 1"},
                                                          {SANDKEEP_ROUTESEARCH, ""}};
  for (const auto& [program, extra] : programs) {
    for (const char* stage : {"mine", "LEVEL x", "LEVEL 71", "Tut0", "Tut12"}) {
      SCOPED_TRACE(std::string(program) + " " + stage);
      const auto r =
          testing_support::runCommand(shellQuoted(program) + " --dir " + shellQuoted(dir.str()) +
                                      " --stage " + shellQuoted(stage) + extra + " --out " +
                                      shellQuoted((dir / "r.movie").string()) + " 2>&1");
      EXPECT_EQ(r.code, 1) << r.out;
      EXPECT_NE(r.out.find("the stage is LEVEL 1 to LEVEL 70, Tut1 to Tut11"), std::string::npos)
          << r.out;
    }
  }
}

}  // namespace
