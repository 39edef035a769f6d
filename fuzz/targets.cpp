#include "targets.h"

#include "build_config.h"

#include <stdlib.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "data/pak.h"
#include "data/stagecodec.h"
#include "game/game.h"
#include "game/progress.h"
#include "game/stage.h"
#include "leveltext.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/movie.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "platform/strings.h"
#include "replay/replay.h"
#include "shell/keys.h"
#include "shell/prefs.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A check of what a reader left behind. A failure is a finding: it says what was wrong and
// aborts, which libFuzzer records as a crash with the input that caused it.
void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

// The private folder of this process: one game folder inside it, emptied for every input so no
// input sees what an earlier one left. Made on first use, removed when the process ends well.
class Workspace {
 public:
  Workspace() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = (base != nullptr && *base == '/') ? base : "/tmp";
    if (pattern.back() != '/') pattern += '/';
    pattern += "sandkeep-fuzz-XXXXXX";
    require(::mkdtemp(pattern.data()) != nullptr, "cannot make the private temporary folder");
    root_ = pattern;
    game_ = root_ / "game";
  }
  ~Workspace() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // An empty game folder, and nothing beside it.
  const fs::path& fresh() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root_))
      if (entry.path() != game_) fs::remove_all(entry.path(), ec);
    if (fs::is_directory(game_)) {
      for (const auto& entry : fs::directory_iterator(game_)) fs::remove_all(entry.path(), ec);
    } else {
      fs::remove_all(game_, ec);
      require(fs::create_directory(game_, ec), "cannot make the game folder");
    }
    return game_;
  }
  const fs::path& root() const { return root_; }
  const fs::path& game() const { return game_; }

 private:
  fs::path root_;
  fs::path game_;
};

Workspace& workspace() {
  static Workspace w;
  return w;
}

void writeHost(const fs::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  require(static_cast<bool>(out), "cannot write the input file");
}

Bytes readHost(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A reader reads; the file it was given is still there, byte for byte.
void requireUnchanged(const fs::path& file, const std::uint8_t* data, std::size_t size,
                      const char* what) {
  require(fs::is_regular_file(file) && readHost(file) == Bytes(data, data + size), what);
}

// The names in a folder.
std::vector<std::string> listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A headless game whose current folder is the game folder; nothing of start-up has run.
struct Session {
  explicit Session(const fs::path& folder)
      : rt(std::make_unique<platform::HeadlessBackend>(platform::HeadlessOptions{}),
           folder.string()),
        g(rt) {
    g.demo.assign(2, {});
    g.shell.apppath = rt.CurrentDir();
    g.shell.filepath = g.shell.apppath + "PlayerLevels\\";
  }
  platform::Runtime rt;
  game::Game g;
};

std::unique_ptr<Session> session(const fs::path& folder) {
  return std::make_unique<Session>(folder);
}

// ---- The pak ----

bool pakinitAs(platform::FileSystem& files, data::Pak& p, const std::string& name) {
  return data::openpak(files, p, name);
}

bool isUpper(const std::string& s) {
  return platform::Upper(s) == s;
}

// A directory as pakinit leaves it: a count within the table, every slot past it untouched, and
// nothing at all when the archive was refused.
void requireDirectorySane(const data::Pak& p, bool opened) {
  require(p.packcount >= 0 && p.packcount <= data::Pak::kMaxEntries, "entry count out of range");
  require(opened || p.packcount == 0, "a refused archive left entries");
  require(!opened || p.exeoffset >= 0, "an archive opened at a negative base");
  require(p.pakfiles[0].empty() && p.paklocate[0] == 0 && p.paksize[0] == 0, "slot 0 was used");
  for (int i = 1; i <= data::Pak::kMaxEntries; ++i) {
    if (i <= p.packcount) {
      require(isUpper(p.pakfiles[static_cast<std::size_t>(i)]), "an entry name is not upper case");
    } else {
      require(p.pakfiles[static_cast<std::size_t>(i)].empty() &&
                  p.paklocate[static_cast<std::size_t>(i)] == 0 &&
                  p.paksize[static_cast<std::size_t>(i)] == 0,
              "a slot past the count was filled");
    }
  }
}

bool sameDirectory(const data::Pak& a, const data::Pak& b) {
  return a.packcount == b.packcount && a.pakfiles == b.pakfiles && a.paklocate == b.paklocate &&
         a.paksize == b.paksize;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isTexture(const std::string& upperName) {
  return endsWith(upperName, ".PNG") || endsWith(upperName, ".JPG") || endsWith(upperName, ".BMP");
}

// The slot pak() and texpak() take for a name: the first of that name.
int firstSlot(const data::Pak& p, const std::string& name) {
  for (int i = 1; i <= p.packcount; ++i)
    if (p.pakfiles[static_cast<std::size_t>(i)] == name) return i;
  return 0;
}

// ---- The stage ----

constexpr const char* kLevelName = "fuzzlevel";

// The rooms of a stage in the order the world gives them back: row by row.
data::StageFile roomsInWorldOrder(data::StageFile s) {
  std::stable_sort(s.rooms.begin(), s.rooms.end(),
                   [](const data::StageRoom& a, const data::StageRoom& b) {
                     return std::tie(a.row, a.col) < std::tie(b.row, b.col);
                   });
  s.header = data::StageFile{}.header;
  return s;
}

int roomsFlagged(const data::World& w) {
  int n = 0;
  for (int rx = 0; rx <= data::kRoomsAcross; ++rx)
    for (int ry = 0; ry <= data::kRoomsDown; ++ry) {
      require(w.room(rx, ry) == 0 || w.room(rx, ry) == 1, "a room flag is neither 0 nor 1");
      require(w.room(rx, ry) == 0 || (rx < data::kRoomsAcross && ry < data::kRoomsDown),
              "a room outside the 6 x 6 grid exists");
      n += w.room(rx, ry);
    }
  return n;
}

// The counts the world keeps beside its lists agree with the lists.
void requireWorldConsistent(const game::Game& g) {
  const data::World& w = g.world;
  require(w.numofrooms == roomsFlagged(w), "the room count disagrees with the rooms");
  require(w.numofenemies == static_cast<int>(w.enemylist.size()), "enemy count disagrees");
  require(w.numoftraps == static_cast<int>(w.traplist.size()), "trap count disagrees");
  require(w.numofitems == static_cast<int>(w.itemlist.size()), "item count disagrees");
  require(w.numofstatus == static_cast<int>(w.statuslist.size()), "decoration count disagrees");
  require(w.numofgold == g.exitdoor.goldleft, "the gold count disagrees with the door");
}

void requireWorldEmpty(const game::Game& g) {
  const data::World& w = g.world;
  require(w.sn.empty() && w.msg == "Corrupt data", "a refused stage did not say so");
  require(w.numofrooms == 0 && roomsFlagged(w) == 0 && w.enemylist.size() == 0 &&
              w.traplist.size() == 0 && w.itemlist.size() == 0 && w.statuslist.size() == 0,
          "a refused stage changed the world");
  require(std::all_of(w.stagecells.begin(), w.stagecells.end(), [](int c) { return c == 0; }),
          "a refused stage changed tiles");
}

// Loads the bytes as a user level: in the editor (positions stay tiles) or in play.
std::unique_ptr<Session> loadUserLevel(const fs::path& folder, bool editor) {
  auto s = session(folder);
  game::Game& g = s->g;
  if (editor) {
    g.game.state = game::kStateEditor;
    g.world.editmode = 1;
  } else {
    g.game.state = game::kStateNextLevel;
    g.world.editmode = 0;
    g.run.user = 1;
    g.run.tutorial = 0;
  }
  game::loadstage(g, kLevelName);
  return s;
}

// ---- The solution ----

constexpr const char* kReplayName = "fuzzrun";
// Enough ticks to walk a short solution to its end and past it, cheap enough for every input.
constexpr int kReplayTicks = 12000;

bool tableEmpty(const game::Game& g) {
  for (const auto& row : g.demo)
    if (std::any_of(row.begin(), row.end(), [](int v) { return v != 0; })) return false;
  return true;
}

// ---- The movie ----

bool sameEvents(const std::vector<platform::MovieEvent>& a,
                const std::vector<platform::MovieEvent>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].frame != b[i].frame || a[i].kind != b[i].kind || a[i].a != b[i].a ||
        a[i].b != b[i].b || a[i].text != b[i].text)
      return false;
  return true;
}

void requireEventsSane(const std::vector<platform::MovieEvent>& events) {
  using Kind = platform::MovieEvent::Kind;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const platform::MovieEvent& e = events[i];
    require(e.frame >= 0, "an event before frame 0");
    require(i == 0 || events[i - 1].frame <= e.frame, "events out of frame order");
    switch (e.kind) {
      case Kind::KeyDown:
      case Kind::KeyUp:
        require(e.a > 0 && e.a < platform::key::kCount, "a key event's scancode is no key");
        break;
      case Kind::MouseDown:
      case Kind::MouseUp:
        require(e.a >= 1 && e.a <= 3, "a mouse button other than 1, 2 or 3");
        break;
      case Kind::Mouse:
        break;
      case Kind::Type:
        break;
      case Kind::PadDown:
      case Kind::PadUp:
        require(e.a >= 0 && e.a < platform::InputState::kPadButtons,
                "a controller button that is none");
        break;
      case Kind::FocusLost:
        break;
    }
    require(e.kind == Kind::Type || e.text.empty(), "text on an event that types nothing");
  }
}

}  // namespace

int fuzzPakinit(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = workspace().fresh();
  writeHost(folder / "DATA.BIN", data, size);
  platform::FileSystem files(folder.string());

  auto p = std::make_unique<data::Pak>();
  const bool opened = pakinitAs(files, *p, "DATA.BIN");
  requireDirectorySane(*p, opened);
  require(p->exeoffset == 0, "a plain archive got a base");

  // A missing archive falls back to Data.bin, which is this very file in other letters.
  auto fallback = std::make_unique<data::Pak>();
  require(pakinitAs(files, *fallback, "absent.bin") == opened, "the fallback read differently");
  require(sameDirectory(*p, *fallback), "the fallback read another directory");

  // The same bytes as an archive appended to a program, found through the trailer word.
  writeHost(folder / "GAME.EXE", data, size);
  auto appended = std::make_unique<data::Pak>();
  requireDirectorySane(*appended, pakinitAs(files, *appended, "GAME.EXE"));

  requireUnchanged(folder / "DATA.BIN", data, size, "reading the directory changed the archive");
  return 0;
}

int fuzzPakExtract(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = workspace().fresh();
  writeHost(folder / "DATA.BIN", data, size);
  platform::FileSystem files(folder.string());
  auto p = std::make_unique<data::Pak>();
  if (!pakinitAs(files, *p, "DATA.BIN")) return 0;

  // Every entry as the loaders ask for it: a copy with the prefix, or the name itself when the
  // entry cannot be used. A copy holds exactly the entry's bytes.
  for (int i = 1; i <= p->packcount; ++i) {
    const std::string name = p->pakfiles[static_cast<std::size_t>(i)];
    const std::string copy = data::pak(files, *p, name);
    if (copy == name) continue;
    const int slot = firstSlot(*p, name);
    require(slot != 0, "a copy was made of a name the directory lacks");
    require(files.fileType(copy) == 1, "pak() named a copy that is not there");
    require(files.fileSize(copy) == p->paksize[static_cast<std::size_t>(slot)],
            "a copy does not hold the entry's length");
  }
  // Textures extract under their own names, as a model's loader asks for them.
  for (int i = 1; i <= p->packcount; ++i) {
    const std::string name = p->pakfiles[static_cast<std::size_t>(i)];
    if (!isTexture(name)) continue;
    require(data::texpak(files, *p, name) == name, "texpak() renamed a texture");
  }
  requireUnchanged(folder / "DATA.BIN", data, size, "extracting changed the archive");

  // Cleaning up takes every copy away again; nothing was ever written outside the game folder.
  data::pakclean(files, *p);
  data::texpakclean(files, *p);
  for (const std::string& name : listing(folder))
    require(platform::Upper(name) == "DATA.BIN", "a copy was left in the game folder");
  require(listing(workspace().root()) == std::vector<std::string>{"game"},
          "something was written beside the game folder");
  return 0;
}

int fuzzLoadstage(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = workspace().fresh();
  fs::create_directory(folder / "PlayerLevels");
  const fs::path file = folder / "PlayerLevels" / kLevelName;
  writeHost(file, data, size);

  const Bytes bytes(data, data + size);
  data::StageFile decoded;
  std::string why;
  const bool whole = data::decodestage(bytes, decoded, why);

  // In the editor: loading and saving again gives back the level field for field.
  {
    auto s = loadUserLevel(folder, true);
    const game::Game& g = s->g;
    if (whole) {
      require(g.world.msg == "Stage Loaded Successfully" && g.world.sn == kLevelName,
              "a whole stage was not loaded");
      requireWorldConsistent(g);
      require(data::stagefromworld(g.world, g.player, g.exitdoor) == roomsInWorldOrder(decoded),
              "the editor does not hold the level the file holds");
    } else {
      requireWorldEmpty(g);
    }
  }
  // In play the positions become pixels; the counts still agree.
  {
    auto s = loadUserLevel(folder, false);
    if (whole) {
      requireWorldConsistent(s->g);
    } else {
      requireWorldEmpty(s->g);
    }
  }
  requireUnchanged(file, data, size, "loading changed the stage file");
  require(listing(folder) == std::vector<std::string>{"PlayerLevels"},
          "loading a user level left files behind");

  if (!whole) return 0;
  // The codec writes back the bytes it read (all that it read: bytes after the last decoration
  // are never looked at).
  Bytes encoded;
  require(data::encodestage(decoded, encoded, why), "a stage that reads cannot be written");
  require(encoded.size() == data::stagesize(decoded) && encoded.size() <= bytes.size() &&
              std::equal(encoded.begin(), encoded.end(), bytes.begin()),
          "the stage writes back other bytes");
  // The level compiler's text of it reads back as the same stage.
  data::StageFile parsed;
  levelc::Note error;
  std::vector<levelc::Note> warnings;
  require(levelc::parselevel(levelc::formatlevel(decoded), parsed, error, warnings),
          "the text of a stage does not parse");
  require(parsed == decoded, "the text of a stage parses as another stage");
  return 0;
}

int fuzzSolution(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = workspace().fresh();
  fs::create_directory(folder / "PlayerLevels");
  const fs::path file = folder / "PlayerLevels" / (std::string(kReplayName) + ".SOL");
  writeHost(file, data, size);

  auto s = session(folder);
  game::Game& g = s->g;
  g.run.user = 1;
  g.run.tutorial = 0;
  g.run.replayname = kReplayName;
  g.run.demomode = 1;
  replay::loadreplay(g);
  requireUnchanged(file, data, size, "loading changed the solution file");

  // The direct reader gives the same verdict on the same bytes.
  auto direct = session(folder);
  const bool read = replay::readsolution(direct->g, Bytes(data, data + size));
  require(read == (g.run.demomode == 1), "loadreplay and readsolution disagree");
  if (!read) {
    require(tableEmpty(g) && g.replay.totalactioncount == 0,
            "a refused solution changed the table");
    return 0;
  }
  require(g.demo == direct->g.demo, "loadreplay and readsolution filled different tables");
  const int n = g.replay.totalactioncount;
  require(n >= 1 && n <= replay::kTableSize - 1, "the action count lies outside the table");

  // Replayed as play replays it: every tick's code is an action byte, and the replay stays in
  // the table however long its runs claim to be.
  g.run.tutorial = 1;  // no replay banner: nothing is drawn
  g.replay.actioncount = 0;
  g.replay.actionno = 0;
  for (int tick = 0; tick < kReplayTicks; ++tick) {
    const int code = replay::replaycode(g);
    require(code >= 0 && code <= 255, "a replayed action is no action byte");
    replay::replaystep(g);
    require(g.replay.actioncount >= 0 && g.replay.actioncount < replay::kTableSize,
            "the replay left the table");
  }
  return 0;
}

int fuzzPrefs(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = workspace().fresh();
  writeHost(folder / "prefs.ini", data, size);
  auto s = session(folder);
  game::Game& g = s->g;
  g.shell.mode = 7;  // whatever was there before: the file decides
  shell::readprefs(g);
  require(g.shell.mode >= 0 && g.shell.mode <= 2, "the screen mode is out of range");
  require(g.shell.md == shell::modelabel(g.shell.mode), "the mode's label does not match it");
  // A byte the game writes is the mode it stands for.
  if (size > 0 && data[0] <= 2) require(g.shell.mode == data[0], "a valid mode was not kept");
  requireUnchanged(folder / "prefs.ini", data, size, "reading changed prefs.ini");
  return 0;
}

int fuzzDkeys(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = workspace().fresh();
  // Named in the letters the redefinition dialogue writes it in; the game reads "dkeys.cfg".
  writeHost(folder / "dKeys.cfg", data, size);
  auto s = session(folder);
  game::Game& g = s->g;
  game::Keys& k = g.keys;
  const std::array<int, 5> builtin{205, 203, 200, 208, 57};
  k.rightarrow = builtin[0];
  k.leftarrow = builtin[1];
  k.uparrow = builtin[2];
  k.downarrow = builtin[3];
  k.spacebar = builtin[4];
  shell::readkeyfile(g);
  const std::array<int, 5> bound{k.rightarrow, k.leftarrow, k.uparrow, k.downarrow, k.spacebar};
  for (int code : bound)
    require(code >= 0 && code < platform::key::kCount, "a key is bound outside the scancodes");
  if (size < 5) {
    require(bound == builtin, "a short key file changed the keys");
  } else {
    for (std::size_t i = 0; i < 5; ++i) require(bound[i] == data[i], "a key was not read");
  }
  requireUnchanged(folder / "dKeys.cfg", data, size, "reading changed dkeys.cfg");
  return 0;
}

int fuzzKeymap(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = workspace().fresh();
  writeHost(folder / "keys.cfg", data, size);
  auto s = session(folder);
  game::Game& g = s->g;
  g.keys.arrkeymap[0] = {"stale", "stale"};
  shell::fnloadkeymapdata(g);
  const auto& table = g.keys.arrkeymap;
  require(table[0][0].empty() && table[0][1].empty(), "entry 0 kept an earlier name");
  for (const auto& entry : table) {
    // Column 0 is a scancode in its decimal text, so fnfindkey can match it.
    require(entry[0].empty() || platform::Str(platform::ToInt(entry[0])) == entry[0],
            "a scancode column is not a number's text");
  }
  for (int code = 0; code < platform::key::kCount; ++code) {
    const std::string name = shell::fnfindkey(g, code);
    require(name.empty() || std::any_of(table.begin(), table.end(),
                                        [&](const auto& e) { return e[1] == name; }),
            "fnfindkey made up a name");
  }
  requireUnchanged(folder / "keys.cfg", data, size, "reading changed keys.cfg");
  require(listing(folder) == std::vector<std::string>{"keys.cfg"}, "reading left files behind");
  return 0;
}

int fuzzProgress(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = workspace().fresh();
  writeHost(folder / "Played.Bin", data, size);
  auto s = session(folder);
  game::Game& g = s->g;
  game::readprogress(g);
  require(g.played[0] == 0, "the progress reader wrote entry 0");
  for (int level = 1; level <= game::kShippedLevels; ++level) {
    const int expected = static_cast<std::size_t>(level) <= size ? data[level - 1] : 0;
    require(g.played[static_cast<std::size_t>(level)] == expected, "a level's entry was misread");
  }
  requireUnchanged(folder / "Played.Bin", data, size, "reading changed Played.Bin");
  return 0;
}

int fuzzMovie(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<platform::MovieEvent> events;
  std::string error;
  const bool parsed = platform::parseMovie(text, events, error);
  if (parsed) {
    requireEventsSane(events);
  } else {
    require(error.rfind("movie line ", 0) == 0, "a refused movie does not name its line");
  }

  // The driver's file reader adds the file and nothing else.
  const fs::path& folder = workspace().fresh();
  const fs::path file = folder / "input.movie";
  writeHost(file, data, size);
  std::vector<platform::MovieEvent> fromFile;
  std::string why;
  const platform::MovieFile result = platform::readMovieFile(file.string(), fromFile, why);
  if (size > platform::kMovieFileLimit) {
    require(result == platform::MovieFile::CannotBeRead && fromFile.empty(),
            "a movie file beyond the size limit was read");
    return 0;
  }
  const bool read = result == platform::MovieFile::Read;
  require(read == parsed, "the movie file reads differently from its text");
  if (read) {
    require(sameEvents(events, fromFile), "the movie file gives other events than its text");
  } else {
    require(why == file.string() + ": " + error, "the movie file's message differs");
  }
  return 0;
}

int fuzzLevelSource(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  data::StageFile stage;
  levelc::Note error;
  std::vector<levelc::Note> warnings;
  if (!levelc::parselevel(text, stage, error, warnings)) {
    require(!error.text.empty(), "a refused source does not say why");
    require(error.line >= 0, "a refused source names a line before the first");
    return 0;
  }
  // The canonical text of what parsed reads back as the same stage and formats the same again.
  const std::string canonical = levelc::formatlevel(stage);
  data::StageFile again;
  std::vector<levelc::Note> more;
  require(levelc::parselevel(canonical, again, error, more), "the canonical text does not parse");
  require(again == stage, "the canonical text parses as another stage");
  require(levelc::formatlevel(again) == canonical, "formatting is not stable");
  // Whatever the compiler accepts it can write, and the game reads back the same.
  Bytes bytes;
  std::string why;
  require(data::encodestage(stage, bytes, why), "a source that parses cannot be compiled");
  data::StageFile decoded;
  require(data::decodestage(bytes, decoded, why), "a compiled stage does not load");
  require(decoded == stage, "a compiled stage loads as another stage");
  return 0;
}

std::span<const Target> targets() {
  static constexpr Target kTargets[] = {
      {"pakinit", fuzzPakinit},     {"pakextract", fuzzPakExtract},
      {"loadstage", fuzzLoadstage}, {"solution", fuzzSolution},
      {"prefs", fuzzPrefs},         {"dkeys", fuzzDkeys},
      {"keymap", fuzzKeymap},       {"progress", fuzzProgress},
      {"movie", fuzzMovie},         {"levelsource", fuzzLevelSource},
  };
  return kTargets;
}

}  // namespace fuzz
