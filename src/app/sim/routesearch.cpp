#include "app/sim/routesearch.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "app/sim/levelrun.h"
#include "app/sim/packedmoment.h"
#include "app/sim/playfolder.h"
#include "game/codes.h"
#include "game/game.h"
#include "game/momentcheck.h"
#include "game/momentfields.h"
#include "platform/headless/headless_backend.h"
#include "platform/host.h"
#include "platform/processmemory.h"
#include "platform/runtime.h"
#include "play/gameloop.h"
#include "shell/startup.h"

namespace sim {
namespace {

using Event = platform::MovieEvent;

enum class MoveKind : std::uint8_t { Walk, Climb, Jump, Use, Lean, Wait };
enum Dir : std::uint8_t { kNone = 0, kLeft = 1, kRight = 2, kUp = 3, kDown = 4 };

struct Move {
  MoveKind kind;
  Dir dir;
  int ticks = 0;  // how long a wait lasts
};

constexpr Move kMoves[] = {
    {MoveKind::Walk, kLeft},  {MoveKind::Walk, kRight}, {MoveKind::Climb, kUp},
    {MoveKind::Climb, kDown}, {MoveKind::Jump, kLeft},  {MoveKind::Jump, kRight},
    {MoveKind::Jump, kNone},  {MoveKind::Use, kNone},   {MoveKind::Lean, kLeft},
    {MoveKind::Lean, kRight}, {MoveKind::Use, kLeft},   {MoveKind::Use, kRight},
};

// The moves of a search: those above, and a wait of each length asked for.
std::vector<Move> movesFor(const RouteSearchOptions& o) {
  std::vector<Move> moves(std::begin(kMoves), std::end(kMoves));
  for (int t : o.waitTicks) moves.push_back({MoveKind::Wait, kNone, t});
  return moves;
}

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
      return std::string("use the tool") + dirs[m.dir];
    case MoveKind::Lean:
      return std::string("lean") + dirs[m.dir];
    case MoveKind::Wait:
      return "wait " + std::to_string(m.ticks);
  }
  return "";
}

std::string toolname(int tool) {
  static const char* const names[] = {"",       "knife",   "boomerang", "drill",
                                      "hammer", "pickaxe", "scoop"};
  return tool >= 1 && tool <= 6 ? names[tool] : "tool " + std::to_string(tool);
}

// The packed moments, in blocks that never move once written, so keeping more never copies what
// is kept.
class Arena {
 public:
  std::uint64_t add(const std::vector<std::uint8_t>& bytes) {
    if (blocks_.empty() || used_ + bytes.size() > kBlock) {
      // Left unwritten: a block's pages cost memory once moments are packed into them.
      blocks_.push_back(std::unique_ptr<std::uint8_t[]>(new std::uint8_t[kBlock]));
      used_ = 0;
    }
    const std::uint64_t at = (static_cast<std::uint64_t>(blocks_.size() - 1) << 32) | used_;
    std::copy(bytes.begin(), bytes.end(), blocks_.back().get() + used_);
    used_ += bytes.size();
    return at;
  }
  const std::uint8_t* at(std::uint64_t where) const {
    return blocks_[where >> 32].get() + (where & 0xffffffffu);
  }
  std::size_t bytes() const { return blocks_.empty() ? 0 : (blocks_.size() - 1) * kBlock + used_; }

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 24;
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
  std::size_t used_ = 0;
};

// The fingerprints of the moments kept, each with its moment's number: open addressing, half
// full at most.
class SeenTable {
 public:
  SeenTable() : slots_(1u << 16) {}
  // The moment already kept under `h`, or -1 after noting `node` under it.
  int find_or_add(std::uint64_t h, int node) {
    if (h == 0) h = 1;  // 0 marks a free slot
    if (2 * (count_ + 1) > slots_.size()) grow();
    for (std::size_t i = h & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].hash == h) return slots_[i].node;
      if (slots_[i].hash == 0) {
        slots_[i] = {h, node};
        ++count_;
        return -1;
      }
    }
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    int node = -1;
  };
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size() * 2, Slot{});
    for (const Slot& s : old)
      if (s.hash != 0)
        for (std::size_t i = s.hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1))
          if (slots_[i].hash == 0) {
            slots_[i] = s;
            break;
          }
  }
  std::vector<Slot> slots_;
  std::size_t count_ = 0;

 public:
  std::size_t bytes() const { return slots_.size() * sizeof(Slot); }
};

// A kept moment: where its packed form lies, how it was reached and how long that took.
struct Node {
  std::uint64_t packed = 0;
  std::uint64_t hash = 0;  // its fingerprint
  int parent = -1;
  int ticks = 0;
  std::uint8_t move = 0;  // the number of the move that reached it
  std::uint8_t held = 0;  // the direction key held when that move ended
};

// Where a move from a moment went, for the analysis.
constexpr int kWin = -2;

// What is known of a moment's fate, by its fingerprint, for the analysis along a route: the
// searches of the moves off the route share it.
enum Fate : std::uint8_t { kDead, kWinnable, kUndecided };
using Verdicts = std::unordered_map<std::uint64_t, Fate>;

class Search {
 public:
  // A search from the moment now in the game, reached after `startTicks` with `startHeld` down;
  // with `verdicts`, a moment known to be winnable counts as a finish and one known to be a dead
  // end is not played on.
  Search(const RouteSearchOptions& o, RouteSearchReport& r, game::Game& g,
         platform::HeadlessBackend& b, Verdicts* verdicts = nullptr, int startTicks = 0,
         int startHeld = 0)
      : o_(o),
        r_(r),
        g_(g),
        b_(b),
        moves_(movesFor(o)),
        roles_(game::decidingroles(g)),
        verdicts_(verdicts),
        startTicks_(startTicks),
        startHeld_(startHeld) {}

  bool run() {
    const auto began = std::chrono::steady_clock::now();
    const std::int64_t kibBefore = platform::peakResidentKiB();
    keys_ = {0, g_.keys.leftarrow, g_.keys.rightarrow, g_.keys.uparrow, g_.keys.downarrow};
    hasMovers_ = !g_.world.enemylist.empty();
    g_.world.traplist.each([this](const data::traps& t) {
      if (t.kind == game::kTrapWall || t.kind == game::kTrapStone) hasMovers_ = true;
    });
    const std::uint64_t start = game::hashmoment(g_, roles_);
    seen_.find_or_add(start, 0);
    keep(-1, 0, startTicks_, startHeld_, start);
    if (!o_.routeKeys.empty()) return runRoute(began);
    const bool finished = explore();
    exhausted_ = finished && !cutAny_ && best_ < 0;
    r_.states = static_cast<int>(nodes_.size());
    // The route found is the shortest once every moment reached in fewer ticks was played on.
    r_.shortest = best_ >= 0 && !o_.guided && (finished || r_.ticks <= bucket_);
    if (best_ >= 0) tracePath();
    if (r_.analysed) analyse();
    if (o_.along && best_ >= 0) alongRoute();
    r_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::size_t kept =
        arena_.bytes() + seen_.bytes() + nodes_.capacity() * sizeof(Node) +
        (edges_.capacity() + firstEdge_.capacity() + edgeEnd_.capacity()) * sizeof(int) +
        edgeMoves_.capacity() + cut_.capacity() + fate_.capacity();
    for (const std::vector<int>& b : open_) kept += b.capacity() * sizeof(int);
    r_.keptBytesPerMoment = static_cast<std::int64_t>(kept / nodes_.size());
    const std::int64_t grown = kibBefore < 0 ? 0 : platform::peakResidentKiB() - kibBefore;
    r_.bytesPerMoment = grown > 0 ? grown * 1024 / static_cast<std::int64_t>(nodes_.size()) : 0;
    if (o_.analyse && !finished)
      r_.failure = "the analysis gave up after " + std::to_string(nodes_.size()) + " moments";
    if (best_ >= 0) return true;
    if (!finished)
      r_.failure = "gave up after " + std::to_string(nodes_.size()) + " moments";
    else
      r_.failure = "no route: every moment reachable within " + std::to_string(o_.maxTicks) +
                   " ticks was tried (" + std::to_string(nodes_.size()) + ")";
    return false;
  }

 private:
  enum class Outcome { Settled, Finished, Dropped, Died };

  // The given route, played from the start; its moments are kept every few ticks where the
  // player stands or climbs, with the direction key its keys hold there.
  bool runRoute(std::chrono::steady_clock::time_point began) {
    constexpr int kEvery = 8;
    platform::Runtime& rt = g_.rt;
    const std::vector<platform::MovieEvent>& keys = o_.routeKeys;
    std::array<bool, 5> down{};
    std::size_t next = 0;
    const int base = static_cast<int>(b_.frames()) + 1;
    // The keys due by frame `upto` into the backend's schedule, and what they hold down.
    auto due = [&](int upto) {
      for (; next < keys.size() && base + keys[next].frame <= upto; ++next) {
        platform::MovieEvent e = keys[next];
        for (int d = 1; d <= 4; ++d)
          if (e.a == keys_[d]) down[d] = e.kind == platform::MovieEvent::Kind::KeyDown;
        e.frame += base;
        b_.schedule(e);
      }
    };
    auto held = [&] {
      for (int d = 1; d <= 4; ++d)
        if (down[d]) return d;
      return 0;
    };
    rt.FlushKeys();
    due(base);
    rt.Flip();
    const data::players& p = g_.player;
    r_.moves.push_back("the route's keys");
    path_.push_back(0);
    for (int t = 1; t <= o_.maxTicks; ++t) {
      due(static_cast<int>(b_.frames()) + 1);
      play::updategame(g_);
      play::rendergame(g_);
      if (p.state == game::kLeaving) {
        r_.found = true;
        r_.ticks = t;
        break;
      }
      if (g_.game.state != game::kStatePlay || p.state == game::kDying) break;
      const bool settled = p.state == game::kStanding || p.state == game::kClimbing;
      if (t % kEvery != 0 || !settled) continue;
      due(static_cast<int>(b_.frames()) + 1);
      const std::uint64_t h = game::hashmoment(g_, roles_);
      if (seen_.find_or_add(h, static_cast<int>(nodes_.size())) >= 0) continue;
      keep(path_.back(), 0, t, held(), h);
      path_.push_back(static_cast<int>(nodes_.size()) - 1);
      r_.moves.push_back("the route's keys");
    }
    // What is still to come of the keys is not played on: no move off the route may meet it.
    r_.states = static_cast<int>(nodes_.size());
    if (!r_.found) {
      r_.failure = "the route does not finish the level";
    } else if (o_.along) {
      alongRoute();
    }
    r_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return r_.found;
  }

  // Plays on the kept moments, fewest ticks first (guided: fewest ticks and guidance). False when
  // the moments ran out before the search did.
  bool explore() {
    for (int t = 0; t < static_cast<int>(open_.size()); ++t) {
      bucket_ = t;
      // Without the analysis the search stops once no kept moment can lead to a quicker finish.
      if (!o_.analyse && best_ >= 0 && t >= r_.ticks) return true;
      for (std::size_t k = 0; k < open_[static_cast<std::size_t>(t)].size(); ++k) {
        const int index = open_[static_cast<std::size_t>(t)][k];
        if (!expand(index)) return false;
        if (o_.guided && best_ >= 0) return true;  // the first route found is the one
      }
      std::vector<int>().swap(open_[static_cast<std::size_t>(t)]);
    }
    r_.analysed = o_.analyse;
    return true;
  }

  bool expand(int index) {
    if (o_.analyse) firstEdge_[static_cast<std::size_t>(index)] = static_cast<int>(edges_.size());
    for (int mi = 0; mi < static_cast<int>(moves_.size()); ++mi) {
      const Move& m = moves_[static_cast<std::size_t>(mi)];
      if (m.kind == MoveKind::Wait && (!o_.waits || !hasMovers_)) continue;
      restore(index);
      if (!allowed(m)) continue;
      int t = nodes_[static_cast<std::size_t>(index)].ticks;
      const Outcome out = play(m, nodes_[static_cast<std::size_t>(index)].held, t);
      ++r_.movesPlayed;
      if (out == Outcome::Dropped || out == Outcome::Died) continue;
      if (t > o_.maxTicks) {
        // Beyond the limit: whether the exit can still be reached from here is not known.
        if (o_.analyse) cut_[static_cast<std::size_t>(index)] = 1;
        cutAny_ = true;
        continue;
      }
      if (out == Outcome::Finished) {
        if (best_ < 0 || t < r_.ticks) {
          best_ = index;
          bestMove_ = mi;
          r_.ticks = t;
        }
        edge(kWin, mi);
        continue;
      }
      const int next = static_cast<int>(nodes_.size());
      const std::uint64_t h = game::hashmoment(g_, roles_);
      if (verdicts_) {
        if (const auto v = verdicts_->find(h); v != verdicts_->end()) {
          if (v->second == kWinnable && best_ < 0) {  // on from here as from a finish
            best_ = index;
            bestMove_ = mi;
            r_.ticks = t;
          }
          if (v->second != kUndecided) continue;
        }
      }
      const int known = seen_.find_or_add(h, next);
      if (known >= 0) {
        edge(known, mi);
        continue;
      }
      if (next >= o_.maxStates) return false;
      keep(index, mi, t, heldAfter(m), h);
      edge(next, mi);
    }
    if (o_.analyse) edgeEnd_[static_cast<std::size_t>(index)] = static_cast<int>(edges_.size());
    return true;
  }

  void edge(int to, int move) {
    if (!o_.analyse) return;
    edges_.push_back(to);
    edgeMoves_.push_back(static_cast<std::uint8_t>(move));
  }

  static int heldAfter(const Move& m) {
    return m.kind == MoveKind::Use || m.kind == MoveKind::Wait ? 0 : m.dir;
  }

  void keep(int parent, int move, int ticks, int held, std::uint64_t hash) {
    bytes_.clear();
    packmoment(g_, bytes_);
    Node n;
    n.packed = arena_.add(bytes_);
    n.hash = hash;
    n.parent = parent;
    n.ticks = ticks;
    n.move = static_cast<std::uint8_t>(move);
    n.held = static_cast<std::uint8_t>(held);
    nodes_.push_back(n);
    if (o_.analyse) {
      firstEdge_.push_back(0);
      edgeEnd_.push_back(0);
      cut_.push_back(0);
    }
    // A moment nearer its goal may rank before the moments being played on: it goes with them.
    const std::size_t at =
        static_cast<std::size_t>(o_.guided ? std::max(bucket_, ticks + guidance()) : ticks);
    if (at >= open_.size()) open_.resize(at + 1);
    open_[at].push_back(static_cast<int>(nodes_.size()) - 1);
  }

  // For the guided search: how far the player still is from what he must take next, the nearest
  // gold of his room or, with all the gold taken, the exit door, in pixels (a room's width when
  // it lies in another room), and a room's width for every other piece of gold; counted at a
  // tick for every pixel and a half, twice the walking pace, so that a moment nearer the goal is
  // played on first unless it took much longer to reach.
  int guidance() const {
    const data::players& p = g_.player;
    const data::World& w = g_.world;
    const data::exitdoors& d = g_.exitdoor;
    int nearest = game::kRoomWidth;
    auto near = [&](int rx, int ry, int x, int y) {
      if (rx == w.roomx && ry == w.roomy)
        nearest = std::min(nearest, std::abs(x - p.x) + std::abs(y - p.y));
    };
    if (d.goldleft > 0) {
      w.itemlist.each([&](const data::items& it) {
        if (it.kind == game::kItemGold)
          near(it.roomx, it.roomy, it.x * game::kTile, it.y * game::kTile);
      });
    } else {
      near(d.roomx, d.roomy, d.x * game::kTile, d.y * game::kTile);
    }
    const int gold = std::max(0, d.goldleft - 1);
    return (nearest + gold * game::kRoomWidth) * 2 / 3;
  }

  void restore(int index) {
    unpackmoment(g_, arena_.at(nodes_[static_cast<std::size_t>(index)].packed));
    // The song as the moment has it: paused while the panel flashes for the last gold, playing
    // otherwise. Left stopped or paused by another move (a death, the exit, the last gold) the
    // game would start it afresh on every tick, reading and checking the whole file each time.
    platform::Runtime& rt = g_.rt;
    const platform::Channel song = g_.shell.song;
    if (g_.play.dooropened) {
      rt.PauseChannel(song);
      return;
    }
    rt.ResumeChannel(song);
    if (!rt.ChannelPlaying(song)) {
      g_.shell.song = rt.PlayMusic("Music\\" + g_.run.sng);
      rt.ChannelVolume(g_.shell.song, g_.shell.musicvol);
    }
  }

  bool allowed(const Move& m) const {
    const data::players& p = g_.player;
    switch (m.kind) {
      case MoveKind::Jump:
        return p.state == game::kStanding && p.tool == game::kNoTool;
      case MoveKind::Use:
        // Pressed into a wall first: the hammer and the drill work on the wall the body is in.
        if (m.dir != kNone)
          return p.state == game::kStanding && (p.tool == game::kHammer || p.tool == game::kDrill);
        return p.tool != game::kNoTool;
      case MoveKind::Lean:
        return p.state == game::kStanding;
      default:
        return true;
    }
  }

  // The keys of move `m` made after a move that left `held` down, from frame `ticks` of the
  // movie (seen by tick `ticks` + 1 of play): into the backend's schedule at frame `at`, and into
  // `movie` when it is given.
  void presskeys(const Move& m, int held, int at, int ticks, std::ostringstream* movie) {
    const int want = m.kind == MoveKind::Use || m.kind == MoveKind::Wait ? 0 : m.dir;
    const bool action = m.kind == MoveKind::Jump || m.kind == MoveKind::Use;
    auto press = [&](int frameAt, int code, bool down, int frame) {
      b_.schedule({frameAt, down ? Event::Kind::KeyDown : Event::Kind::KeyUp, code, 0, ""});
      if (movie) *movie << frame << (down ? " down " : " up ") << code << "\n";
    };
    if (m.kind == MoveKind::Use && m.dir != kNone) {
      // Into the wall for two ticks, then the hit, the direction let go.
      if (held && held != m.dir) press(at, keys_[held], false, ticks);
      if (m.dir != held) press(at, keys_[m.dir], true, ticks);
      press(at + 2, keys_[m.dir], false, ticks + 2);
      press(at + 2, g_.keys.spacebar, true, ticks + 2);
      press(at + 3, g_.keys.spacebar, false, ticks + 3);
      return;
    }
    if (held && held != want) press(at, keys_[held], false, ticks);
    if (want && want != held) press(at, keys_[want], true, ticks);
    if (action) {  // a hit: down for the move's first tick only
      press(at, g_.keys.spacebar, true, ticks);
      press(at + 1, g_.keys.spacebar, false, ticks + 1);
    }
  }

  // What a move did, watched tick by tick while the route is traced.
  struct Watch {
    int doors = 0, kills = 0, traps = 0, stones = 0;
  };

  // Plays move `m` from the moment now in the game, reached with `held` down after `ticks`.
  Outcome play(const Move& m, int held, int& ticks, std::ostringstream* movie = nullptr,
               Watch* watch = nullptr) {
    platform::Runtime& rt = g_.rt;
    // The keys as the moment's move left them, then this move's changes, in one frame.
    const int at = static_cast<int>(b_.frames()) + 1;
    rt.FlushKeys();
    for (int d = 1; d <= 4; ++d) b_.schedule({at, Event::Kind::KeyUp, keys_[d], 0, ""});
    b_.schedule({at, Event::Kind::KeyUp, g_.keys.spacebar, 0, ""});
    if (held) b_.schedule({at, Event::Kind::KeyDown, keys_[held], 0, ""});
    presskeys(m, held, at, ticks, movie);
    rt.Flip();

    const data::players& p = g_.player;
    const int x0 = p.x, y0 = p.y, tool0 = p.tool, room0 = g_.world.roomx * 8 + g_.world.roomy;
    std::vector<data::CellChange> cells0;
    if (m.kind == MoveKind::Lean) cells0 = g_.world.gridchanges();
    bool left = false;  // the move has left the standing or climbing pose at some tick
    const int limit = m.kind == MoveKind::Wait ? m.ticks : 200;
    for (int t = 1; t <= limit; ++t) {
      const int px = p.x, py = p.y, state0 = p.state;
      std::vector<int> before;
      if (watch) before = watchfacts();
      play::updategame(g_);
      play::rendergame(g_);
      ++ticks;
      if (watch) tally(*watch, before, state0);
      if (g_.game.state != game::kStatePlay || p.state == game::kLeaving)
        return p.state == game::kLeaving ? Outcome::Finished : Outcome::Died;
      if (p.state == game::kDying) return Outcome::Died;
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
          // Pressed toward a wall, he may step into it by 3 px, not walk.
          if (m.dir != kNone && t <= 2 && std::abs(p.x - x0) > 3) return Outcome::Dropped;
          if (t >= (m.dir != kNone ? 4 : 2) && !left && p.tool == tool0)
            return Outcome::Dropped;  // did nothing
          // A thrown knife or boomerang is watched until it lies still or is caught again, so
          // that no moment is kept while a weapon is in the air.
          done = p.tool != tool0 && p.tool < game::kAtWork + game::kDrill &&
                 (tool0 > game::kBoomerang || g_.world.weaponlist.empty());
          break;
        case MoveKind::Lean:
          // Against a wall or a door he steps into it by 3 px at most; more is walking.
          if (t <= 2 && std::abs(p.x - x0) > 3) return Outcome::Dropped;
          // A stone moves or a door lets him through within 40 ticks. A lean that does neither
          // still counts: it lets time pass with the key held, which the counters of the stones
          // and doors see.
          done = left || t >= 50 || g_.world.gridchanges() != cells0;
          break;
        case MoveKind::Wait:
          done = t >= limit;
          break;
      }
      if (done) return Outcome::Settled;
    }
    return Outcome::Dropped;
  }

  // The facts a traced move is tallied by: per mummy its state, per trap what it has done.
  std::vector<int> watchfacts() const {
    std::vector<int> f;
    g_.world.enemylist.each([&f](const data::enemies& e) { f.push_back(e.state); });
    g_.world.traplist.each([&f](const data::traps& t) {
      f.push_back(t.kind);
      f.push_back(t.x * 10000 + t.y);
      f.push_back(t.active + t.usecount * 2);
    });
    return f;
  }

  void tally(Watch& w, const std::vector<int>& before, int state0) const {
    const std::vector<int> after = watchfacts();
    const int s = g_.player.state;
    if (s >= game::kPassingTwoWayLeft && s <= game::kPassingOneWayRight &&
        !(state0 >= game::kPassingTwoWayLeft && state0 <= game::kPassingOneWayRight))
      ++w.doors;
    const std::size_t mummies = g_.world.enemylist.size();
    if (after.size() != before.size()) return;
    for (std::size_t i = 0; i < mummies; ++i)
      if (after[i] == game::kEnemyDead && before[i] != game::kEnemyDead) ++w.kills;
    for (std::size_t i = mummies; i + 2 < after.size(); i += 3) {
      if (after[i] == game::kTrapStone && after[i + 1] != before[i + 1]) w.stones = 1;
      if (after[i] != game::kTrapStone && after[i] < game::kDoorTwoWayLeft &&
          after[i + 2] != before[i + 2])
        ++w.traps;
    }
  }

  // The route from the start to the best finish, played again to write its keys and to see what
  // it uses.
  void tracePath() {
    std::vector<int> path;  // node indices, the start first
    for (int i = best_; i >= 0; i = nodes_[static_cast<std::size_t>(i)].parent) path.push_back(i);
    std::reverse(path.begin(), path.end());
    std::ostringstream movie;
    for (std::size_t k = 0; k < path.size(); ++k) {
      const Node& from = nodes_[static_cast<std::size_t>(path[k])];
      const int mi =
          k + 1 < path.size() ? nodes_[static_cast<std::size_t>(path[k + 1])].move : bestMove_;
      const Move& m = moves_[static_cast<std::size_t>(mi)];
      r_.moves.push_back(movename(m));
      restore(path[k]);
      const int tool0 = g_.player.tool, room0 = g_.world.roomx * 8 + g_.world.roomy;
      int t = from.ticks;
      Watch w;
      play(m, from.held, t, &movie, &w);
      RouteUses& u = r_.uses;
      if (tool0 == game::kNoTool && g_.player.tool != game::kNoTool &&
          g_.player.tool < game::kAtWork + game::kDrill)
        u.toolsTaken.push_back(toolname(g_.player.tool));
      if (m.kind == MoveKind::Use) u.toolsUsed.push_back(toolname(tool0));
      u.doors += w.doors;
      u.kills += w.kills;
      u.traps += w.traps;
      u.stones += w.stones;
      if (g_.world.roomx * 8 + g_.world.roomy != room0) ++u.rooms;
    }
    r_.found = true;
    r_.movie = movie.str();
    path_ = std::move(path);
  }

  // Which moments can still reach the exit: every moment from which a move finishes, and every
  // moment from which a move leads to one of those, found backwards over the moves played. The
  // moments that cannot, but lead to one the tick limit cut short, are undecided; the rest are
  // dead ends.
  void analyse() {
    const std::size_t n = nodes_.size();
    // The moves into each moment, by where they came from.
    std::vector<int> inFirst(n + 1, 0);
    for (int to : edges_)
      if (to >= 0) ++inFirst[static_cast<std::size_t>(to) + 1];
    for (std::size_t i = 0; i < n; ++i) inFirst[i + 1] += inFirst[i];
    std::vector<int> from(edges_.size());
    std::vector<int> fill(inFirst.begin(), inFirst.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
      for (int e = firstEdge_[i]; e < edgeEnd_[i]; ++e)
        if (const int to = edges_[static_cast<std::size_t>(e)]; to >= 0)
          from[static_cast<std::size_t>(fill[static_cast<std::size_t>(to)]++)] =
              static_cast<int>(i);
    // Marks with `mark` every moment not yet marked that leads to one of `seeds`.
    fate_.assign(n, kDead);
    auto spread = [&](std::vector<int> queue, std::uint8_t mark) {
      for (int q : queue) fate_[static_cast<std::size_t>(q)] = mark;
      for (std::size_t k = 0; k < queue.size(); ++k) {
        const std::size_t to = static_cast<std::size_t>(queue[k]);
        for (int e = inFirst[to]; e < inFirst[to + 1]; ++e) {
          const int f = from[static_cast<std::size_t>(e)];
          if (fate_[static_cast<std::size_t>(f)] != kDead) continue;
          fate_[static_cast<std::size_t>(f)] = mark;
          queue.push_back(f);
        }
      }
      return static_cast<int>(queue.size());
    };
    std::vector<int> wins, cuts;
    for (std::size_t i = 0; i < n; ++i) {
      for (int e = firstEdge_[i]; e < edgeEnd_[i]; ++e)
        if (edges_[static_cast<std::size_t>(e)] == kWin) {
          wins.push_back(static_cast<int>(i));
          break;
        }
    }
    r_.winnable = spread(wins, kWinnable);
    for (std::size_t i = 0; i < n; ++i)
      if (cut_[i] && fate_[i] == kDead) cuts.push_back(static_cast<int>(i));
    r_.undecided = spread(cuts, kUndecided);
    r_.deadEnds = static_cast<int>(n) - r_.winnable - r_.undecided;
    for (std::size_t k = 0; k < path_.size(); ++k) decisionAt(path_[k], k);
  }

  // The moment `index`, the k-th of the route, is a decision when a move from it leads to a
  // moment from which the exit can no longer be reached.
  void decisionAt(int index, std::size_t k) {
    const std::size_t i = static_cast<std::size_t>(index);
    RouteDecision d;
    for (int e = firstEdge_[i]; e < edgeEnd_[i]; ++e) {
      const int to = edges_[static_cast<std::size_t>(e)];
      if (to >= 0 && fate_[static_cast<std::size_t>(to)] == kDead)
        d.fatal.push_back(movename(moves_[edgeMoves_[static_cast<std::size_t>(e)]]));
    }
    if (!d.fatal.empty()) note(std::move(d), index, k);
  }

  // The decision `d` (its fatal moves found) at the moment `index`, the k-th of the route: where
  // and when it is, and the route's move from it.
  void note(RouteDecision d, int index, std::size_t k) {
    restore(index);
    d.tick = nodes_[static_cast<std::size_t>(index)].ticks;
    d.roomx = g_.world.roomx;
    d.roomy = g_.world.roomy;
    d.x = g_.player.x;
    d.y = g_.player.y;
    d.move = r_.moves[k];
    r_.decisions.push_back(std::move(d));
  }

  // The decisions of the route found, tested move by move: from each of its moments every other
  // move that leaves the player standing within the tick limit is searched on, guided, for a way
  // to the exit. What those searches learn is shared: the moments of a way found can reach the
  // exit, and every moment of a search that played on all it could reach without one cannot.
  void alongRoute() {
    Verdicts verdicts;
    winningPath(verdicts);
    RouteSearchOptions sub = o_;
    sub.along = sub.analyse = false;
    sub.routeKeys.clear();
    sub.guided = true;
    sub.maxStates = o_.alongStates;
    for (std::size_t k = 0; k < path_.size(); ++k) {
      const Node& at = nodes_[static_cast<std::size_t>(path_[k])];
      // Along given keys every move is tested: the one they make next is found winnable.
      const int routeMove = !o_.routeKeys.empty() ? -1
                            : k + 1 < path_.size()
                                ? nodes_[static_cast<std::size_t>(path_[k + 1])].move
                                : bestMove_;
      RouteDecision d;
      for (int mi = 0; mi < static_cast<int>(moves_.size()); ++mi) {
        const Move& m = moves_[static_cast<std::size_t>(mi)];
        if (mi == routeMove || (m.kind == MoveKind::Wait && (!o_.waits || !hasMovers_))) continue;
        restore(path_[k]);
        if (!allowed(m)) continue;
        int t = at.ticks;
        if (play(m, at.held, t) != Outcome::Settled || t > o_.maxTicks) continue;
        ++r_.offRoute;
        const std::uint64_t h = game::hashmoment(g_, roles_);
        Fate fate = kUndecided;
        if (const auto v = verdicts.find(h); v != verdicts.end()) {
          fate = v->second;
        } else {
          RouteSearchReport report;
          Search search(sub, report, g_, b_, &verdicts, t, heldAfter(m));
          search.run();
          r_.offRouteMoments += report.states;
          fate = search.learn(verdicts);
        }
        if (fate == kDead) d.fatal.push_back(movename(m));
        if (fate == kUndecided) ++r_.offRouteUndecided;
      }
      if (!d.fatal.empty()) note(std::move(d), path_[k], k);
    }
    r_.alongAnalysed = true;
  }

  // The moments of the route found can reach the exit.
  void winningPath(Verdicts& verdicts) const {
    for (int i : path_) verdicts[nodes_[static_cast<std::size_t>(i)].hash] = kWinnable;
  }

  // What a search from a move off the route found, noted in `verdicts`: its start's fate.
  Fate learn(Verdicts& verdicts) const {
    if (best_ >= 0) {
      winningPath(verdicts);
      return kWinnable;
    }
    if (!exhausted_) {
      verdicts[nodes_.front().hash] = kUndecided;
      return kUndecided;
    }
    for (const Node& n : nodes_) verdicts[n.hash] = kDead;
    return kDead;
  }

  const RouteSearchOptions& o_;
  RouteSearchReport& r_;
  game::Game& g_;
  platform::HeadlessBackend& b_;
  const std::vector<Move> moves_;
  const unsigned roles_;  // the fields that make two moments one
  std::array<int, 5> keys_{};
  bool hasMovers_ = false;
  std::vector<Node> nodes_;
  Arena arena_;
  SeenTable seen_;
  std::vector<std::uint8_t> bytes_;
  // The moments still to be played on, by the ticks of their routes.
  std::vector<std::vector<int>> open_;
  int best_ = -1, bestMove_ = 0;  // the moment the quickest finish was played from, and its move
  std::vector<int> path_;
  // With the analysis: every move played from each moment, and where it led.
  std::vector<int> firstEdge_, edgeEnd_, edges_;
  std::vector<std::uint8_t> edgeMoves_;
  std::vector<std::uint8_t> cut_;  // a move from the moment went beyond the tick limit
  std::vector<std::uint8_t> fate_;
  int bucket_ = 0;  // the ticks of the moments being played on
  Verdicts* const verdicts_;
  const int startTicks_, startHeld_;
  bool cutAny_ = false;     // a move went beyond the tick limit
  bool exhausted_ = false;  // every moment within the limits was played on, and none finished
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

std::string routeReportJson(const RouteSearchOptions& o, const RouteSearchReport& r) {
  using Json = nlohmann::ordered_json;
  Json j;
  j["stage"] = o.stage;
  j["found"] = r.found;
  j["moments"] = r.states;
  j["guided"] = o.guided;
  j["given"] = !o.routeKeys.empty();  // the route is the one of the keys given
  j["analysed"] = r.analysed;
  if (r.analysed) {
    j["winnable"] = r.winnable;
    j["deadends"] = r.deadEnds;
    j["undecided"] = r.undecided;
    j["deadendshare"] = r.states > 0 ? static_cast<double>(r.deadEnds) / r.states : 0.0;
  }
  if (r.found) {
    j["shortest"] = r.shortest;
    j["moves"] = static_cast<int>(r.moves.size());
    j["ticks"] = r.ticks;
    j["route"] = r.moves;
    j["uses"] = Json{{"toolstaken", r.uses.toolsTaken},
                     {"toolsused", r.uses.toolsUsed},
                     {"stones", r.uses.stones},
                     {"doors", r.uses.doors},
                     {"traps", r.uses.traps},
                     {"kills", r.uses.kills},
                     {"rooms", r.uses.rooms}};
  }
  if (r.analysed || r.alongAnalysed) {
    Json ds = Json::array();
    for (const RouteDecision& d : r.decisions)
      ds.push_back(Json{{"tick", d.tick},
                        {"room", Json::array({d.roomx, d.roomy})},
                        {"x", d.x},
                        {"y", d.y},
                        {"move", d.move},
                        {"fatal", d.fatal}});
    j["decisions"] = std::move(ds);
  }
  if (r.alongAnalysed) {
    j["along"] = true;
    j["offroute"] = r.offRoute;
    j["offrouteundecided"] = r.offRouteUndecided;
    j["offroutemoments"] = r.offRouteMoments;
  }
  if (!r.failure.empty()) j["failure"] = r.failure;
  j["movesplayed"] = r.movesPlayed;
  j["seconds"] = r.seconds;
  j["bytespermoment"] = r.bytesPerMoment;
  return j.dump();
}

}  // namespace sim
