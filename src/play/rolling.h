// Rolling mummies: rolling stones that stop against walls and then rest as a platform the
// player can stand on.
#pragma once

#include "data/records.h"

namespace game {
struct Game;
}

namespace play {

// One tick of a rolling mummy.
void updaterockroll(game::Game& g, data::enemies& e);

// Gives back the stage cells that resting rolling mummies cover, before the enemies are deleted.
void giverestingcellsback(game::Game& g);

}  // namespace play
