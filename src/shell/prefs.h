// The two small settings files in the player's folder (game/playerfiles.h): "prefs.ini" (one
// byte, the screen mode, and a second byte 1 only when the picture is to fill the screen) and
// "dkeys.cfg" (five bytes, the scancodes of right, left, up, down and action).
#pragma once

#include <string>

#include "platform/safewrite.h"
#include "platform/types.h"

namespace game {
struct Game;
}

namespace shell {

// The label of a screen mode: "FULL", "WINDOWED" or "STRETCHED".
std::string modelabel(int mode);
// Reads the screen mode; a missing or unreadable file is created holding 0 (full screen).
void readprefs(game::Game& g);
// Rewrites the preferences with the current mode (and scaling). A write that fails says why; the
// mode then still holds in memory and shows on the options screen.
platform::WriteResult writeprefs(game::Game& g);
// Reads the five key bindings; a missing or short file keeps the built-in keys.
void readkeyfile(game::Game& g);
// Keeps a display mode switched to while the game runs (Alt+Enter) as the options screen keeps
// its choice: in g.shell.mode, its label and prefs.ini.
void keepdisplaymode(game::Game& g, platform::DisplayMode mode);

}  // namespace shell
