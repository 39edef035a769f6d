// How long start-up takes from launch to the main menu state (the intro costs no real time on the
// headless clock, so it is excluded by construction), and how long a 600-frame headless run takes.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/sim/sim.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {

void BM_StartupToMainMenu(benchmark::State& state) {
  testing_support::TempDir dir;
  testing_support::copyGameFolder(dir.path());
  for (auto _ : state) {
    testing_support::HeadlessGame hg(dir.str());
    std::string fatal;
    if (!shell::startup(*hg.game, fatal)) state.SkipWithError(fatal.c_str());
  }
}
BENCHMARK(BM_StartupToMainMenu)->Unit(benchmark::kMillisecond);

void BM_HeadlessRunOf600Frames(benchmark::State& state) {
  testing_support::TempDir dir;
  testing_support::copyGameFolder(dir.path());
  for (auto _ : state) {
    std::ostringstream out, err;
    if (sim::simMain({"run", "--dir", dir.str(), "--frames", "600"}, out, err) != 0)
      state.SkipWithError(err.str().c_str());
  }
}
BENCHMARK(BM_HeadlessRunOf600Frames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
