/*
 * Gives each test a private folder to work in and a headless game to run in it. A test makes a
 * TempDir, fills it with copyGameFolder, and passes its path to startedGame, which parses the
 * movie, builds the backend, runtime and game in that order, and runs the start-up; scheduleMovie
 * can add input later. Archives and stage files are made by running the project's own tools
 * through the shell, with paths put in single quotes.
 */
#include "support/testgame.h"

#include <gtest/gtest.h>

#include "build_config.h"
#include "game/stage.h"
#include "platform/headless/movie.h"
#include "play/gameloop.h"
#include "shell/startup.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace testing_support {
namespace fs = std::filesystem;

// mkdtemp overwrites the six X's in place, so it needs a writable string, and path_ is taken only
// after the call.
TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "sandkeep-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

// The error_code overload reports a failed removal in ec instead of throwing, which would end the
// program from a destructor.
TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

// `dest` must already exist. DATA.BIN stands as the sign that the build has filled the source
// folder.
void copyGameFolder(const fs::path& dest) {
  const fs::path src = SANDKEEP_GAME_DIR;
  if (!fs::exists(src / "DATA.BIN")) throw std::runtime_error("the game folder is not built");
  for (const auto& entry : fs::directory_iterator(src)) {
    const std::string name = entry.path().filename().string();
    // Settings, progress and user levels belong to whoever played in the build folder.
    std::string lower = name;
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "prefs.ini" || lower == "dkeys.cfg" || lower == "played.bin" ||
        lower == "playerlevels")
      continue;
    // Subfolders are copied whole; a file already present in `dest` makes the copy throw, as no
    // overwrite option is given.
    fs::copy(entry.path(), dest / name, fs::copy_options::recursive);
  }
}

void writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, just like an empty file.
std::vector<std::uint8_t> readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The raw pointer is taken before the move empties `b`. The game is built on the runtime, and
// members are destroyed in reverse order, so the game goes first.
HeadlessGame::HeadlessGame(const std::string& folder, platform::HeadlessOptions options) {
  auto b = std::make_unique<platform::HeadlessBackend>(std::move(options));
  backend = b.get();
  runtime = std::make_unique<platform::Runtime>(std::move(b), folder);
  game = std::make_unique<game::Game>(*runtime);
}

// With hashUpTo 1000, a file of 1000 bytes is hashed and one of 1001 gives its time. std::hash
// need not agree between program runs, so compare snapshots only within one.
std::map<std::string, std::string> folderSnapshot(const fs::path& root, std::uintmax_t hashUpTo,
                                                  bool skipPakCopies) {
  std::map<std::string, std::string> all;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::path relative = fs::relative(entry.path(), root);
    const std::string name = relative.string();
    // An empty parent path means the entry lies directly in `root`: "TMP1" is skipped, "sub/TMP1"
    // is kept.
    if (skipPakCopies && relative.parent_path().empty() && name.rfind("TMP", 0) == 0) continue;
    if (entry.is_directory()) {
      all[name] = "folder";
    } else if (entry.file_size() > hashUpTo) {
      all[name] = std::to_string(entry.file_size()) + " bytes, written " +
                  std::to_string(entry.last_write_time().time_since_epoch().count());
    } else {
      const std::vector<std::uint8_t> bytes = readBytes(entry.path());
      const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      all[name] = std::to_string(bytes.size()) + " bytes, hash " +
                  std::to_string(std::hash<std::string_view>{}(view));
    }
  }
  return all;
}

// The EXPECT checks record a failure but do not stop, so the caller gets a game object even then.
// `frameLimit` replaces any limit already in `options`.
std::unique_ptr<HeadlessGame> startedGame(const std::string& folder, const std::string& movie,
                                          int frameLimit, platform::HeadlessOptions options) {
  std::string why;
  EXPECT_TRUE(platform::parseMovie(movie, options.movie, why)) << why;
  options.frameLimit = frameLimit;
  auto hg = std::make_unique<HeadlessGame>(folder, std::move(options));
  std::string fatal;
  EXPECT_TRUE(shell::startup(*hg->game, fatal)) << fatal;
  return hg;
}

// The whole movie is parsed first, so one that fails schedules nothing.
bool scheduleMovie(HeadlessGame& hg, const std::string& movie, std::string& why) {
  std::vector<platform::MovieEvent> events;
  if (!platform::parseMovie(movie, events, why)) return false;
  for (platform::MovieEvent e : events) {
    // After 120 frames shown, an event for frame 5 is scheduled for frame 125.
    e.frame += static_cast<int>(hg.backend->frames());
    hg.backend->schedule(e);
  }
  return true;
}

namespace {
std::string quoted(const std::string& s) {
  return shellQuoted(s);
}
}  // namespace

void startPlayerLevel(game::Game& g, const std::string& name) {
  g.player.score = 0;
  g.player.lives = 2;
  g.player.xspeed = g.player.climbspeed = 3;
  g.world.editmode = 0;
  g.run.user = 1;
  g.run.userstage = name;
  g.run.sng = "Song1.ogg";
  // The play area spans x 16 to 783, and the origin moves by the same 16, so drawing at x 0 starts
  // at its left edge.
  g.rt.Viewport(16, 0, 768, 600);
  g.rt.Origin(16, 0);
  play::resetall(g);
  game::loadstage(g, name);
}

// Each entry's name is also its file name in `scratch`. Two entries with one name would share a
// file, and both would be packed with the later bytes, since the packer runs after all the
// writing.
bool packArchive(const fs::path& archive,
                 const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries,
                 const fs::path& scratch) {
  fs::create_directories(scratch);
  // Built by appending: GCC 12 in Release warns (wrongly) about string operator+ chains here.
  std::string cmd = quoted(SANDKEEP_PACK_TOOL);
  cmd += " --word-key ";
  cmd += std::to_string(static_cast<std::uint32_t>(buildconfig::kPakWordKey));
  cmd += " --position-key ";
  cmd += std::to_string(static_cast<std::uint32_t>(buildconfig::kPakPositionKey));
  cmd += " --out ";
  cmd += quoted(archive.string());
  for (const auto& [name, bytes] : entries) {
    writeBytes(scratch / name, bytes);
    cmd += ' ';
    cmd += quoted((scratch / name).string());
  }
  return std::system(cmd.c_str()) == 0;
}

bool compileLevel(const fs::path& source, const fs::path& out) {
  const std::string cmd =
      quoted(SANDKEEP_LEVELC) + " compile " + quoted(source.string()) + " " + quoted(out.string());
  return std::system(cmd.c_str()) == 0;
}

std::vector<std::string> filesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Shorter names are dropped here because the loop below indexes the name up to the prefix's
    // length. An empty prefix matches every name.
    if (name.size() < prefix.size()) continue;
    bool match = true;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      match = match && std::toupper(static_cast<unsigned char>(name[i])) ==
                           std::toupper(static_cast<unsigned char>(prefix[i]));
    if (match) found.push_back(name);
  }
  return found;
}

// Output is read to its end before pclose, so a command that prints more than a pipe holds does
// not block. If popen fails, the result keeps its code of -1 and empty output.
CommandResult runCommand(const std::string& command) {
  CommandResult r;
  std::FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return r;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) r.out.append(buffer, n);
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Within single quotes the shell expands nothing, so a path such as a b$c stays one unchanged
// word.
std::string shellQuoted(const std::string& s) {
  return "'" + s + "'";
}

}  // namespace testing_support
