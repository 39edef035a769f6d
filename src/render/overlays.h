// The screens the player calls up over a level without leaving it: the statistics and rooms
// map; and the level counters the editor shows.
#pragma once

namespace game {
struct Game;
}

namespace render {

// One pass of the statistics and rooms map: the counters, the rooms grid (a click picks the
// room to show), the miniature of that room, the pointer; ends with the flip.
void drawmap(game::Game& g);
// The six level counters of the editor, in a column at x.
void displaystats(game::Game& g, int x);

}  // namespace render
