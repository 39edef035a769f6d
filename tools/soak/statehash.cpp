/*
 * Chains each tick's fields and the tile grid into one running value, so their order matters.
 */
#include "statehash.h"

#include "game/game.h"
#include "game/momentcheck.h"
#include "game/momentfields.h"

namespace soak {

void StateHash::addTick(const game::Game& g) {
  h_ = game::hashmoment(g, game::kInTick, h_);
}

void StateHash::addCells(const game::Game& g) {
  for (int cell : g.world.stagecells) add(cell);
}

}  // namespace soak
