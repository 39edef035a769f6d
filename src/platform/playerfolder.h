// The folder the player's own files live in: the settings (prefs.ini, dkeys.cfg), the progress
// (Played.Bin) and the levels made in the editor (PlayerLevels). A copy of the game unpacked
// anywhere keeps them beside itself; an installed game, whose folder only the system may write,
// keeps them in the per-user data folder instead.
#pragma once

#include <string>

namespace platform {

// The game's folder in the per-user data folder of this system: $XDG_DATA_HOME/sandkeep-ruzo,
// or ~/.local/share/sandkeep-ruzo when XDG_DATA_HOME is unset or not an absolute path; on Windows
// "Sandkeep Ruzo" in the roaming application data folder. "" when there is none.
std::string hostUserDataFolder();

// True when a file can be made, written and removed in the host folder.
bool hostFolderWritable(const std::string& hostFolder);

struct PlayerFolder {
  std::string host;     // host path of the folder, without a trailing separator
  std::string problem;  // why the player's files cannot be kept; "" when they can
};

// The game's folder when it can be written; otherwise the per-user data folder, made on first
// use. When that cannot be made or written either, the game's folder (where whatever files are
// there can still be read) and the reason, for a message.
PlayerFolder choosePlayerFolder(const std::string& gameHostFolder);

}  // namespace platform
