// The dispatch loop on the game record's state code, and the steps other parts of the game share
// with it: the quit prompt and the end of a completed level.
#pragma once

namespace shell {
struct Game;

// Runs the state of `game.state` again and again; the program ends inside a state.
void runstates(Game& g);

// The quit prompt over the current screen: Y leaves (the program from the main menu, play for
// the main menu; the editor reads the answer), N goes back where it was.
void quit(Game& g);

// What follows the exit door's animation: the next level (or the menu after the last tutorial),
// and the level marked completed in the progress file.
void levelcompleted(Game& g);

}  // namespace shell
