// Shared test fixtures: temporary folders, copies of the built game folder, and headless games.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"

namespace testing_support {

// A fresh folder under the system's temporary folder, removed again with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Copies the built game folder (without any settings or progress files) into `dest`.
void copyGameFolder(const std::filesystem::path& dest);

void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readBytes(const std::filesystem::path& file);

// A headless runtime and game in `folder`, with the backend kept at hand for inspection.
struct HeadlessGame {
  explicit HeadlessGame(const std::string& folder, platform::HeadlessOptions options = {});
  platform::HeadlessBackend* backend;  // owned by runtime
  std::unique_ptr<platform::Runtime> runtime;
  std::unique_ptr<game::Game> game;
};

// A game in `folder` started up headless, with `movie` played from the program's start (start-up
// ends with frame 1) and the run stopped after `frameLimit` frames. A movie that does not parse
// or a start-up that fails is a test failure.
std::unique_ptr<HeadlessGame> startedGame(const std::string& folder, const std::string& movie,
                                          int frameLimit, platform::HeadlessOptions options = {});

// Starts the level `name` of the game folder's PlayerLevels straight at its first tick, as tests
// and benchmarks that play a fixture stage do: a user level with the level songs, the player's
// score, lives and speeds of a new run, the play area's viewport, the level reset and loaded.
void startPlayerLevel(game::Game& g, const std::string& name);

// Schedules the events of `movie` on the game's headless input, frame numbers counted from the
// frames already shown. False, with the reason, for a movie that does not parse.
bool scheduleMovie(HeadlessGame& hg, const std::string& movie, std::string& why);

// Packs `entries` (entry name -> bytes) into `archive` with the project's packer and the build's
// keys; the entries' files are written into `scratch` first. False when the packer fails.
bool packArchive(const std::filesystem::path& archive,
                 const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries,
                 const std::filesystem::path& scratch);

// Compiles a level source with the level compiler into the stage file `out`.
bool compileLevel(const std::filesystem::path& source, const std::filesystem::path& out);

// Every file and folder under `root`, by path relative to it, with what tells two states of it
// apart: "folder", or a file's size and a hash of its bytes. Files larger than `hashUpTo` bytes
// give their size and time of last writing instead, for tests that look many times at a folder
// whose large files (the archives, the programs) no write of the game touches. With
// `skipPakCopies` the copies unpacked from the archives ("TMP..." in `root`), which come and go
// with loading, are left out.
std::map<std::string, std::string> folderSnapshot(
    const std::filesystem::path& root,
    std::uintmax_t hashUpTo = std::numeric_limits<std::uintmax_t>::max(),
    bool skipPakCopies = false);

// Files in `folder` whose names start with `prefix`, ignoring letter case.
std::vector<std::string> filesStartingWith(const std::filesystem::path& folder,
                                           const std::string& prefix);

// What a command line run through the shell printed on its standard output, and how it ended.
struct CommandResult {
  int code = -1;  // the exit code, or -1 when the program did not exit by itself (a signal)
  std::string out;
};
CommandResult runCommand(const std::string& command);
// `s` in single quotes for the shell (test paths hold no single quote).
std::string shellQuoted(const std::string& s);

}  // namespace testing_support
