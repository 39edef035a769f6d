// The folder the player's files live in: beside a game that can be written, in the per-user data
// folder beside one that cannot, and a clear reason when neither can be used.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "desktop/unprivileged.h"
#include "platform/playerfolder.h"
#include "support/testgame.h"

namespace {
namespace fs = std::filesystem;
using desktop_test::asUnprivileged;
using desktop_test::ScopedEnv;
using testing_support::TempDir;

struct DataFolderCase {
  std::optional<std::string> xdg, home;
  std::string expected;
};

TEST(PlayerFolder, TheUserDataFolderFollowsTheBaseDirectoryRules) {
  const DataFolderCase cases[] = {
      {"/data/here", "/home/ruzo", "/data/here/sandkeep-ruzo"},
      {"/data/here/", "/home/ruzo", "/data/here/sandkeep-ruzo"},
      {std::nullopt, "/home/ruzo", "/home/ruzo/.local/share/sandkeep-ruzo"},
      {"", "/home/ruzo/", "/home/ruzo/.local/share/sandkeep-ruzo"},
      // A relative XDG_DATA_HOME is to be ignored.
      {"relative/data", "/home/ruzo", "/home/ruzo/.local/share/sandkeep-ruzo"},
      {std::nullopt, std::nullopt, ""},
      {std::nullopt, "not/absolute", ""},
  };
  for (const DataFolderCase& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(platform::hostUserDataFolder(), c.expected)
        << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
  }
}

TEST(PlayerFolder, AGameFolderThatCanBeWrittenKeepsThePlayersFiles) {
  TempDir game;
  TempDir data;
  ScopedEnv xdg("XDG_DATA_HOME", data.str());
  const platform::PlayerFolder f = platform::choosePlayerFolder(game.str() + "/");
  EXPECT_EQ(f.host, game.str());
  EXPECT_EQ(f.problem, "");
  EXPECT_FALSE(fs::exists(data / "sandkeep-ruzo")) << "nothing is made where it is not needed";
  EXPECT_TRUE(fs::is_empty(game.path())) << "the probe of the folder was left behind";
}

// An installed game: its folder belongs to the system; the player's files go to their own data
// folder, made on first use (its parents too).
TEST(PlayerFolder, AnInstalledGameKeepsThemInTheUserDataFolder) {
  TempDir root;
  ::chmod(root.path().c_str(), 0755);
  const fs::path game = root / "game";
  const fs::path home = root / "home";
  fs::create_directories(game);
  fs::create_directories(home);
  ::chmod(game.c_str(), 0555);
  ::chown(home.c_str(), desktop_test::kNobody, desktop_test::kNobody);
  ::chmod(home.c_str(), 0755);
  const auto out = asUnprivileged([&] {
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv h("HOME", home.string());
    const platform::PlayerFolder f = platform::choosePlayerFolder(game.string());
    return f.host + "|" + f.problem;
  });
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, (home / ".local/share/sandkeep-ruzo").string() + "|");
  EXPECT_TRUE(fs::is_directory(home / ".local/share/sandkeep-ruzo"));
  ::chmod(game.c_str(), 0755);
}

struct BlockedCase {
  const char* what;
  bool fileInTheWay;  // a file where the data folder should be, or a folder that takes nothing
};

// Neither folder can be used: the game's folder comes back (its files can still be read) with a
// reason naming both, for the one message the player gets.
TEST(PlayerFolder, WhenNeitherFolderCanBeWrittenTheReasonNamesBoth) {
  for (const BlockedCase c : {BlockedCase{"file in the way", true}, {"read-only data", false}}) {
    TempDir root;
    ::chmod(root.path().c_str(), 0755);
    const fs::path game = root / "game";
    const fs::path data = root / "data";
    fs::create_directories(game);
    fs::create_directories(data);
    if (c.fileInTheWay) {
      testing_support::writeBytes(data / "sandkeep-ruzo", {1});
      ::chmod(data.c_str(), 0777);
    } else {
      ::chmod(data.c_str(), 0555);
    }
    ::chmod(game.c_str(), 0555);
    const auto out = asUnprivileged([&] {
      ScopedEnv xdg("XDG_DATA_HOME", data.string());
      const platform::PlayerFolder f = platform::choosePlayerFolder(game.string());
      return f.host + "|" + f.problem;
    });
    ASSERT_TRUE(out) << c.what;
    const std::string host = out->substr(0, out->find('|'));
    const std::string problem = out->substr(out->find('|') + 1);
    EXPECT_EQ(host, game.string()) << c.what;
    EXPECT_NE(problem.find(game.string()), std::string::npos) << c.what << ": " << problem;
    EXPECT_NE(problem.find((data / "sandkeep-ruzo").string()), std::string::npos)
        << c.what << ": " << problem;
    ::chmod(game.c_str(), 0755);
    ::chmod(data.c_str(), 0755);
  }
}

// The player's own folder, with their files in it, that they may read but no longer write (its
// permissions changed, a disk mounted read-only): it stays their folder, so everything in it is
// read, and the reason names it.
TEST(PlayerFolder, AUserDataFolderThatCannotBeWrittenIsStillRead) {
  TempDir root;
  ::chmod(root.path().c_str(), 0755);
  const fs::path game = root / "game";
  const fs::path data = root / "data";
  const fs::path own = data / "sandkeep-ruzo";
  fs::create_directories(game);
  fs::create_directories(own / "PlayerLevels");
  testing_support::writeBytes(own / "prefs.ini", {1});
  testing_support::writeBytes(own / "PlayerLevels" / "mine", {1, 2, 3});
  ::chmod(game.c_str(), 0555);
  ::chmod(own.c_str(), 0555);
  const auto out = asUnprivileged([&] {
    ScopedEnv xdg("XDG_DATA_HOME", data.string());
    const platform::PlayerFolder f = platform::choosePlayerFolder(game.string());
    return f.host + "|" + f.problem;
  });
  ASSERT_TRUE(out);
  EXPECT_EQ(out->substr(0, out->find('|')), own.string());
  const std::string problem = out->substr(out->find('|') + 1);
  EXPECT_NE(problem.find(own.string()), std::string::npos) << problem;
  EXPECT_NE(problem.find("can be written"), std::string::npos) << problem;
  EXPECT_EQ(testing_support::readBytes(own / "prefs.ini"), std::vector<std::uint8_t>{1});
  ::chmod(game.c_str(), 0755);
  ::chmod(own.c_str(), 0755);
}

// Only files of the safe writes' own patterns go, an older version's beside the file it was to
// replace; the player's look-alikes (a level named like an older leftover with nothing of that
// name beside it), a folder of such a name and whatever is in folders below stay.
TEST(PlayerFolder, LeftoversOfKilledWritesAreRemovedAndNothingElse) {
  TempDir dir;
  const std::vector<std::string> stale = {".sk-a1B2c3", ".sk-write-Zz09aA", "mine.sk-x7Y8z9",
                                          "mine.sk-1f2c-18b3a9c-0"};
  const std::vector<std::string> kept = {
      "mine", "mine.sk-1", ".sk-abc", "mine.sk-abcdefg", "castle.sk-level1", "sub/.sk-a1B2c3"};
  for (const std::string& n : stale) testing_support::writeBytes(dir / n, {7});
  for (const std::string& n : kept) {
    fs::create_directories((dir / n).parent_path());
    testing_support::writeBytes(dir / n, {8});
  }
  fs::create_directories(dir / ".sk-Folder");
  EXPECT_EQ(platform::removeWriteLeftovers(dir.str()), static_cast<int>(stale.size()));
  for (const std::string& n : stale) EXPECT_FALSE(fs::exists(dir / n)) << n;
  for (const std::string& n : kept) EXPECT_TRUE(fs::exists(dir / n)) << n;
  EXPECT_TRUE(fs::is_directory(dir / ".sk-Folder"));
  EXPECT_EQ(platform::removeWriteLeftovers((dir / "no such folder").string()), 0);
}

}  // namespace
