// The route search: the moments it keeps are put back exactly, the route it finds is one that the
// build's own route command plays to the exit in the same ticks, a level with no way to its gold
// is reported as having none, its analysis finds a level's dead ends and the decisions on its
// shortest route, and `sandkeep-sim prove` gives a user level a solution the game replays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/sim/levelrun.h"
#include "app/sim/packedmoment.h"
#include "app/sim/routesearch.h"
#include "app/sim/sim.h"
#include "build_config.h"
#include "game/game.h"
#include "game/momentcheck.h"
#include "game/momentfields.h"
#include "game/snapshot.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/movie.h"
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
  // The fixture level under `name`, with the changes (from, to) applied to its source text.
  void level(const std::string& name,
             const std::vector<std::pair<std::string, std::string>>& changes = {}) {
    std::ifstream in(fs::path(SANDKEEP_SOURCE_DIR) / "tests/data-files/route-search.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string source = text.str();
    for (const auto& [from, to] : changes) {
      const auto at = source.find(from);
      ASSERT_NE(at, std::string::npos) << from;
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
  // The shortest route, and the guided search's, which looks toward the gold first.
  for (const bool guided : {false, true}) {
    sim::RouteSearchOptions o;
    o.gameDir = dir.str();
    o.stage = "DIG";
    o.user = true;
    o.guided = guided;
    sim::RouteSearchReport r;
    ASSERT_TRUE(sim::runRouteSearch(o, r)) << r.failure;
    EXPECT_EQ(r.shortest, !guided);
    // The scoop is taken on the way and used on the floor beside the feet, then the gold below.
    EXPECT_NE(std::find(r.moves.begin(), r.moves.end(), "use the tool"), r.moves.end());
    EXPECT_EQ(r.uses.toolsTaken, std::vector<std::string>{"scoop"});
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
}

TEST_F(RouteSearchTest, ALevelWhoseGoldCannotBeReachedHasNoRoute) {
  level("SHUT", {{"#########==#####", "################"}});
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
  std::vector<std::uint8_t> packed;
  sim::packmoment(g, packed);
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
    // The whole moment goes into one fingerprint, what play reads into another.
    soak::StateHash h;
    std::uint64_t plays = game::kHashStart;
    for (int t = 0; t < 150; ++t) {
      playticks(1);
      h.addTick(g);
      plays = game::hashmoment(g, game::kDecides, plays);
    }
    h.addCells(g);
    return std::tuple{h.value(), plays, g.player.tool, g.world.stage(10, 14)};
  };
  const auto first = rest();
  // The scoop was used on the cracked floor beside the feet.
  EXPECT_EQ(std::get<2>(first), game::kNoTool);
  EXPECT_EQ(std::get<3>(first), game::kEmpty);
  game::restoresnapshot(g, s);
  EXPECT_EQ(rest(), first);
  // The route search's packed form puts back what play reads (the drawing's counters and the
  // score it leaves as they are), and play goes on exactly as it did.
  EXPECT_EQ(sim::unpackmoment(g, packed.data()), packed.size());
  const auto again = rest();
  EXPECT_EQ(std::get<1>(again), std::get<1>(first));
  EXPECT_EQ(std::get<3>(again), std::get<3>(first));
}

// A one-way drop beside the start with gold behind the player: stepping or jumping into the
// hole before the gold is taken leaves the level unwinnable.
const std::vector<std::pair<std::string, std::string>> kDrop{
    {"##########==####################", "##########..####################"},
    {"item scoop room 0 0 at 5 12", "item gold room 0 0 at 3 12"},
    {"player room 0 0 at 2 12", "player room 0 0 at 9 12"},
    {"gold 1", "gold 2"}};

TEST_F(RouteSearchTest, TheAnalysisFindsTheDeadEndsAndTheDecisionsOnTheShortestRoute) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> changes;
    bool deadEnds;
    std::vector<std::pair<int, std::vector<std::string>>> decisions;  // tick, fatal moves
  };
  const std::vector<Case> cases{
      // Digging down to the gold and the exit below cannot go wrong.
      {"DIG", {}, false, {}},
      {"DROP", kDrop, true, {{0, {"walk right"}}, {8, {"jump right"}}}},
  };
  for (const Case& c : cases) {
    level(c.name, c.changes);
    sim::RouteSearchOptions o;
    o.gameDir = dir.str();
    o.stage = c.name;
    o.user = true;
    o.analyse = true;
    sim::RouteSearchReport r;
    ASSERT_TRUE(sim::runRouteSearch(o, r)) << c.name << ": " << r.failure;
    EXPECT_TRUE(r.analysed && r.shortest) << c.name;
    EXPECT_EQ(r.winnable + r.deadEnds + r.undecided, r.states) << c.name;
    EXPECT_EQ(r.deadEnds > 0, c.deadEnds) << c.name << ": " << r.deadEnds;
    std::vector<std::pair<int, std::vector<std::string>>> found;
    for (const sim::RouteDecision& d : r.decisions) found.emplace_back(d.tick, d.fatal);
    EXPECT_EQ(found, c.decisions) << c.name;
    // The report says the same as one JSON object.
    const nlohmann::json j = nlohmann::json::parse(sim::routeReportJson(o, r));
    EXPECT_EQ(j["deadends"], r.deadEnds);
    EXPECT_EQ(j["decisions"].size(), c.decisions.size());
    EXPECT_EQ(j["ticks"], r.ticks);

    // Tested move by move off the same route, as for a level too big to analyse whole, the
    // decisions are the same.
    o.analyse = false;
    o.along = true;
    sim::RouteSearchReport along;
    ASSERT_TRUE(sim::runRouteSearch(o, along)) << c.name << ": " << along.failure;
    EXPECT_TRUE(along.alongAnalysed && !along.analysed) << c.name;
    EXPECT_EQ(along.moves, r.moves) << c.name;
    found.clear();
    for (const sim::RouteDecision& d : along.decisions) found.emplace_back(d.tick, d.fatal);
    EXPECT_EQ(found, c.decisions) << c.name;
    EXPECT_GT(along.offRoute, 0) << c.name;
    EXPECT_EQ(along.offRouteUndecided, 0) << c.name;
    EXPECT_EQ(nlohmann::json::parse(sim::routeReportJson(o, along))["decisions"].size(),
              c.decisions.size());

    // Along the keys of that route given as a route movie, as for a level no search holds, the
    // moves off it are tested from its moments every 8 ticks: the same decisions.
    std::string why;
    ASSERT_TRUE(platform::parseMovie(r.movie, o.routeKeys, why)) << why;
    sim::RouteSearchReport keyed;
    ASSERT_TRUE(sim::runRouteSearch(o, keyed)) << c.name << ": " << keyed.failure;
    EXPECT_EQ(keyed.ticks, r.ticks) << c.name;
    found.clear();
    for (const sim::RouteDecision& d : keyed.decisions) found.emplace_back(d.tick, d.fatal);
    EXPECT_EQ(found, c.decisions) << c.name;
    EXPECT_EQ(keyed.offRouteUndecided, 0) << c.name;
  }
}

TEST_F(RouteSearchTest, ProveGivesAUserLevelTheSolutionOfItsRouteWhichTheGameReplaysToTheExit) {
  level("DIG");
  std::ostringstream out, err;
  ASSERT_EQ(sim::simMain({"prove", "DIG", "--user", "--dir", dir.str()}, out, err), 0) << err.str();
  ASSERT_TRUE(fs::exists(dir / "PlayerLevels" / "DIG.SOL")) << out.str();
  // F8 in the game replays the level from that file: the replay reaches the exit.
  std::ostringstream played, perr;
  ASSERT_EQ(sim::simMain({"play", "DIG", "--user", "--demo", "--dir", dir.str()}, played, perr), 0)
      << perr.str();
  const nlohmann::json last = nlohmann::json::parse(played.str());
  // No key is pressed in a replay: the solution alone takes the player there.
  EXPECT_EQ(last["result"], "completed");
}

TEST_F(RouteSearchTest, ProveOfALevelWithoutARouteSaysSoAndSavesNothing) {
  level("SHUT", {{"#########==#####", "################"}});
  std::ostringstream out, err;
  EXPECT_EQ(sim::simMain({"prove", "SHUT", "--user", "--dir", dir.str()}, out, err), 1);
  EXPECT_NE(err.str().find("no route"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(dir / "PlayerLevels" / "SHUT.SOL"));
}

}  // namespace
