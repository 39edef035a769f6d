// What the file layer asks of the host's own file system, one answer per kind of host
// (hostfs_posix.cpp, hostfs_windows.cpp): the drives, the form of a host path, replacing a file in
// one step, and private scratch folders. Host paths use '/' between names on every host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace platform::hostfs {

// The drives a new file layer starts with: upper-case letter -> host root ending in '/'. On POSIX
// C: is "/"; on Windows every drive letter the machine has is itself ("D" -> "D:/").
std::map<char, std::string> defaultDrives();

// `p` made absolute and normal, with '/' between names (and an upper-case drive letter on
// Windows); an empty `p` is the current folder.
std::string absolute(const std::filesystem::path& p);

// Writes the first `writable` of `count` bytes to a fresh file beside `host`, makes them lasting,
// and replaces `host` with it in one step, so that `host` is at every moment either the old file
// or the whole new one. Fails, leaving `host` as it was and no new file behind, when any step fails
// or when `writable` < `count` (a disk that fills up part way).
bool replaceFile(const std::string& host, const std::uint8_t* bytes, std::size_t count,
                 std::size_t writable);

// A new empty folder in the host's place for temporary files that only this user may enter; its
// host path, or "" when none can be made.
std::string makeScratchFolder();

// The folder of the running program, "" when it cannot be told.
std::string executableFolder();

// Still to come: the per-user folder the game falls back to when its own folder cannot be
// written. When the file layer gains its routine for the folder the player's files live in,
// that routine's Windows answer belongs in hostfs_windows.cpp beside these: the roaming
// application data folder (SHGetKnownFolderPath with FOLDERID_RoamingAppData) and in it a folder
// "Sandkeep Ruzo", made on first use.

}  // namespace platform::hostfs
