// The parts of a moment of play that are not the world: the program's state, the player, the
// exit door, what the play loop, the replay and the drawing carry from tick to tick. With the
// world's grid and records (momentfields.h visits them all) this is the whole state of play, so a
// snapshot is a copy of it and a fingerprint a fold over its fields.
#pragma once

#include "data/records.h"
#include "game/look.h"
#include "game/playstate.h"
#include "game/replaystate.h"

namespace game {

struct Moment {
  data::games game{};
  data::players player{};
  data::exitdoors exitdoor{};
  PlayState play;
  ReplayState replay;
  Look look;
};

}  // namespace game
