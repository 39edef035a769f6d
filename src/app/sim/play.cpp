#include "app/sim/play.h"

#include "app/sim/args.h"
#include "app/sim/routesearch.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "build_config.h"
#include "data/pak.h"
#include "game/codes.h"
#include "game/game.h"
#include "game/momentfields.h"
#include "game/progress.h"
#include "game/stage.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/movie.h"
#include "platform/host.h"
#include "platform/hostread.h"
#include "platform/runtime.h"
#include "play/gameloop.h"
#include "render/stage.h"
#include "replay/replay.h"
#include "shell/levelstart.h"
#include "shell/startup.h"

namespace sim {
namespace {

using Json = nlohmann::ordered_json;

// A play that blocks in a prompt (Esc in play waits for Y or N) must not hang the driver: the
// frame limit allows for start-up and every tick, with room to spare.
constexpr std::int64_t kStartupFrameAllowance = 200000;

// Where the player's moves come from: Live uses the scheduled keys, Demo the solution stored with
// the stage, File a solution read from replayFile once the level has started.
enum class Source { Live, Demo, File };

struct PlayOptions {
  std::string stage;
  std::string dir = ".";
  bool user = false;
  int difficulty = game::kNormal;
  Source source = Source::Live;
  std::string replayFile;   // host path, with Source::File
  std::string replayBytes;  // what that file holds, read with the options
  // Frames counted from the first tick of play; start shifts them to the backend's own count.
  std::vector<platform::MovieEvent> keys;
  // An upper bound: play ends sooner when the state leaves kStatePlay. The backend's frame limit
  // is derived from it too.
  std::int64_t ticks = 3600;
  bool trace = false;
  std::set<std::int64_t> traceAt;  // ticks whose state is printed, without a whole trace
  bool cells = false;
  std::string recordFile;  // host path; empty: nothing written
  bool route = false;      // a route recorded into a solution: tutorials too are played live
  // Ticks whose picture is written to dumpDir. A set that is not empty also keeps drawing switched
  // on during play.
  std::set<std::int64_t> dumpAt;
  std::string dumpDir;
};

// Which stage STAGE names: a shipped level, a tutorial or a user level.
struct StageRef {
  int levelno = 0;  // 1..70 for a shipped level
  int tutno = 0;    // 1..11 for a tutorial
  // Set for a tutorial too, as "Tut3"; empty for a shipped level.
  std::string userstage;
};

// "LEVEL 5" or "Tut3", in any letter case; false for anything else.
bool parseShipped(const std::string& stage, StageRef& ref) {
  const std::string up = platform::Upper(stage);
  std::int64_t n = 0;
  // parseCount must accept everything after the prefix, so "level 05" gives 5 while "LEVEL 5a" and
  // "LEVEL 0" are refused.
  if (up.rfind("LEVEL ", 0) == 0 && parseCount(up.substr(6), n) && n >= 1 &&
      n <= game::kShippedLevels) {
    ref.levelno = static_cast<int>(n);
    return true;
  }
  if (up.rfind("TUT", 0) == 0 && parseCount(up.substr(3), n) && n >= 1 && n <= game::kTutorials) {
    ref.tutno = static_cast<int>(n);
    // Rebuilt from the number, so "TUT03" becomes "Tut3", the one spelling used from here on.
    ref.userstage = "Tut" + std::to_string(n);
    return true;
  }
  return false;
}

// Replaces whatever the file held. The folder must exist already, which is why dumpTick creates it
// first.
bool writeHostFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Returns 0, or after saying what is wrong 2 (a bad option or value) or 1 (a file it names
// cannot be read).
int parsePlay(const std::vector<std::string>& args, PlayOptions& o, std::ostream& err) {
  bool demo = false;
  std::string keysFile;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--dir" && value(v)) {
      o.dir = v;
    } else if (a == "--user") {
      o.user = true;
    } else if (a == "--difficulty" && value(v)) {
      if (v != "1" && v != "2") {
        err << "sandkeep-sim: --difficulty is 1 (normal) or 2 (hard)\n";
        return 2;
      }
      o.difficulty = v == "1" ? game::kNormal : game::kHard;
    } else if (a == "--demo") {
      demo = true;
    } else if (a == "--replay" && value(v)) {
      o.replayFile = platform::hostAbsolute(v);
    } else if (a == "--keys" && value(v)) {
      keysFile = v;
    } else if (a == "--ticks" && value(v)) {
      // Within the int range: the frame limit and the movie's frames are worked out from it.
      if (!parseWholeNumber(v, 1, kIntMax, o.ticks)) {
        err << "sandkeep-sim: --ticks needs a positive number up to " << kIntMax << "\n";
        return 2;
      }
    } else if (a == "--at" && value(v)) {
      if (!parseNumberList(v, 1, o.traceAt)) {
        err << "sandkeep-sim: --at takes tick numbers (from 1) separated by commas\n";
        return 2;
      }
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--cells") {
      o.cells = true;
    } else if ((a == "--record" || (a == "--out" && o.route)) && value(v)) {
      o.recordFile = platform::hostAbsolute(v);
    } else if (a == "--dump-at" && value(v)) {
      if (!parseNumberList(v, 1, o.dumpAt)) {
        err << "sandkeep-sim: --dump-at takes tick numbers (from 1) separated by commas\n";
        return 2;
      }
    } else if (a == "--dump-dir" && value(v)) {
      o.dumpDir = v;
    } else if (!a.empty() && a[0] != '-' && o.stage.empty()) {
      o.stage = a;
    } else {
      err << "sandkeep-sim: unknown or incomplete option " << a << "\n" << kPlayUsage;
      return 2;
    }
  }
  if (o.stage.empty()) {
    err << "sandkeep-sim: play needs a STAGE\n" << kPlayUsage;
    return 2;
  }
  if (demo && !o.replayFile.empty()) {
    err << "sandkeep-sim: --demo and --replay exclude each other\n";
    return 2;
  }
  o.source = demo ? Source::Demo : o.replayFile.empty() ? Source::Live : Source::File;
  if (!o.dumpAt.empty() && o.dumpDir.empty()) {
    err << "sandkeep-sim: --dump-at needs --dump-dir\n";
    return 2;
  }
  // The files last, once the command line as a whole is known to be right.
  std::string why;
  if (!keysFile.empty()) {
    const platform::MovieFile read = platform::readMovieFile(keysFile, o.keys, why);
    if (read != platform::MovieFile::Read) {
      err << "sandkeep-sim: " << why << "\n";
      return read == platform::MovieFile::CannotBeRead ? 1 : 2;
    }
  }
  if (o.source == Source::File &&
      // No solution is larger than its table (a shorter file with a tail stays usable).
      !platform::readHostFile(o.replayFile, replay::kSolutionFileBytes, "solution", o.replayBytes,
                              why)) {
    err << "sandkeep-sim: " << why << "\n";
    return 1;
  }
  return 0;
}

// The moment's fields as JSON: numbers by name, a record as an object, a list as an array of
// them. The grid is left to --cells, which shows the room on show row by row.
class JsonFields {
 public:
  explicit JsonFields(Json& into) : at_(&into) {}
  void field(const char* name, unsigned, int value) { (*at_)[name] = value; }
  template <class R>
  void record(const char* name, unsigned, const R& r) {
    Json* outer = at_;
    Json one = Json::object();
    at_ = &one;
    game::visitrecord(r, *this);
    at_ = outer;
    (*at_)[name] = std::move(one);
  }
  template <class R>
  void list(const char* name, unsigned, const data::RecordList<R>& list) {
    Json* outer = at_;
    Json all = Json::array();
    list.each([&](const R& r) {
      Json one = Json::object();
      at_ = &one;
      game::visitrecord(r, *this);
      all.push_back(std::move(one));
    });
    at_ = outer;
    (*at_)[name] = std::move(all);
  }
  void grid(const char*, unsigned, const data::World&) {}

 private:
  Json* at_;
};

// The sounds as the game names them: the pak's copies lose the prefix they were extracted under.
Json soundsJson(platform::Runtime& rt, const std::string& prefix) {
  // The prefix is compared without regard to letter case, and a name no longer than the prefix is
  // left whole, so the cut never leaves an empty name. With the prefix "ab_", "AB_jump" is
  // reported as "jump".
  Json out = Json::array();
  for (std::string& s : rt.takeStartedSounds()) {
    if (!prefix.empty() && s.size() > prefix.size() &&
        platform::Upper(s.substr(0, prefix.size())) == platform::Upper(prefix))
      s.erase(0, prefix.size());
    out.push_back(s);
  }
  return out;
}

Json stateJson(game::Game& g, std::int64_t tick, bool cells, const std::string& prefix) {
  const data::World& w = g.world;
  Json j;
  j["tick"] = tick;
  JsonFields fields(j);
  game::visitmoment(std::as_const(g), fields);
  j["sounds"] = soundsJson(g.rt, prefix);
  if (cells) {
    Json rows = Json::array();
    for (int ty = 0; ty < game::kRoomRows; ++ty) {
      Json row = Json::array();
      for (int tx = 0; tx < game::kRoomCols; ++tx)
        row.push_back(w.stage(w.roomx * game::kRoomCols + tx, w.roomy * game::kRoomRows + ty));
      rows.push_back(std::move(row));
    }
    j["cells"] = std::move(rows);
  }
  return j;
}

// How play ended, once the state has left play (or not).
std::string resultOf(const game::Game& g, int startLevelno, int startDemomode) {
  // The order of the tests decides the word: several can hold at once, and the first that does
  // wins.
  switch (g.game.state) {
    case game::kStatePlay:
      return "running";
    case game::kStateGameOver:
      return "gameover";
    default:
      break;
  }
  // The level ends while the player is still walking out through the door.
  if (g.player.state == game::kLeaving) return "completed";
  // A player on his way out has been reported as completed by now, so the menu here means that
  // play was given up.
  if (g.game.state == game::kStateMainMenu) return "quit";
  // F8 restarts the level with replay mode switched; a death retries it as it was.
  if (g.run.demomode != startDemomode) return "restarted";
  // A level number below the one recorded at the start is read as a death. It matches how start
  // works, which sets the number one too low and lets the next-level step open the level.
  if (g.game.levelno < startLevelno) return "died";
  return "restarted";
}

// One level played headless, from start-up to the end of play or the last tick.
class LevelRun {
 public:
  // The raw pointer is taken before the move, because the runtime then owns the backend and the
  // local pointer is empty. The runtime has to exist before the Game that is built on it.
  explicit LevelRun(const PlayOptions& o) : o_(o) {
    platform::HeadlessOptions options;
    // Two frames for each tick on top of the allowance: the default 3600 ticks give 200000 + 7200
    // = 207200 frames.
    options.frameLimit = kStartupFrameAllowance + 2 * o.ticks;
    auto backend = std::make_unique<platform::HeadlessBackend>(std::move(options));
    backend_ = backend.get();
    rt_ = std::make_unique<platform::Runtime>(std::move(backend), platform::hostAbsolute(o.dir));
    g_ = std::make_unique<game::Game>(*rt_);
  }

  game::Game& game() { return *g_; }

  // Start-up, then the level started as the state machine starts it. False with `why` set when
  // the game cannot start or the stage does not exist.
  bool start(std::string& why, std::ostream& err) {
    game::Game& g = *g_;
    platform::Runtime& rt = *rt_;
    try {
      if (!shell::startup(g, why)) return false;
    } catch (const platform::EndProgram& e) {
      why = "start-up ended: " + e.reason;
      return false;
    }
    StageRef ref;
    if (o_.user) {
      ref.userstage = o_.stage;
    } else if (!parseShipped(o_.stage, ref)) {
      why =
          "STAGE is \"LEVEL 1\" to \"LEVEL 70\" or \"Tut1\" to \"Tut11\" (or a user level with "
          "--user): " +
          o_.stage;
      return false;
    }
    prepareplayrun(g, o_.difficulty);
    g.run.tutorial = ref.tutno > 0 ? 1 : 0;
    g.run.tutno = ref.tutno;
    g.run.user = ref.levelno > 0 ? 0 : 1;
    g.run.userstage = ref.userstage;
    g.run.demomode = o_.source == Source::Live ? 0 : 1;
    if (g.run.tutorial) {
      // Tutorials always replay (but for the live run that records their route), and play silent.
      g.run.demomode = o_.route ? 0 : 1;
      g.shell.tmpmusicvol = g.shell.musicvol;
      g.shell.tmpsfxvol = g.shell.sfxvol;
      g.shell.musicvol = 0.0f;
      g.shell.sfxvol = 0.0f;
    }
    g.game.levelno = ref.levelno > 0 ? ref.levelno - 1 : 0;
    g.game.state = game::kStateNextLevel;

    // The level started as the level sequence starts it, without its chooser and title screen.
    shell::openlevel(g);
    const std::string stagename = shell::nextstagename(g);
    if (g.run.user == 1 && g.run.tutorial == 0) {
      if (rt.files().fileType(g.shell.filepath + stagename) != 1) {
        why = "no user level " + stagename + " in " + g.shell.filepath;
        return false;
      }
    } else if (!inPak(g, stagename)) {
      why = "LEVELS.BIN holds no stage " + stagename;
      return false;
    }
    // A solution given as a file stands in for the level's own.
    const bool fromFile = g.run.demomode && o_.source == Source::File;
    if (fromFile) g.run.demomode = 0;
    const shell::LevelStart started = shell::startlevel(g);
    if (started != shell::LevelStart::Started) {
      why = stagename + " cannot be played: " + platform::Lower(shell::refusalreason(g, started));
      return false;
    }
    if (fromFile) {
      const std::vector<std::uint8_t> bytes(o_.replayBytes.begin(), o_.replayBytes.end());
      if (replay::readsolution(g, bytes)) {
        g.run.demomode = 1;
      } else {
        err << "sandkeep-sim: " << o_.replayFile
            << " is not a usable solution; the level is played live\n";
      }
    }

    // The movie counts from the first tick of play. Input reaches the game at a frame's end, so
    // one frame passes before play for the keys of tick 0 to be down when it starts.
    const std::int64_t base = backend_->frames() + 1;
    for (platform::MovieEvent e : o_.keys) {
      e.frame = static_cast<int>(base + e.frame);
      backend_->schedule(e);
    }
    rt.Flip();
    startLevelno_ = g.game.levelno;
    startDemomode_ = g.run.demomode;
    rt.logStartedSounds(true);
    rt.canvas().setDrawingEnabled(!o_.dumpAt.empty());
    return true;
  }

  // Runs the ticks; `each` sees the game after every tick. Returns the result word.
  template <class F>
  std::string run(F&& each) {
    game::Game& g = *g_;
    try {
      // The state is tested before a tick, so the tick that ends play is still drawn, counted and
      // passed to `each`. After an exception, ticks_ holds the last tick that was finished.
      for (std::int64_t t = 1; t <= o_.ticks && g.game.state == game::kStatePlay; ++t) {
        play::updategame(g);
        play::rendergame(g);
        ticks_ = t;
        each(t);
      }
    } catch (const platform::EndProgram&) {
      // The frame limit: play stopped in a prompt that never got its answer.
    }
    // Also reached after the frame limit, so a run that was cut short still gets its word from the
    // state it stopped in.
    return resultOf(g, startLevelno_, startDemomode_);
  }

  // Stays 0 until run has finished a tick, so verifyCommand can print it for a level that never
  // started.
  std::int64_t ticks() const { return ticks_; }
  platform::Runtime& runtime() { return *rt_; }

 private:
  // Entries are numbered from 1 to packcount inclusive. Only the name asked for is put in upper
  // case, so the pak's list has to hold upper-case names already.
  static bool inPak(const game::Game& g, const std::string& name) {
    const std::string up = platform::Upper(name);
    for (int i = 1; i <= g.pak.packcount; ++i)
      if (g.pak.pakfiles[i] == up) return true;
    return false;
  }

  const PlayOptions& o_;
  platform::HeadlessBackend* backend_ = nullptr;  // owned by the runtime
  // Declared before g_ and so destroyed after it; the game refers to this runtime for as long as
  // it lives.
  std::unique_ptr<platform::Runtime> rt_;
  std::unique_ptr<game::Game> g_;
  std::int64_t ticks_ = 0;
  int startLevelno_ = 0;
  int startDemomode_ = 0;
};

bool dumpTick(platform::Runtime& rt, const std::string& dir, std::int64_t tick, std::string& why) {
  // The error code is not looked at: if the folder could not be made, the write below fails and
  // supplies the message.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  char name[32];
  // Tick 42 becomes tick-000042.png, and the padding keeps the files in order by name up to tick
  // 999999. A 19-digit tick needs 29 bytes with the closing zero, so it fits too.
  std::snprintf(name, sizeof name, "tick-%06lld.png", static_cast<long long>(tick));
  const std::string path = (std::filesystem::path(dir) / name).string();
  if (!writeHostFile(path, platform::encodePng(rt.canvas().front()))) {
    why = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

// Resets what a run starts with, before any level is opened. The grid flag follows the difficulty:
// 1 for kNormal, 0 for anything else.
void prepareplayrun(game::Game& g, int difficulty) {
  g.player.score = 0;
  g.player.lives = 2;
  g.player.xspeed = 3;
  g.player.climbspeed = 3;
  g.world.editmode = 0;
  g.run.cantfly = 1;
  g.shell.difficulity = difficulty;
  g.run.showgrid = difficulty == game::kNormal ? 1 : 0;
  g.play.dooropened = 0;
}

int playCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PlayOptions o;
  if (const int bad = parsePlay(args, o, err); bad != 0) return bad;
  LevelRun level(o);
  std::string why;
  if (!level.start(why, err)) {
    err << "sandkeep-sim: " << why << "\n";
    return 1;
  }
  game::Game& g = level.game();
  const std::string prefix = g.pak.pakapnd;
  std::string dumpWhy;
  Json dumps = Json::array();
  // With --trace, each state waits here for one tick before it is printed, so that the last can be
  // given its result instead of appearing twice. In a run of three ticks the callback prints 1 and
  // 2, and tick 3 goes out as the final line.
  std::optional<Json> last;
  const std::string result = level.run([&](std::int64_t t) {
    if (o.dumpAt.count(t) != 0) {
      // A picture that cannot be written does not stop the run. Its tick is left out of `dumps`,
      // and the message turns the exit code to 1 after the final line is out.
      if (dumpTick(level.runtime(), o.dumpDir, t, dumpWhy)) dumps.push_back(t);
    }
    if (o.trace) {
      if (last) out << last->dump() << "\n";
      last = stateJson(g, t, o.cells, prefix);
    } else if (o.traceAt.count(t) != 0) {
      // --at matters only without --trace. If the run ends on a listed tick, that tick is printed
      // here and again as the final line with the result.
      out << stateJson(g, t, o.cells, prefix).dump() << "\n";
    }
  });
  // `last` is still empty when no tick was finished, even with --trace, so the state is then built
  // here.
  Json final = o.trace && last ? std::move(*last) : stateJson(g, level.ticks(), o.cells, prefix);
  final["result"] = result;
  if (!o.dumpAt.empty()) final["dumps"] = dumps;
  out << final.dump() << "\n";
  // Written whatever the result was, unlike in routeCommand, which keeps only a completed run.
  if (!o.recordFile.empty() && !writeHostFile(o.recordFile, replay::solutionbytes(g))) {
    err << "sandkeep-sim: cannot write " << o.recordFile << "\n";
    return 1;
  }
  if (!dumpWhy.empty()) {
    err << "sandkeep-sim: " << dumpWhy << "\n";
    return 1;
  }
  return 0;
}

namespace {

// The review sheet: every room of the level drawn as play draws it at the level's start, a
// quarter of its size, in its place in the rooms grid, under a line naming the level.
constexpr int kSheetScale = 4;
constexpr int kSheetRoomW = game::kRoomWidth / kSheetScale;   // 192
constexpr int kSheetRoomH = game::kRoomHeight / kSheetScale;  // 144
constexpr int kSheetGap = 4;
constexpr int kSheetCaption = 24;

// The room on show, drawn into bufferimg as play draws it, with the player where he starts.
void drawroom(game::Game& g, const data::players& start, int startroomx, int startroomy) {
  // Draws the room that w.roomx and w.roomy select, so the caller sets those first.
  platform::Runtime& rt = g.rt;
  rt.SetBuffer(rt.ImageBuffer(g.assets.bufferimg));
  // The room's picture starts 16 pixels in from the left; sheetCommand passes the same 16 to
  // shrinkinto, and the two must change together.
  rt.Viewport(16, 0, 768, 600);
  rt.Origin(16, 0);
  data::World& w = g.world;
  // Painted from back to front, each call over the ones before it, so the order settles what hides
  // what.
  render::renderback(g);
  render::renderdecoration(g);
  render::renderblocks(g, w.roomx * game::kRoomCols, w.roomy * game::kRoomRows, w.worldtheme);
  render::renderexitdoor(g);
  render::renderitems(g);
  render::rendertraps(g);
  render::renderweapons(g);
  render::renderenemiesg(g);
  // The sprite is drawn from plain coordinates that say nothing of the room, so without this test
  // the player would show up in every room.
  if (w.roomx == startroomx && w.roomy == startroomy)
    rt.DrawImage(g.assets.playersprite, start.x, start.y, start.frame + start.animframe);
}

// Each pixel of the sheet's room is the mean of a 4 x 4 block of the room's pixels.
void shrinkinto(const platform::Surface& from, int fx, int fy, platform::Surface& to, int tx,
                int ty) {
  // Nothing is clipped here: the caller must see that the whole room fits in `from` at (fx, fy)
  // and its reduced copy in `to` at (tx, ty). Both surfaces are stored row by row, w pixels to a
  // row.
  for (int y = 0; y < kSheetRoomH; ++y)
    for (int x = 0; x < kSheetRoomW; ++x) {
      // One sum for each of the four bytes of a pixel. Sixteen pixels of 255 add up to 4080, far
      // below what the type holds.
      std::uint32_t sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < kSheetScale; ++dy)
        for (int dx = 0; dx < kSheetScale; ++dx) {
          const std::uint32_t px =
              from.px[static_cast<std::size_t>(fy + y * kSheetScale + dy) * from.w + fx +
                      x * kSheetScale + dx];
          for (int c = 0; c < 4; ++c) sum[c] += (px >> (8 * c)) & 255;
        }
      std::uint32_t v = 0;
      // The division drops the fraction: eight pixels of 255 and eight of 0 give 2040 / 16 = 127.
      for (int c = 0; c < 4; ++c) v |= (sum[c] / (kSheetScale * kSheetScale)) << (8 * c);
      to.px[static_cast<std::size_t>(ty + y) * to.w + tx + x] = v;
    }
}

}  // namespace

// Works in two passes that cannot be swapped: the rooms are drawn from the level as it starts, and
// only then is the route played, which changes that same game.
int sheetCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PlayOptions o;
  o.route = true;  // the stage as it starts, never a replay
  std::string label;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Taken out here because parsePlay does not know --label. A --label with nothing after it goes
    // on to parsePlay, which reports it as incomplete.
    if (args[i] == "--label" && i + 1 < args.size()) {
      label = args[++i];
    } else {
      rest.push_back(args[i]);
    }
  }
  if (const int bad = parsePlay(rest, o, err); bad != 0) return bad;
  if (o.recordFile.empty()) {
    err << "sandkeep-sim: sheet needs --out FILE\n" << kSheetUsage;
    return 2;
  }
  LevelRun level(o);
  std::string why;
  if (!level.start(why, err)) {
    err << "sandkeep-sim: " << o.stage << ": " << why << "\n";
    return 1;
  }
  game::Game& g = level.game();
  platform::Runtime& rt = level.runtime();
  data::World& w = g.world;
  // Copies, because the drawing loop changes the room and the route moves the player.
  const int startroomx = w.roomx, startroomy = w.roomy;
  const data::players start = g.player;
  // start left drawing off unless --dump-at was given, and the rooms need it.
  rt.canvas().setDrawingEnabled(true);
  // The grid reaches to the furthest column and row that hold a room: rooms (0, 0) and (2, 1) make
  // it 3 by 2, with the unused places kept. It is never less than 1 by 1.
  int cols = 1, rows = 1;
  for (int c = 0; c < game::kRoomsAcross; ++c)
    for (int r = 0; r < game::kRoomsDown; ++r)
      if (w.room(c, r)) {
        cols = std::max(cols, c + 1);
        rows = std::max(rows, r + 1);
      }
  // The caption fits whatever the rooms' width: with a route, room for a long tick count.
  const int count = w.numofrooms;
  const std::string caption = (label.empty() ? o.stage : label) + "  (" + std::to_string(count) +
                              (count == 1 ? " room)" : " rooms)");
  rt.SetFont(g.assets.fntsmall);
  // Measured with a six-digit count, because the picture's size is fixed before the route is
  // played and its real length known.
  const int captionwidth =
      rt.StringWidth(caption + (o.keys.empty() ? "" : "  route: 000000 ticks to the exit"));
  // Three columns need 3 * 196 + 4 = 592 pixels, unless the caption is wider.
  const int width =
      std::max(cols * (kSheetRoomW + kSheetGap) + kSheetGap, captionwidth + 2 * kSheetGap);
  const int height = kSheetCaption + rows * (kSheetRoomH + kSheetGap) + kSheetGap;
  const platform::Image sheet = rt.CreateImage(width, height);
  platform::Surface* to = rt.canvas().surfaceOf(rt.ImageBuffer(sheet));
  if (to == nullptr) {
    err << "sandkeep-sim: cannot make the sheet's picture\n";
    return 1;
  }
  // Places in the grid without a room keep this colour. Its three low bytes are equal, so it is
  // grey in whichever order they are read.
  std::fill(to->px.begin(), to->px.end(), 0xff202020u);
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) {
      if (!w.room(c, r)) continue;
      // The render calls take the room from the world, so it is moved for each picture and put
      // back after the loop.
      w.roomx = c;
      w.roomy = r;
      drawroom(g, start, startroomx, startroomy);
      const platform::Surface* from = rt.canvas().surfaceOf(rt.ImageBuffer(g.assets.bufferimg));
      if (from == nullptr) continue;
      // The gaps run round the rooms as well as between them: the room in column 2, row 1 lands at
      // x = 4 + 2 * 196 = 396 and y = 24 + 4 + 148 = 176.
      shrinkinto(*from, 16, 0, *to, kSheetGap + c * (kSheetRoomW + kSheetGap),
                 kSheetCaption + kSheetGap + r * (kSheetRoomH + kSheetGap));
    }
  // Must come before the route is played, or play would begin in the last room drawn.
  w.roomx = startroomx;
  w.roomy = startroomy;
  // With the level's route, the sheet says how long it takes to the exit.
  std::string routeline;
  if (!o.keys.empty()) {
    rt.canvas().setDrawingEnabled(false);
    const std::string result = level.run([](std::int64_t) {});
    routeline = result == "completed"
                    ? "  route: " + std::to_string(level.ticks()) + " ticks to the exit"
                    : "  route: " + result + " after " + std::to_string(level.ticks()) + " ticks";
    rt.canvas().setDrawingEnabled(true);
  }
  // drawroom left the target, viewport and origin set for the room buffer, so they are set afresh
  // for the sheet before the caption is written.
  rt.SetBuffer(rt.ImageBuffer(sheet));
  rt.Viewport(0, 0, width, height);
  rt.Origin(0, 0);
  rt.SetFont(g.assets.fntsmall);
  rt.Color(255, 255, 255);
  rt.Text(kSheetGap, 4, caption + routeline);
  if (!writeHostFile(o.recordFile, platform::encodePng(*to))) {
    err << "sandkeep-sim: cannot write " << o.recordFile << "\n";
    return 1;
  }
  out << o.recordFile << "\n";
  return 0;
}

int routeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PlayOptions o;
  o.route = true;
  // Set before parsePlay, so it is only the default and --ticks can still change it.
  o.ticks = 100000;
  if (const int bad = parsePlay(args, o, err); bad != 0) return bad;
  // A movie file that parses to no events counts as a missing --keys.
  if (o.source != Source::Live || o.recordFile.empty() || o.keys.empty()) {
    err << "sandkeep-sim: route needs --keys ROUTE and --out FILE, and plays live\n" << kRouteUsage;
    return 2;
  }
  std::error_code ec;
  std::filesystem::remove(o.recordFile, ec);  // a route that fails leaves no solution behind
  LevelRun level(o);
  std::string why;
  if (!level.start(why, err)) {
    err << "sandkeep-sim: " << o.stage << ": " << why << "\n";
    return 1;
  }
  game::Game& g = level.game();
  const std::string result = level.run([](std::int64_t) {});
  // Any other word is a failure, "running" included, which is what a route gets when the ticks run
  // out first.
  if (result != "completed") {
    const data::players& p = g.player;
    err << "sandkeep-sim: " << o.stage << ": the route does not finish the level: " << result
        << " after tick " << level.ticks() << ", the player in room (" << g.world.roomx << ", "
        << g.world.roomy << ") at (" << p.x << ", " << p.y << "), state " << p.state
        << ", holding tool " << p.tool << ", " << g.exitdoor.goldleft << " gold left\n";
    return 1;
  }
  // The table as the exit left it, which is what finishing a level live saves.
  if (!writeHostFile(o.recordFile, replay::solutionbytes(g))) {
    err << "sandkeep-sim: cannot write " << o.recordFile << "\n";
    return 1;
  }
  out << o.stage << ": completed after " << level.ticks() << " ticks\n";
  return 0;
}

int proveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  RouteSearchOptions search;
  PlayOptions o;
  o.route = true;
  o.ticks = 100000;
  std::vector<std::string> rest{args[0]};
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "--states" || a == "--ticks") && i + 1 < args.size()) {
      std::int64_t n = 0;
      if (!numberOption("sandkeep-sim", kProveUsage, a, args[++i], 1, kIntMax, n, err)) return 2;
      (a == "--states" ? search.maxStates : search.maxTicks) = static_cast<int>(n);
    } else {
      rest.push_back(a);
    }
  }
  if (const int bad = parsePlay(rest, o, err); bad != 0) return bad;
  if (o.source != Source::Live || !o.keys.empty() || !o.recordFile.empty()) {
    err << "sandkeep-sim: prove finds its own keys and plays live\n" << kProveUsage;
    return 2;
  }
  search.gameDir = o.dir;
  search.stage = o.stage;
  search.user = o.user;
  RouteSearchReport r;
  if (!runRouteSearch(search, r)) {
    err << "sandkeep-sim: " << o.stage << ": " << r.failure << "\n";
    return 1;
  }
  std::string why;
  if (!platform::parseMovie(r.movie, o.keys, why)) {
    err << "sandkeep-sim: " << o.stage << ": the route's keys do not read back: " << why << "\n";
    return 1;
  }
  // The route played live in the game's own folder, as the player would play it.
  LevelRun level(o);
  if (!level.start(why, err)) {
    err << "sandkeep-sim: " << o.stage << ": " << why << "\n";
    return 1;
  }
  game::Game& g = level.game();
  const std::string result = level.run([](std::int64_t) {});
  if (result != "completed") {
    err << "sandkeep-sim: " << o.stage << ": the route found does not finish the level live ("
        << result << " after tick " << level.ticks() << ")\n";
    return 1;
  }
  out << o.stage << ": " << r.moves.size() << " moves, " << r.ticks << " ticks to the door, "
      << r.states << " moments searched; completed after " << level.ticks() << " ticks\n";
  if (!o.user) return 0;
  // Saved where and as the game saves a user level's solution when the player finishes it.
  if (const platform::WriteResult saved = replay::savereplay(g); !saved) {
    err << "sandkeep-sim: " << o.stage << ": the solution cannot be saved: " << saved.reason()
        << "\n";
    return 1;
  }
  out << "solution saved as " << g.rt.files().resolve(g.shell.filepath + g.run.replayname + ".SOL")
      << "\n";
  return 0;
}

// Plays each stored solution to its end and prints one line for each stage the pak holds.
int verifyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string dir = ".";
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--dir" && i + 1 < args.size()) {
      dir = args[++i];
    } else {
      err << "sandkeep-sim: unknown or incomplete option " << args[i] << "\n" << kVerifyUsage;
      return 2;
    }
  }
  // The stages and solutions LEVELS.BIN holds, read once through the game's own pak reader.
  std::set<std::string> entries;
  {
    // The block closes the file system and the pak again before the first LevelRun opens its own;
    // only the names are kept.
    platform::FileSystem fs(platform::hostAbsolute(dir));
    data::Pak pak;
    // Success alone is not enough: the name of the pak opened is compared too, so that another one
    // is not checked in its place.
    if (!data::openpak(fs, pak, "LEVELS.BIN") || platform::Upper(pak.packname) != "LEVELS.BIN") {
      err << "sandkeep-sim: no LEVELS.BIN in " << dir << "\n";
      return 1;
    }
    for (int i = 1; i <= pak.packcount; ++i) entries.insert(pak.pakfiles[i]);
  }
  std::vector<std::string> stages;
  for (int n = 1; n <= game::kShippedLevels; ++n) stages.push_back("LEVEL " + std::to_string(n));
  for (int n = 1; n <= game::kTutorials; ++n) stages.push_back("Tut" + std::to_string(n));

  int passed = 0, failed = 0, missing = 0;
  for (const std::string& stage : stages) {
    const std::string up = platform::Upper(stage);
    // Stages the pak does not hold are passed over without a line and enter none of the three
    // counts.
    if (entries.count(up) == 0) continue;
    // The solution of "LEVEL 5" is the entry "LEVEL 5.SOL".
    if (entries.count(up + ".SOL") == 0) {
      out << stage << ": no solution\n";
      ++missing;
      continue;
    }
    PlayOptions o;
    o.stage = stage;
    o.dir = dir;
    o.source = Source::Demo;
    o.ticks = 100000;
    // Options and game are new in each round, so nothing carries over from one stage to the next.
    LevelRun level(o);
    std::string why;
    std::ostringstream quiet;
    std::string result;
    if (level.start(why, quiet)) {
      // demomode was asked for through Source::Demo. If it is 0 now, the solution was not taken
      // up, and running on would only be a live game without keys.
      result = level.game().run.demomode ? level.run([](std::int64_t) {}) : "unusable solution";
    } else {
      result = "cannot start: " + why;
    }
    const bool ok = result == "completed";
    out << stage << ": " << result << " after " << level.ticks() << " ticks\n";
    (ok ? passed : failed) += 1;
  }
  out << passed << " completed, " << failed << " failed, " << missing << " without a solution\n";
  // A shipped stage without a solution is as much a fault of the pak as one that fails.
  return failed == 0 && missing == 0 ? 0 : 1;
}

}  // namespace sim
