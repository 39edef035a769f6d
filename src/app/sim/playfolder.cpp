/*
 * Builds a throwaway game folder under the system's temporary directory or a given one, fills it
 * from the built game, then adds the requested user levels. Construction reports failure through
 * `why` instead of throwing for the errors it checks, so a caller must test that string before
 * using the path. Destruction deletes the folder unless it is to be kept.
 */
#include "app/sim/playfolder.h"

#include <system_error>

#include "platform/tempfolder.h"

namespace sim {

namespace fs = std::filesystem;

PlayFolder::PlayFolder(const std::string& gameDir, const std::string& workDir, bool keep,
                       const std::vector<std::pair<std::string, std::string>>& levels,
                       std::string& why)
    : keep_(keep) {
  std::error_code ec;
  const fs::path base = workDir.empty() ? fs::temp_directory_path(ec) : fs::path(workDir);
  path_ = platform::makeTempFolder(base, "sk-soak");
  if (path_.empty()) {
    why = "cannot make a folder in " + base.string();
    return;
  }
  const fs::path game = gameDir;
  // `path_` is already set here, so after this or a later early return the destructor still
  // removes the partly filled folder.
  if (!fs::is_regular_file(game / "DATA.BIN", ec)) {
    why = gameDir + " is no built game folder (it has no DATA.BIN)";
    return;
  }
  for (const auto& entry : fs::directory_iterator(game, ec)) {
    const std::string name = entry.path().filename().string();
    // Only what the game reads: no programs, and none of a player's settings or levels.
    if (name == "sandkeep" || name == "sandkeep-sim" || name == "prefs.ini" ||
        name == "dkeys.cfg" || name == "Played.Bin" || name == "PlayerLevels")
      continue;
    fs::copy(entry.path(), path_ / name, fs::copy_options::recursive, ec);
    if (ec) {
      why = "cannot copy " + entry.path().string() + ": " + ec.message();
      return;
    }
  }
  fs::create_directories(path_ / "PlayerLevels", ec);
  for (const auto& [file, name] : levels) {
    // With no overwrite option an existing target is an error, so two levels given the same name
    // fail on the second.
    fs::copy_file(file, path_ / "PlayerLevels" / name, ec);
    if (ec) {
      why = "cannot copy the level " + file + ": " + ec.message();
      return;
    }
  }
}

PlayFolder::~PlayFolder() {
  std::error_code ec;
  if (!keep_ && !path_.empty()) fs::remove_all(path_, ec);
}

std::vector<std::string> PlayFolder::leftovers() const {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(path_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The size test guards the three indexes; "tmp1.wav" matches in either case, "temp.wav" does
    // not.
    const bool copy = name.size() >= 3 && (name[0] == 'T' || name[0] == 't') &&
                      (name[1] == 'M' || name[1] == 'm') && (name[2] == 'P' || name[2] == 'p');
    if (copy || name.find(".sk-") != std::string::npos)
      out.push_back(fs::relative(it->path(), path_, ec).string());
  }
  return out;
}

}  // namespace sim
