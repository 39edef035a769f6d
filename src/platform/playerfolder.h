// The folder the player's own files live in: the settings (prefs.ini, dkeys.cfg), the progress
// (Played.Bin) and the levels made in the editor (PlayerLevels). A copy of the game unpacked
// anywhere keeps them beside itself; an installed game, whose folder only the system may write,
// keeps them in the per-user data folder instead.
#pragma once

#include <string>

#include "platform/safewrite.h"

namespace platform {

// The game's folder in the per-user data folder of this system: $XDG_DATA_HOME/sandkeep-ruzo,
// or ~/.local/share/sandkeep-ruzo when XDG_DATA_HOME is unset or not an absolute path; on Windows
// "Sandkeep Ruzo" in the roaming application data folder. "" when there is none.
std::string hostUserDataFolder();

// True when a file can be made, written and removed in the host folder.
bool hostFolderWritable(const std::string& hostFolder);

struct PlayerFolder {
  std::string host;     // host path of the folder, without a trailing separator
  std::string problem;  // why the player's files cannot be saved there; "" when they can
};

// Where the player's files are read from and written to, chosen so that what the player has is
// always read: the game's folder when it can be written, or when it only fails for a full disk
// (the files in it are the player's). Otherwise the per-user data folder, made on first use, and
// read even when it cannot be written. Only when that cannot be made, the game's folder again,
// where whatever files are there can still be read. A folder that cannot be written makes every
// write fail; `problem` then says why, for the one notice at start-up.
PlayerFolder choosePlayerFolder(const std::string& gameHostFolder);

// Removes from the host folder the temporary files a safe write leaves when the program is killed
// inside it (isWriteLeftover: only files of exactly that pattern, never a folder), and those of
// older versions' form beside the file they were to replace (olderWriteLeftoverTarget); how many.
int removeWriteLeftovers(const std::string& hostFolder);

}  // namespace platform
