// Start-up: from program entry to the main menu state, and the whole program around it.
#pragma once

#include <string>

namespace shell {
struct Game;

// Runs start-up in its fixed order. Returns false when the game cannot start; the message (which
// names the missing archive or file) has then been shown and is kept in `fatal`.
bool startup(Game& g, std::string& fatal);

// Deletes the copies extracted from the open archive and advances the loading bar one step.
void pakclean(Game& g);

// The whole program: start-up, then the dispatch loop until the program ends. Returns the
// process exit code: 0 after a normal end, 1 when start-up failed.
int runprogram(Game& g, std::string& fatal);

}  // namespace shell
