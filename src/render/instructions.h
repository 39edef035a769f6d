// The instruction screens shown from the main menu: a legend of items, mummies and tiles, the
// game instructions and the level-editor instructions.
#pragma once

namespace game {
struct Game;
}

namespace render {

// Pages through the three screens with the action key or the left mouse button, from the
// first page on every call, until Esc.
void instructions(game::Game& g);

}  // namespace render
