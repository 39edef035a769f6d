#include "routesearch.h"

#include <cstdlib>
#include <memory>
#include <queue>
#include <sstream>
#include <unordered_set>
#include <utility>

#include "game/codes.h"
#include "game/game.h"
#include "game/snapshot.h"
#include "levelrun.h"
#include "platform/headless/headless_backend.h"
#include "platform/host.h"
#include "platform/runtime.h"
#include "play/gameloop.h"
#include "playfolder.h"
#include "shell/startup.h"
#include "statehash.h"

namespace soak {
namespace {

using Event = platform::MovieEvent;

enum class MoveKind { Walk, Climb, Jump, Use, Lean, Wait };
enum Dir { kNone = 0, kLeft = 1, kRight = 2, kUp = 3, kDown = 4 };

struct Move {
  MoveKind kind;
  Dir dir;
};

constexpr Move kMoves[] = {
    {MoveKind::Walk, kLeft},  {MoveKind::Walk, kRight}, {MoveKind::Climb, kUp},
    {MoveKind::Climb, kDown}, {MoveKind::Jump, kLeft},  {MoveKind::Jump, kRight},
    {MoveKind::Jump, kNone},  {MoveKind::Use, kNone},   {MoveKind::Lean, kLeft},
    {MoveKind::Lean, kRight}, {MoveKind::Wait, kNone},
};

std::string movename(const Move& m) {
  static const char* const dirs[] = {"", " left", " right", " up", " down"};
  switch (m.kind) {
    case MoveKind::Walk:
      return std::string("walk") + dirs[m.dir];
    case MoveKind::Climb:
      return std::string("climb") + dirs[m.dir];
    case MoveKind::Jump:
      return m.dir == kNone ? "jump up" : std::string("jump") + dirs[m.dir];
    case MoveKind::Use:
      return "use the tool";
    case MoveKind::Lean:
      return std::string("lean") + dirs[m.dir];
    case MoveKind::Wait:
      return "wait";
  }
  return "";
}

// A reached moment, kept small: its grid only as the cells that differ from the level's start.
struct Node {
  game::PlaySnapshot state;                          // without its grid and its action table
  std::vector<std::pair<std::uint32_t, int>> cells;  // (index, code)
  int ticks = 0;
  int parent = -1;
  Move move{MoveKind::Wait, kNone};
  int held = 0;                                     // the direction key held when the move ended
  std::vector<std::pair<int, std::string>> events;  // the move's keys, frames from the level start
};

// What makes two moments the same for the rest of the level: every field that decides what
// happens next, but not the counters that only animate.
using Cells = std::vector<std::pair<std::uint32_t, int>>;

// The cells of the grid that differ from `base`, in grid order.
Cells changedcells(const std::vector<int>& cells, const std::vector<int>& base) {
  Cells out;
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i] != base[i]) out.emplace_back(static_cast<std::uint32_t>(i), cells[i]);
  return out;
}

std::uint64_t momenthash(const game::Game& g, const Cells& changed) {
  StateHash h;
  const data::players& p = g.player;
  for (int v : {p.x, p.y, p.state, p.tool, p.facing, p.lastfacing, g.world.roomx, g.world.roomy,
                g.play.dx, g.look.rectjump, g.exitdoor.goldleft, g.exitdoor.doorstate})
    h.add(v);
  auto records = [&h](const auto& list) {
    h.add(static_cast<std::int64_t>(list.size()));
    list.each([&h](const auto& r) {
      const auto* f = reinterpret_cast<const std::int32_t*>(&r);
      for (std::size_t i = 0; i < sizeof(r) / sizeof(std::int32_t); ++i) h.add(f[i]);
    });
  };
  records(g.world.itemlist);
  records(g.world.enemylist);
  records(g.world.traplist);
  records(g.world.weaponlist);
  for (const auto& [i, code] : changed) {
    h.add(i);
    h.add(code);
  }
  return h.value();
}

class Search {
 public:
  Search(const RouteSearchOptions& o, RouteSearchReport& r, game::Game& g,
         platform::HeadlessBackend& b)
      : o_(o), r_(r), g_(g), b_(b) {}

  bool run() {
    base_ = g_.world.stagecells;
    keys_ = {0, g_.keys.leftarrow, g_.keys.rightarrow, g_.keys.uparrow, g_.keys.downarrow};
    hasMovers_ = !g_.world.enemylist.empty();
    g_.world.traplist.each([this](const data::traps& t) {
      if (t.kind == game::kTrapWall || t.kind == game::kTrapStone) hasMovers_ = true;
    });
    keep(-1, {MoveKind::Wait, kNone}, 0, 0, {}, {});
    seen_.insert(momenthash(g_, {}));
    while (!open_.empty()) {
      const auto [ticks, index] = open_.top();
      open_.pop();
      for (const Move& m : kMoves) {
        if (m.kind == MoveKind::Wait && (!o_.waits || !hasMovers_)) continue;
        restore(index);
        if (!allowed(m)) continue;
        std::vector<std::pair<int, std::string>> events;
        int t = ticks;
        const Outcome out = play(m, index, t, events);
        if (out == Outcome::Dropped || t > o_.maxTicks) continue;
        if (out == Outcome::Finished) {
          finish(index, m, t, events);
          return true;
        }
        Cells changed = changedcells(g_.world.stagecells, base_);
        if (!seen_.insert(momenthash(g_, changed)).second) continue;
        if (static_cast<int>(nodes_.size()) >= o_.maxStates) {
          r_.failure = "gave up after " + std::to_string(nodes_.size()) + " moments";
          r_.states = static_cast<int>(nodes_.size());
          return false;
        }
        keep(index, m, t, heldAfter(m), std::move(events), std::move(changed));
      }
    }
    r_.states = static_cast<int>(nodes_.size());
    r_.failure = "no route: every moment reachable within " + std::to_string(o_.maxTicks) +
                 " ticks was tried (" + std::to_string(nodes_.size()) + ")";
    return false;
  }

 private:
  enum class Outcome { Settled, Finished, Dropped };

  static int heldAfter(const Move& m) {
    return m.kind == MoveKind::Use || m.kind == MoveKind::Wait ? 0 : m.dir;
  }

  void keep(int parent, const Move& m, int ticks, int held,
            std::vector<std::pair<int, std::string>> events, Cells changed) {
    Node n;
    // The grid and the action table are left out of the copy: the grid is kept as its changes.
    std::vector<int> cells = std::move(g_.world.stagecells);
    std::vector<std::array<int, 5001>> demo = std::move(g_.demo);
    n.state = game::takesnapshot(g_);
    g_.world.stagecells = std::move(cells);
    g_.demo = std::move(demo);
    n.cells = std::move(changed);
    n.ticks = ticks;
    n.parent = parent;
    n.move = m;
    n.held = held;
    n.events = std::move(events);
    nodes_.push_back(std::move(n));
    open_.push({ticks, static_cast<int>(nodes_.size()) - 1});
  }

  void restore(int index) {
    const Node& n = nodes_[static_cast<std::size_t>(index)];
    std::vector<std::array<int, 5001>> demo = std::move(g_.demo);
    // The song and the effects go on as they are: a channel of a moment gone by has ended, and
    // the game would start the song afresh at every move (nothing of play depends on it).
    const platform::Channel song = g_.shell.song, sfx = g_.shell.sfx;
    game::restoresnapshot(g_, n.state);
    g_.demo = std::move(demo);
    g_.shell.song = song;
    g_.shell.sfx = sfx;
    g_.world.stagecells = base_;
    for (const auto& [i, code] : n.cells) g_.world.stagecells[i] = code;
  }

  bool allowed(const Move& m) const {
    const data::players& p = g_.player;
    switch (m.kind) {
      case MoveKind::Jump:
        return p.state == game::kStanding && p.tool == game::kNoTool;
      case MoveKind::Use:
        return p.tool != game::kNoTool;
      case MoveKind::Lean:
        return p.state == game::kStanding;
      default:
        return true;
    }
  }

  void press(int at, int code, bool down, std::vector<std::pair<int, std::string>>& events,
             int frame) {
    b_.schedule({at, down ? Event::Kind::KeyDown : Event::Kind::KeyUp, code, 0, ""});
    events.emplace_back(frame,
                        std::to_string(frame) + (down ? " down " : " up ") + std::to_string(code));
  }

  // Plays move `m` from the moment of node `from`, whose route has taken `ticks`; the keys it
  // presses go into `events`. Frame F of the movie is seen by tick F + 1 of play.
  Outcome play(const Move& m, int from, int& ticks,
               std::vector<std::pair<int, std::string>>& events) {
    platform::Runtime& rt = g_.rt;
    const int held = nodes_[static_cast<std::size_t>(from)].held;
    const int want = m.kind == MoveKind::Use || m.kind == MoveKind::Wait ? 0 : m.dir;
    const bool action = m.kind == MoveKind::Jump || m.kind == MoveKind::Use;
    // The keys as the node's move left them, then this move's changes, in one frame.
    const int at = static_cast<int>(b_.frames()) + 1;
    rt.FlushKeys();
    for (int d = 1; d <= 4; ++d) {
      b_.schedule({at, Event::Kind::KeyUp, keys_[d], 0, ""});
    }
    b_.schedule({at, Event::Kind::KeyUp, g_.keys.spacebar, 0, ""});
    if (held) b_.schedule({at, Event::Kind::KeyDown, keys_[held], 0, ""});
    std::vector<std::pair<int, std::string>> mine;
    if (held && held != want) press(at, keys_[held], false, mine, ticks);
    if (want && want != held) press(at, keys_[want], true, mine, ticks);
    if (action) {  // a hit: down for the move's first tick only
      press(at, g_.keys.spacebar, true, mine, ticks);
      press(at + 1, g_.keys.spacebar, false, mine, ticks + 1);
    }
    rt.Flip();

    const data::players& p = g_.player;
    const int x0 = p.x, y0 = p.y, tool0 = p.tool, room0 = g_.world.roomx * 8 + g_.world.roomy;
    const std::vector<int>& cells = g_.world.stagecells;
    const std::vector<int> cells0 = m.kind == MoveKind::Lean ? cells : std::vector<int>{};
    bool left = false;  // the move has left the standing or climbing pose at some tick
    const int limit = m.kind == MoveKind::Wait ? 20 : 200;
    for (int t = 1; t <= limit; ++t) {
      const int px = p.x, py = p.y;
      play::updategame(g_);
      play::rendergame(g_);
      ++ticks;
      if (g_.game.state != game::kStatePlay || p.state == game::kLeaving) {
        if (p.state != game::kLeaving) return Outcome::Dropped;
        events = std::move(mine);
        return Outcome::Finished;
      }
      if (p.state == game::kDying) return Outcome::Dropped;
      const bool settled = p.state == game::kStanding || p.state == game::kClimbing;
      if (!settled) {
        left = true;
        continue;
      }
      const bool roomchanged = g_.world.roomx * 8 + g_.world.roomy != room0;
      bool done = false;
      switch (m.kind) {
        case MoveKind::Walk:
          if (t == 1 && p.x == px && p.y == py && !left) return Outcome::Dropped;  // blocked
          done = left || roomchanged || p.x == px || std::abs(p.x - x0) >= 24 ||
                 (p.x % 24 == 0 && p.x != x0);
          break;
        case MoveKind::Climb:
          if (t == 1 && p.y == py && p.x == px) return Outcome::Dropped;
          done = left || roomchanged || p.y == py || std::abs(p.y - y0) >= 24 ||
                 (p.y % 24 == 0 && p.y != y0);
          break;
        case MoveKind::Jump:
          if (t >= 2 && !left) return Outcome::Dropped;  // refused under a ceiling
          done = left;
          break;
        case MoveKind::Use:
          if (t >= 2 && !left && p.tool == tool0) return Outcome::Dropped;  // did nothing
          // A thrown knife or boomerang is watched until it lies still or is caught again, so
          // that no moment is kept while a weapon is in the air.
          done = p.tool != tool0 && p.tool < game::kAtWork + game::kDrill &&
                 (tool0 > game::kBoomerang || g_.world.weaponlist.empty());
          break;
        case MoveKind::Lean:
          if (t == 1 && p.x != px) return Outcome::Dropped;  // not against anything
          done = left || cells != cells0 || t >= 50;
          break;
        case MoveKind::Wait:
          done = t >= limit;
          break;
      }
      if (done) {
        events = std::move(mine);
        return Outcome::Settled;
      }
    }
    return Outcome::Dropped;
  }

  void finish(int from, const Move& m, int ticks, std::vector<std::pair<int, std::string>> events) {
    std::vector<const Node*> path;
    for (int i = from; i > 0; i = nodes_[static_cast<std::size_t>(i)].parent)
      path.push_back(&nodes_[static_cast<std::size_t>(i)]);
    std::ostringstream movie;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      r_.moves.push_back(movename((*it)->move));
      for (const auto& e : (*it)->events) movie << e.second << "\n";
    }
    r_.moves.push_back(movename(m));
    for (const auto& e : events) movie << e.second << "\n";
    r_.found = true;
    r_.ticks = ticks;
    r_.states = static_cast<int>(nodes_.size());
    r_.movie = movie.str();
  }

  const RouteSearchOptions& o_;
  RouteSearchReport& r_;
  game::Game& g_;
  platform::HeadlessBackend& b_;
  std::vector<int> base_;
  std::array<int, 5> keys_{};
  bool hasMovers_ = false;
  std::vector<Node> nodes_;
  std::unordered_set<std::uint64_t> seen_;
  // The moments still to be played on, the shortest route first.
  std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>,
                      std::greater<std::pair<int, int>>>
      open_;
};

}  // namespace

bool runRouteSearch(const RouteSearchOptions& o, RouteSearchReport& r) {
  r = RouteSearchReport{};
  // A copy of the game folder of its own, so that searches run side by side (and the game's
  // copies taken out of the paks) never meet.
  std::string why;
  std::vector<std::pair<std::string, std::string>> levels;
  if (o.user) levels.emplace_back(o.gameDir + "/PlayerLevels/" + o.stage, o.stage);
  const PlayFolder folder(o.gameDir, "", false, levels, why);
  if (!why.empty()) {
    r.failure = why;
    return false;
  }
  platform::HeadlessOptions ho;
  auto owned = std::make_unique<platform::HeadlessBackend>(std::move(ho));
  platform::HeadlessBackend& backend = *owned;
  platform::Runtime rt(std::move(owned), platform::hostAbsolute(folder.path().string()));
  auto game = std::make_unique<game::Game>(rt);
  game::Game& g = *game;
  rt.canvas().setDrawingEnabled(false);
  try {
    if (!shell::startup(g, why)) {
      r.failure = "the game did not start: " + why;
      return false;
    }
    if (!startnamedlevel(g, o.stage, o.user, 0)) {
      r.failure = o.stage + " cannot be started: " + g.world.msg;
      return false;
    }
    Search search(o, r, g, backend);
    return search.run();
  } catch (const platform::EndProgram& e) {
    r.failure = "the game ended: " + e.reason;
    return false;
  }
}

}  // namespace soak
