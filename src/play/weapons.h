// Thrown knives and boomerangs.
#pragma once

namespace shell {
struct Game;
}

namespace play {

void updateweapons(shell::Game& g);

}  // namespace play
