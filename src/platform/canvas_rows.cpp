// Row loops of the canvas. The AVX-512 versions store only the opaque pixels of each sixteen,
// by the store's own mask. The AVX2 versions look at eight pixels at a time: a block with no
// masked pixel is stored as it is, a block of masked pixels only is skipped without touching the
// destination (as a run-length encoded blit skips its transparent runs), and only a block that
// mixes both reads the destination to blend.
#include "platform/canvas_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SK_ROWS_X86 1
#endif

namespace platform::rows {

namespace {
constexpr std::uint32_t kRgbBits = 0x00FFFFFFu;
}  // namespace

// Blocks of eight pixels with a fixed trip count let the compiler turn the select into vector
// compares even at -O2; a plain loop stays scalar and mispredicts on every sprite edge.
void copyMaskedPlain(const std::uint32_t* __restrict src, std::uint32_t* __restrict dst,
                     std::int64_t n, std::uint32_t mask) {
  std::int64_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint32_t s[8];
    std::uint32_t d[8];
    for (int k = 0; k < 8; ++k) {
      s[k] = src[i + k];
      d[k] = dst[i + k];
    }
    for (int k = 0; k < 8; ++k) {
      const std::uint32_t keep = 0u - static_cast<std::uint32_t>((s[k] & kRgbBits) == mask);
      d[k] = (s[k] & ~keep) | (d[k] & keep);
    }
    for (int k = 0; k < 8; ++k) dst[i + k] = d[k];
  }
  for (; i < n; ++i) {
    const std::uint32_t p = src[i];
    if ((p & kRgbBits) != mask) dst[i] = p;
  }
}

void copyOverPlain(const std::uint32_t* __restrict src, std::uint32_t* __restrict dst,
                   std::int64_t n, std::uint32_t mask, std::uint32_t under) {
  for (std::int64_t i = 0; i < n; ++i) {
    const std::uint32_t p = src[i];
    dst[i] = (p & kRgbBits) == mask ? under : p;
  }
}

#ifdef SK_ROWS_X86

bool haveAvx2() {
  return __builtin_cpu_supports("avx2");
}

bool haveAvx512() {
  return __builtin_cpu_supports("avx512f");
}

// Sixteen pixels at a time, and the masked ones never stored: the store itself skips them, and
// the row's last pixels take a shorter mask instead of a loop of their own.
__attribute__((target("avx512f"))) void copyMaskedAvx512(const std::uint32_t* src,
                                                         std::uint32_t* dst, std::int64_t n,
                                                         std::uint32_t mask) {
  const __m512i colourBits = _mm512_set1_epi32(static_cast<int>(kRgbBits));
  const __m512i key = _mm512_set1_epi32(static_cast<int>(mask));
  std::int64_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m512i s = _mm512_loadu_si512(src + i);
    const __mmask16 opaque = _mm512_cmpneq_epi32_mask(_mm512_and_si512(s, colourBits), key);
    _mm512_mask_storeu_epi32(dst + i, opaque, s);
  }
  if (i < n) {
    const __mmask16 lanes = static_cast<__mmask16>((1u << (n - i)) - 1);
    const __m512i s = _mm512_maskz_loadu_epi32(lanes, src + i);
    const __mmask16 opaque =
        _mm512_mask_cmpneq_epi32_mask(lanes, _mm512_and_si512(s, colourBits), key);
    _mm512_mask_storeu_epi32(dst + i, opaque, s);
  }
}

__attribute__((target("avx512f"))) void copyOverAvx512(const std::uint32_t* src, std::uint32_t* dst,
                                                       std::int64_t n, std::uint32_t mask,
                                                       std::uint32_t under) {
  const __m512i colourBits = _mm512_set1_epi32(static_cast<int>(kRgbBits));
  const __m512i key = _mm512_set1_epi32(static_cast<int>(mask));
  const __m512i fillWith = _mm512_set1_epi32(static_cast<int>(under));
  std::int64_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m512i s = _mm512_loadu_si512(src + i);
    const __mmask16 clear = _mm512_cmpeq_epi32_mask(_mm512_and_si512(s, colourBits), key);
    _mm512_storeu_si512(dst + i, _mm512_mask_blend_epi32(clear, s, fillWith));
  }
  if (i < n) {
    const __mmask16 lanes = static_cast<__mmask16>((1u << (n - i)) - 1);
    const __m512i s = _mm512_maskz_loadu_epi32(lanes, src + i);
    const __mmask16 clear = _mm512_cmpeq_epi32_mask(_mm512_and_si512(s, colourBits), key);
    _mm512_mask_storeu_epi32(dst + i, lanes, _mm512_mask_blend_epi32(clear, s, fillWith));
  }
}

__attribute__((target("avx2"))) void copyMaskedAvx2(const std::uint32_t* src, std::uint32_t* dst,
                                                    std::int64_t n, std::uint32_t mask) {
  const __m256i colourBits = _mm256_set1_epi32(static_cast<int>(kRgbBits));
  const __m256i key = _mm256_set1_epi32(static_cast<int>(mask));
  std::int64_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(s, colourBits), key);
    const int bits = _mm256_movemask_ps(_mm256_castsi256_ps(clear));
    if (bits == 0) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
    } else if (bits != 0xFF) {
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_blendv_epi8(s, d, clear));
    }
  }
  for (; i < n; ++i) {
    const std::uint32_t p = src[i];
    if ((p & kRgbBits) != mask) dst[i] = p;
  }
}

__attribute__((target("avx2"))) void copyOverAvx2(const std::uint32_t* src, std::uint32_t* dst,
                                                  std::int64_t n, std::uint32_t mask,
                                                  std::uint32_t under) {
  const __m256i colourBits = _mm256_set1_epi32(static_cast<int>(kRgbBits));
  const __m256i key = _mm256_set1_epi32(static_cast<int>(mask));
  const __m256i fillWith = _mm256_set1_epi32(static_cast<int>(under));
  std::int64_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(s, colourBits), key);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        _mm256_blendv_epi8(s, fillWith, clear));
  }
  for (; i < n; ++i) {
    const std::uint32_t p = src[i];
    dst[i] = (p & kRgbBits) == mask ? under : p;
  }
}

#else

bool haveAvx2() {
  return false;
}
bool haveAvx512() {
  return false;
}
void copyMaskedAvx512(const std::uint32_t* src, std::uint32_t* dst, std::int64_t n,
                      std::uint32_t mask) {
  copyMaskedPlain(src, dst, n, mask);
}
void copyOverAvx512(const std::uint32_t* src, std::uint32_t* dst, std::int64_t n,
                    std::uint32_t mask, std::uint32_t under) {
  copyOverPlain(src, dst, n, mask, under);
}
void copyMaskedAvx2(const std::uint32_t* src, std::uint32_t* dst, std::int64_t n,
                    std::uint32_t mask) {
  copyMaskedPlain(src, dst, n, mask);
}
void copyOverAvx2(const std::uint32_t* src, std::uint32_t* dst, std::int64_t n, std::uint32_t mask,
                  std::uint32_t under) {
  copyOverPlain(src, dst, n, mask, under);
}

#endif

void copyMasked(const std::uint32_t* src, std::uint32_t* dst, std::int64_t n, std::uint32_t mask) {
  if (haveAvx512())
    copyMaskedAvx512(src, dst, n, mask);
  else if (haveAvx2())
    copyMaskedAvx2(src, dst, n, mask);
  else
    copyMaskedPlain(src, dst, n, mask);
}

void copyOver(const std::uint32_t* src, std::uint32_t* dst, std::int64_t n, std::uint32_t mask,
              std::uint32_t under) {
  if (haveAvx512())
    copyOverAvx512(src, dst, n, mask, under);
  else if (haveAvx2())
    copyOverAvx2(src, dst, n, mask, under);
  else
    copyOverPlain(src, dst, n, mask, under);
}

void fill(std::uint32_t* dst, std::int64_t n, std::uint32_t colour) {
  std::int64_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (int k = 0; k < 8; ++k) dst[i + k] = colour;
  }
  for (; i < n; ++i) dst[i] = colour;
}

}  // namespace platform::rows
