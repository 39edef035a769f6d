// Alt+Enter and F11 switch between full screen and the window wherever the game is, play goes on
// through the switch, and the choice is kept in prefs.ini as the options screen keeps it. The
// options screen's - and + on the screen mode's row choose between sharp pixels and filling.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/testgame.h"

namespace {
using testing_support::TempDir;

// Into level 1 from the menu; the level's route follows from the first tick of play.
constexpr const char* kMenuToLevel1 = "5 hit space\n10 mouse 50 80\n12 click 1\n20 hit space\n";
constexpr int kRouteStart = 24;

std::string levelOneRoute() {
  std::ifstream in(std::string(SANDKEEP_SOURCE_DIR) + "/levels/level1.route");
  std::string out, line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto space = line.find(' ');
    out +=
        std::to_string(std::stoi(line.substr(0, space)) + kRouteStart) + line.substr(space) + "\n";
  }
  return out;
}

// A window flips the loading bar's every step, full screen does not: the menu is reached some 50
// frames later in a window. Movies of both wait for the later one.
constexpr int kMenuReached = 60;
std::string later(const std::string& movie) {
  std::string out, line;
  std::istringstream in(movie);
  while (std::getline(in, line)) {
    const auto space = line.find(' ');
    out +=
        std::to_string(std::stoi(line.substr(0, space)) + kMenuReached) + line.substr(space) + "\n";
  }
  return out;
}

std::string altEnter(int frame, const char* enter = "enter") {
  return std::to_string(frame) + " down 56\n" + std::to_string(frame + 1) + " hit " + enter + "\n" +
         std::to_string(frame + 3) + " up 56\n";
}

class DisplayToggle : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::copyGameFolder(dir.path()); }

  nlohmann::json run(const std::string& movie, int frames) {
    std::ofstream(dir / "toggle.movie") << movie;
    const auto r =
        testing_support::runCommand(testing_support::shellQuoted(SANDKEEP_SIM) + " run --dir " +
                                    testing_support::shellQuoted(dir.str()) + " --movie " +
                                    testing_support::shellQuoted((dir / "toggle.movie").string()) +
                                    " --frames " + std::to_string(frames));
    EXPECT_EQ(r.code, 0) << r.out;
    return nlohmann::json::parse(r.out, nullptr, false);
  }
  std::vector<std::uint8_t> prefs() { return testing_support::readBytes(dir / "prefs.ini"); }

  TempDir dir;
};

struct ToggleCase {
  const char* name;
  std::uint8_t before;
  std::string keys;  // in play, while the route runs
  const char* display;
  std::uint8_t after;
};

// Level 1 is played to its end by its route whatever is switched on the way: the switch costs
// play no tick and takes no key from it.
TEST_F(DisplayToggle, InPlayTheSwitchIsKeptAndPlayGoesOn) {
  const ToggleCase cases[] = {
      {"full screen to the window", 0, altEnter(120), "window", 1},
      {"and back", 0, altEnter(120) + altEnter(300), "fullscreen", 0},
      {"keypad Enter", 0, altEnter(120, "kpenter"), "window", 1},
      {"F11", 0, "130 hit 87\n", "window", 1},
      {"window to full screen", 1, altEnter(120), "fullscreen", 0},
      {"the scaled window comes back", 2, altEnter(120) + altEnter(300), "scaled", 2},
  };
  for (const ToggleCase& c : cases) {
    testing_support::writeBytes(dir / "prefs.ini", {c.before});
    std::filesystem::remove(dir / "Played.Bin");
    const nlohmann::json result = run(later(kMenuToLevel1 + levelOneRoute() + c.keys), 1300);
    EXPECT_EQ(result["display"], c.display) << c.name;
    const auto played = testing_support::readBytes(dir / "Played.Bin");
    EXPECT_TRUE(!played.empty() && played[0] != 0) << c.name << ": level 1 was not finished";
    EXPECT_EQ(prefs(), std::vector<std::uint8_t>{c.after}) << c.name;
  }
}

// On the main menu: Alt+Enter chooses nothing (the Enter is the switch's, not the menu's).
TEST_F(DisplayToggle, OnTheMenuAltEnterChoosesNothing) {
  testing_support::writeBytes(dir / "prefs.ini", {1});
  const nlohmann::json result = run(altEnter(10), 40);
  EXPECT_EQ(result["display"], "fullscreen");
  EXPECT_EQ(result["state"], 31) << "the menu's entry was chosen";
  EXPECT_EQ(prefs(), std::vector<std::uint8_t>{0});
}

// The options screen: down to the screen mode's row, + to fill the screen, - for sharp again.
TEST_F(DisplayToggle, TheOptionsScreenChoosesSharpOrFillAndKeepsIt) {
  testing_support::writeBytes(dir / "prefs.ini", {0});
  const std::string toOptions = "5 hit down\n8 hit down\n11 hit down\n14 hit down\n17 hit space\n";
  const std::string toRow = "25 hit down\n28 hit down\n31 hit down\n34 hit down\n37 hit down\n";
  EXPECT_EQ(run(toOptions + toRow + "45 hit equals\n", 60)["scaling"], "fill");
  EXPECT_EQ(prefs(), (std::vector<std::uint8_t>{0, 1}));
  EXPECT_EQ(run("", 5)["scaling"], "fill") << "the choice was not read back";
  EXPECT_EQ(run(toOptions + toRow + "45 hit minus\n", 60)["scaling"], "sharp");
  EXPECT_EQ(prefs(), std::vector<std::uint8_t>{0});
}

}  // namespace
