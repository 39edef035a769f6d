// Jumping mummies: they hop left and right along the floors, turn at walls and climb ladders
// toward the player.
#pragma once

#include "data/records.h"

namespace game {
struct Game;
}

namespace play {

// One tick of a jumping mummy.
void updatepony(game::Game& g, data::enemies& e);

}  // namespace play
