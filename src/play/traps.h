// Traps and doors: trap walls, two-pass floors and ladders, stones and pushable doors.
#pragma once

namespace shell {
struct Game;
}

namespace play {

// Traps, doors and stones, first of the updates so that the cells they write are seen by
// everything else in the same tick.
void updatetraps(shell::Game& g);
// The step-off check, made in every tick the player walks with solid ground under both feet.
void activatetrap(shell::Game& g);
// One tick of the player going through an opened door (player states 22 to 25).
void doorpassage(shell::Game& g);

}  // namespace play
