// A damaged installation: every picture and sound start-up loads taken out of DATA.BIN one at a
// time, and for each kind of file a representative left empty, cut short, overwritten with noise
// or too small for the frames cut from it; the font, the two archives and the music likewise.
// Start-up must stop with one message naming the file (or go on, where the game can do without
// it), and must not touch the player's files nor leave a copy behind.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "build_config.h"
#include "data/pak.h"
#include "game/game.h"
#include "platform/canvas.h"
#include "platform/strings.h"
#include "shell/keys.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {
namespace fs = std::filesystem;
using testing_support::HeadlessGame;
using testing_support::TempDir;
using Bytes = std::vector<std::uint8_t>;
using Entries = std::vector<std::pair<std::string, Bytes>>;

const fs::path kGameDir = SANDKEEP_GAME_DIR;

// The entries of the built DATA.BIN, read back with the game's own reader and named as the game
// asks for them.
Entries readShippedEntries() {
  TempDir work;
  fs::copy(kGameDir / "DATA.BIN", work / "DATA.BIN");
  platform::FileSystem files(work.str());
  data::Pak p;
  if (!data::openpak(files, p, "DATA.BIN"))
    throw std::runtime_error("the built DATA.BIN cannot be read");
  std::vector<std::string> asked = {"keys.cfg"};
  for (const shell::StartupFile& f : shell::startupfiles())
    if (!f.loose) asked.push_back(f.file);
  Entries out;
  for (int i = 1; i <= p.packcount; ++i) {
    std::string name = p.pakfiles[i];
    for (const std::string& a : asked)
      if (platform::Upper(a) == name) name = a;
    Bytes bytes;
    if (!files.readAll(data::pak(files, p, name), bytes))
      throw std::runtime_error("cannot extract " + name);
    out.emplace_back(name, std::move(bytes));
  }
  data::pakclean(files, p);
  return out;
}

const Entries& shipped() {
  static const Entries entries = readShippedEntries();
  return entries;
}

const Bytes& shippedBytes(const std::string& name) {
  for (const auto& [n, b] : shipped())
    if (n == name) return b;
  throw std::runtime_error(name + " is not in DATA.BIN");
}

// Bytes that are no file format at all, the same on every run.
Bytes noise(std::size_t n) {
  Bytes b(n);
  std::uint32_t x = 0x9E3779B9u;
  for (auto& byte : b) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    byte = static_cast<std::uint8_t>(x >> 24);
  }
  return b;
}

enum class Damage { Missing, Empty, Half, LastBytes, Noise, NoiseInside, OneFrameShort };

const char* damageName(Damage d) {
  switch (d) {
    case Damage::Missing:
      return "Missing";
    case Damage::Empty:
      return "Empty";
    case Damage::Half:
      return "Half";
    case Damage::LastBytes:
      return "LastBytesLost";
    case Damage::Noise:
      return "Noise";
    case Damage::NoiseInside:
      return "NoiseInside";
    case Damage::OneFrameShort:
      return "OneFrameShort";
  }
  return "";
}

// `good` damaged as `d`. NoiseInside overwrites 64 bytes a third of the way in; OneFrameShort is a
// valid picture with room for one frame fewer than the strip is cut into.
Bytes damaged(const Bytes& good, Damage d, const shell::StartupFile& f) {
  switch (d) {
    case Damage::Missing:
    case Damage::Empty:
      return {};
    case Damage::Half:
      return Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    case Damage::LastBytes:
      return Bytes(good.begin(), good.end() - std::min<std::ptrdiff_t>(8, good.size()));
    case Damage::Noise:
      return noise(good.size());
    case Damage::NoiseInside: {
      Bytes b = good;
      const Bytes n = noise(64);
      std::copy(n.begin(), n.end(), b.begin() + static_cast<std::ptrdiff_t>(b.size() / 3));
      return b;
    }
    case Damage::OneFrameShort:
      return platform::encodePng(
          platform::Surface(f.cellw * (f.frames - 1), f.cellh, platform::rgb(200, 120, 40)));
  }
  return {};
}

std::string hostPath(const std::string& gamePath) {
  std::string s = gamePath;
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

// A copy of the built game folder as a player has it: settings, key bindings, progress and a
// level of their own beside the game's files.
class PlayerFolder {
 public:
  PlayerFolder() {
    testing_support::copyGameFolder(dir_.path());
    testing_support::writeBytes(dir_ / "prefs.ini", {0});
    testing_support::writeBytes(dir_ / "dkeys.cfg", {32, 30, 17, 31, 28});
    testing_support::writeBytes(dir_ / "Played.Bin", Bytes(70, 1));
    fs::create_directories(dir_ / "PlayerLevels");
    testing_support::writeBytes(dir_ / "PlayerLevels" / "MYLEVEL", noise(300));
  }

  const fs::path& path() const { return dir_.path(); }
  fs::path operator/(const std::string& name) const { return dir_ / name; }

  // DATA.BIN packed anew by the project's packer: every shipped entry, with `name` replaced by
  // `bytes`, or left out when `keep` is false.
  void repack(const std::string& name, const Bytes& bytes, bool keep) {
    Entries entries;
    for (const auto& [n, b] : shipped()) {
      if (n != name)
        entries.emplace_back(n, b);
      else if (keep)
        entries.emplace_back(n, bytes);
    }
    TempDir scratch;
    ASSERT_TRUE(testing_support::packArchive(dir_ / "DATA.BIN", entries, scratch.path()));
  }

  // Every file and folder under the folder.
  std::map<std::string, std::string> snapshot() const {
    return testing_support::folderSnapshot(dir_.path());
  }

 private:
  TempDir dir_;
};

// ---- Files start-up cannot do without ----

struct BrokenCase {
  std::string label;
  std::string names;   // the file the message must name
  std::string reason;  // what the message must say about it
  std::function<void(PlayerFolder&)> damage;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
  *os << c.label;
}

std::string testName(const std::string& s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  return out;
}

std::string extensionOf(const std::string& file) {
  return platform::Lower(file.substr(file.rfind('.')));
}

// Breaks one file start-up loads: an entry of DATA.BIN, or a loose file of the folder.
BrokenCase breakFile(const shell::StartupFile& f, Damage d) {
  const std::string reason = d == Damage::Missing         ? "missing"
                             : d == Damage::OneFrameShort ? "too small"
                                                          : "damaged";
  BrokenCase c{std::string(damageName(d)) + "_" + testName(f.file), f.file, reason, nullptr};
  c.damage = [f, d](PlayerFolder& folder) {
    if (f.loose) {
      const fs::path file = folder / hostPath(f.file);
      const Bytes good = testing_support::readBytes(file);
      if (d == Damage::Missing)
        fs::remove(file);
      else
        testing_support::writeBytes(file, damaged(good, d, f));
    } else {
      folder.repack(f.file, damaged(shippedBytes(f.file), d, f), d != Damage::Missing);
    }
  };
  return c;
}

std::vector<BrokenCase> brokenCases() {
  std::vector<BrokenCase> cases;
  const std::vector<shell::StartupFile> files = shell::startupfiles();
  for (const shell::StartupFile& f : files) cases.push_back(breakFile(f, Damage::Missing));

  // One file of every kind, source and format stands for the others of its group.
  std::set<std::string> groups;
  for (const shell::StartupFile& f : files) {
    const std::string group =
        std::to_string(f.kind) + (f.loose ? " loose " : " packed ") + extensionOf(f.file);
    if (!groups.insert(group).second) continue;
    for (Damage d : {Damage::Empty, Damage::Half, Damage::LastBytes, Damage::Noise})
      cases.push_back(breakFile(f, d));
    if (f.kind == shell::StartupFile::Strip) cases.push_back(breakFile(f, Damage::OneFrameShort));
    // Sounds and PNG pictures carry checksums, so damage inside them is found too. A BMP or JPEG
    // with noise inside is still a picture, only a wrong one.
    const std::string ext = extensionOf(f.file);
    if (ext == ".ogg" || ext == ".png") cases.push_back(breakFile(f, Damage::NoiseInside));
  }

  const std::string font = platform::kSystemFontBold;
  auto fontCase = [&](Damage d) {
    const std::string reason = d == Damage::Missing ? "missing" : "damaged";
    return BrokenCase{std::string(damageName(d)) + "_Font", font, reason,
                      [font, d](PlayerFolder& p) {
                        const Bytes good = testing_support::readBytes(p / font);
                        if (d == Damage::Missing)
                          fs::remove(p / font);
                        else
                          testing_support::writeBytes(p / font, damaged(good, d, {}));
                      }};
  };
  for (Damage d : {Damage::Missing, Damage::Empty, Damage::Half, Damage::LastBytes, Damage::Noise})
    cases.push_back(fontCase(d));

  // An archive that loses its last bytes loses the last records of its directory, fewer than its
  // count: it is refused as damaged, like one cut in half.
  for (const std::string archive : {"DATA.BIN", "LEVELS.BIN"}) {
    for (Damage d :
         {Damage::Missing, Damage::Empty, Damage::Half, Damage::LastBytes, Damage::Noise}) {
      const std::string reason = d == Damage::Missing ? "missing" : "is damaged";
      cases.push_back({std::string(damageName(d)) + "_" + testName(archive), archive, reason,
                       [archive, d](PlayerFolder& p) {
                         const Bytes good = testing_support::readBytes(p / archive);
                         if (d == Damage::Missing)
                           fs::remove(p / archive);
                         else
                           testing_support::writeBytes(p / archive, damaged(good, d, {}));
                       }});
    }
  }
  return cases;
}

class BrokenAssetTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenAssetTest, StartUpStopsWithAMessageNamingTheFileAndTouchesNothing) {
  const BrokenCase& c = GetParam();
  PlayerFolder folder;
  c.damage(folder);
  const auto before = folder.snapshot();

  std::string fatal;
  std::vector<std::string> shown;
  {
    // Should start-up get through after all, the menu ends at once instead of running on.
    platform::HeadlessOptions options;
    options.frameLimit = 5;
    HeadlessGame hg(folder.path().string(), std::move(options));
    EXPECT_EQ(shell::runprogram(*hg.game, fatal), 1);
    shown = hg.backend->errors();
  }
  EXPECT_NE(fatal.find(c.names), std::string::npos) << fatal;
  EXPECT_NE(fatal.find(c.reason), std::string::npos) << fatal;
  EXPECT_EQ(fatal.rfind("Sandkeep Ruzo cannot start: ", 0), 0u) << fatal;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], fatal);
  EXPECT_TRUE(folder.snapshot() == before) << "start-up changed the folder";
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenAssetTest, ::testing::ValuesIn(brokenCases()),
                         [](const auto& info) { return info.param.label; });

// ---- Files the game can do without ----

// The music is read loose whenever a screen starts it. A song that cannot be played leaves its
// screens silent; start-up says which file it is, and the game goes on.
struct MusicCase {
  std::string song;
  Damage damage;
};

void PrintTo(const MusicCase& c, std::ostream* os) {
  *os << damageName(c.damage) << " " << c.song;
}

class BrokenMusicTest : public ::testing::TestWithParam<MusicCase> {};

TEST_P(BrokenMusicTest, TheMenuGoesOnSilentlyAndTheFileIsNamed) {
  const MusicCase& c = GetParam();
  PlayerFolder folder;
  const fs::path file = folder / hostPath(c.song);
  const Bytes good = testing_support::readBytes(file);
  if (c.damage == Damage::Missing)
    fs::remove(file);
  else
    testing_support::writeBytes(file, damaged(good, c.damage, {}));
  const auto before = folder.snapshot();

  platform::HeadlessOptions options;
  options.frameLimit = 30;
  HeadlessGame hg(folder.path().string(), std::move(options));
  game::Game& g = *hg.game;
  std::string fatal;
  testing::internal::CaptureStderr();
  const int code = shell::runprogram(g, fatal);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 0) << fatal;
  EXPECT_EQ(g.endreason, "frame limit");
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  EXPECT_TRUE(hg.backend->errors().empty());
  EXPECT_NE(said.find("the music \"" + c.song + "\""), std::string::npos) << said;
  EXPECT_NE(said.find(c.damage == Damage::Missing ? "is missing" : "is damaged"), std::string::npos)
      << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(g.rt.PlayMusic(c.song), 0);
  EXPECT_TRUE(folder.snapshot() == before) << "the game changed its own files";
}

std::vector<MusicCase> musicCases() {
  std::vector<MusicCase> cases;
  for (const std::string& song : shell::musicfiles()) cases.push_back({song, Damage::Missing});
  const std::string title = shell::musicfiles().front();
  for (Damage d :
       {Damage::Empty, Damage::Half, Damage::LastBytes, Damage::Noise, Damage::NoiseInside})
    cases.push_back({title, d});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Songs, BrokenMusicTest, ::testing::ValuesIn(musicCases()),
                         [](const auto& info) {
                           return std::string(damageName(info.param.damage)) + "_" +
                                  testName(info.param.song);
                         });

TEST(BrokenAssets, AWholeFolderStartsWithoutANote) {
  PlayerFolder folder;
  HeadlessGame hg(folder.path().string());
  std::string fatal;
  testing::internal::CaptureStderr();
  const bool ok = shell::startup(*hg.game, fatal);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ok) << fatal;
  EXPECT_EQ(said, "");
  for (const std::string& song : shell::musicfiles()) {
    const platform::Channel c = hg.game->rt.PlayMusic(song);
    EXPECT_NE(c, 0) << song;
    hg.game->rt.StopChannel(c);
  }
}

// The key names only label the answers in the keys dialogue of the options screen, which reads
// them long after start-up: without them the dialogue still binds keys, showing no names.
struct KeyNamesCase {
  Damage damage;
  std::string escName;  // the name the table gives scancode 1
};

void PrintTo(const KeyNamesCase& c, std::ostream* os) {
  *os << damageName(c.damage);
}

class BrokenKeyNamesTest : public ::testing::TestWithParam<KeyNamesCase> {};

TEST_P(BrokenKeyNamesTest, StartUpGoesOnAndTheTableHoldsOnlyWhatTheFileGives) {
  const KeyNamesCase& c = GetParam();
  PlayerFolder folder;
  folder.repack("keys.cfg", damaged(shippedBytes("keys.cfg"), c.damage, {}),
                c.damage != Damage::Missing);
  HeadlessGame hg(folder.path().string());
  game::Game& g = *hg.game;
  std::string fatal;
  testing::internal::CaptureStderr();
  const bool ok = shell::startup(g, fatal);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ok) << fatal;
  EXPECT_EQ(said.find("\"keys.cfg\" are missing") != std::string::npos, c.damage == Damage::Missing)
      << said;
  shell::fnloadkeymapdata(g);
  EXPECT_EQ(shell::fnfindkey(g, 1), c.escName);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenKeyNamesTest,
                         ::testing::Values(KeyNamesCase{Damage::Missing, ""},
                                           KeyNamesCase{Damage::Empty, ""},
                                           KeyNamesCase{Damage::Half, "ESC"},
                                           KeyNamesCase{Damage::Noise, ""}),
                         [](const auto& info) { return damageName(info.param.damage); });

// ---- The real program ----

std::string quoted(const std::string& s) {
  return "'" + s + "'";
}

TEST(BrokenAssets, TheSimulatorStopsWithTheMessageOnItsErrorStreamAndExitCodeOne) {
  PlayerFolder folder;
  folder.repack("Title.jpg", {}, false);
  const auto before = folder.snapshot();
  TempDir out;
  const std::string command =
      quoted(SANDKEEP_SIM) + " run --dir " + quoted(folder.path().string()) + " --frames 100 > " +
      quoted((out / "out.txt").string()) + " 2> " + quoted((out / "err.txt").string());
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const Bytes errBytes = testing_support::readBytes(out / "err.txt");
  const std::string err(errBytes.begin(), errBytes.end());
  EXPECT_EQ(err.rfind("Sandkeep Ruzo cannot start: the picture \"Title.jpg\" is missing", 0), 0u)
      << err;
  const Bytes outBytes = testing_support::readBytes(out / "out.txt");
  const std::string printed(outBytes.begin(), outBytes.end());
  EXPECT_NE(printed.find("\"error\":\"Sandkeep Ruzo cannot start"), std::string::npos) << printed;
  EXPECT_NE(printed.find("\"display\":\"fullscreen\""), std::string::npos) << printed;
  EXPECT_TRUE(folder.snapshot() == before) << "the program changed the folder";
}

// The table above covers the whole archive: all DATA.BIN holds is what start-up loads, and the
// key names read later by the options screen.
TEST(BrokenAssets, EveryEntryOfTheArchiveIsLoadedByStartUpOrIsTheKeyNames) {
  std::set<std::string> loaded = {"keys.cfg"};
  for (const shell::StartupFile& f : shell::startupfiles()) {
    if (!f.loose) {
      EXPECT_TRUE(loaded.insert(f.file).second) << f.file << " is loaded twice";
    }
  }
  std::set<std::string> inArchive;
  for (const auto& [name, bytes] : shipped()) inArchive.insert(name);
  EXPECT_EQ(inArchive, loaded);
}

}  // namespace
