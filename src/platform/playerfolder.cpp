#include "platform/playerfolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "sandkeep-ruzo";

std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string hostUserDataFolder() {
  // Relative paths in XDG_DATA_HOME are to be ignored, as the base directory rules say.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return withoutTrailingSlash(data) + "/" + kFolderName;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return "";
  return withoutTrailingSlash(home) + "/.local/share/" + kFolderName;
}

bool hostFolderWritable(const std::string& hostFolder) {
  // The permission bits alone do not tell: a read-only mount, a full disk or an access list
  // may refuse what they allow. A real file is made and removed again.
  std::string probe = withoutTrailingSlash(hostFolder) + "/.sk-write-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  const bool written = ::write(fd, "", 1) == 1;
  const bool closed = ::close(fd) == 0;
  ::unlink(probe.c_str());
  return written && closed;
}

PlayerFolder choosePlayerFolder(const std::string& gameHostFolder) {
  const std::string game = withoutTrailingSlash(gameHostFolder);
  if (hostFolderWritable(game)) return {game, ""};
  const std::string own = hostUserDataFolder();
  if (own.empty()) {
    return {game, "the game's folder " + game +
                      " cannot be written and there is no home folder (HOME is not set)"};
  }
  std::error_code ec;
  fs::create_directories(own, ec);
  if (ec || !fs::is_directory(own)) {
    const std::string why = ec ? ec.message() : "a file of that name is in the way";
    return {game, "the game's folder " + game + " cannot be written and the folder " + own +
                      " cannot be made (" + why + ")"};
  }
  if (!hostFolderWritable(own)) {
    return {game,
            "neither the game's folder " + game + " nor the folder " + own + " can be written"};
  }
  return {own, ""};
}

}  // namespace platform
