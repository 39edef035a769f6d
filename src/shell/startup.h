// Start-up: from program entry to the main menu state, and the whole program around it.
#pragma once

#include <string>
#include <vector>

namespace game {
struct Game;
}

namespace shell {

// Runs start-up in its fixed order. Returns false when the game cannot start; the message (which
// names the missing archive or file) has then been shown and is kept in `fatal`.
bool startup(game::Game& g, std::string& fatal);

// A file start-up loads: a picture, a strip of equal frames cut from one picture, or a sound,
// taken from DATA.BIN or, when `loose`, read from the game's folder.
struct StartupFile {
  enum Kind { Picture, Strip, Sound };
  std::string file;
  Kind kind = Picture;
  bool loose = false;
  int cellw = 0, cellh = 0, frames = 0;  // strips only
};

// Every picture and sound start-up loads, in the order it loads them.
std::vector<StartupFile> startupfiles();

// The music the game plays, read loose from the folder whenever a screen starts it. Start-up only
// checks it: a song that cannot be played is reported, and the game goes on without it.
std::vector<std::string> musicfiles();

// Deletes the copies extracted from the open archive (data::pakclean) and advances the loading
// bar one step (game::loadingstep), as start-up does after each file it loads.
void pakcleanstep(game::Game& g);

// The whole program: start-up, then the dispatch loop until the program ends. Returns the
// process exit code: 0 after a normal end, 1 when start-up failed.
int runprogram(game::Game& g, std::string& fatal);

}  // namespace shell
