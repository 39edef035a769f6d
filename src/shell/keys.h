// The five game keys: their names for the redefinition dialogue, the dialogue itself, and the
// direction code and fire flag that play reads from the keyboard or the joystick.
#pragma once

#include <string>

namespace shell {
struct Game;

// Fills the key-name table from "keys.cfg" of the open archive: scancode as decimal text in
// column 0, display name in column 1, entries 1 to 100. A missing table leaves every name empty.
void fnloadkeymapdata(Game& g);
// The display name of a scancode, or "" when the table does not list it.
std::string fnfindkey(Game& g, int code);
// One polling pass of the dialogue over scancodes 0 to 212.
void gogetkey(Game& g);
// The dialogue: prompts until five keys are taken; then binds and saves them, unless Esc was
// hit on the way.
void redfinekeys(Game& g);
// Sets the five prompts and empties the slots, ready for redfinekeys.
void resetredefinition(Game& g);

// 0 none, 1 left, 2 right, 3 down, 4 up; held keyboard keys add up (left + right gives 3).
int directioncode(Game& g);
// 1 when the action key (or joystick button 1) has been hit since the last look.
int firehit(Game& g);

}  // namespace shell
