// A game folder that takes no writes (read-only media, a full disk): the game still starts, plays
// a level and goes back to the menu, keeps its settings in the player's own data folder, and
// leaves the game's folder exactly as it found it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/headless/movie.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {
namespace fs = std::filesystem;
using testing_support::HeadlessGame;
using testing_support::TempDir;

// From the menu into level 1, some walking and a jump, Esc and Y back to the menu, then Esc and
// Y once more to end the program.
constexpr const char* kMovie =
    "5 hit space\n"
    "10 mouse 50 80\n"
    "12 click 1\n"
    "20 hit space\n"
    "40 down right\n"
    "90 hit space\n"
    "120 up right\n"
    "140 hit esc\n"
    "146 hit y\n"
    "200 hit esc\n"
    "206 hit y\n";
constexpr int kFrameLimit = 400;

// Makes every file under `root` read-only for everyone and every folder read-and-enter only.
void makereadonly(const fs::path& root) {
  for (const auto& entry : fs::recursive_directory_iterator(root))
    ::chmod(entry.path().c_str(), entry.is_directory() ? 0555 : 0444);
  ::chmod(root.c_str(), 0555);
}

TEST(ReadOnlyFolder, TheRealProgramStartsPlaysAndGoesBackToTheMenuWritingNothing) {
  TempDir root;
  ::chmod(root.path().c_str(), 0755);
  const fs::path game = root / "game";
  const fs::path tmp = root / "tmp";  // the program's own scratch space, to see it cleaned
  fs::create_directories(game);
  fs::create_directories(tmp);
  ::chmod(tmp.c_str(), 01777);
  testing_support::copyGameFolder(game);
  testing_support::writeBytes(game / "prefs.ini", {0});
  const fs::path movie = root / "menu-play-menu.movie";
  std::ofstream(movie) << kMovie;
  ::chmod(movie.c_str(), 0644);
  makereadonly(game);
  const auto before = testing_support::folderSnapshot(game);

  // The player's files go to their own data folder, here one of the test's.
  const fs::path data = root / "data";
  fs::create_directories(data);
  ::chmod(data.c_str(), 01777);
  // The superuser writes whatever the permissions say, so the program runs as nobody then.
  std::string command = "TMPDIR=" + testing_support::shellQuoted(tmp.string()) +
                        " XDG_DATA_HOME=" + testing_support::shellQuoted(data.string()) + " ";
  if (::geteuid() == 0) command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  command += testing_support::shellQuoted(SANDKEEP_SIM) + " run --dir " +
             testing_support::shellQuoted(game.string()) + " --movie " +
             testing_support::shellQuoted(movie.string()) + " --frames " +
             std::to_string(kFrameLimit) + " 2>&1";
  const testing_support::CommandResult r = testing_support::runCommand(command);
  ASSERT_EQ(r.code, 0) << r.out;
  const nlohmann::json result = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(result.is_discarded()) << r.out;
  EXPECT_TRUE(result["error"].is_null()) << r.out;
  EXPECT_EQ(result["ended"], true) << "the program did not get back to the menu and quit";
  EXPECT_LT(result["frames"].get<int>(), kFrameLimit);
  EXPECT_EQ(testing_support::folderSnapshot(game), before);
  EXPECT_TRUE(fs::is_empty(tmp)) << "the scratch copies were not cleaned up";
  // The player's own folder was made for what the game cannot keep beside itself; the prefs.ini
  // beside the game was read from there, not copied.
  EXPECT_TRUE(fs::is_directory(data / "sandkeep-ruzo" / "PlayerLevels"));
  EXPECT_FALSE(fs::exists(data / "sandkeep-ruzo" / "prefs.ini"));

  // A read-only prefs.ini is still read: a window this time (the superuser writes the byte).
  if (::geteuid() == 0) {
    testing_support::writeBytes(game / "prefs.ini", {1});
    const testing_support::CommandResult window = testing_support::runCommand(
        command.substr(0, command.find(" --movie")) + " --frames 5 2>&1");
    ASSERT_EQ(window.code, 0) << window.out;
    EXPECT_NE(window.out.find("\"display\":\"window\""), std::string::npos) << window.out;
  }

  // Give the folders back their write bit so the temporary folder can go.
  for (const auto& entry : fs::recursive_directory_iterator(game))
    if (entry.is_directory()) ::chmod(entry.path().c_str(), 0755);
  ::chmod(game.c_str(), 0755);
}

// A disk that takes no byte at all, not even in the temporary folder, leaves nowhere to unpack
// the pictures into: start-up stops with a message naming the archive, and nothing is lost.
TEST(ReadOnlyFolder, ADiskThatTakesNothingAnywhereStopsStartUpWithAMessage) {
  TempDir dir;
  testing_support::copyGameFolder(dir.path());
  testing_support::writeBytes(dir / "prefs.ini", {1});
  fs::create_directories(dir / "PlayerLevels");  // a folder takes no room; start-up makes it
  const auto before = testing_support::folderSnapshot(dir.path());
  HeadlessGame hg(dir.str());
  game::Game& g = *hg.game;
  g.rt.files().failWritesAfter(0);
  std::string fatal;
  EXPECT_NE(shell::runprogram(g, fatal), 0);
  EXPECT_NE(fatal.find("DATA.BIN"), std::string::npos) << fatal;
  EXPECT_EQ(g.shell.mode, 1);  // the setting was read, and stays as it was
  EXPECT_EQ(testing_support::folderSnapshot(dir.path()), before);
}

}  // namespace
