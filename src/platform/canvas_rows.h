// The canvas's inner loops over one row of 32-bit pixels, with a vector version chosen at run
// time where the processor has one (AVX-512, else AVX2); every version gives the same bytes.
#pragma once

#include <cstdint>

namespace platform::rows {

// dst[i] = src[i] for every pixel whose colour (the low 24 bits) is not `mask`; the runs must
// not overlap.
void copyMasked(const std::uint32_t* src, std::uint32_t* dst, std::int64_t n, std::uint32_t mask);
// dst[i] = `under` where src[i]'s colour is `mask`, else src[i]: a fill in `under` with the row
// drawn masked over it, in one pass. The runs must not overlap.
void copyOver(const std::uint32_t* src, std::uint32_t* dst, std::int64_t n, std::uint32_t mask,
              std::uint32_t under);
void fill(std::uint32_t* dst, std::int64_t n, std::uint32_t colour);

// The versions the calls above choose between, for tests that hold them against each other.
// The vector ones may be called only when the processor has them (elsewhere they are the plain
// ones).
bool haveAvx2();
bool haveAvx512();
void copyMaskedAvx512(const std::uint32_t* src, std::uint32_t* dst, std::int64_t n,
                      std::uint32_t mask);
void copyOverAvx512(const std::uint32_t* src, std::uint32_t* dst, std::int64_t n,
                    std::uint32_t mask, std::uint32_t under);
void copyMaskedPlain(const std::uint32_t* src, std::uint32_t* dst, std::int64_t n,
                     std::uint32_t mask);
void copyMaskedAvx2(const std::uint32_t* src, std::uint32_t* dst, std::int64_t n,
                    std::uint32_t mask);
void copyOverPlain(const std::uint32_t* src, std::uint32_t* dst, std::int64_t n, std::uint32_t mask,
                   std::uint32_t under);
void copyOverAvx2(const std::uint32_t* src, std::uint32_t* dst, std::int64_t n, std::uint32_t mask,
                  std::uint32_t under);

}  // namespace platform::rows
