// A fingerprint of a running game: every number of the moving parts folded into one value, so two
// runs that went the same way end with the same hash and a run that strayed by one field does not.
#pragma once

#include <cstdint>

namespace game {
struct Game;
}

namespace soak {

class StateHash {
 public:
  // Folds in what changes from tick to tick: the program's state, the player, the exit door, the
  // items, mummies, traps, weapons and the replay counters.
  void addTick(const game::Game& g);
  // Folds in the whole grid of tiles (digging, traps and rolling mummies change it).
  void addCells(const game::Game& g);
  void add(std::int64_t v) {
    h_ ^= static_cast<std::uint64_t>(v);
    h_ *= 1099511628211ull;
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 1469598103934665603ull;
};

}  // namespace soak
