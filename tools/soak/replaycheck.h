// The promise every solution rests on, checked over many seeded random plays: a level played live
// records a solution whose replay follows the live run tick for tick, in step, to the same end:
// the player, the mummies, the items, traps, weapons and cells after every tick, and the exit or
// the death at the same tick.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace soak {

struct ReplayCheckOptions {
  std::string gameDir;              // a built game folder; the check plays in a copy of it
  std::vector<std::string> levels;  // stage files, each played as a user level
  std::string workDir;              // where the copy goes ("" for the system's temporary folder)
  std::uint64_t seed = 1;
  int plays = 100;   // live plays of each level
  int ticks = 2000;  // the longest a live play goes on
  // Go on past a replay that differs from its play, counting them, instead of stopping there.
  bool goOn = false;
  // Where to keep each play's solution and a list of how the plays ended ("" keeps nothing).
  std::string keepDir;
};

struct ReplayCheckReport {
  int plays = 0;
  int completed = 0;  // live plays that finished the level
  int ranOut = 0;     // live plays stopped at the tick limit
  int died = 0;       // live plays a mummy ended
  int diverged = 0;   // replays that went their own way
  // Live plays compared to their end that finished the level whose replays did not.
  int notReplayed = 0;
  // Live plays compared only up to a tick whose action key threw or dug with a direction held:
  // a solution holds what the key did there, not the direction held with it.
  int cutShort = 0;
  std::int64_t ticks = 0;  // live ticks compared
  // Live ticks spent in each kind of move, so a report shows the check covered them: walking,
  // climbing, jumping, falling, breaking a wall, digging, passing a door; ticks a thrown weapon
  // flew; ticks a stone moved (pushed or falling); room changes.
  struct Moves {
    std::int64_t walking = 0, climbing = 0, jumping = 0, falling = 0, breaking = 0, digging = 0,
                 doors = 0, throws = 0, stones = 0, rooms = 0;
  } moves;
  std::string failure;  // the first replay that went its own way, and where; empty when none did
};

// Plays every level `plays` times live with seeded random keys (one direction at a time, the
// action key tapped now and then), replays what each play recorded, and compares. False with
// `report.failure` saying where a replay first differed or why the check could not run.
bool runReplayCheck(const ReplayCheckOptions& o, ReplayCheckReport& report);

}  // namespace soak
