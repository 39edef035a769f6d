// What the route search costs: moments kept a second on one core, and the bytes each kept moment
// takes, on a one-room level with tools (LEVEL 12, searched to its shortest route) and on the
// first mummy level (LEVEL 21, its first 300,000 moments: the whole search takes a few million).
#include <benchmark/benchmark.h>

#include <string>

#include "app/sim/routesearch.h"

namespace {

void BM_RouteSearch(benchmark::State& state, const char* stage, int states) {
  sim::RouteSearchOptions o;
  o.gameDir = SANDKEEP_GAME_DIR;
  o.stage = stage;
  o.maxStates = states;
  sim::RouteSearchReport r;
  for (auto _ : state) {
    sim::runRouteSearch(o, r);
    if (r.states == 0) return state.SkipWithError(r.failure.c_str());
    state.SetIterationTime(r.seconds);
  }
  state.counters["moments"] = r.states;
  state.counters["moments_per_second"] = r.states / (r.seconds > 0 ? r.seconds : 1);
  state.counters["kept_bytes_per_moment"] = static_cast<double>(r.keptBytesPerMoment);
  state.counters["peak_bytes_per_moment"] = static_cast<double>(r.bytesPerMoment);
}
BENCHMARK_CAPTURE(BM_RouteSearch, level12, "LEVEL 12", 4000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RouteSearch, level21, "LEVEL 21", 300000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
