// What a tick of play costs, on the benchmark's own copy of a two-room level with a stupid and a
// smart mummy (bench/data/drawn-tick.txt): headless without drawing (as level tools and CI
// replay solutions), and one fully drawn tick of the real game's update, drawing and flip. The
// player stands still and the level starts again (untimed) before the mummies reach him, so
// every tick counted is a tick of play.
#include <benchmark/benchmark.h>

#include "ticksession.h"

namespace {

// The mummies of drawn-tick reach a player who stands still at tick 939.
constexpr int kTicksPerStart = 800;

void BM_PlayTicksWithoutDrawing(benchmark::State& state) {
  bench::TickSession s(bench::fixtureStage("drawn-tick"), false, kTicksPerStart);
  if (!s.ready()) return state.SkipWithError(s.why().c_str());
  for (auto _ : state) s.tick(state);
  s.report(state);
}
BENCHMARK(BM_PlayTicksWithoutDrawing)->Unit(benchmark::kMicrosecond);

// One tick of the game as a person plays it: update, the whole room drawn, the flip.
void BM_DrawnTick(benchmark::State& state) {
  bench::TickSession s(bench::fixtureStage("drawn-tick"), true, kTicksPerStart);
  if (!s.ready()) return state.SkipWithError(s.why().c_str());
  for (auto _ : state) s.tick(state);
  s.report(state);
}
BENCHMARK(BM_DrawnTick)->Unit(benchmark::kMicrosecond);

}  // namespace
