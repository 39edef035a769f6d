// A long run of a level holding every kind of actor, with keys pressed at random (from a fixed
// seed): nothing crashes, nothing leaves the grid, and the run repeats exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "build_config.h"
#include "data/pak.h"
#include "game/game.h"
#include "game/stage.h"
#include "play/gameloop.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {
namespace fs = std::filesystem;

constexpr int kTicks = 20000;

// Key presses and releases at random moments: a direction held for a while, the action key
// tapped now and then. A small linear congruential generator keeps them the same on every run.
std::vector<platform::MovieEvent> randomkeys(std::uint32_t seed, int firstFrame, int ticks) {
  const int keys[] = {203, 205, 200, 208};
  std::vector<platform::MovieEvent> events;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  int held = 0;
  for (int t = 0; t < ticks; t += 4 + static_cast<int>(next() % 30)) {
    const int frame = firstFrame + t;
    if (held) events.push_back({frame, platform::MovieEvent::Kind::KeyUp, held, 0, ""});
    held = (next() % 5 == 0) ? 0 : keys[next() % 4];
    if (held) events.push_back({frame, platform::MovieEvent::Kind::KeyDown, held, 0, ""});
    if (next() % 3 == 0) {
      events.push_back({frame, platform::MovieEvent::Kind::KeyDown, 57, 0, ""});
      events.push_back({frame + 1, platform::MovieEvent::Kind::KeyUp, 57, 0, ""});
    }
  }
  return events;
}

// Mixes every number of the moving parts into one value.
struct Hash {
  std::uint64_t h = 1469598103934665603ull;
  void add(std::int64_t v) {
    h ^= static_cast<std::uint64_t>(v);
    h *= 1099511628211ull;
  }
  template <class T>
  void addRecord(const T& r) {
    const auto* p = reinterpret_cast<const std::int32_t*>(&r);
    for (std::size_t i = 0; i < sizeof(T) / sizeof(std::int32_t); ++i) add(p[i]);
  }
};

struct SoakResult {
  std::uint64_t hash = 0;
  int restarts = 0;
  int outside = 0;  // records found outside the grid
};

SoakResult soak(const fs::path& game) {
  platform::HeadlessOptions o;
  o.movie = randomkeys(20261222u, 2, kTicks);
  testing_support::HeadlessGame hg(game.string(), std::move(o));
  game::Game& g = *hg.game;
  std::string fatal;
  EXPECT_TRUE(shell::startup(g, fatal)) << fatal;
  g.rt.canvas().setDrawingEnabled(false);
  g.player.score = 0;
  g.player.lives = 2;
  g.player.xspeed = g.player.climbspeed = 3;
  g.world.editmode = 0;
  g.run.user = 1;
  g.run.userstage = "SOAK";
  g.run.sng = "Song1.ogg";
  g.rt.Viewport(16, 0, 768, 600);
  g.rt.Origin(16, 0);
  auto start = [&]() {
    play::resetall(g);
    game::loadstage(g, "SOAK");
  };
  start();
  EXPECT_EQ(g.world.msg, "Stage Loaded Successfully");
  SoakResult r;
  Hash hash;
  auto inside = [](int col, int row) {
    return col >= 0 && row >= 0 && col < data::kStageCols && row < data::kStageRows;
  };
  for (int tick = 0; tick < kTicks; ++tick) {
    if (g.game.state != game::kStatePlay) {
      // Death, the exit or the quit prompt: the level starts again, as a retry does.
      ++r.restarts;
      g.game.state = game::kStatePlay;
      start();
    }
    play::updategame(g);
    play::rendergame(g);
    hash.addRecord(g.player);
    g.world.enemylist.each([&](const data::enemies& e) {
      hash.addRecord(e);
      if (!inside(e.x / 24, e.y / 24)) ++r.outside;
    });
    g.world.traplist.each([&](const data::traps& t) {
      hash.addRecord(t);
      if (!inside(t.roomx * 32 + t.x, t.roomy * 24 + t.y)) ++r.outside;
    });
    g.world.weaponlist.each([&](const data::weapons& w) {
      hash.addRecord(w);
      if (!inside(w.x / 24, w.y / 24)) ++r.outside;
    });
  }
  r.hash = hash.h;
  return r;
}

TEST(Soak, EveryActorForTwentyThousandTicksStaysInTheGridAndRepeatsExactly) {
  testing_support::TempDir first, second;
  for (const auto* d : {&first, &second}) {
    testing_support::copyGameFolder(d->path());
    fs::create_directories(d->path() / "PlayerLevels");
    ASSERT_TRUE(
        testing_support::compileLevel(fs::path(SANDKEEP_SOURCE_DIR) / "tests/data-files/soak.txt",
                                      d->path() / "PlayerLevels" / "SOAK"));
  }
  const SoakResult a = soak(first.path());
  const SoakResult b = soak(second.path());
  EXPECT_EQ(a.outside, 0);
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_EQ(a.restarts, b.restarts);
}

}  // namespace
