// A game controller works every screen as the keyboard does (d-pad moves, A chooses, B goes
// back like Esc, Start pauses), and the window losing the focus pauses play until a key.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/input.h"
#include "platform/keys.h"
#include "support/testgame.h"

namespace {
namespace key = platform::key;
using platform::InputState;
using testing_support::TempDir;

TEST(ControllerKeys, TheDpadHoldsTheBoundKeysAndEachPressIsOneHit) {
  InputState in;
  in.setPadKeys({key::kW, key::kS, key::kA, key::kD, key::kSpace, key::kEsc, key::kF1 + 1});
  in.padDirection(1, 0);
  in.padDirection(1, 0);  // still held: no second hit
  EXPECT_TRUE(in.isKeyDown(key::kD));
  EXPECT_FALSE(in.isKeyDown(key::kRight));
  EXPECT_EQ(in.takeKeyHits(key::kD), 1);
  in.padDirection(0, -1);
  EXPECT_FALSE(in.isKeyDown(key::kD));
  EXPECT_TRUE(in.isKeyDown(key::kW));
  in.padButton(InputState::kPadB, true);
  in.padButton(InputState::kPadB, false);
  in.padButton(InputState::kPadA, true);
  EXPECT_EQ(in.takeKeyHits(key::kEsc), 1);
  EXPECT_EQ(in.takeKeyHits(key::kSpace), 1);
  // A key the keyboard holds already is no new hit when the pad presses it too.
  in.keyDown(key::kF1 + 1);
  in.takeKeyHits(key::kF1 + 1);
  in.padButton(InputState::kPadStart, true);
  EXPECT_EQ(in.takeKeyHits(key::kF1 + 1), 0);
  in.focusLost();
  EXPECT_FALSE(in.isKeyDown(key::kW));
  EXPECT_FALSE(in.isKeyDown(key::kSpace));
  EXPECT_TRUE(in.takeFocusLost());
  EXPECT_FALSE(in.takeFocusLost());
}

TEST(ControllerKeys, AFlushForgetsButtonHitsAndALostFocus) {
  InputState in;
  in.joyButtonDown(1);
  in.focusLost();
  in.flushKeys();
  EXPECT_EQ(in.takeJoyHits(1), 0);
  EXPECT_FALSE(in.takeFocusLost());
}

// Into level 1 from the menu, and its route, as in the other whole-game tests; everything waits
// for the menu as a window reaches it.
constexpr int kLater = 60;
std::string shifted(const std::string& movie, int by) {
  std::string out, line;
  std::istringstream in(movie);
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto space = line.find(' ');
    out += std::to_string(std::stoi(line.substr(0, space)) + by) + line.substr(space) + "\n";
  }
  return out;
}
std::string levelOneRoute() {
  std::ifstream in(std::string(SANDKEEP_SOURCE_DIR) + "/levels/level1.route");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class WholeGame : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::copyGameFolder(dir.path());
    testing_support::writeBytes(dir / "prefs.ini", {0});
  }
  nlohmann::json run(const std::string& movie, int frames) {
    std::ofstream(dir / "t.movie") << movie;
    const auto r =
        testing_support::runCommand(testing_support::shellQuoted(SANDKEEP_SIM) + " run --dir " +
                                    testing_support::shellQuoted(dir.str()) + " --movie " +
                                    testing_support::shellQuoted((dir / "t.movie").string()) +
                                    " --frames " + std::to_string(frames));
    EXPECT_EQ(r.code, 0) << r.out;
    return nlohmann::json::parse(r.out, nullptr, false);
  }
  TempDir dir;
};

// Only the controller (the pointer is put on level 1's button, where it would be anyway): Play with
// A, level 1's button with A, the title screen with A, Ruzo walked right on the d-pad, B for the
// quit prompt and A to leave; then B and A on the menu end the program.
TEST_F(WholeGame, TheControllerAloneGoesFromTheMenuThroughPlayAndOut) {
  const std::string movie = shifted(
      "5 pad a\n10 mouse 50 80\n14 pad a\n20 pad a\n30 paddown right\n120 padup right\n"
      "130 pad b\n140 pad a\n180 pad b\n190 pad a\n",
      kLater);
  const nlohmann::json result = run(movie, 400);
  EXPECT_EQ(result["ended"], true) << result.dump();
  EXPECT_LT(result["frames"].get<int>(), 400);
}

// The d-pad on the chooser moves its pointer: from the first button one right, or one down,
// and A chooses that level, whose title screen then shows (levelno counts from 0 there).
TEST_F(WholeGame, TheDpadMovesTheChoosersPointer) {
  testing_support::writeBytes(dir / "Played.Bin", std::vector<std::uint8_t>(70, 1));
  for (const auto& [moves, level] : {std::pair<std::string, int>{"", 0},
                                     {"14 pad right\n", 1},
                                     {"14 pad down\n16 pad right\n", 11}}) {
    const nlohmann::json result =
        run(shifted("5 pad a\n10 mouse 50 80\n" + moves + "18 pad a\n", kLater), 120);
    EXPECT_EQ(result["levelno"], level) << moves << result.dump();
  }
}

struct FocusCase {
  const char* name;
  std::string keys;
  bool finished;  // level 1 played to its end, as Played.Bin says
};

// Focus lost just as play starts: nothing moves until a key; F2 (or the pad's Start) goes on.
TEST_F(WholeGame, LosingTheFocusPausesPlayUntilAKey) {
  const FocusCase cases[] = {
      {"no key: still paused", "", false},
      {"F2", "40 hit f2\n", true},
      {"Start", "40 pad start\n", true},
  };
  for (const FocusCase& c : cases) {
    const std::string movie =
        shifted("5 hit space\n10 mouse 50 80\n12 click 1\n20 hit space\n30 focuslost\n" + c.keys,
                kLater) +
        shifted(levelOneRoute(), kLater + 44);
    std::filesystem::remove(dir / "Played.Bin");
    const nlohmann::json result = run(movie, 1400);
    EXPECT_EQ(result["state"], 26) << c.name;  // still in play
    const auto played = testing_support::readBytes(dir / "Played.Bin");
    EXPECT_EQ(!played.empty() && played[0] != 0, c.finished) << c.name;
  }
}

}  // namespace
