// The canvas against SDL's blitter on the draws of a real tick of the drawn-tick stage (its
// background tiles over their colour, the bricks, items, mummies, the player and the panel):
// replayed by the canvas and by SDL_BlitSurface with a colour key and run-length encoding, by
// both without a mask, and the tick's fills by the canvas and by SDL_FillRect. Each benchmark
// checks that the two pictures are the same bytes.
#include <benchmark/benchmark.h>

#include "play/gameloop.h"
#include "support/drawreplay.h"
#include "ticksession.h"

namespace {

using testing_support::ReplayPart;

// The tick recorded: both mummies have come into the player's room by then.
constexpr int kRecordedTick = 860;

void replay(benchmark::State& state, ReplayPart part, bool bySdl) {
  bench::TickSession s(bench::fixtureStage("drawn-tick"), true, kRecordedTick + 1);
  if (!s.ready()) return state.SkipWithError(s.why().c_str());
  game::Game& g = s.game();
  for (int t = 1; t < kRecordedTick; ++t) {
    play::updategame(g);
    play::rendergame(g);
  }
  const auto draws = testing_support::drawsOfATick(g);
  testing_support::CanvasReplay canvas(g.rt.canvas(), draws, 800, 600);
  testing_support::SdlReplay sdl(g.rt.canvas(), draws, 800, 600);
  // Once each before timing: SDL encodes the runs of a keyed surface at its first blit.
  canvas.run(part);
  sdl.run(part);
  for (auto _ : state) {
    if (bySdl)
      sdl.run(part);
    else
      canvas.run(part);
  }
  int count = 0;
  for (const platform::DrawRecord& d : draws)
    count += (part == ReplayPart::Fills) == (d.kind == platform::DrawRecord::Kind::Fill);
  state.counters["draws"] = count;
  if (canvas.pixels() != sdl.pixels())
    state.SkipWithError("the canvas and SDL drew different pictures");
}

void BM_CanvasBlits(benchmark::State& state, ReplayPart part) {
  replay(state, part, false);
}
void BM_SdlBlits(benchmark::State& state, ReplayPart part) {
  replay(state, part, true);
}

BENCHMARK_CAPTURE(BM_CanvasBlits, masked, ReplayPart::AsDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SdlBlits, masked, ReplayPart::AsDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CanvasBlits, plain, ReplayPart::Unmasked)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SdlBlits, plain, ReplayPart::Unmasked)->Unit(benchmark::kMicrosecond);
// The four fills of a tick take well under a microsecond: a longer run keeps the noise of a busy
// machine out of their ratio.
BENCHMARK_CAPTURE(BM_CanvasBlits, fills, ReplayPart::Fills)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);
BENCHMARK_CAPTURE(BM_SdlBlits, fills, ReplayPart::Fills)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);

}  // namespace
