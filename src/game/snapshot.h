// A copy of everything a tick of play reads and writes: the world with its grid and records, the
// player, the exit door, the program's state, the play and drawing counters that carry from tick
// to tick and the recording with its table. Taken between two ticks and put back later, it lets
// the same moment of a level be played on in several ways, as a route search does.
#pragma once

#include <array>
#include <vector>

#include "game/game.h"

namespace game {

struct PlaySnapshot {
  data::World world;
  data::players player{};
  data::exitdoors exitdoor{};
  data::games game{};
  PlayState play;
  ReplayState replay;
  Look look;
  Run run;
  std::vector<std::array<int, 5001>> demo;
  platform::Channel sfx = 0, song = 0;
};

// Copies the moving parts of `g`.
PlaySnapshot takesnapshot(const Game& g);
// Puts them back; what the runtime holds (pictures, sounds, the keys) is left as it is.
void restoresnapshot(Game& g, const PlaySnapshot& s);

}  // namespace game
