// The two 16 x 16 game fonts, the file selector's 8 x 8 font, its arrows and its pointer.
// Letters come from the system console fonts; the picture signs (arrows, ankh, stroke) and the
// selector's pointer and arrows are pixel art in assets/pixelart.

#include <algorithm>

#include "art.h"
#include "glyphs.h"
#include "palette.h"
#include "sources.h"

namespace assetgen {
namespace {

struct FontStyle {
  Rgb top, bottom, outline;
};

FontStyle styleOf(int style) {
  if (style == 0) return {rgb(255, 244, 150), rgb(232, 128, 24), pal::kOutline};
  return {rgb(226, 252, 244), rgb(56, 176, 166), rgb(12, 28, 58)};
}

// The letter body spans rows 3..12 of the console font; the gradient runs over those rows.
Rgb gradientAt(const FontStyle& s, int y) {
  return mix(s.top, s.bottom, std::clamp((y - 3) * 256 / 10, 0, 256));
}

Picture rotateClockwise(const Picture& p) {
  Picture r(p.height(), p.width());
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x) r.set(p.height() - 1 - y, x, p.get(x, y));
  }
  return r;
}

Picture flipVertical(const Picture& p) {
  Picture r(p.width(), p.height());
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x) r.set(x, p.height() - 1 - y, p.get(x, y));
  }
  return r;
}

Picture sign(std::string_view name) {
  return pixelArt("pixelart/signs.txt", name);
}

// Colours a shape drawn in a placeholder colour with the font's gradient, then outlines it.
Picture finishGlyph(Picture g, const FontStyle& s, bool sideOutline = true) {
  g.recolour([&](int, int y, Rgb) { return gradientAt(s, y); });
  Picture o = g;
  o.outline(s.outline);
  if (!sideOutline) {
    // The stroke must join its neighbours, so its ends stay open.
    for (int y = 0; y < 16; ++y) {
      if (g.opaque(1, y)) o.set(0, y, g.get(1, y));
      if (g.opaque(14, y)) o.set(15, y, g.get(14, y));
    }
  }
  return o;
}

}  // namespace

Frames buildGameFont(int style) {
  const ConsoleFont console(kConsole16);
  const FontStyle s = styleOf(style);
  Frames frames;
  for (int code = 32; code <= 90; ++code) {
    Picture g(16, 16);
    switch (code) {
      case '#':
        frames.push_back(finishGlyph(sign("arrow"), s));
        continue;
      case '$':
        frames.push_back(finishGlyph(flipVertical(sign("arrow")), s));
        continue;
      case '*':
        frames.push_back(finishGlyph(rotateClockwise(sign("arrow")), s));
        continue;
      case '+':
        frames.push_back(finishGlyph(rotateClockwise(sign("arrow")).mirrored(), s));
        continue;
      case '%':
        frames.push_back(finishGlyph(sign("ankh"), s));
        continue;
      case '&': {
        Picture f = finishGlyph(sign("stroke"), s, false);
        // A lighter edge on top gives the stroke a carved look.
        for (int x = 0; x < 16; ++x) f.set(x, 7, shade(s.top, 0));
        frames.push_back(f);
        continue;
      }
      default:
        break;
    }
    const Coverage c = console.glyph(static_cast<std::uint32_t>(code));
    for (int y = 0; y < 16 && y < c.h; ++y) {
      for (int x = 0; x < 8 && x < c.w; ++x) {
        if (c.at(x, y)) {
          g.set(2 * x, y, rgb(1, 1, 1));
          g.set(2 * x + 1, y, rgb(1, 1, 1));
        }
      }
    }
    frames.push_back(finishGlyph(g, s));
  }
  return frames;
}

Frames buildSmallFont() {
  const ConsoleFont console(kConsole8);
  Frames frames;
  for (int code = 32; code <= 126; ++code) {
    Picture g(8, 8);
    const Coverage c = console.glyph(static_cast<std::uint32_t>(code));
    for (int y = 0; y < 8 && y < c.h; ++y) {
      for (int x = 0; x < 8 && x < c.w; ++x) {
        // White: the selector writes on its black fields and on its grey face alike.
        if (c.at(x, y)) g.set(x, y, rgb(255, 255, 255));
      }
    }
    frames.push_back(g);
  }
  return frames;
}

Frames buildSelectorArrows() {
  // The game takes the mask from the top-left pixel, so that corner is background.
  const Picture up = pixelArt("pixelart/pointers.txt", "selector-up");
  return {up, flipVertical(up)};
}

Picture buildSelectorPointer() {
  // Drawn on black, the runtime's default mask colour; the outline is dark grey, not black.
  return pixelArt("pixelart/pointers.txt", "selector-pointer");
}

void drawGameText(Picture& p, const Frames& font, const std::string& text, int x, int y) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int code = static_cast<unsigned char>(text[i]);
    if (code < 32 || code > 90) continue;
    p.blit(font[static_cast<std::size_t>(code - 32)], x + 16 * static_cast<int>(i + 1), y);
  }
}

void drawGameTextCentred(Picture& p, const Frames& font, const std::string& text, int cx, int y) {
  drawGameText(p, font, text, cx - 8 * static_cast<int>(text.size()) - 16, y);
}

}  // namespace assetgen
