// The route search: the moments it keeps are put back exactly, the route it finds is one that the
// build's own route command plays to the exit in the same ticks, and a level with no way to its
// gold is reported as having none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "app/sim/levelrun.h"
#include "app/sim/routesearch.h"
#include "app/sim/sim.h"
#include "build_config.h"
#include "game/game.h"
#include "game/snapshot.h"
#include "platform/headless/headless_backend.h"
#include "platform/host.h"
#include "play/gameloop.h"
#include "shell/startup.h"
#include "statehash.h"
#include "support/testgame.h"

namespace {

namespace fs = std::filesystem;

class RouteSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::copyGameFolder(dir.path());
    fs::create_directories(dir / "PlayerLevels");
  }
  // The fixture level under `name`, with `change` applied to its source text.
  void level(const std::string& name, const std::string& from = "", const std::string& to = "") {
    std::ifstream in(fs::path(SANDKEEP_SOURCE_DIR) / "tests/data-files/route-search.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string source = text.str();
    if (!from.empty()) {
      const auto at = source.find(from);
      ASSERT_NE(at, std::string::npos);
      source.replace(at, from.size(), to);
    }
    const fs::path file = dir / (name + ".txt");
    std::ofstream(file) << source;
    ASSERT_TRUE(testing_support::compileLevel(file, dir / "PlayerLevels" / name));
  }
  testing_support::TempDir dir;
};

TEST_F(RouteSearchTest, TheRouteFoundIsPlayedToTheExitByTheRouteCommandInTheSameTicks) {
  level("DIG");
  sim::RouteSearchOptions o;
  o.gameDir = dir.str();
  o.stage = "DIG";
  o.user = true;
  sim::RouteSearchReport r;
  ASSERT_TRUE(sim::runRouteSearch(o, r)) << r.failure;
  // The scoop is taken on the way and used on the floor beside the feet, then the gold below.
  EXPECT_NE(std::find(r.moves.begin(), r.moves.end(), "use the tool"), r.moves.end());
  const fs::path route = dir / "dig.route";
  std::ofstream(route) << r.movie;
  std::ostringstream out, err;
  ASSERT_EQ(sim::simMain({"route", "DIG", "--user", "--dir", dir.str(), "--keys", route.string(),
                          "--out", (dir / "dig.sol").string()},
                         out, err),
            0)
      << err.str() << r.movie;
  // Entering the door at tick T, the level ends on the 326th tick of walking out.
  EXPECT_EQ(out.str(), "DIG: completed after " + std::to_string(r.ticks + 325) + " ticks\n");
}

TEST_F(RouteSearchTest, ALevelWhoseGoldCannotBeReachedHasNoRoute) {
  level("SHUT", "#########==#####", "################");
  sim::RouteSearchOptions o;
  o.gameDir = dir.str();
  o.stage = "SHUT";
  o.user = true;
  sim::RouteSearchReport r;
  EXPECT_FALSE(sim::runRouteSearch(o, r));
  EXPECT_FALSE(r.found);
  EXPECT_NE(r.failure.find("no route"), std::string::npos) << r.failure;
}

TEST_F(RouteSearchTest, AMomentPutBackPlaysOnExactlyAsItDidTheFirstTime) {
  level("DIG");
  platform::HeadlessOptions ho;
  auto owned = std::make_unique<platform::HeadlessBackend>(std::move(ho));
  platform::HeadlessBackend& b = *owned;
  platform::Runtime rt(std::move(owned), platform::hostAbsolute(dir.str()));
  auto game = std::make_unique<game::Game>(rt);
  game::Game& g = *game;
  std::string why;
  ASSERT_TRUE(shell::startup(g, why)) << why;
  ASSERT_TRUE(sim::startnamedlevel(g, "DIG", true, 0));
  // Walk to the scoop and on to the cracked floor, dig it, and fall through.
  auto playticks = [&](int n) {
    for (int t = 0; t < n; ++t) {
      play::updategame(g);
      play::rendergame(g);
    }
  };
  b.schedule({static_cast<int>(b.frames()) + 1, platform::MovieEvent::Kind::KeyDown,
              g.keys.rightarrow, 0, ""});
  playticks(30);
  const game::PlaySnapshot s = game::takesnapshot(g);
  // The keys are not part of a moment: each run sets them itself before its first tick.
  auto keys = [&](std::initializer_list<std::pair<int, bool>> changes) {
    rt.FlushKeys();
    for (auto [code, down] : changes)
      b.schedule({static_cast<int>(b.frames()) + 1,
                  down ? platform::MovieEvent::Kind::KeyDown : platform::MovieEvent::Kind::KeyUp,
                  code, 0, ""});
    rt.Flip();
  };
  auto rest = [&]() {
    keys({{g.keys.rightarrow, true}});
    playticks(19);  // to x 192, column 8: the cracked cells 10 and 11 are beyond the body
    keys({{g.keys.rightarrow, false}, {g.keys.spacebar, true}});
    b.schedule({static_cast<int>(b.frames()) + 1, platform::MovieEvent::Kind::KeyUp,
                g.keys.spacebar, 0, ""});
    soak::StateHash h;
    for (int t = 0; t < 150; ++t) {
      playticks(1);
      h.addTick(g);
    }
    h.addCells(g);
    return std::tuple{h.value(), g.player.tool, g.world.stage(10, 14)};
  };
  const auto first = rest();
  // The scoop was used on the cracked floor beside the feet.
  EXPECT_EQ(std::get<1>(first), game::kNoTool);
  EXPECT_EQ(std::get<2>(first), game::kEmpty);
  game::restoresnapshot(g, s);
  EXPECT_EQ(rest(), first);
}

}  // namespace
