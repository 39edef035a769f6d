// The title screen's menu (play, instructions, tutorials, editor, options, quit) and the options
// screen it opens.
#pragma once

namespace game {
struct Game;
}

namespace shell {

// The menu loop of the main-menu state, after that state's entry steps. Returns once an entry
// has started play, the tutorials or the editor (the state is then kStateNextLevel or
// kStateEditor).
void mainmenu(game::Game& g);
// Difficulty, controls, key bindings, volumes and screen mode. Returns with the state back at the
// main menu.
void optionsscreen(game::Game& g);
// The option screen's row labels (entries 0 to 6) and help lines (entries 8 to 14).
void filloptiontexts(game::Game& g);

}  // namespace shell
