// The dispatch loop on the game record's state code.
#pragma once

namespace game {
struct Game;
}

namespace shell {

// Runs the state of `game.state` again and again; the program ends inside a state.
void runstates(game::Game& g);

}  // namespace shell
