// Where the player's own files (prefs.ini, dkeys.cfg, Played.Bin) are read and written: in the
// player's folder (g.shell.userpath). One that is not there yet is read from the game's folder,
// so settings and progress kept beside a game that has since become read-only are not lost.
#pragma once

#include <string>

namespace game {

struct Game;

// The game path to read the player's file `name` from.
std::string playerfiletoread(Game& g, const std::string& name);
// The game path to write the player's file `name` to.
std::string playerfile(const Game& g, const std::string& name);

}  // namespace game
