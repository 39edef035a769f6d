// One level being played: the per-level reset, the tick of update and drawing in its fixed
// order, the room flow, items and the exit door, dying, and the keys that act during play.
#pragma once

#include "platform/types.h"

namespace game {
struct Game;
}

namespace play {

// Resets the per-level play state before a stage is loaded, and sets the state to play.
void resetall(game::Game& g);
// One tick: the moving parts of the level.
void updategame(game::Game& g);
// One frame: the room, the panel, the play keys; ends with the flip.
void rendergame(game::Game& g);

// Moves the player into the neighbouring room he has walked, climbed or fallen into, or around
// to the far end of the row or column when there is none.
void findroom(game::Game& g);
// Gold and tools the player touches in the room on show.
void pickitems(game::Game& g);
// The player steps into the open exit door.
void testexitdoor(game::Game& g);
// One tick of the player going out through the exit door (player state kLeaving).
void leaving(game::Game& g);
// What follows the exit door's animation: a user level's solution saved when it was played live,
// the next level (or the menu after the last tutorial), the level marked completed in the
// progress file, which is written again at every completion.
void levelcompleted(game::Game& g);
// One tick of the player dying (player state kDying), ending in a retry or the end of the game.
void dying(game::Game& g);

// A sound effect on the effect channel at the effects volume; the channel handle is replaced
// without stopping what played before.
void playsound(game::Game& g, platform::Sound s);
// In a replay, whether the replayed code holds `direction` (a direction code) for the rules that
// read the direction keys themselves: the room change, doors and stones.
bool replayheld(game::Game& g, int direction);
// Makes `code` this tick's action and, the first time in a tick, counts it into the level's
// solution; a replay records nothing.
void record(game::Game& g, int code);
// The end of a tick's recording: a tick in which nothing was recorded (the tick a fall lands,
// an action key that did nothing, a death) records the code the player's update chose to stand
// for it, so the table holds one code per tick until the exit.
void closetick(game::Game& g);

}  // namespace play
