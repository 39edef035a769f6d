/*
 * Picks the game's folder and makes host paths absolute, asking the system through error codes so
 * that a failed path query gives a fallback instead of an exception.
 */
#include "platform/host.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/hostfs.h"

namespace platform {
namespace fs = std::filesystem;

std::string hostCurrentFolder() {
  std::error_code ec;
  const fs::path p = fs::current_path(ec);
  return ec ? std::string(".") : p.string();
}

std::string hostExecutableFolder() {
  return hostfs::executableFolder();
}

std::string chooseGameFolder() {
  const std::string here = hostCurrentFolder();
  auto hasData = [](const std::string& folder) {
    const FileSystem files(folder);
    return files.fileType("DATA.BIN") == 1;
  };
  if (hasData(here)) return here;
  const std::string own = hostExecutableFolder();
  if (!own.empty() && hasData(own)) return own;
  // Installed: the program in PREFIX/bin, its data in PREFIX/share/sandkeep-ruzo.
  if (!own.empty()) {
    // The parent of /opt/x/bin is /opt/x, giving /opt/x/share/sandkeep-ruzo.
    const std::string installed =
        (fs::path(own).parent_path() / "share" / "sandkeep-ruzo").lexically_normal().string();
    if (hasData(installed)) return installed;
  }
  // With no data anywhere, the current folder is still the answer.
  return here;
}

std::string hostAbsolute(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec);
  // Normalizing works on the text alone, so ".." is resolved without following symbolic links.
  return ec ? path : p.lexically_normal().string();
}

}  // namespace platform
