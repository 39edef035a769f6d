// The game's command line: sandkeep [--window | --fullscreen | --scaled] | --help | --version.
// A screen mode given here holds for this run only; prefs.ini keeps the player's own choice.
#pragma once

#include <string>
#include <vector>

namespace shell {

struct CommandLine {
  enum Action { Play, Help, Version, Error };
  Action action = Play;
  int mode = -1;        // the screen mode for this run (0 full screen, 1 window, 2 scaled), or -1
  std::string message;  // for Error: what was wrong
};

// Reads the arguments after the program's name.
CommandLine parsecommandline(const std::vector<std::string>& args);
// The text --help prints.
std::string commandlinehelp();
// The text --version prints.
std::string versiontext();

}  // namespace shell
