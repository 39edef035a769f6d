// Loading and saving stage files: where a stage is found (the user-level folder or the open level
// pak), and how its tiles and records enter and leave the world model.
#pragma once

#include <string>

namespace game {

struct Game;

// Reads the stage `name` into the world model. In the editor and for user levels it is the file
// filepath + name; shipped levels and tutorials come from the open pak. In play (editmode 0)
// positions become pixels; in the editor they stay tiles. A file that cannot be read or does not
// hold a whole stage changes nothing: msg is "Corrupt data" and sn is cleared. The pak copies are
// cleaned up in every case, and the loading bar takes its step.
void loadstage(game::Game& g, const std::string& name);

// Writes the world model to filepath + name, all at once or not at all. An empty name does
// nothing. msg tells how it went; sn becomes the name once the file is written. True when it is;
// a failed save leaves the old file as it was.
bool savestage(game::Game& g, const std::string& name);

}  // namespace game
