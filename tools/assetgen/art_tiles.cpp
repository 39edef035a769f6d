// Bricks of the six themes, the crumbling pieces that tools leave, the background walls, the
// glowing decorations and the miniatures of the rooms map.

#include <algorithm>
#include <cmath>

#include "art.h"
#include "palette.h"
#include "sources.h"

namespace assetgen {
namespace {

using pal::kThemes;
using pal::Theme;

// Stone grain: broad soft patches plus a fine speckle.
Rgb grain(Rgb base, int x, int y, int seed, int strength) {
  const int broad = valueNoise(x, y, 6, seed) - 128;
  const int fine = static_cast<int>(hash3(x, y, seed + 7) & 31) - 16;
  return shade(base, (broad * strength) / 256 + fine * strength / 96);
}

void texture(Picture& p, int x0, int y0, int w, int h, Rgb base, int seed, int strength) {
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) p.set(x, y, grain(base, x, y, seed, strength));
  }
}

// A dressed block: textured face, bevelled edges, one engraved line near the top.
void solidBlock(Picture& p, int x, int y, int w, int h, const Theme& t, int seed) {
  texture(p, x, y, w, h, t.stone, seed, 40);
  for (int i = 0; i < w; ++i) {
    p.set(x + i, y, t.stoneLight);
    p.set(x + i, y + 1, mix(t.stoneLight, t.stone, 128));
    p.set(x + i, y + h - 1, t.stoneDark);
    p.set(x + i, y + h - 2, mix(t.stoneDark, t.stone, 110));
  }
  for (int j = 0; j < h; ++j) {
    p.set(x, y + j, t.stoneLight);
    p.set(x + w - 1, y + j, t.stoneDark);
    p.set(x + w - 2, y + j, mix(t.stoneDark, t.stone, 110));
  }
  p.set(x + w - 1, y, t.stone);
  p.set(x, y + h - 1, t.stone);
  // A small carved square in the middle keeps the solid blocks from looking like plain bricks.
  p.frameRect(x + 7, y + 7, w - 14, h - 14, mix(t.stoneDark, t.stone, 90));
  p.line(x + 8, y + h - 7, x + w - 7, y + h - 7, mix(t.stoneLight, t.stone, 120));
  p.line(x + w - 7, y + 8, x + w - 7, y + h - 7, mix(t.stoneLight, t.stone, 120));
}

// Two courses of small bricks with mortar and cracks: clearly the weaker material.
void breakableBlock(Picture& p, int x, int y, const Theme& t, int seed) {
  p.fillRect(x, y, 24, 24, t.mortar);
  auto brick = [&](int bx, int by, int bw, int bh, int s) {
    texture(p, bx, by, bw, bh, t.brick, s, 56);
    for (int i = 0; i < bw; ++i) {
      p.set(bx + i, by, t.brickLight);
      p.set(bx + i, by + bh - 1, t.brickDark);
    }
    for (int j = 0; j < bh; ++j) p.set(bx + bw - 1, by + j, t.brickDark);
  };
  brick(x, y, 11, 11, seed);
  brick(x + 12, y, 12, 11, seed + 1);
  brick(x, y + 12, 5, 12, seed + 2);
  brick(x + 6, y + 12, 12, 12, seed + 3);
  brick(x + 19, y + 12, 5, 12, seed + 4);
  // Cracks and chipped corners.
  const Rgb crack = shade(t.mortar, -10);
  int cx = x + 3 + static_cast<int>(hash3(seed, 1, 3) % 6), cy = y + 1;
  for (int i = 0; i < 9; ++i) {
    p.set(cx, cy, crack);
    cx += (hash3(seed, i, 9) & 1) ? 1 : 0;
    ++cy;
  }
  int dx = x + 20, dy = y + 14;
  for (int i = 0; i < 7; ++i) {
    p.set(dx, dy, crack);
    dx -= (hash3(seed, i, 11) % 3 == 0) ? 0 : 1;
    dy += (i & 1);
  }
  p.set(x + 10, y + 10, t.mortar);
  p.set(x + 9, y + 10, t.mortar);
  p.set(x + 12, y + 23, t.mortar);
  p.set(x + 13, y + 22, t.mortar);
}

void ladder(Picture& p, Rgb light, Rgb mid, Rgb dark, bool rope, int seed) {
  for (int rail : {4, 40}) {
    for (int y = 0; y < 24; ++y) {
      if (rope) {
        // Twisted rope: a slanted stripe pattern.
        for (int i = 0; i < 4; ++i) p.set(rail + i, y, ((y + i) % 4 < 2) ? light : mid);
        p.set(rail + 4, y, dark);
      } else {
        p.set(rail, y, light);
        p.set(rail + 1, y, light);
        p.set(rail + 2, y, mid);
        p.set(rail + 3, y, mid);
        p.set(rail + 4, y, dark);
      }
    }
  }
  for (int rung : {3, 15}) {
    for (int x = 9; x < 40; ++x) {
      p.set(x, rung, light);
      p.set(x, rung + 1, grain(mid, x, rung, seed, 30));
      p.set(x, rung + 2, dark);
    }
    if (rope) {
      // Worn slats: a split and a missing splinter.
      p.set(18, rung + 1, dark);
      p.set(19, rung + 2, mid);
      p.set(31, rung, mid);
      p.set(32, rung + 1, dark);
    } else {
      p.set(9, rung + 1, dark);  // pegs into the rails
      p.set(39, rung + 1, dark);
    }
  }
}

// Removes pixels of a broken piece: more as the stage grows, first near the struck edge.
Picture crumble(const Picture& whole, int stage, int edgeX, int edgeY, int seed) {
  Picture p = whole;
  const double reach = std::hypot(whole.width(), whole.height());
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x) {
      if (!p.opaque(x, y)) continue;
      const double d =
          (edgeX >= 0 ? std::abs(x - edgeX) : 0) + (edgeY >= 0 ? std::abs(y - edgeY) : 0);
      const double closeness = 1.0 - d / reach;  // 1 at the struck edge
      // Smooth noise breaks the piece into chunks rather than scattered specks.
      const int n = valueNoise(x, y, 5, seed) + static_cast<int>(hash3(x, y, seed) & 15);
      const int gone = stage == 0 ? 0 : (stage == 1 ? 90 : 170);
      if (n < gone * closeness + (stage == 2 ? 60 : 0)) {
        p.set(x, y, kMagenta);
      } else if (n < gone * closeness + 40 + stage * 20) {
        p.set(x, y, shade(p.get(x, y), -60));  // cracked, shadowed rim
      }
    }
  }
  if (stage == 0) {
    // A fresh fracture line across the piece.
    for (int i = 0; i < std::max(p.width(), p.height()); ++i) {
      const int x =
          p.width() > p.height() ? i : p.width() / 2 + static_cast<int>(std::sin(i * 0.7) * 3);
      const int y =
          p.width() > p.height() ? p.height() / 2 + static_cast<int>(std::sin(i * 0.7) * 3) : i;
      if (p.opaque(x, y)) p.set(x, y, rgb(30, 20, 12));
    }
  }
  return p;
}

void wallOfBlocks(Picture& p, const Theme& t, int seed) {
  const Rgb base = t.wallTint;
  for (int row = 0; row < 4; ++row) {
    const int offset = (row % 2) * 24;
    for (int col = -1; col < 5; ++col) {
      const int bx = col * 48 + offset, by = row * 24;
      const int s = seed + row * 17 + (col + 1);
      for (int y = by + 1; y < by + 24; ++y) {
        for (int x = bx + 1; x < bx + 48; ++x) {
          const int xx = ((x % 192) + 192) % 192;
          Rgb c = grain(shade(base, hashRange(row, col, s, -10, 10)), xx, y, s, 36);
          if (y == by + 1) c = shade(c, 22);
          if (y == by + 23) c = shade(c, -24);
          p.set(xx, y, c);
        }
      }
    }
  }
  // Worn patches where the mortar has fallen out let more light through.
  for (int i = 0; i < 6; ++i) {
    const int x = hashRange(i, 1, seed, 4, 186), y = hashRange(i, 2, seed, 4, 90);
    p.set(x, y, kMagenta);
    p.set(x + 1, y, kMagenta);
  }
}

// The hieroglyphs of assets/pixelart/hieroglyphs.txt, cut through the wall at (x, y).
void hieroglyph(Picture& p, int kind, int x, int y) {
  static constexpr const char* kNames[8] = {"eye", "water", "ankh",  "bird",
                                            "sun", "reed",  "snake", "scarab"};
  const Picture g = pixelArt("pixelart/hieroglyphs.txt", kNames[kind % 8]);
  for (int j = 0; j < g.height(); ++j) {
    for (int i = 0; i < g.width(); ++i) {
      if (g.opaque(i, j)) p.set(x + i, y + j, kMagenta);
    }
  }
}

// Dressed blocks above and below a carved frieze: a sunken band whose hieroglyphs are cut right
// through, so the room's light glows in them while the stone around stays dark and calm.
void wallOfGlyphs(Picture& p, const Theme& t, int seed) {
  wallOfBlocks(p, t, seed);
  const Rgb band = shade(t.wallTint, -10);
  constexpr int kTop = 26, kBottom = 70;  // the frieze, between two block courses
  for (int y = kTop; y < kBottom; ++y) {
    for (int x = 0; x < 192; ++x) p.set(x, y, grain(band, x, y, seed + 3, 26));
  }
  // Mouldings: a lit ledge above, a shadowed one below, and incised border lines.
  for (int x = 0; x < 192; ++x) {
    p.set(x, kTop, shade(t.wallTint, 34));
    p.set(x, kTop + 1, shade(t.wallTint, 16));
    p.set(x, kTop + 3, shade(band, -26));
    p.set(x, kBottom - 4, shade(band, -26));
    p.set(x, kBottom - 2, shade(t.wallTint, -28));
    p.set(x, kBottom - 1, shade(t.wallTint, -40));
  }
  // Six glyphs a tile, 32 px apart, each in its own carved cartouche of a column.
  for (int k = 0; k < 6; ++k) {
    const int cx = k * 32;
    for (int y = kTop + 5; y < kBottom - 5; ++y) p.set(cx + 31, y, shade(band, -22));
    for (int y = kTop + 5; y < kBottom - 5; ++y) p.set(cx, y, shade(band, 12));
    hieroglyph(p, hashRange(k, 0, seed, 0, 7), cx + 8, kTop + 14);
  }
}

// Decoration 0: a shrine whose opening shows a seated jackal against the glow.
Picture shrine(const Theme& t, int seed, bool variant) {
  Picture p(96, 96);
  const Rgb stone = mix(t.stone, pal::kSand, 90);
  // Pylon shape: battered sides, a cavetto cornice on top.
  p.polygon({{9, 92}, {87, 92}, {83, 10}, {13, 10}}, stone);
  p.fillRect(8, 4, 80, 8, shade(stone, 26));
  p.fillRect(10, 2, 76, 3, shade(stone, 44));
  p.fillRect(4, 90, 88, 6, shade(stone, -30));
  p.recolour([&](int x, int y, Rgb c) { return grain(c, x, y, seed, 30); });
  // Winged sun on the cornice.
  p.disc(48, 7, 3, pal::kGold);
  p.fillRect(30, 6, 14, 2, variant ? pal::kTurquoise : pal::kLapis);
  p.fillRect(52, 6, 14, 2, variant ? pal::kTurquoise : pal::kLapis);
  // The opening covers the glow rectangle's middle.
  p.fillRect(26, 20, 44, 50, kMagenta);
  p.frameRect(24, 18, 48, 54, shade(stone, -50));
  p.frameRect(23, 17, 50, 56, shade(stone, 30));
  // Seated jackal silhouette.
  const Rgb dark = rgb(26, 18, 30);
  p.ellipse(50, 58, 10, 11, dark);
  p.fillRect(38, 64, 24, 6, dark);
  p.disc(46, 38, 5, dark);
  p.polygon({{42, 38}, {34, 42}, {42, 43}}, dark);
  p.polygon({{45, 34}, {46, 25}, {49, 33}}, dark);
  p.polygon({{48, 34}, {51, 26}, {52, 35}}, dark);
  p.thickLine(46, 42, 48, 50, 5, dark);
  p.fillRect(58, 60, 6, 10, dark);
  p.set(44, 37, pal::kGold);
  return p;
}

// Decoration 1: a panel with the eye cut through it.
Picture eyePanel(const Theme& t, int seed, bool variant) {
  Picture p(96, 96);
  const Rgb stone = mix(t.stone, pal::kSandDark, 70);
  p.fillRect(14, 8, 68, 80, stone);
  p.recolour([&](int x, int y, Rgb c) { return grain(c, x, y, seed, 34); });
  p.frameRect(14, 8, 68, 80, shade(stone, 36));
  p.frameRect(15, 9, 66, 78, shade(stone, 14));
  p.fillRect(14, 86, 68, 2, shade(stone, -40));
  p.fillRect(81, 8, 1, 80, shade(stone, -40));
  // The eye: brow, almond, pupil and the spiral under it, all cut out.
  p.thickLine(26, 26, 70, 24, 4, kMagenta);
  p.ellipse(48, 42, 22, 9, kMagenta);
  p.disc(48, 42, 6, variant ? pal::kLapisDark : rgb(30, 20, 16));
  p.thickLine(44, 51, 38, 66, 3.4, kMagenta);
  p.thickLine(54, 50, 66, 64, 3.4, kMagenta);
  p.ring(70, 64, 5, 3, kMagenta);
  // Bands of colour across the top and bottom.
  for (int x = 16; x < 80; ++x) {
    p.set(x, 12, (x / 4) % 2 ? pal::kGold : (variant ? pal::kTurquoise : pal::kOchre));
    p.set(x, 13, (x / 4) % 2 ? pal::kGold : (variant ? pal::kTurquoise : pal::kOchre));
    p.set(x, 80, (x / 4) % 2 ? pal::kLapis : pal::kGold);
    p.set(x, 81, (x / 4) % 2 ? pal::kLapis : pal::kGold);
  }
  return p;
}

}  // namespace

Picture shrink(const Picture& src, int w, int h) {
  Picture out(w, h);
  constexpr int kSub = 4;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int r = 0, g = 0, b = 0, n = 0;
      for (int j = 0; j < kSub; ++j) {
        for (int i = 0; i < kSub; ++i) {
          const int sx = (x * kSub + i) * src.width() / (w * kSub);
          const int sy = (y * kSub + j) * src.height() / (h * kSub);
          const Rgb c = src.get(sx, sy);
          if (c == kMagenta) continue;
          r += c.r;
          g += c.g;
          b += c.b;
          ++n;
        }
      }
      if (n * 2 < kSub * kSub) continue;
      Rgb c = rgb(r / n, g / n, b / n);
      if (c == kMagenta) c = rgb(254, 0, 254);
      out.set(x, y, c);
    }
  }
  return out;
}

Frames buildBricks() {
  Frames f;
  for (int t = 0; t < 6; ++t) {
    const Theme& th = kThemes[t];
    Picture solid(48, 24);
    solidBlock(solid, 0, 0, 24, 24, th, 100 + t);
    Picture brick(48, 24);
    breakableBlock(brick, 0, 0, th, 200 + t);
    Picture lad(48, 24);
    ladder(lad, th.ladderLight, th.ladder, th.ladderDark, false, 300 + t);
    f.push_back(solid);
    f.push_back(brick);
    f.push_back(lad);
  }
  // Two-pass ladder: a frayed rope ladder, the same in every theme.
  Picture rope(48, 24);
  ladder(rope, rgb(236, 196, 120), rgb(196, 132, 64), rgb(112, 66, 28), true, 400);
  f.push_back(rope);
  // Trap wall marker: only a little dust on the floor gives it away.
  Picture trap(48, 24);
  for (int i = 0; i < 7; ++i)
    trap.set(hashRange(i, 0, 500, 3, 20), hashRange(i, 1, 500, 19, 23), rgb(170, 150, 120));
  f.push_back(trap);
  f.push_back(Picture(48, 24));  // frame 20 is not used by the game
  return f;
}

Frames buildWallCrumbles() {
  Frames f;
  for (int t = 0; t < 6; ++t) {
    Picture whole(24, 48);
    breakableBlock(whole, 0, 0, kThemes[t], 600 + t);
    breakableBlock(whole, 0, 24, kThemes[t], 610 + t);
    // Left frames break a wall on the player's left, so the blows land on its right edge.
    for (int side = 0; side < 2; ++side) {
      for (int stage = 0; stage < 3; ++stage)
        f.push_back(crumble(whole, stage, side == 0 ? 23 : 0, -1, 620 + t * 7 + stage));
    }
  }
  return f;
}

Frames buildFloorCrumbles() {
  Frames f;
  for (int t = 0; t < 6; ++t) {
    Picture whole(48, 24);
    breakableBlock(whole, 0, 0, kThemes[t], 700 + t);
    breakableBlock(whole, 24, 0, kThemes[t], 710 + t);
    for (int stage = 0; stage < 3; ++stage)
      f.push_back(crumble(whole, stage, -1, 0, 720 + t * 5 + stage));
  }
  return f;
}

Frames buildBackgrounds() {
  Frames f;
  for (int t = 0; t < 6; ++t) {
    Picture blocks(192, 96);
    wallOfBlocks(blocks, kThemes[t], 800 + t * 10);
    f.push_back(blocks);
    Picture glyphs(192, 96);
    wallOfGlyphs(glyphs, kThemes[t], 900 + t * 10);
    f.push_back(glyphs);
  }
  return f;
}

Frames buildDecorations() {
  Frames f;
  for (int bg = 0; bg < 12; ++bg) {
    const Theme& t = kThemes[bg / 2];
    f.push_back(shrine(t, 1000 + bg, bg % 2 == 1));
    f.push_back(eyePanel(t, 1100 + bg, bg % 2 == 1));
  }
  return f;
}

Frames buildMapTiles(const Atlas& a) {
  Frames f;
  for (int t = 0; t < 6; ++t) {
    for (int k = 0; k < 3; ++k) {
      Picture m(32, 32);
      const Picture& b = a.bricks[static_cast<std::size_t>(t * 3 + k)];
      if (k < 2) {
        m.blit(shrink(b.crop(0, 0, 24, 24), 16, 16), 0, 0);
      } else {
        m.blit(shrink(b, 32, 16), 0, 0);
      }
      f.push_back(m);
    }
  }
  Picture rope(32, 32);
  rope.blit(shrink(a.bricks[18], 32, 16), 0, 0);
  f.push_back(rope);
  // Doors one cell high, in the column they block: two-way a grey slab, one-way cedar in its
  // stone frame, as in play.
  for (int kind = 4; kind <= 7; ++kind) {
    Picture d(32, 32);
    const bool oneWay = kind >= 6;
    const int x = (kind == 4 || kind == 6) ? 16 : 0;
    if (oneWay) d.bevel(0, 0, 32, 16, rgb(40, 26, 18), rgb(198, 160, 104), rgb(120, 90, 54), 1);
    const Rgb face = oneWay ? pal::kWood : rgb(112, 122, 138);
    d.bevel(x + 2, 0, 12, 16, face, shade(face, 50), shade(face, -60), 1);
    const Rgb mark = oneWay ? pal::kGoldLight : pal::kTurquoise;
    const int dir = x == 16 ? -1 : 1;
    d.polygon({{x + 8.0 + dir * 4, 8}, {x + 8.0 - dir * 1, 4}, {x + 8.0 - dir * 1, 12}}, mark);
    f.push_back(d);
  }
  for (int e : {22, 24, 26, 14})
    f.push_back(shrink(a.enemies[static_cast<std::size_t>(e)], 32, 32));
  for (int k = 0; k < 7; ++k) f.push_back(shrink(a.items[static_cast<std::size_t>(k * 8)], 32, 32));
  f.push_back(shrink(a.items[63], 32, 32));
  Picture start(32, 32);
  start.blit(shrink(a.player[5].crop(0, 18, 48, 54), 28, 32), 2, 0);
  f.push_back(start);
  return f;
}

Frames buildMapLarge(const Atlas& a) {
  return {shrink(a.xdoor[0], 64, 64), shrink(a.xdoor[31], 64, 64)};
}

}  // namespace assetgen
