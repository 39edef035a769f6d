// Traps and doors: trap walls, two-pass floors and ladders, stones and pushable doors.
#pragma once

namespace data {
struct traps;
}

namespace game {
struct Game;
}

namespace play {

// Traps, doors and stones, first of the updates so that the cells they write are seen by
// everything else in the same tick.
void updatetraps(game::Game& g);
// The step-off check, made in every tick the player walks with solid ground under both feet.
void activatetrap(game::Game& g);
// One tick of the player going through an opened door (the four kPassing player states).
void doorpassage(game::Game& g);
// Carries a stone that has left its room by a side or the bottom into the neighbouring room,
// or round to the far end of the row or the top of the column when there is none.
void findtraproom(game::Game& g, data::traps& t);

}  // namespace play
