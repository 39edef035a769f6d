/*
 * Tries the game's folder first and touches the per-user one only if that fails. Every failure
 * path returns the game's folder with a non-empty problem, so that string alone tells success from
 * failure.
 */
#include "platform/playerfolder.h"

#include <filesystem>
#include <system_error>

#include "platform/hostfs.h"

namespace platform {
namespace fs = std::filesystem;

using hostfs::withoutTrailingSlash;

std::string hostUserDataFolder() {
  return hostfs::userDataFolder();
}

bool hostFolderWritable(const std::string& hostFolder) {
  return hostfs::folderWritable(hostFolder);
}

PlayerFolder choosePlayerFolder(const std::string& gameHostFolder) {
  const std::string game = withoutTrailingSlash(gameHostFolder);
  if (hostFolderWritable(game)) return {game, ""};
  const std::string own = hostUserDataFolder();
  if (own.empty()) {
    return {game, "the game's folder " + game +
                      " cannot be written and this user has no data folder to keep the files in"};
  }
  std::error_code ec;
  fs::create_directories(own, ec);
  // A folder that already exists leaves ec clear; the second test catches a non-directory reported
  // without an error.
  if (ec || !fs::is_directory(own)) {
    const std::string why = ec ? ec.message() : "a file of that name is in the way";
    return {game, "the game's folder " + game + " cannot be written and the folder " + own +
                      " cannot be made (" + why + ")"};
  }
  // Existing is not enough: a folder left from earlier may still refuse writes.
  if (!hostFolderWritable(own)) {
    return {game,
            "neither the game's folder " + game + " nor the folder " + own + " can be written"};
  }
  return {own, ""};
}

}  // namespace platform
