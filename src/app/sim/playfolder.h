// A copy of a built game folder for a headless run to play in, with user levels put into its
// PlayerLevels folder; removed again afterwards unless kept.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sim {

class PlayFolder {
 public:
  // `levels` pairs a stage file on the host with the user-level name it is copied under. On
  // failure `why` says what went wrong.
  PlayFolder(const std::string& gameDir, const std::string& workDir, bool keep,
             const std::vector<std::pair<std::string, std::string>>& levels, std::string& why);
  ~PlayFolder();
  PlayFolder(const PlayFolder&) = delete;
  PlayFolder& operator=(const PlayFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

  // Files a run must not leave behind: copies extracted from a pak ("TMP..." names) and the
  // temporaries of writes that replace a file (".sk-" names beside the file).
  std::vector<std::string> leftovers() const;

 private:
  std::filesystem::path path_;
  bool keep_;
};

}  // namespace sim
