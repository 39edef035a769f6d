// sk-routefind: looks for a route through a level by playing it live again and again with seeded
// random keys, as the soak does, and keeps the first play that finishes the level and whose
// solution, replayed, finishes it too. It writes that play's keys as a route movie. A crude
// search, but one that needs no hand-timing; a route it finds is a start to be shortened by hand.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/args.h"
#include "app/sim/levelrun.h"
#include "app/sim/play.h"
#include "game/codes.h"
#include "game/game.h"
#include "monkey.h"
#include "platform/headless/headless_backend.h"
#include "platform/host.h"
#include "platform/runtime.h"
#include "play/gameloop.h"
#include "replay/replay.h"
#include "shell/levelstart.h"
#include "shell/startup.h"

namespace {

using Event = platform::MovieEvent;

// The defaults named here repeat the initialisers of Options and have to be kept equal to them by
// hand.
constexpr const char* kUsage =
    "usage: sk-routefind --dir GAMEDIR --stage STAGE [--user] [--plays N] [--ticks T] [--seed S]\n"
    "                    --out ROUTE\n"
    "  Plays STAGE (\"LEVEL 3\", \"Tut2\", or with --user a level of PlayerLevels) live up to N "
    "times\n"
    "  (default 20000), each at most T ticks (default 3000), with random keys from seed S, and "
    "writes\n"
    "  the keys of the first play that finishes the level, by its replay too, to ROUTE.\n";

struct Options {
  std::string dir, stage, out;
  bool user = false;
  int plays = 20000, ticks = 3000;
  std::uint64_t seed = 1;
};

// The limits of the number options, as sk-replaycheck's: the frame limit, plays x (2 ticks + 8),
// stays well inside 64 bits.
constexpr std::int64_t kMostPlays = 999999999;
constexpr std::int64_t kMostTicks = 99999999;

// The value of a number option; false after saying what is wrong.
bool number(const std::string& option, const std::string& value, std::int64_t lowest,
            std::int64_t highest, std::int64_t& into) {
  return sim::numberOption("sk-routefind", kUsage, option, value, lowest, highest, into, std::cerr);
}

bool startlevel(game::Game& g, const Options& o, int demomode) {
  return sim::startnamedlevel(g, o.stage, o.user, demomode);
}

// One direction or none held for a while, the action key now and then; every event is kept as a
// movie line counted from the level's first tick.
class RouteKeys {
 public:
  explicit RouteKeys(std::uint64_t seed) : rnd_(seed) {}
  // Called once before the first tick and then after each tick. Its events go to the next frame,
  // and since `base` is that same frame on the first call, the movie starts at frame 0. The old
  // direction is released before the new one is pressed, so two directions are never held
  // together.
  void step(const game::Game& g, int tick, std::int64_t base, platform::HeadlessBackend& b) {
    const std::int64_t at = b.frames() + 1;
    if (tick >= nextChange_) {
      if (held_) put(b, at, base, Event::Kind::KeyUp, held_);
      // The thresholds share out a roll of 100: 15 for no direction, 30 each for left and right,
      // 13 for up and 12 for down. A roll of 80, for example, is up.
      const int roll = rnd_.below(100);
      const game::Keys& k = g.keys;
      held_ = roll < 15   ? 0
              : roll < 45 ? k.leftarrow
              : roll < 75 ? k.rightarrow
              : roll < 88 ? k.uparrow
                          : k.downarrow;
      if (held_) put(b, at, base, Event::Kind::KeyDown, held_);
      // At least four ticks pass before the next choice: at tick 10 with a draw of 5 it comes at
      // tick 19.
      nextChange_ = tick + 4 + rnd_.below(60);
    }
    if (rnd_.below(100) < 3) {
      // With a tool in hand, the one code recorded for the tick says what the action key did and
      // not which direction was held. Letting the direction go first keeps the play to what its
      // solution can repeat.
      if (held_ && g.player.tool != 0) {
        put(b, at, base, Event::Kind::KeyUp, held_);
        held_ = 0;
        // Zeroing `held_` and bringing the next choice forward gives the key time to act, then
        // lets a direction be held again without a second release.
        nextChange_ = tick + 3;
      }
      put(b, at, base, Event::Kind::KeyDown, g.keys.spacebar);
      put(b, at + 1, base, Event::Kind::KeyUp, g.keys.spacebar);
    }
  }
  // Clears the keys so that the next play or replay does not begin with one held. These events
  // bypass put(), so they never reach the movie, which ends with the last choice made by step().
  void release(const game::Game& g, platform::HeadlessBackend& b) {
    const std::int64_t at = b.frames() + 1;
    if (held_) b.schedule({static_cast<int>(at), Event::Kind::KeyUp, held_, 0, ""});
    b.schedule({static_cast<int>(at), Event::Kind::KeyUp, g.keys.spacebar, 0, ""});
    held_ = 0;
  }
  const std::string& movie() const { return movie_; }

 private:
  // Schedules the event and writes its movie line together, so the two cannot drift apart. With
  // `base` 500, a press of code 65 at frame 512 becomes "12 down 65".
  void put(platform::HeadlessBackend& b, std::int64_t at, std::int64_t base, Event::Kind kind,
           int code) {
    b.schedule({static_cast<int>(at), kind, code, 0, ""});
    movie_ += std::to_string(at - base) + (kind == Event::Kind::KeyDown ? " down " : " up ") +
              std::to_string(code) + "\n";
  }
  soak::Random rnd_;
  int held_ = 0;
  int nextChange_ = 0;
  std::string movie_;
};

// Plays the level; true when it was finished. In a replay no keys are pressed.
bool playlevel(game::Game& g, platform::HeadlessBackend& b, int ticks, RouteKeys* keys,
               int& played) {
  platform::Runtime& rt = g.rt;
  const std::int64_t base = b.frames() + 1;  // as sandkeep-sim counts a movie's frames
  if (keys) keys->step(g, 0, base, b);
  // This flip comes before the first tick so that the first keys are already down when play
  // starts.
  rt.Flip();
  played = 0;
  for (int t = 1; t <= ticks && g.game.state == game::kStatePlay; ++t) {
    play::updategame(g);
    play::rendergame(g);
    played = t;
    if (keys) keys->step(g, t, base, b);
  }
  // Leaving play is not enough, since a lost game leaves it too; the player must also be in the
  // leaving state. Running out of ticks counts as not finished.
  const bool finished = g.game.state != game::kStatePlay && g.player.state == game::kLeaving;
  if (keys) keys->release(g, b);
  rt.Flip();
  return finished;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool v = i + 1 < argc;
    if (a == "--dir" && v) {
      o.dir = argv[++i];
    } else if (a == "--stage" && v) {
      o.stage = argv[++i];
    } else if (a == "--out" && v) {
      o.out = argv[++i];
    } else if (a == "--user") {
      o.user = true;
    } else if (a == "--plays" && v) {
      std::int64_t n = 0;
      if (!number(a, argv[++i], 1, kMostPlays, n)) return 2;
      o.plays = static_cast<int>(n);
    } else if (a == "--ticks" && v) {
      std::int64_t n = 0;
      if (!number(a, argv[++i], 1, kMostTicks, n)) return 2;
      o.ticks = static_cast<int>(n);
    } else if (a == "--seed" && v) {
      std::int64_t n = 0;
      if (!number(a, argv[++i], 0, std::numeric_limits<std::int64_t>::max(), n)) return 2;
      o.seed = static_cast<std::uint64_t>(n);
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  if (o.dir.empty() || o.stage.empty() || o.out.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  platform::HeadlessOptions ho;
  ho.frameLimit = static_cast<std::int64_t>(o.plays) * (2 * o.ticks + 8) + 100000;
  auto owned = std::make_unique<platform::HeadlessBackend>(std::move(ho));
  platform::HeadlessBackend& backend = *owned;
  platform::Runtime rt(std::move(owned), platform::hostAbsolute(o.dir));
  auto game = std::make_unique<game::Game>(rt);
  game::Game& g = *game;
  rt.canvas().setDrawingEnabled(false);
  std::string why;
  try {
    if (!shell::startup(g, why)) {
      std::cerr << "sk-routefind: the game did not start: " << why << "\n";
      return 1;
    }
    for (int n = 0; n < o.plays; ++n) {
      RouteKeys keys(o.seed * 1000003u + static_cast<unsigned>(n));
      if (!startlevel(g, o, 0)) {
        std::cerr << "sk-routefind: " << o.stage << " cannot be started: " << g.world.msg << "\n";
        return 1;
      }
      int live = 0;
      if (!playlevel(g, backend, o.ticks, &keys, live)) continue;
      const std::vector<std::uint8_t> solution = replay::solutionbytes(g);
      if (!startlevel(g, o, 0) || !replay::readsolution(g, solution)) continue;
      g.run.demomode = 1;
      int replayed = 0;
      if (!playlevel(g, backend, o.ticks + 1, nullptr, replayed)) {
        std::cout << "play " << n << " finished live in " << live << " ticks but not replayed\n";
        continue;
      }
      std::ofstream out(o.out, std::ios::binary | std::ios::trunc);
      out << "# Found by sk-routefind --seed " << o.seed << ", play " << n << ": " << live
          << " ticks live, " << replayed << " replayed.\n"
          << keys.movie();
      if (!out) {
        std::cerr << "sk-routefind: cannot write " << o.out << "\n";
        return 1;
      }
      std::cout << o.stage << ": play " << n << " finished in " << live << " ticks (replay "
                << replayed << "); keys in " << o.out << "\n";
      return 0;
    }
  } catch (const platform::EndProgram& e) {
    std::cerr << "sk-routefind: the game stopped (" << e.reason << ")\n";
    return 1;
  }
  std::cout << o.stage << ": no play of " << o.plays << " finished the level\n";
  return 1;
}
