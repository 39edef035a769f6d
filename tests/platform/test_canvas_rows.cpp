// The canvas's row loops: the vector versions give the plain versions' bytes for every length,
// every start in a vector and every mix of masked and opaque pixels, and touch nothing beyond
// the row.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/canvas_rows.h"
#include "platform/types.h"

namespace platform {
namespace {

constexpr std::uint32_t kMask = rgb(255, 0, 255);
constexpr std::uint32_t kUnder = rgb(12, 34, 56);
constexpr int kGuard = 9;  // pixels either side of the row that must stay as they were

// A row where runs of masked pixels (some with alpha bits) of every length meet opaque ones,
// one in three of these with alpha bits too.
std::vector<std::uint32_t> randomRow(std::mt19937& rng, int n) {
  std::vector<std::uint32_t> row(static_cast<std::size_t>(n));
  std::uniform_int_distribution<int> run(1, 12), coin(0, 2);
  std::uniform_int_distribution<std::uint32_t> any;
  for (int i = 0; i < n;) {
    const bool clear = coin(rng) == 0;
    for (int k = run(rng); k > 0 && i < n; --k, ++i) {
      std::uint32_t p = clear ? kMask : any(rng) & 0x00FFFFFFu;
      if (!clear && p == kMask) p ^= 4;
      if (coin(rng) == 0) p |= any(rng) & 0xFF000000u;
      row[static_cast<std::size_t>(i)] = p;
    }
  }
  return row;
}

using RowCopy = void (*)(const std::uint32_t*, std::uint32_t*, std::int64_t, std::uint32_t);

void copyOverPlainUnder(const std::uint32_t* s, std::uint32_t* d, std::int64_t n, std::uint32_t m) {
  rows::copyOverPlain(s, d, n, m, kUnder);
}
void copyOverAvx2Under(const std::uint32_t* s, std::uint32_t* d, std::int64_t n, std::uint32_t m) {
  rows::copyOverAvx2(s, d, n, m, kUnder);
}
void copyOverAvx512Under(const std::uint32_t* s, std::uint32_t* d, std::int64_t n,
                         std::uint32_t m) {
  rows::copyOverAvx512(s, d, n, m, kUnder);
}

struct Pair {
  const char* name;
  RowCopy plain;
  RowCopy vector;
  bool (*available)();
};

class CanvasRows : public ::testing::TestWithParam<Pair> {};

TEST_P(CanvasRows, VectorVersionGivesThePlainBytes) {
  const Pair p = GetParam();
  if (!p.available()) GTEST_SKIP() << "this processor cannot run " << p.name;
  std::mt19937 rng(2024);
  for (int n = 0; n <= 70; ++n) {
    for (int start = 0; start < 8; ++start) {
      for (int round = 0; round < 8; ++round) {
        const std::vector<std::uint32_t> src = randomRow(rng, n + start);
        std::vector<std::uint32_t> a = randomRow(rng, n + start + 2 * kGuard);
        std::vector<std::uint32_t> b = a;
        p.plain(src.data() + start, a.data() + kGuard + start, n, kMask);
        p.vector(src.data() + start, b.data() + kGuard + start, n, kMask);
        ASSERT_EQ(a, b) << p.name << " n " << n << " start " << start;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Loops, CanvasRows,
    ::testing::Values(
        Pair{"masked AVX2", rows::copyMaskedPlain, rows::copyMaskedAvx2, rows::haveAvx2},
        Pair{"masked AVX-512", rows::copyMaskedPlain, rows::copyMaskedAvx512, rows::haveAvx512},
        Pair{"over AVX2", copyOverPlainUnder, copyOverAvx2Under, rows::haveAvx2},
        Pair{"over AVX-512", copyOverPlainUnder, copyOverAvx512Under, rows::haveAvx512}));

// What the plain versions mean, pixel by pixel.
TEST(CanvasRowsPlain, MaskedPixelsAreSkippedOrGetTheColourUnder) {
  const std::vector<std::uint32_t> src = {1, kMask, kMask | 0xFF000000u, 0x7F000002u, kMask ^ 1};
  std::vector<std::uint32_t> dst(5, 9);
  rows::copyMasked(src.data(), dst.data(), 5, kMask);
  EXPECT_EQ(dst, (std::vector<std::uint32_t>{1, 9, 9, 0x7F000002u, kMask ^ 1}));
  rows::copyOver(src.data(), dst.data(), 5, kMask, kUnder);
  EXPECT_EQ(dst, (std::vector<std::uint32_t>{1, kUnder, kUnder, 0x7F000002u, kMask ^ 1}));
}

}  // namespace
}  // namespace platform
