// The passes of the level's other moving parts, in the places the tick calls them: traps and
// doors, thrown weapons and mummies, and the two hooks the player's own update reaches into.
#pragma once

namespace shell {
struct Game;
}

namespace play {

// Traps, doors and stones, first of the updates so that the cells they write are seen by
// everything else in the same tick.
void updatetraps(shell::Game& g);
// Thrown knives and boomerangs.
void updateweapons(shell::Game& g);
// The mummies; one that catches the player starts his death.
void updateenemies(shell::Game& g);
// The step-off check, made in every tick the player walks with solid ground under both feet.
void activatetrap(shell::Game& g);
// One tick of the player going through an opened door (player states 22 to 25).
void doorpassage(shell::Game& g);

}  // namespace play
