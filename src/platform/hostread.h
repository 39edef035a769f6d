// Reading a whole file named on a command line or in the environment (a movie, a route, a
// solution given to sandkeep-sim): only an ordinary file, and only up to the size its format can
// need, so a folder, a device such as /dev/zero, a pipe or a huge file is refused before any of
// it is held in memory.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Reads the host file `path` into `bytes`. On failure returns false, leaves `bytes` empty and
// says why in `why`, naming the file as `what` (for example "movie"): it does not exist, is a
// folder, is not an ordinary file, holds more than `limit` bytes, or cannot be read.
bool readHostFile(const std::string& path, std::uintmax_t limit, const std::string& what,
                  std::string& bytes, std::string& why);

}  // namespace platform
