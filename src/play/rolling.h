// Rolling mummies (rolling stones that become a platform when they rest) and jumping mummies
// (hop left and right, climb ladders).
#pragma once

#include "data/records.h"

namespace game {
struct Game;
}

namespace play {

// One tick of a rolling mummy.
void updaterockroll(game::Game& g, data::enemies& e);

// One tick of a jumping mummy.
void updatepony(game::Game& g, data::enemies& e);

// Gives back the stage cells that resting rolling mummies cover, before the enemies are deleted.
void giverestingcellsback(game::Game& g);

}  // namespace play
