/*
 * Plays one level over and over in a private copy of the game folder and judges the run by what it
 * leaves behind. Each pass of the main loop updates and renders the game, folds the result into
 * the hash, counts activity, starts the level again if play has ended, and then lets the monkey
 * schedule keys for the frames to come. Memory is sampled along the way and compared after the
 * loop. The first failure is the one reported, and the later checks run only while there is none.
 */
#include "soak.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "app/sim/play.h"
#include "app/sim/playfolder.h"
#include "build_config.h"
#include "data/pak.h"
#include "game/game.h"
#include "game/stage.h"
#include "memory.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "play/gameloop.h"
#include "play/player.h"
#include "replay/replay.h"
#include "shell/levelstart.h"
#include "shell/startup.h"
#include "statehash.h"

namespace soak {
namespace {

namespace fs = std::filesystem;

// The level is copied in under this name, started as the user stage of this name, and its solution
// file is looked for under it, so the three must agree.
constexpr const char* kStageName = "SOAK";
// The cells go into the fingerprint this often; the records go in every tick.
constexpr std::int64_t kCellsEvery = 1000;
// Pauses, the map and the quit prompt show frames without ticks; far more frames than that
// means the game is stuck in a loop that never ends.
constexpr std::int64_t kFramesPerTickAllowed = 4;
constexpr std::int64_t kFrameAllowance = 100000;

// The size goes in before the pixels, so equal pixels in another shape, 2 by 8 against 4 by 4, are
// still told apart.
std::uint64_t hashPicture(const platform::Surface& s) {
  StateHash h;
  h.add(s.w);
  h.add(s.h);
  for (std::uint32_t px : s.px) h.add(px);
  return h.value();
}

// Writes the front picture as a PNG numbered by tick, tick 1000 becoming tick-0001000.png. The
// error from making the folder is not looked at here, because a folder that is missing shows up as
// a failed write.
bool dumpPicture(platform::Runtime& rt, const std::string& dir, std::int64_t tick,
                 std::string& why) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  char name[32];
  std::snprintf(name, sizeof name, "tick-%07lld.png", static_cast<long long>(tick));
  const fs::path path = fs::path(dir) / name;
  const std::vector<std::uint8_t> png = platform::encodePng(rt.canvas().front());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (png.empty() || !out) {
    why = "cannot write " + path.string();
    return false;
  }
  return true;
}

// Counts, kind by kind, the ticks in which a record changed, so the report shows every kind of
// actor at work and not just standing in the level.
class ActivityWatch {
 public:
  // Records are matched with the previous tick's copies by their place in the list. Right after a
  // start there are no copies, so nothing counts as changed or struck down on that tick.
  void tick(const game::Game& g, Report& r) {
    std::size_t i = 0;
    g.world.enemylist.each([&](const data::enemies& e) {
      // A mummy's counters run in its coffin too: what counts is the time out of it.
      if (e.state != kInCoffin && e.kind >= 0 && e.kind < 4)
        ++r.enemyTicks[static_cast<std::size_t>(e.kind)];
      // Counts the step into the state, not the state itself, so a mummy lying down for 50 ticks
      // adds one.
      if (i < enemies_.size() && enemies_[i].state != kMummyDown && e.state == kMummyDown)
        ++r.mummiesDowned;
      ++i;
    });
    i = 0;
    g.world.traplist.each([&](const data::traps& t) {
      if (i < traps_.size() && changed(traps_[i], t) && t.kind >= 0 && t.kind < 8)
        ++r.trapTicks[static_cast<std::size_t>(t.kind)];
      ++i;
    });
    // Weapons are counted for being in the list at all, without a comparison, so two knives in
    // flight add two per tick.
    g.world.weaponlist.each([&](const data::weapons& w) {
      if (w.kind >= 0 && w.kind < 2) ++r.weaponTicks[static_cast<std::size_t>(w.kind)];
    });
    // The copies are replaced only after both comparisons are done; doing it earlier would compare
    // each record with itself.
    enemies_.clear();
    traps_.clear();
    g.world.enemylist.each([&](const data::enemies& e) { enemies_.push_back(e); });
    g.world.traplist.each([&](const data::traps& t) { traps_.push_back(t); });
  }
  // A new start of the level: its records are not the ones before.
  void restart() {
    enemies_.clear();
    traps_.clear();
  }

 private:
  static constexpr int kInCoffin = 0;
  static constexpr int kMummyDown = 16;
  template <class T>
  static bool changed(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) != 0;
  }
  // The records as they stood at the end of the last tick, in list order; empty after a restart.
  std::vector<data::enemies> enemies_;
  std::vector<data::traps> traps_;
};

// Fails the run when the resident set grew past the margin after the warm-up.
void checkMemory(const Options& o, Report& r) {
  // Growth needs a first sample to measure from and a later one to compare, so a short run passes
  // unjudged.
  if (r.memory.size() < 2) return;
  const std::int64_t first = r.memory.front().residentKiB;
  std::int64_t peak = first;
  std::int64_t at = r.memory.front().tick;
  for (const MemorySample& m : r.memory)
    if (m.residentKiB > peak) {
      peak = m.residentKiB;
      at = m.tick;
    }
  // The peak is compared, not the last sample, so growth that was given back later counts too.
  // Growth of exactly the margin still passes.
  if (residentSetIsTelling() && peak - first > o.marginKiB) {
    r.failure = "memory grew by " + std::to_string(peak - first) + " KiB after the warm-up (to " +
                std::to_string(peak) + " KiB at tick " + std::to_string(at) + "); the margin is " +
                std::to_string(o.marginKiB) + " KiB";
    return;
  }
  // The heap in use is exact where it can be read: it shows a slow leak long before the
  // resident set does.
  const std::int64_t heap0 = r.memory.front().heapBytes;
  // A negative count means the heap could not be read, so there is nothing to compare.
  if (heap0 < 0) return;
  std::int64_t heapPeak = heap0;
  for (const MemorySample& m : r.memory) heapPeak = std::max(heapPeak, m.heapBytes);
  if (heapPeak - heap0 > o.heapMarginKiB * 1024)
    r.failure = "the heap grew by " + std::to_string((heapPeak - heap0) / 1024) +
                " KiB after the warm-up; the margin is " + std::to_string(o.heapMarginKiB) + " KiB";
}

}  // namespace

// Needs a game that has been through startup, and must come before startUserLevel. The general
// preparation runs first so that the user-level values set after it stand.
void setUpUserRun(game::Game& g, int difficulty, const std::string& stage) {
  sim::prepareplayrun(g, difficulty);
  g.run.tutorial = 0;
  g.run.tutno = 0;
  g.run.user = 1;
  g.run.userstage = stage;
  g.run.replayname = stage;
  g.run.demomode = 0;
  g.game.levelno = 0;
}

bool startUserLevel(game::Game& g) {
  shell::openlevel(g);
  return shell::startlevel(g) == shell::LevelStart::Started;
}

bool runSoak(const Options& o, Report& r) {
  const auto began = std::chrono::steady_clock::now();
  std::string why;
  sim::PlayFolder folder(o.gameDir, o.workDir, o.keep, {{o.level, kStageName}}, why);
  if (!why.empty()) {
    r.failure = why;
    return false;
  }

  platform::HeadlessOptions ho;
  // A run of 1000000 ticks may show 4100000 frames before the backend ends it; the fixed part
  // leaves room for short runs.
  ho.frameLimit = o.ticks * kFramesPerTickAllowed + kFrameAllowance;
  // The runtime takes over the backend, so a reference is kept for scheduling keys and reading the
  // frame count. It holds as long as `rt` lives.
  auto owned = std::make_unique<platform::HeadlessBackend>(std::move(ho));
  platform::HeadlessBackend& backend = *owned;
  platform::Runtime rt(std::move(owned), folder.path().string());
  auto game = std::make_unique<game::Game>(rt);
  game::Game& g = *game;

  const std::int64_t warmup = o.warmup >= 0 ? o.warmup : o.ticks / 10;
  Monkey monkey(o.seed);
  StateHash hash;
  ActivityWatch activity;
  std::vector<platform::MovieEvent> input;
  try {
    if (!shell::startup(g, why)) {
      r.failure = "the game did not start: " + why;
      return false;
    }
    setUpUserRun(g, o.difficulty, kStageName);
    if (!startUserLevel(g)) {
      r.failure = o.level + " is no stage the game can load (" + g.world.msg + ")";
      return false;
    }
    int mode = g.run.demomode;    // the mode the level was started in
    std::int64_t levelStart = 0;  // the tick it was started at
    r.starts = 1;
    for (std::int64_t tick = 0; tick < o.ticks; ++tick) {
      // The dump goes by the number of finished ticks, so with 1000 the first picture is that of
      // tick 1000. Drawing is switched on for it even when drawEvery is 0.
      const bool dump = o.dumpEvery > 0 && (tick + 1) % o.dumpEvery == 0;
      rt.canvas().setDrawingEnabled(dump || (o.drawEvery > 0 && tick % o.drawEvery == 0));
      play::updategame(g);
      play::rendergame(g);
      r.ticks = tick + 1;
      if (dump && !dumpPicture(rt, o.dumpDir, r.ticks, why)) {
        r.failure = why;
        break;
      }
      hash.addTick(g);
      if (r.ticks % kCellsEvery == 0) hash.addCells(g);
      activity.tick(g, r);
      const int rx = g.world.roomx, ry = g.world.roomy;
      if (rx >= 0 && rx < 6 && ry >= 0 && ry < 6) ++r.roomTicks[rx][ry];
      if (r.leastGoldLeft < 0 || g.exitdoor.goldleft < r.leastGoldLeft)
        r.leastGoldLeft = g.exitdoor.goldleft;

      if (g.game.state != game::kStatePlay) {
        // Every end of the level, whether death, finish or switch, is expected to ask for the next
        // level. Another state means play was left, and the run fails.
        if (g.game.state != game::kStateNextLevel) {
          r.failure = "play ended in state " + std::to_string(g.game.state) + " at tick " +
                      std::to_string(r.ticks) + " instead of starting the level again";
          break;
        }
        const int ps = g.player.state;
        if (o.log)
          std::fprintf(stderr, "tick %lld: %s %s after %lld ticks (%d actions)\n",
                       static_cast<long long>(r.ticks), mode ? "replay" : "live",
                       ps == game::kLeaving ? "finished"
                       : ps == game::kDying ? "died"
                                            : "switched",
                       static_cast<long long>(r.ticks - levelStart), g.replay.actioncount);
        if (ps == game::kLeaving) {
          // The mode noted at the start picks the counter, so a finish is credited to the kind of
          // play that the level was started in.
          ++(mode ? r.replayFinishes : r.liveFinishes);
          if (!mode) {
            // A live finish writes the level's solution: the file must hold what was recorded.
            std::vector<std::uint8_t> saved;
            const bool read = rt.files().readAll(g.shell.filepath + kStageName + ".SOL", saved);
            // Must come before the level is started again, while the game still holds the
            // recording to compare the file with.
            ++(read && saved == replay::solutionbytes(g) ? r.solutionsWritten : r.solutionsMissing);
          }
        } else if (ps == game::kDying) {
          ++(mode ? r.replayDeaths : r.liveDeaths);
        } else {
          ++r.switches;
        }
        // The restart happens within the same pass, so the monkey below already sees the new
        // start.
        if (!startUserLevel(g)) {
          r.failure = "the level could not be started again at tick " + std::to_string(r.ticks);
          break;
        }
        activity.restart();
        mode = g.run.demomode;
        levelStart = r.ticks;
        ++r.starts;
        if (mode) ++r.replays;
      }

      monkey.step(g, backend.frames(), input);
      for (const platform::MovieEvent& e : input) backend.schedule(e);
      input.clear();

      // With a warm-up of 100000 and a sample every 10000 ticks, a run of 1000000 gives 91
      // samples, the first at tick 100000.
      if (r.ticks >= warmup && (r.ticks - warmup) % o.sample == 0)
        r.memory.push_back({r.ticks, residentKiB(), heapBytes()});
    }
  } catch (const platform::EndProgram& e) {
    r.failure = "the game stopped at tick " + std::to_string(r.ticks) + " (" + e.reason +
                "): it was stuck in a loop that showed frames without play";
  }
  // Reached after a break or a stopped game as well, so a failed run still reports its counts and
  // hashes.
  r.frames = backend.frames();
  r.keys = monkey.counts();
  // Takes in tile changes made since the last regular fold, which a run ending between two of them
  // would otherwise miss.
  hash.addCells(g);
  r.stateHash = hash.value();
  r.pictureHash = hashPicture(rt.canvas().front());
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (r.failure.empty()) checkMemory(o, r);
  r.leftovers = folder.leftovers();
  if (r.failure.empty() && !r.leftovers.empty())
    r.failure = "files were left behind in the game folder, " + r.leftovers.front() + " first";
  return r.failure.empty();
}

}  // namespace soak
