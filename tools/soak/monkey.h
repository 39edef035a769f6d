// The soak's player: seeded pseudo-random key presses, the same for the same seed on every run.
// Directions are held for a while, alone or two at once, the action key is tapped now and then,
// and now and again a play key: a pause or the map (closed again later), the quit prompt
// (answered No), a suicide, the switch into the replay and out of one that runs too long. The
// game itself never draws a random number; this does.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/headless/movie.h"

namespace game {
struct Game;
}

namespace soak {

// A small, fast generator with a 64-bit state (splitmix64).
class Random {
 public:
  explicit Random(std::uint64_t seed) : s_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number from 0 to n - 1.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // True `chance` times in a thousand.
  bool perMille(int chance) { return below(1000) < chance; }

 private:
  std::uint64_t s_;
};

// The play keys the monkey pressed.
struct KeyCounts {
  int pauses = 0;            // F1 or F2, closed again later
  int maps = 0;              // F3, closed again later
  int quitPrompts = 0;       // Esc, answered No
  int suicides = 0;          // F5
  int toggles = 0;           // F4, F6 and F7
  int replaySwitches = 0;    // F8 from live play into the replay
  int replaysAbandoned = 0;  // F8 out of a replay that died or went on too long
};

class Monkey {
 public:
  // A replay still going after this many ticks is left with F8.
  static constexpr int kReplayPatience = 20000;

  explicit Monkey(std::uint64_t seed) : rnd_(seed) {}

  // Called after every tick of play with the number of frames shown so far; appends the input
  // to come to `out`. Events at `frame + 1` arrive when the next tick's frame ends and so act on
  // the tick after it; closing keys go further ahead, for the loop the opening key starts.
  void step(const game::Game& g, std::int64_t frame, std::vector<platform::MovieEvent>& out);

  const KeyCounts& counts() const { return counts_; }

 private:
  void newDirections(const game::Game& g, std::int64_t frame,
                     std::vector<platform::MovieEvent>& out);
  void playKey(const game::Game& g, std::int64_t frame, std::vector<platform::MovieEvent>& out);

  Random rnd_;
  std::vector<int> held_;        // direction keys down now
  int heading_ = 0;              // the way it is going: the left or the right key
  std::int64_t nextChange_ = 0;  // frame of the next change of directions
  std::int64_t busyUntil_ = 0;   // no play key before this frame
  int replayTicks_ = 0;          // ticks of the replay going on, retries included
  bool replayDied_ = false;      // the replay going on has died once
  KeyCounts counts_;
};

}  // namespace soak
