// The five game keys: their names for the redefinition dialogue and the dialogue itself.
#pragma once

#include <string>

namespace game {
struct Game;
}

namespace shell {

// Fills the key-name table from "keys.cfg" of the open archive: scancode as decimal text in
// column 0, display name in column 1, entries 1 to 100. A missing table leaves every name empty.
void fnloadkeymapdata(game::Game& g);
// The display name of a scancode, or "" when the table does not list it.
std::string fnfindkey(game::Game& g, int code);
// One polling pass of the dialogue over scancodes 0 to 212.
void gogetkey(game::Game& g);
// The dialogue: prompts until five keys are taken; then binds and saves them, unless Esc was
// hit on the way. A save that fails says why in g.shell.writenote; the keys hold for the run.
void redfinekeys(game::Game& g);
// Sets the five prompts and empties the slots, ready for redfinekeys.
void resetredefinition(game::Game& g);
// Tells the runtime which keys a game controller stands for: the four direction keys and the
// action key as they are bound now, Esc and F2.
void padkeys(game::Game& g);

}  // namespace shell
