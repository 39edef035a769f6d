// Thrown knives and boomerangs: they fly straight on, stick in the first wall or mummy they meet,
// drop to the floor and become items again; the player can catch one with empty hands.
#pragma once

#include "data/records.h"

namespace game {
struct Game;
}

namespace play {

// Every weapon's tick: spin, catch, flight, sticking, falling and landing, and its hits on
// mummies. Runs before the enemies, so a mummy hit now is seen by its own update this tick.
void updateweapons(game::Game& g);

// Carries a weapon that has flown out of its room by a side, or fallen out of its bottom, into
// the neighbouring room, or round to the far end of the row or the top of the column.
void findweaponroom(game::Game& g, data::weapons& weapon);

}  // namespace play
