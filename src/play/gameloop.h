// One level being played: the per-level reset, the tick of update and drawing in its fixed
// order, the room flow, items and the exit door, dying, and the keys that act during play.
#pragma once

#include "platform/types.h"

namespace shell {
struct Game;
}

namespace play {

// Resets the per-level play state before a stage is loaded, and sets the state to play.
void resetall(shell::Game& g);
// One tick: the moving parts of the level.
void updategame(shell::Game& g);
// One frame: the room, the panel, the play keys; ends with the flip.
void rendergame(shell::Game& g);

// Moves the player into the neighbouring room he has walked, climbed or fallen into, or around
// to the far end of the row or column when there is none.
void findroom(shell::Game& g);
// Gold and tools the player touches in the room on show.
void pickitems(shell::Game& g);
// The player steps into the open exit door.
void testexitdoor(shell::Game& g);
// One tick of the player going out through the exit door (player state 26).
void leaving(shell::Game& g);
// One tick of the player dying (player state 16), ending in a retry or the end of the game.
void dying(shell::Game& g);

// A sound effect on the effect channel at the effects volume; the channel handle is replaced
// without stopping what played before.
void playsound(shell::Game& g, platform::Sound s);
// In a replay, whether the replayed code holds `direction` (1 left, 2 right, 3 down, 4 up) for
// the rules that read the direction keys themselves: the room change, doors and stones.
bool replayheld(shell::Game& g, int direction);
// Makes `code` this tick's action and, the first time in a tick, counts it into the level's
// solution; a replay records nothing.
void record(shell::Game& g, int code);
// The end of a tick's recording: a tick in which nothing was recorded (the tick a fall lands,
// an action key that did nothing, a death) records the code the player's update chose to stand
// for it, so the table holds one code per tick until the exit.
void closetick(shell::Game& g);

}  // namespace play
