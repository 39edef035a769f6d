#include "replaycheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

#include "app/sim/playfolder.h"
#include "game/codes.h"
#include "game/game.h"
#include "game/momentcheck.h"
#include "game/momentfields.h"
#include "monkey.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "play/gameloop.h"
#include "play/player.h"
#include "replay/replay.h"
#include "shell/startup.h"
#include "soak.h"

namespace soak {
namespace {

namespace fs = std::filesystem;
using Event = platform::MovieEvent;

// Everything of the level a tick can change, as it stands after the tick: the fields that play
// reads, by name; and for the report the player, the room and the tick's keys.
struct Snapshot {
  std::vector<game::MomentEntry> fields;
  data::players player{};
  int jcounter = 0, roomx = 0, roomy = 0;
  std::uint64_t traps = 0, cells = 0;  // for counting the stones' moves
  int code = 0, keys = 0, fire = 0;    // for the report: the tick's code, the direction held, fire

  static Snapshot of(const game::Game& g) {
    Snapshot s;
    s.fields = game::listmoment(g, game::decidingroles(g));
    s.player = g.player;
    s.jcounter = g.play.jcounter;
    s.roomx = g.world.roomx;
    s.roomy = g.world.roomy;
    for (const game::MomentEntry& e : s.fields) {
      const std::string_view group = e.group;
      if (group == "traps") s.traps = fold(s.traps, e);
      if (group == "cells") s.cells = fold(s.cells, e);
    }
    return s;
  }

  // The first difference from `o`, named; empty when there is none.
  std::string differs(const Snapshot& o) const { return game::firstdifference(fields, o.fields); }

 private:
  static std::uint64_t fold(std::uint64_t h, const game::MomentEntry& e) {
    return (h ^ static_cast<std::uint32_t>(e.index) ^
            (std::uint64_t{static_cast<std::uint32_t>(e.value)} << 32)) *
           1099511628211ull;
  }
};

bool itemnear(const game::Game& g) {
  const data::players& p = g.player;
  bool near = false;
  g.world.itemlist.each([&](const data::items& it) {
    const int dx = it.x * 24 - p.x, dy = it.y * 24 - p.y;
    if (it.roomx == g.world.roomx && it.roomy == g.world.roomy && dx > -96 && dx < 96 && dy > -96 &&
        dy < 96)
      near = true;
  });
  return near;
}

// The check's player: a direction or none held for a while, the action key tapped now and then.
// Keys held together are left out: the direction code of such keys (left and down read as up)
// cannot say what the keys were, and the rules that read the keys themselves (doors, stones, the
// room change) then see more than a solution can hold.
class Keys {
 public:
  explicit Keys(std::uint64_t seed) : rnd_(seed) {}

  void step(const game::Game& g, std::int64_t tick, std::int64_t frame,
            platform::HeadlessBackend& backend) {
    if (tick >= nextChange_) {
      if (held_) backend.schedule({static_cast<int>(frame), Event::Kind::KeyUp, held_, 0, ""});
      const int roll = rnd_.below(100);
      const game::Keys& k = g.keys;
      held_ = roll < 25   ? 0
              : roll < 47 ? k.leftarrow
              : roll < 69 ? k.rightarrow
              : roll < 85 ? k.uparrow
                          : k.downarrow;
      if (held_) backend.schedule({static_cast<int>(frame), Event::Kind::KeyDown, held_, 0, ""});
      nextChange_ = tick + 2 + rnd_.below(40);
    }
    if (rnd_.below(100) < 4) {
      backend.schedule({static_cast<int>(frame), Event::Kind::KeyDown, g.keys.spacebar, 0, ""});
      backend.schedule({static_cast<int>(frame + 1), Event::Kind::KeyUp, g.keys.spacebar, 0, ""});
      // With something in hand the key throws or digs: the direction is let go for that tick
      // (a jump takes the direction with it). So it is beside an item, which may be in his hand
      // by the time the key acts.
      if (held_ && (g.player.tool != 0 || itemnear(g))) {
        backend.schedule({static_cast<int>(frame), Event::Kind::KeyUp, held_, 0, ""});
        held_ = 0;
        nextChange_ = tick + 2;  // a direction again once the key has acted
      }
    }
  }

  void release(const game::Game& g, std::int64_t frame, platform::HeadlessBackend& backend) {
    if (held_) backend.schedule({static_cast<int>(frame), Event::Kind::KeyUp, held_, 0, ""});
    backend.schedule({static_cast<int>(frame), Event::Kind::KeyUp, g.keys.spacebar, 0, ""});
    held_ = 0;
  }

 private:
  Random rnd_;
  int held_ = 0;
  std::int64_t nextChange_ = 0;
};

void countMoves(const game::Game& g, const Snapshot& before, const Snapshot& after,
                ReplayCheckReport::Moves& m) {
  const int s = g.player.state;
  if (s == game::kStanding && after.player.x != before.player.x) ++m.walking;
  if (s == game::kClimbing) ++m.climbing;
  if (s == game::kJumping) ++m.jumping;
  if (s == game::kFalling) ++m.falling;
  if (s == game::kBreaking) ++m.breaking;
  if (s == game::kDigging) ++m.digging;
  if (s >= game::kPassingTwoWayLeft && s <= game::kPassingOneWayRight) ++m.doors;
  if (g.world.weaponlist.size() > 0) ++m.throws;
  if (after.roomx != before.roomx || after.roomy != before.roomy) ++m.rooms;
  bool stone = false;
  g.world.traplist.each([&](const data::traps& t) { stone = stone || (t.kind == 2 && t.active); });
  if (stone || (after.traps != before.traps && after.cells != before.cells)) ++m.stones;
}

// The ticks before a difference, live and replayed, for the report.
std::string window(const std::vector<Snapshot>& live, const std::vector<Snapshot>& replayed,
                   int tick) {
  std::ostringstream out;
  out << "\n  tick: x y state tool jump-step frame steps (code keys fire) | replayed";
  for (int t = std::max(1, tick - 12); t <= tick; ++t) {
    const data::players& a = live[static_cast<std::size_t>(t)].player;
    const data::players& b = replayed[static_cast<std::size_t>(t)].player;
    out << "\n  " << t << ": " << a.x << " " << a.y << " " << a.state << " " << a.tool << " "
        << live[static_cast<std::size_t>(t)].jcounter << " " << a.frame << " " << a.stepcount
        << " (" << live[static_cast<std::size_t>(t)].code << " "
        << live[static_cast<std::size_t>(t)].keys << " " << live[static_cast<std::size_t>(t)].fire
        << ") | " << b.x << " " << b.y << " " << b.state << " " << b.tool << " "
        << replayed[static_cast<std::size_t>(t)].jcounter << " " << b.frame << " " << b.stepcount
        << " (" << replayed[static_cast<std::size_t>(t)].code << ")";
  }
  return out.str();
}

// A tick whose action key threw, dug or broke (or did nothing) while a direction was held: its
// one code says what the key did, not which direction was held with it, which a door, a stone
// (left and right) or the room change (any direction, past an edge) may read that tick. A
// solution holds the play up to the tick before.
bool beyondSolution(const game::Game& g, const data::players& before) {
  const int d = g.play.tickdirection;
  const int code = g.replay.lastactiontype;
  if (!g.play.fire || d < 1 || d > 4 || code < 8 || code > 10) return false;
  // Left and right push doors and stones; any direction takes him over a room's edge.
  const bool outside = before.x < 0 || before.x > 760 || before.y < 0 || before.y > 575;
  return d <= 2 || outside;
}

// Both runs start from the same run of play: the points of the plays before do not count.
void setUpPlay(game::Game& g, const std::string& name, int demomode) {
  setUpUserRun(g, 1, name);
  g.player.bonuspoints = 0;
  g.run.demomode = demomode;
}

// How a run of play ended: still playing at the tick limit, through the exit, or by dying.
enum class End { Running, Completed, Died, Other };

End endOf(const game::Game& g) {
  if (g.game.state == game::kStatePlay) return End::Running;
  if (g.player.state == game::kLeaving) return End::Completed;
  if (g.player.state == game::kDying) return End::Died;
  return End::Other;
}

const char* endName(End e) {
  switch (e) {
    case End::Running:
      return "running";
    case End::Completed:
      return "completed";
    case End::Died:
      return "died";
    default:
      return "left play";
  }
}

// One live play and its replay. Empty when the replay kept step; otherwise where it did not. With
// `goOn` the replay is played to its own end however it went, so the report says whether a
// finished play's replay finished too.
std::string checkOnePlay(game::Game& g, platform::HeadlessBackend& backend, const std::string& name,
                         std::uint64_t seed, const ReplayCheckOptions& o, ReplayCheckReport& r,
                         std::string& liveEnd) {
  platform::Runtime& rt = g.rt;
  const int ticks = o.ticks;
  std::vector<Snapshot> live;
  setUpPlay(g, name, 0);
  if (!startUserLevel(g)) return "the level could not be started: " + g.world.msg;
  live.push_back(Snapshot::of(g));
  Keys keys(seed);
  keys.step(g, 0, backend.frames(), backend);
  rt.Flip();            // the first keys are down when play starts
  int comparable = -1;  // the last tick a solution can hold; -1 while every tick so far is
  for (int t = 1; t <= ticks && g.game.state == game::kStatePlay; ++t) {
    play::updategame(g);
    play::rendergame(g);
    live.push_back(Snapshot::of(g));
    live.back().code = g.replay.lastactiontype;
    live.back().keys = g.play.tickdirection;
    live.back().fire = g.play.fire;
    if (comparable < 0 && beyondSolution(g, live[live.size() - 2].player)) comparable = t - 1;
    countMoves(g, live[live.size() - 2], live.back(), r.moves);
    keys.step(g, t, backend.frames(), backend);
  }
  keys.release(g, backend.frames(), backend);
  rt.Flip();
  const int played = static_cast<int>(live.size()) - 1;
  const int compared = comparable < 0 ? played : comparable;
  if (comparable >= 0) ++r.cutShort;
  r.ticks += compared;
  const End end = endOf(g);
  liveEnd = std::string(endName(end)) + " " + std::to_string(played);
  if (end == End::Running || end == End::Died) {
    // Stopped at the limit or dead: the run in progress is stored, as the exit would store it,
    // and the table saved as the level's solution.
    if (end == End::Running) ++r.ranOut;
    if (end == End::Died) ++r.died;
    g.replay.actiontype = game::kActionExit;
    replay::recordaction(g);
    if (!replay::savereplay(g)) return "the recorded run could not be saved";
  } else if (end == End::Completed) {
    ++r.completed;
  } else {
    return "the live play left play in state " + std::to_string(g.game.state) + " at tick " +
           std::to_string(played) + " without finishing";
  }

  // The replay, started as F8 starts it: the level again, in replay mode, with its solution.
  setUpPlay(g, name, 1);
  if (!startUserLevel(g)) return "the level could not be started again: " + g.world.msg;
  if (!g.run.demomode) return "the recorded solution could not be loaded";
  std::vector<Snapshot> replayed(1);  // after replay tick t at t, as `live`
  const int limit = o.goOn && end == End::Completed ? ticks : comparable >= 0 ? compared : played;
  std::string first;  // the first difference
  int ended = 0;      // the replay tick that left play
  for (int t = 1; t <= limit && g.game.state == game::kStatePlay; ++t) {
    const int code = replay::replaycode(g);
    play::updategame(g);
    play::rendergame(g);
    if (g.game.state != game::kStatePlay) ended = t;
    if (t > compared) continue;
    replayed.push_back(Snapshot::of(g));
    replayed.back().code = code;
    const std::string d = replayed.back().differs(live[static_cast<std::size_t>(t)]);
    if (!d.empty() && first.empty()) {
      first = "tick " + std::to_string(t) + ": " + d + window(live, replayed, t);
      if (!o.goOn) return first;
    }
  }
  const End replayEnd = endOf(g);
  // A play compared only part of the way may go where its solution cannot follow.
  if (comparable < 0 && end == End::Completed && replayEnd != End::Completed) ++r.notReplayed;
  if (first.empty() && ended != 0 && ended < compared)
    first = "the replay left play at tick " + std::to_string(ended) + ", the live play at " +
            std::to_string(played);
  const int endsAt = end == End::Running ? 0 : played;
  if (first.empty() && comparable < 0 && (ended != endsAt || replayEnd != end))
    first = "the live play " + liveEnd + ", the replay " + endName(replayEnd) + " " +
            std::to_string(ended != 0 ? ended : limit);
  if (!first.empty()) ++r.diverged;
  return first;
}

// The play's solution kept as STEM-SEED.SOL in the keep folder, and a line for it in plays.txt
// there: the stage file, the seed and how the live play ended, at which tick.
void keep(const ReplayCheckOptions& o, const sim::PlayFolder& folder, const std::string& name,
          std::size_t level, std::uint64_t seed, const std::string& liveEnd) {
  const fs::path dir = o.keepDir;
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::string kept =
      fs::path(o.levels[level]).stem().string() + "-" + std::to_string(seed) + ".SOL";
  fs::copy_file(folder.path() / "PlayerLevels" / (name + ".SOL"), dir / kept,
                fs::copy_options::overwrite_existing, ec);
  std::ofstream(dir / "plays.txt", std::ios::app)
      << o.levels[level] << " " << seed << " " << liveEnd << " " << kept << "\n";
}

}  // namespace

bool runReplayCheck(const ReplayCheckOptions& o, ReplayCheckReport& r) {
  for (std::size_t level = 0; level < o.levels.size(); ++level) {
    const std::string name = "CHECK" + std::to_string(level + 1);
    std::string why;
    sim::PlayFolder folder(o.gameDir, o.workDir, false, {{o.levels[level], name}}, why);
    if (!why.empty()) {
      r.failure = why;
      return false;
    }
    platform::HeadlessOptions ho;
    ho.frameLimit = static_cast<std::int64_t>(o.plays) * (2 * o.ticks + 16) + 100000;
    auto owned = std::make_unique<platform::HeadlessBackend>(std::move(ho));
    platform::HeadlessBackend& backend = *owned;
    platform::Runtime rt(std::move(owned), folder.path().string());
    auto game = std::make_unique<game::Game>(rt);
    game::Game& g = *game;
    rt.canvas().setDrawingEnabled(false);
    try {
      if (!shell::startup(g, why)) {
        r.failure = "the game did not start: " + why;
        return false;
      }
      for (int play = 0; play < o.plays; ++play) {
        const std::uint64_t seed = o.seed * 1000003u + level * 7919u + static_cast<unsigned>(play);
        ++r.plays;
        std::string liveEnd;
        const std::string d = checkOnePlay(g, backend, name, seed, o, r, liveEnd);
        if (!o.keepDir.empty()) keep(o, folder, name, level, seed, liveEnd);
        if (!d.empty() && r.failure.empty())
          r.failure = fs::path(o.levels[level]).filename().string() + ", play " +
                      std::to_string(play) + " (seed " + std::to_string(seed) + "): " + d;
        if (!d.empty() && !o.goOn) return false;
      }
    } catch (const platform::EndProgram& e) {
      r.failure = "the game stopped (" + e.reason + ")";
      return false;
    }
  }
  return r.failure.empty();
}

}  // namespace soak
