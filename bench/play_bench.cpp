// What a tick of play costs: headless without drawing (as level tools and CI replay solutions),
// and one fully drawn tick of the real game's update and drawing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>

#include "app/sim/sim.h"
#include "build_config.h"
#include "data/pak.h"
#include "game/stage.h"
#include "play/gameloop.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {

double secondsOfPlay(const std::string& dir, int ticks) {
  std::ostringstream out, err;
  const auto start = std::chrono::steady_clock::now();
  sim::simMain({"play", "LEVEL 1", "--dir", dir, "--ticks", std::to_string(ticks)}, out, err);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ticks of `sandkeep-sim play` without drawing: start-up is measured apart and taken off.
void BM_PlayTicksWithoutDrawing(benchmark::State& state) {
  testing_support::TempDir dir;
  testing_support::copyGameFolder(dir.path());
  const int ticks = static_cast<int>(state.range(0));
  const double startup = secondsOfPlay(dir.str(), 1);
  for (auto _ : state) state.SetIterationTime(secondsOfPlay(dir.str(), ticks + 1) - startup);
  state.SetItemsProcessed(state.iterations() * ticks);
}
BENCHMARK(BM_PlayTicksWithoutDrawing)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);

// One tick of the game as a person plays it: update, the whole room drawn, the flip.
void BM_DrawnTick(benchmark::State& state) {
  testing_support::TempDir dir;
  testing_support::copyGameFolder(dir.path());
  testing_support::HeadlessGame hg(dir.str());
  game::Game& g = *hg.game;
  std::string fatal;
  if (!shell::startup(g, fatal)) return state.SkipWithError(fatal.c_str());
  g.player.score = 0;
  g.player.lives = 2;
  g.player.xspeed = g.player.climbspeed = 3;
  g.world.editmode = 0;
  data::openpak(g.rt.files(), g.pak, "LEVELS.BIN");
  g.rt.Viewport(16, 0, 768, 600);
  g.rt.Origin(16, 0);
  play::resetall(g);
  g.game.levelno = 1;
  game::loadstage(g, "LEVEL 1");
  g.run.sng = "Song1.ogg";
  for (auto _ : state) {
    play::updategame(g);
    play::rendergame(g);
  }
}
BENCHMARK(BM_DrawnTick)->Unit(benchmark::kMicrosecond);

}  // namespace
