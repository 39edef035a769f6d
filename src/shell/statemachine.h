// The dispatch loop on the game record's state code.
#pragma once

namespace shell {
struct Game;

// Runs the state of `game.state` again and again; the program ends inside a state.
void runstates(Game& g);

}  // namespace shell
