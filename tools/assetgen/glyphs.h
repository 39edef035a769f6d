// Letter shapes for the pictures: console fonts (PSF1/PSF2, gzip-compressed, from the system's
// console-setup fonts) and TrueType text rendered through SDL2_ttf. Both come out as coverage
// masks that the painters colour in.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "raster.h"

namespace assetgen {

// A grey-level mask: 0 is empty, 255 is fully covered.
struct Coverage {
  int w = 0, h = 0;
  std::vector<std::uint8_t> a;
  std::uint8_t at(int x, int y) const {
    return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : a[static_cast<std::size_t>(y) * w + x];
  }
};

class ConsoleFont {
 public:
  // Throws when the file cannot be read or is not a PSF font.
  explicit ConsoleFont(const std::string& path);
  int width() const { return width_; }
  int height() const { return height_; }
  // The glyph of a Unicode code point (ASCII here), as a 0/255 mask of width x height.
  Coverage glyph(std::uint32_t codepoint) const;

 private:
  int width_ = 8, height_ = 16, bytesPerRow_ = 1, glyphBytes_ = 16, count_ = 256;
  std::vector<std::uint8_t> bitmaps_;
  std::map<std::uint32_t, int> unicode_;
};

// TrueType text; one object owns the SDL2_ttf library while it lives.
class TrueType {
 public:
  TrueType();
  ~TrueType();
  TrueType(const TrueType&) = delete;
  TrueType& operator=(const TrueType&) = delete;
  // The text rendered anti-aliased at the given pixel size; throws when the font is missing.
  Coverage render(const std::string& fontPath, int size, const std::string& text);
};

// The fonts the pictures use, with their system paths.
inline constexpr const char* kFontSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kFontSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kFontSerifBold =
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
inline constexpr const char* kConsole8 = "/usr/share/consolefonts/Lat15-VGA8.psf.gz";
inline constexpr const char* kConsole16 = "/usr/share/consolefonts/Lat15-TerminusBold16.psf.gz";

// Blends a colour through a coverage mask at (x, y); colourAt picks the colour per pixel of the
// mask (for gradients). Transparent (magenta) pixels under the text are treated as `under`.
template <typename F>
void paintCoverage(Picture& p, const Coverage& c, int x, int y, F colourAt,
                   Rgb under = rgb(0, 0, 0)) {
  for (int j = 0; j < c.h; ++j) {
    for (int i = 0; i < c.w; ++i) {
      const int a = c.at(i, j);
      if (a == 0 || !p.inside(x + i, y + j)) continue;
      Rgb base = p.get(x + i, y + j);
      if (base == kMagenta) base = under;
      p.set(x + i, y + j, mix(base, colourAt(i, j), a * 256 / 255));
    }
  }
}

// Grows a coverage mask by r pixels (for outlines and shadows of anti-aliased text).
Coverage dilate(const Coverage& c, int r);

}  // namespace assetgen
