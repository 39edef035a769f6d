// Facts about the host the program runs on, for main(): where it was started and where it lives.
#pragma once

#include <string>

namespace platform {

std::string hostCurrentFolder();
std::string hostExecutableFolder();  // "" when it cannot be told
// The folder the game uses as its own: the current folder, or the program's folder when the
// current one has no DATA.BIN (of any letter case) and the program's folder has, or, for an
// installed game (PREFIX/bin/sandkeep), PREFIX/share/sandkeep-ruzo when that has.
std::string chooseGameFolder();
// An absolute host path for a path given on a command line.
std::string hostAbsolute(const std::string& path);

}  // namespace platform
