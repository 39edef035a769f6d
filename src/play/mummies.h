// Mummies: the enemy pass of every tick, the stupid and smart walkers, and moving an enemy from
// room to room.
#pragma once

#include "data/records.h"

namespace game {
struct Game;
}

namespace play {

// Every enemy in list order: into the next room when it has walked off its own, one tick of its
// kind's behaviour, then whether it has caught the player (which starts his death and takes a
// life).
void updateenemies(game::Game& g);

// Moves an enemy that has left its room into the neighbouring room, or round to the far end of
// the row or column of rooms when there is none.
void findenemyroom(game::Game& g, data::enemies& e);

// A mummy that has lain dead long enough is back at home in its coffin, appearing again: every
// kind rises this way.
void sendhome(data::enemies& e);

// One tick of a stupid or smart mummy: in the coffin, pausing, walking, climbing, falling, or
// lying dead until it rises again from its coffin.
void updatemummy(game::Game& g, data::enemies& e);

}  // namespace play
