// What the file layer asks of the host's own file system, one answer per kind of host
// (hostfs_posix.cpp, hostfs_windows.cpp): the drives, the form of a host path, replacing a file in
// one step, and private scratch folders. Host paths use '/' between names on every host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/safewrite.h"

namespace platform::hostfs {

// The drives a new file layer starts with: upper-case letter -> host root ending in '/'. On POSIX
// C: is "/"; on Windows every drive letter the machine has is itself ("D" -> "D:/").
std::map<char, std::string> defaultDrives();

// `p` made absolute and normal, with '/' between names (and an upper-case drive letter on
// Windows); an empty `p` is the current folder.
std::string absolute(const std::filesystem::path& p);

// Writes the first `writable` of `count` bytes to a fresh file of a short hidden name in the
// folder of `host` (".sk-XXXXXX", whatever the length of `host`'s own name), makes them lasting,
// and replaces `host` with it in one step, so that `host` is at every moment either the old file
// or the whole new one. Fails, leaving `host` as it was and no new file behind, when any step
// fails, saying why, or with `shortfall` when `writable` < `count` (a disk that fills up part
// way, as tests make it).
WriteError replaceFile(const std::string& host, const std::uint8_t* bytes, std::size_t count,
                       std::size_t writable, WriteError shortfall);

// A new empty folder in the host's place for temporary files that only this user may enter; its
// host path, or "" when none can be made.
std::string makeScratchFolder();

// The folder of the running program, "" when it cannot be told.
std::string executableFolder();

// `path` without the '/' it may end in (but "/" itself stays).
inline std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The game's folder in this user's own data folder, where the player's files go when the game's
// folder cannot be written: on POSIX $XDG_DATA_HOME/sandkeep-ruzo, or
// ~/.local/share/sandkeep-ruzo when XDG_DATA_HOME is unset or not an absolute path; on Windows
// "Sandkeep Ruzo" in the roaming application data folder. "" when the system has none.
std::string userDataFolder();

// Whether a file can be made, written and removed in the host folder: NoError when it can,
// otherwise why not (a full disk is told apart from a folder that may not be written).
WriteError probeFolder(const std::string& host);

}  // namespace platform::hostfs
