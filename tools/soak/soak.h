// One soak run: a level played headless for a great many ticks with the monkey at the keys,
// started again after every death, every finish and every switch of the replay, with the state
// fingerprinted tick by tick and the memory sampled after a warm-up.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "monkey.h"

namespace game {
struct Game;
}

namespace soak {

struct Options {
  std::string gameDir;  // a built game folder; the run plays in a copy of it
  std::string level;    // a stage file, played as the user level SOAK
  std::string workDir;  // where the copy goes ("" for the system's temporary folder)
  bool keep = false;    // leave the copy behind
  std::int64_t ticks = 1000000;
  std::uint64_t seed = 1;
  int drawEvery = 1;                 // draw every K-th tick; 0 draws nothing
  std::int64_t sample = 10000;       // ticks between memory samples
  std::int64_t warmup = -1;          // ticks before the first sample; -1: a tenth of the run
  std::int64_t marginKiB = 2048;     // growth of the resident set allowed after the warm-up
  std::int64_t heapMarginKiB = 256;  // growth of the heap in use allowed (where it can be read)
  int difficulty = 1;
  bool log = false;            // one line on stderr for every end of the level
  std::int64_t dumpEvery = 0;  // write the picture of every N-th tick (0: none) ...
  std::string dumpDir;         // ... into this folder as tick-NNNNNNN.png
};

struct MemorySample {
  std::int64_t tick = 0;
  std::int64_t residentKiB = 0;
  std::int64_t heapBytes = -1;
};

struct Report {
  std::int64_t ticks = 0;   // ticks of play
  std::int64_t frames = 0;  // frames shown, pauses, the map and the quit prompt included
  int starts = 0;           // times the level was started
  int liveDeaths = 0;
  int liveFinishes = 0;
  int replays = 0;  // starts in the replay (the solution of a live finish)
  int replayFinishes = 0;
  int replayDeaths = 0;
  int switches = 0;          // F8 between live play and the replay
  int solutionsWritten = 0;  // live finishes that left their solution file
  int solutionsMissing = 0;  // live finishes whose solution file is absent or differs
  int leastGoldLeft = -1;    // the fewest gold pieces any start of the level left to take
  std::array<std::array<std::int64_t, 6>, 6> roomTicks{};  // ticks the player spent in each room
  // What the actors did: mummies by kind (stupid, smart, rolling, jumping) in ticks out of their
  // coffins, summed over mummies; traps by kind (wall, floor, stone, ladder, then the doors
  // door1-rtl, door1-ltr, door2-rtl, door2-ltr) in ticks their record changed; thrown weapons
  // (knife, boomerang) in ticks in flight; and mummies struck down.
  std::array<std::int64_t, 4> enemyTicks{};
  std::array<std::int64_t, 8> trapTicks{};
  std::array<std::int64_t, 2> weaponTicks{};
  std::int64_t mummiesDowned = 0;
  KeyCounts keys;
  std::uint64_t stateHash = 0;
  std::uint64_t pictureHash = 0;
  std::vector<MemorySample> memory;
  std::vector<std::string> leftovers;  // pak copies or half-done writes found after the run
  double seconds = 0;
  std::string failure;  // empty when the run went through
};

// What the menu's Play sets before the first level of a run of user levels: the user level
// `stage`, played live.
void setUpUserRun(game::Game& g, int difficulty, const std::string& stage);
// The next-level step for a user level, without its title screen. False when the stage cannot
// be read.
bool startUserLevel(game::Game& g);

// Plays the soak. Returns false with `report.failure` saying why when the game could not start,
// crashed out of a loop, hung, left play or its memory grew past the margin.
bool runSoak(const Options& o, Report& report);

}  // namespace soak
