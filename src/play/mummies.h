// Mummies: the enemy pass of every tick, the stupid and smart walkers, and moving an enemy from
// room to room.
#pragma once

namespace shell {
struct Game;
}

namespace play {

// The mummies; one that catches the player starts his death.
void updateenemies(shell::Game& g);

}  // namespace play
