// A new, empty folder of a name no one else holds, for a tool's run in a copy of the game.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Makes BASE/PREFIX-XXXXXX (the X's chosen so that the folder is new) and returns it; an empty
// path when none can be made.
std::filesystem::path makeTempFolder(const std::filesystem::path& base, const std::string& prefix);

}  // namespace platform
