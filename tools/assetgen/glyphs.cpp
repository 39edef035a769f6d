/*
 * Turns two kinds of font into the same kind of 0 to 255 coverage mask. Console fonts are unpacked
 * whole in the constructor into one block of glyph bitmaps plus a map from code point to glyph
 * number, and each later lookup only reads those two. TrueType text is rendered by SDL2_ttf on
 * every call, and just the alpha of the result is kept. Masks of either kind can then be grown for
 * outlines. Failures to open or decode a font are thrown as runtime_error.
 */
#include "glyphs.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace assetgen {
namespace {

// Appends blocks until gzread returns 0, so the unpacked size need not be known beforehand. zlib
// passes a file without a gzip header through unchanged, so a plain font loads too.
std::vector<std::uint8_t> readGzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot open " + path);
  std::vector<std::uint8_t> out;
  std::uint8_t buf[16384];
  for (;;) {
    const int n = gzread(f, buf, sizeof buf);
    if (n < 0) {
      gzclose(f);
      throw std::runtime_error("cannot decompress " + path);
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  gzclose(f);
  return out;
}

// Little-endian read at any offset, whatever the host's byte order; at + 3 must be inside b. The
// casts come before the shifts so that a top byte of 0x80 or more does not shift into a sign bit.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

}  // namespace

ConsoleFont::ConsoleFont(const std::string& path) {
  const std::vector<std::uint8_t> b = readGzip(path);
  std::size_t tableAt = 0;
  bool hasTable = false, utf8Table = false;
  // PSF1: a 4-byte header, then the bitmaps. Rows are one byte wide, so a glyph takes as many
  // bytes as it has rows.
  if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
    const int mode = b[2];
    width_ = 8;
    height_ = b[3];
    bytesPerRow_ = 1;
    glyphBytes_ = height_;
    count_ = (mode & 1) ? 512 : 256;
    hasTable = (mode & 6) != 0;
    bitmaps_.assign(b.begin() + 4,
                    b.begin() + 4 + static_cast<std::ptrdiff_t>(count_) * glyphBytes_);
    tableAt = 4 + static_cast<std::size_t>(count_) * glyphBytes_;
  } else if (b.size() >= 32 && le32(b, 0) == 0x864AB572u) {
    const std::uint32_t headerSize = le32(b, 8), flags = le32(b, 12);
    count_ = static_cast<int>(le32(b, 16));
    glyphBytes_ = static_cast<int>(le32(b, 20));
    height_ = static_cast<int>(le32(b, 24));
    width_ = static_cast<int>(le32(b, 28));
    // Rows are padded to whole bytes: a 12-pixel row takes (12 + 7) / 8 = 2.
    bytesPerRow_ = (width_ + 7) / 8;
    hasTable = (flags & 1) != 0;
    utf8Table = true;
    bitmaps_.assign(b.begin() + headerSize,
                    b.begin() + headerSize + static_cast<std::ptrdiff_t>(count_) * glyphBytes_);
    tableAt = headerSize + static_cast<std::size_t>(count_) * glyphBytes_;
  } else {
    throw std::runtime_error(path + " is not a PSF console font");
  }
  if (!hasTable) return;
  // The Unicode table lists, glyph by glyph, the code points each glyph stands for.
  std::size_t i = tableAt;
  for (int g = 0; g < count_ && i < b.size(); ++g) {
    bool inSequence = false;
    if (utf8Table) {
      // UTF-8 entries run up to 0xFF. After 0xFE come multi-character sequences, which are decoded
      // to keep the position right but not stored.
      while (i < b.size() && b[i] != 0xFF) {
        if (b[i] == 0xFE) {
          inSequence = true;
          ++i;
          continue;
        }
        // The lead byte gives the number of continuation bytes, each adding six bits: C3 A9
        // becomes 3, then (3 << 6) | 0x29 = 0xE9.
        std::uint32_t cp = b[i];
        int more = 0;
        if (cp >= 0xF0) {
          cp &= 0x07;
          more = 3;
        } else if (cp >= 0xE0) {
          cp &= 0x0F;
          more = 2;
        } else if (cp >= 0xC0) {
          cp &= 0x1F;
          more = 1;
        }
        ++i;
        for (int k = 0; k < more && i < b.size(); ++k, ++i) cp = (cp << 6) | (b[i] & 0x3F);
        // emplace keeps the first glyph listed for a code point; later duplicates are ignored.
        if (!inSequence) unicode_.emplace(cp, g);
      }
      ++i;
    } else {
      // PSF1 entries are 16-bit little-endian, with 0xFFFF ending a glyph's list and 0xFFFE
      // starting its sequences.
      while (i + 1 < b.size()) {
        const std::uint32_t v = b[i] | (b[i + 1] << 8);
        i += 2;
        if (v == 0xFFFF) break;
        if (v == 0xFFFE) {
          inSequence = true;
          continue;
        }
        if (!inSequence) unicode_.emplace(v, g);
      }
    }
  }
}

Coverage ConsoleFont::glyph(std::uint32_t codepoint) const {
  // Without a Unicode table the code point itself is the glyph number.
  int index = static_cast<int>(codepoint);
  if (!unicode_.empty()) {
    auto it = unicode_.find(codepoint);
    index = it == unicode_.end() ? -1 : it->second;
  }
  Coverage c;
  c.w = width_;
  c.h = height_;
  c.a.assign(static_cast<std::size_t>(width_) * height_, 0);
  // An unknown character gives an empty mask of the full cell size, so text keeps its spacing.
  if (index < 0 || index >= count_) return c;
  const std::uint8_t* g = bitmaps_.data() + static_cast<std::size_t>(index) * glyphBytes_;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // The highest bit is the leftmost pixel: x = 10 tests 0x20 in the row's second byte.
      if (g[y * bytesPerRow_ + x / 8] & (0x80 >> (x % 8)))
        c.a[static_cast<std::size_t>(y) * width_ + x] = 255;
    }
  }
  return c;
}

TrueType::TrueType() {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
}

TrueType::~TrueType() {
  TTF_Quit();
}

Coverage TrueType::render(const std::string& fontPath, int size, const std::string& text) {
  TTF_Font* f = TTF_OpenFont(fontPath.c_str(), size);
  if (!f) throw std::runtime_error("cannot open font " + fontPath + ": " + TTF_GetError());
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  TTF_CloseFont(f);
  if (!s) throw std::runtime_error(std::string("TTF_RenderUTF8_Blended: ") + TTF_GetError());
  // ARGB8888 fixes alpha in the top byte of each 32-bit pixel, which the shift by 24 below relies
  // on.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!c) throw std::runtime_error(std::string("SDL_ConvertSurface: ") + SDL_GetError());
  Coverage out;
  out.w = c->w;
  out.h = c->h;
  out.a.resize(static_cast<std::size_t>(c->w) * c->h);
  for (int y = 0; y < c->h; ++y) {
    // Rows are stepped by pitch, in bytes, because SDL may pad them beyond w * 4.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(c->pixels) + static_cast<std::size_t>(y) * c->pitch);
    for (int x = 0; x < c->w; ++x)
      out.a[static_cast<std::size_t>(y) * c->w + x] = static_cast<std::uint8_t>(row[x] >> 24);
  }
  SDL_FreeSurface(c);
  return out;
}

// Each output pixel takes the strongest coverage within reach, which keeps soft edges soft. The
// mask gains r pixels on every side, so it must be painted r further left and up to stay aligned
// with the original.
Coverage dilate(const Coverage& c, int r) {
  Coverage o;
  o.w = c.w + 2 * r;
  o.h = c.h + 2 * r;
  o.a.assign(static_cast<std::size_t>(o.w) * o.h, 0);
  for (int y = 0; y < o.h; ++y) {
    for (int x = 0; x < o.w; ++x) {
      int best = 0;
      for (int j = -r; j <= r; ++j) {
        for (int i = -r; i <= r; ++i) {
          // The extra r rounds the brush less sharply: r = 1 keeps the full 3x3 square, while r =
          // 2 drops only the four corners, where 8 > 6.
          if (i * i + j * j > r * r + r) continue;
          best = std::max(best, static_cast<int>(c.at(x - r + i, y - r + j)));
        }
      }
      o.a[static_cast<std::size_t>(y) * o.w + x] = static_cast<std::uint8_t>(best);
    }
  }
  return o;
}

}  // namespace assetgen
