// The grids that pick where a run starts: the 70 shipped levels and the 11 tutorials. Both run
// in the play frame and end on a choice or on Esc.
#pragma once

namespace game {
struct Game;
}

namespace shell {

// Sets levelno to the chosen level minus 1, or sets mainmenu on Esc. Level 70 is locked until
// levels 1 to 69 are all completed.
void chooselevel(game::Game& g);
// Sets tutno to the chosen tutorial (1 to 11), or sets mainmenu on Esc.
void choosetutorial(game::Game& g);

}  // namespace shell
