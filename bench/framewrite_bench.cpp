// The bound a drawn tick is measured against: writing one 800 x 600 frame of 32-bit pixels,
// from cache (the same frame again and again) and to memory (frames taken in turn from more
// than the last-level cache holds), by memset and by memcpy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kFrameBytes = 800 * 600 * 4;
// 64 MB of frames: twice the last-level cache of the machines we measure on.
constexpr std::size_t kFramesForMemory = 34;

struct Frames {
  explicit Frames(std::size_t count) : bytes(count * kFrameBytes, 1), count(count) {}
  std::uint8_t* frame(std::size_t i) { return bytes.data() + (i % count) * kFrameBytes; }
  std::vector<std::uint8_t> bytes;
  std::size_t count;
};

void BM_FrameMemset(benchmark::State& state) {
  Frames frames(state.range(0) ? kFramesForMemory : 1);
  std::size_t i = 0;
  for (auto _ : state) {
    std::uint8_t* f = frames.frame(i++);
    std::memset(f, static_cast<int>(i & 0x7F), kFrameBytes);
    benchmark::DoNotOptimize(f);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_FrameMemset)->ArgName("memory")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrameMemcpy(benchmark::State& state) {
  Frames to(state.range(0) ? kFramesForMemory : 1);
  Frames from(state.range(0) ? kFramesForMemory : 1);
  std::size_t i = 0;
  for (auto _ : state) {
    std::uint8_t* f = to.frame(i);
    std::memcpy(f, from.frame(i + 7), kFrameBytes);
    ++i;
    benchmark::DoNotOptimize(f);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_FrameMemcpy)->ArgName("memory")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
