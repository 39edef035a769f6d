/*
 * Finds by trial where the player's files go: the game's folder is probed first, and the per-user
 * folder is made and probed only when that fails for a reason other than a full disk. Each outcome
 * returns at once as a path with a problem text, which is empty only when the probe succeeded.
 * Clearing away stale temporary files is a separate step that shares no state with the choice.
 */
#include "platform/playerfolder.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/hostfs.h"

namespace platform {
namespace fs = std::filesystem;

using hostfs::withoutTrailingSlash;

std::string hostUserDataFolder() {
  return hostfs::userDataFolder();
}

bool hostFolderWritable(const std::string& hostFolder) {
  return hostfs::probeFolder(hostFolder) == WriteError::NoError;
}

PlayerFolder choosePlayerFolder(const std::string& gameHostFolder) {
  const std::string game = withoutTrailingSlash(gameHostFolder);
  const WriteError there = hostfs::probeFolder(game);
  // A full disk is no reason to look elsewhere: the files beside the game are the player's.
  if (there == WriteError::NoError) return {game, ""};
  if (there == WriteError::DiskFull)
    return {game, writeErrorReason(there) + " (the folder " + game + ")"};
  const std::string own = hostUserDataFolder();
  if (own.empty()) {
    return {game, "the game's folder " + game +
                      " cannot be written and this user has no data folder to keep the files in"};
  }
  std::error_code ec;
  fs::create_directories(own, ec);
  // create_directories also returns false for a folder that is already there, so ec and
  // is_directory decide, not its result.
  if (ec || !fs::is_directory(own)) {
    std::string why = ec ? ec.message() : "a file of that name is in the way";
    if (ec == std::errc::no_space_on_device) why = writeErrorReason(WriteError::DiskFull);
    return {game, "the game's folder " + game + " cannot be written and the folder " + own +
                      " cannot be made (" + why + ")"};
  }
  // The player's own folder is theirs to read whatever can be written there.
  const WriteError mine = hostfs::probeFolder(own);
  if (mine == WriteError::DiskFull)
    return {own, writeErrorReason(mine) + " (the folder " + own + ")"};
  if (mine != WriteError::NoError)
    return {own,
            "neither the game's folder " + game + " nor the folder " + own + " can be written"};
  return {own, ""};
}

int removeWriteLeftovers(const std::string& hostFolder) {
  std::error_code ec;
  std::vector<fs::path> stale;
  // A folder that cannot be opened sets ec, so the loop is skipped and the result is 0. Paths are
  // only gathered here, because deleting during the walk leaves it unspecified what the iterator
  // still sees.
  for (fs::directory_iterator it(fs::path(hostFolder), ec), end; !ec && it != end;
       it.increment(ec)) {
    // A folder or a link of that name is nothing a write made.
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    const std::string name = it->path().filename().string();
    const std::string target = olderWriteLeftoverTarget(name);
    // The older form counts only while its target stands beside it as a regular file.
    if (isWriteLeftover(name) ||
        (!target.empty() && fs::is_regular_file(it->path().parent_path() / target, ec)))
      stale.push_back(it->path());
  }
  int removed = 0;
  for (const fs::path& p : stale)
    if (fs::remove(p, ec)) ++removed;
  return removed;
}

}  // namespace platform
