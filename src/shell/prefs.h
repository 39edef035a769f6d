// The two small settings files in the player's folder (game/playerfiles.h): "prefs.ini" (one byte, the screen mode) and
// "dkeys.cfg" (five bytes, the scancodes of right, left, up, down and action).
#pragma once

#include <string>

namespace game {
struct Game;
}

namespace shell {

// The label of a screen mode: "FULL", "WINDOWED" or "STRETCHED".
std::string modelabel(int mode);
// Reads the screen mode; a missing or unreadable file is created holding 0 (full screen).
void readprefs(game::Game& g);
// Rewrites the preferences byte with the current mode. Returns false when it cannot be written;
// the mode then still holds in memory and shows on the options screen.
bool writeprefs(game::Game& g);
// Reads the five key bindings; a missing or short file keeps the built-in keys.
void readkeyfile(game::Game& g);

}  // namespace shell
