// Items and thrown weapons, the mouse pointer and the stone; the exit gate; pushable doors and
// the coffins the mummies rise from.

#include <algorithm>
#include <cmath>

#include "art.h"
#include "palette.h"
#include "sources.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

Picture rotated(const Picture& p, double degrees) {
  Picture r(p.width(), p.height());
  const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
  const double cx = p.width() / 2.0, cy = p.height() / 2.0;
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double sx = c * dx + s * dy + cx, sy = -s * dx + c * dy + cy;
      r.set(x, y, p.get(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy))));
    }
  }
  return r;
}

// Items lie waiting to be picked up: they hover a pixel or two up and down while a highlight
// runs across them, from one end of the item to the other over the eight frames. Frame 0 stays
// put, because the game tests every pick-up against it.
Picture glint(const Picture& base, int frame) {
  static constexpr int kBob[8] = {0, 0, -1, -1, -2, -2, -1, -1};
  int lo = 1000, hi = -1000;
  for (int y = 0; y < base.height(); ++y) {
    for (int x = 0; x < base.width(); ++x) {
      if (!base.opaque(x, y)) continue;
      lo = std::min(lo, (x + (47 - y)) / 2);
      hi = std::max(hi, (x + (47 - y)) / 2);
    }
  }
  const int pos = lo + (hi - lo) * frame / 7 - 1;
  Picture lit = base;
  lit.recolour([&](int x, int y, Rgb c) {
    if (c == pal::kOutline) return c;
    const int d = (x + (47 - y)) / 2 - pos;
    if (d >= 0 && d < 3) return mix(c, rgb(255, 255, 240), d == 1 ? 170 : 90);
    return c;
  });
  Picture p(base.width(), base.height());
  p.blit(lit, 0, kBob[frame]);
  return p;
}

Picture finish(Picture p) {
  p.outline(pal::kOutline);
  return p;
}

Picture knife() {
  Picture p(48, 48);
  // Blade from the guard at (17, 31) to the point at (41, 7).
  p.polygon({{15.5, 28.5}, {42, 6}, {20.5, 33.5}}, pal::kSteel);
  p.polygon({{15.5, 28.5}, {42, 6}, {18, 31}}, pal::kSteelLight);
  p.thickLine(12, 26, 24, 38, 3.6, pal::kGold);     // guard
  p.thickLine(17, 33, 9, 41, 4.6, pal::kWoodDark);  // grip
  for (int i = 0; i < 3; ++i)
    p.thickLine(15 - 2.5 * i, 35 + 2.5 * i, 13 - 2.5 * i, 37 + 2.5 * i, 1, pal::kWood);
  p.disc(7.5, 42.5, 2.6, pal::kGold);  // pommel
  return finish(p);
}

Picture boomerang() {
  Picture p(48, 48);
  // A bent throwing stick drawn along two arcs.
  std::vector<Point> spine;
  for (int i = 0; i <= 16; ++i) {
    const double t = i / 16.0;
    const double a = (200 + 140 * t) * kPi / 180;
    spine.push_back({24 + 17 * std::cos(a), 30 + 15 * std::sin(a)});
  }
  for (std::size_t i = 0; i + 1 < spine.size(); ++i) {
    const double w = 5.5 + 2.0 * std::sin(i * kPi / 16);
    p.thickLine(spine[i].x, spine[i].y, spine[i + 1].x, spine[i + 1].y, w, pal::kWoodLight);
  }
  for (std::size_t i = 0; i + 1 < spine.size(); ++i) {
    p.thickLine(spine[i].x, spine[i].y + 1.6, spine[i + 1].x, spine[i + 1].y + 1.6, 2, pal::kWood);
  }
  for (int band : {4, 8, 12}) {
    const Point c = spine[static_cast<std::size_t>(band)];
    p.disc(c.x, c.y, 2.4, band == 8 ? pal::kLapis : pal::kOchre);
  }
  return finish(p);
}

Picture drill() {
  Picture p(48, 48);
  // A carpenter's brace with a long auger bit.
  p.thickLine(6, 28, 12, 28, 3, pal::kSteelDark);
  p.disc(5, 28, 3.6, pal::kWoodDark);             // head knob
  p.thickLine(12, 28, 15, 16, 2.6, pal::kSteel);  // crank
  p.thickLine(15, 16, 23, 16, 2.6, pal::kSteel);
  p.thickLine(17, 16, 21, 16, 4.8, pal::kWood);  // grip on the crank
  p.thickLine(23, 16, 26, 28, 2.6, pal::kSteel);
  p.fillRect(25, 25, 6, 7, pal::kGoldDark);  // chuck
  p.fillRect(25, 25, 6, 2, pal::kGold);
  for (int x = 31; x < 45; ++x) {
    p.set(x, 27, (x % 3 == 0) ? pal::kSteelDark : pal::kSteelLight);
    p.set(x, 28, (x % 3 == 1) ? pal::kSteelDark : pal::kSteel);
    p.set(x, 29, (x % 3 == 2) ? pal::kSteelDark : pal::kSteel);
  }
  p.set(45, 28, pal::kSteelLight);
  return finish(p);
}

Picture hammer() {
  Picture p(48, 48);
  p.thickLine(12, 42, 27, 17, 4, pal::kWood);
  p.thickLine(13, 41, 16, 36, 4.6, pal::kWoodDark);
  // The head, square to the handle.
  p.polygon({{17, 9}, {39, 20}, {35, 28}, {13, 17}}, pal::kSteel);
  p.polygon({{17, 9}, {39, 20}, {38, 22}, {16, 11}}, pal::kSteelLight);
  p.polygon({{13, 17}, {35, 28}, {35.5, 26}, {14, 15}}, pal::kSteelDark);
  return finish(p);
}

Picture pickaxe() {
  Picture p(48, 48);
  p.thickLine(13, 43, 28, 13, 3.6, pal::kWood);
  p.thickLine(14, 42, 17, 36, 4.2, pal::kWoodDark);
  std::vector<Point> arc;
  for (int i = 0; i <= 20; ++i) {
    const double t = i / 20.0;
    const double a = (205 + 130 * t) * kPi / 180;
    arc.push_back({27 + 19 * std::cos(a), 30 + 19 * std::sin(a)});
  }
  for (std::size_t i = 0; i + 1 < arc.size(); ++i) {
    const double w = 1.2 + 3.4 * std::sin(i * kPi / 20);
    p.thickLine(arc[i].x, arc[i].y, arc[i + 1].x, arc[i + 1].y, w,
                i < 10 ? pal::kSteelLight : pal::kSteel);
  }
  p.disc(27.5, 12.5, 3, pal::kSteelDark);
  return finish(p);
}

Picture scoop() {
  Picture p(48, 48);
  p.thickLine(37, 8, 24, 30, 3.4, pal::kWood);
  p.thickLine(32, 5, 42, 11, 3.2, pal::kWoodDark);  // T grip
  // Blade: a rounded spade.
  p.polygon({{19, 27}, {29, 33}, {22, 44}, {14, 45}, {11, 38}}, pal::kSteel);
  p.polygon({{19, 27}, {24, 30}, {15, 43}, {11, 38}}, pal::kSteelLight);
  p.thickLine(20, 29, 27, 33, 2, pal::kSteelDark);
  return finish(p);
}

Picture goldCoin(int frame) {
  Picture p(48, 48);
  const double turn = frame * kPi / 8;
  const double rx = std::max(2.2, 14 * std::fabs(std::cos(turn))), ry = 14;
  p.ellipse(24, 26, rx + 1.6, ry, pal::kGoldDark);
  p.ellipse(24 - 0.6, 26, rx, ry - 1.4, pal::kGold);
  if (rx > 7 && frame >= 4) {
    // The back: a sun disc and rays, so the two halves of the spin are told apart.
    const double k = rx / 14;
    p.ring(24, 26, 7.5 * k + 1, 1.8, pal::kGoldDark);
    p.disc(24, 26, 2.5 * k + 0.5, pal::kGoldDark);
    p.ellipse(24 + rx * 0.45, 20, rx * 0.2, 4, pal::kGoldLight);
  } else if (rx > 7) {
    // The ankh stamped on the face, squeezed with the turn.
    const double k = rx / 14;
    p.ring(24, 20, 3.4 * k + 1, 1.8, pal::kGoldDark);
    p.fillRect(static_cast<int>(24 - 5 * k), 24, static_cast<int>(10 * k) + 1, 2, pal::kGoldDark);
    p.fillRect(23, 25, 2, 8, pal::kGoldDark);
    p.ellipse(24 - rx * 0.45, 20, rx * 0.2, 4, pal::kGoldLight);
  } else {
    p.fillRect(23, 13, 1, 26, pal::kGoldLight);
  }
  p.outline(pal::kGoldDeep);
  // A sparkle on some frames.
  if (frame % 4 == 1) {
    const int sx = frame < 4 ? 34 : 14, sy = frame < 4 ? 14 : 36;
    for (int i = -4; i <= 4; ++i) {
      p.set(sx + i, sy, rgb(255, 255, 230));
      p.set(sx, sy + i, rgb(255, 255, 230));
    }
    p.set(sx, sy, rgb(255, 255, 255));
  }
  return p;
}

Picture pointer() {
  // Frame 62, the mouse pointer: its hot spot is the frame's top-left pixel.
  Picture p(48, 48);
  p.blit(pixelArt("pixelart/pointers.txt", "items-pointer"), 0, 0);
  return p;
}

// The stone stands on solid cells that the tile layer draws first, so the picture covers its
// whole 48 x 48 box: chamfered corners are painted in shadow, not cut away.
Picture stone() {
  Picture p(48, 48, pal::kOutline);
  const Rgb base = rgb(176, 150, 112);
  p.polygon({{3, 1}, {45, 1}, {47, 3}, {47, 45}, {45, 47}, {3, 47}, {1, 45}, {1, 3}}, base);
  p.recolour([&](int x, int y, Rgb c) {
    if (c == pal::kOutline) return c;
    const int n = valueNoise(x, y, 7, 1300) - 128 + static_cast<int>(hash3(x, y, 1301) & 15) - 8;
    int d = n / 4;
    if (x < 4 || y < 4) d += 30;
    if (x > 43 || y > 43) d -= 36;
    return shade(c, d);
  });
  // A carved cartouche and the cracks of a stone that has been pushed about.
  p.frameRect(9, 9, 30, 30, rgb(128, 104, 74));
  p.frameRect(10, 10, 28, 28, rgb(206, 180, 136));
  p.frameRect(11, 11, 26, 26, rgb(150, 124, 90));
  p.disc(24, 19, 3.2, rgb(128, 104, 74));
  p.fillRect(18, 24, 13, 2, rgb(128, 104, 74));
  p.fillRect(23, 24, 3, 9, rgb(128, 104, 74));
  p.line(3, 13, 9, 18, rgb(96, 78, 56));
  p.line(33, 40, 44, 44, rgb(96, 78, 56));
  p.line(40, 4, 43, 9, rgb(96, 78, 56));
  return p;
}

// The exit gate: pillars, a lintel and the doorway between x 24 and 71.
Picture gate() {
  Picture p(96, 96);
  const Rgb stone = rgb(206, 170, 110);
  for (int x0 : {4, 72}) {
    p.fillRect(x0, 14, 20, 82, stone);
    p.fillRect(x0 + 2, 18, 2, 76, shade(stone, 30));
    p.fillRect(x0 + 16, 18, 2, 76, shade(stone, -40));
    for (int y = 24; y < 92; y += 14)
      p.fillRect(x0 + 6, y, 8, 8, (y / 14) % 2 ? pal::kLapis : pal::kOchre);
  }
  p.fillRect(0, 4, 96, 14, shade(stone, 12));
  p.fillRect(0, 2, 96, 3, shade(stone, 40));
  p.fillRect(0, 16, 96, 2, shade(stone, -50));
  p.disc(48, 10, 4.5, pal::kGold);
  p.polygon({{20, 8}, {43, 9}, {43, 12}, {26, 13}}, pal::kTurquoise);
  p.polygon({{76, 8}, {53, 9}, {53, 12}, {70, 13}}, pal::kTurquoise);
  p.recolour([&](int x, int y, Rgb c) { return shade(c, (valueNoise(x, y, 5, 1400) - 128) / 10); });
  return p;
}

// The passage behind the gate: dark at the sides, lit from deep inside.
void openDoorway(Picture& p, int light) {
  for (int y = 18; y < 96; ++y) {
    for (int x = 24; x < 72; ++x) {
      const double d = std::hypot((x - 47.5) * 1.3, (y - 62.0) * 0.8) / 34.0;
      const int glow = static_cast<int>(std::clamp(1.0 - d, 0.0, 1.0) * light);
      p.set(x, y, mix(rgb(28, 18, 14), rgb(255, 214, 130), glow));
    }
  }
  // Steps down into the light.
  for (int s = 0; s < 3; ++s)
    p.fillRect(28 + s * 4, 84 + s * 4, 40 - s * 8, 1,
               mix(rgb(28, 18, 14), rgb(255, 214, 130), light / 3));
}

void doorSlab(Picture& p, int bottom) {
  const Rgb slab = rgb(168, 132, 84);
  for (int y = 18; y < bottom; ++y) {
    for (int x = 24; x < 72; ++x) {
      int d = (valueNoise(x, y, 6, 1500) - 128) / 8;
      if (x < 26) d += 24;
      if (x > 69) d -= 30;
      p.set(x, y, shade(slab, d));
    }
  }
  if (bottom > 20) p.fillRect(24, bottom - 2, 48, 2, shade(slab, -50));
}

Picture doorFrame(int seals) {
  Picture p = gate();
  doorSlab(p, 96);
  for (int i = 0; i < 16; ++i) {
    const int cx = 31 + (i % 4) * 11, cy = 30 + (i / 4) * 13;
    if (i < seals) {
      p.disc(cx, cy, 4, pal::kGoldDark);
      p.disc(cx - 0.5, cy - 0.5, 3, pal::kGold);
      p.set(cx - 1, cy - 2, pal::kGoldLight);
    } else {
      p.disc(cx, cy, 3.2, shade(rgb(168, 132, 84), -46));
    }
  }
  p.outline(pal::kOutline);
  return p;
}

// A door panel seen as it turns on the post at x 24: `reach` is where its free edge is (24 +
// 24 cos of the angle), and the free edge shrinks as it turns away, which reads as a turn.
void doorPanel(Picture& p, int height, int k, bool oneWay) {
  static constexpr int kReach[4] = {47, 36, 12, 0};
  const int reach = kReach[k];
  const int x0 = std::min(24, reach), x1 = std::max(24, reach);
  const bool turning = k == 1 || k == 2;
  const Rgb face = oneWay ? pal::kWood : rgb(112, 122, 138);
  for (int x = x0; x <= x1; ++x) {
    // Perspective: the free edge is 4 px shorter top and bottom while the panel turns.
    const double far = std::abs(x - 24) / 24.0;
    const int inset = turning ? static_cast<int>(far * 5) : 0;
    for (int y = inset; y < height - inset; ++y) {
      int d = (valueNoise(x, y, 5, oneWay ? 1600 : 1650) - 128) / 10 - (turning ? 26 : 0);
      if (oneWay && x % 6 == 0) d -= 34;                  // the planks of a cedar door
      if (oneWay && (y == 5 || y == height - 7)) d = 60;  // bronze bands
      Rgb c = shade(face, d);
      if (oneWay && (y == 5 || y == height - 7)) c = shade(pal::kGoldDark, (x % 6 == 3) ? 50 : 0);
      if (y == inset || x == x0) c = shade(c, 40);
      if (y == height - 1 - inset || x == x1) c = pal::kOutline;
      p.set(x, y, c);
    }
  }
  if (turning) return;
  // Closed: the way it can be pushed through, as an arrow on the panel; a two-way slab also has
  // its ring pull.
  const int cx = k == 0 ? 35 : 12, cy = height / 2;
  const int dir = k == 0 ? -1 : 1;  // closed in the right column: passed from right to left
  const Rgb arrow = oneWay ? pal::kGoldLight : pal::kTurquoise;
  const Rgb rim = oneWay ? pal::kGoldDeep : pal::kLapisDark;
  const std::vector<Point> head = {{cx + dir * 8.5, static_cast<double>(cy)},
                                   {cx + dir * 0.5, cy - 7.5},
                                   {cx + dir * 0.5, cy + 7.5}};
  p.polygon({{cx + dir * 10.5, static_cast<double>(cy)},
             {cx - dir * 0.5, cy - 9.5},
             {cx - dir * 0.5, cy + 9.5}},
            rim);
  p.fillRect(cx - (dir > 0 ? 8 : -1), cy - 4, 8, 9, rim);
  p.polygon(head, arrow);
  p.fillRect(cx - (dir > 0 ? 7 : -1), cy - 3, 7, 7, arrow);
  if (!oneWay) {
    p.ring(cx, cy - 16, 3.5, 1.5, pal::kGold);
    p.ring(cx, cy + 16, 3.5, 1.5, pal::kGold);
  }
}

// Pushable doors, hinged on the post at x 24. k = 0 shows the door closed in the right column,
// k = 3 closed in the left, 1 and 2 on the way round. The blocking column holds solid cells that
// the tile layer draws first, so a closed panel covers its whole column. A one-way door stands
// in a stone frame across both columns, because its cells stay solid while it swings: the frame
// and the dark passage behind hide them in every frame, and mark the door as one-way at a glance.
Picture swingDoor(int height, int k, bool oneWay) {
  Picture p(48, 96);
  if (oneWay) {
    const Rgb jamb = rgb(198, 160, 104);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < 48; ++x) {
        const double glow = std::clamp(1.0 - std::abs(x - 23.5) / 30.0, 0.0, 1.0);
        p.set(x, y, mix(rgb(20, 12, 10), rgb(80, 52, 30), static_cast<int>(glow * 180)));
      }
    }
    for (int y = 0; y < height; ++y) {
      for (int x : {0, 1, 2, 45, 46, 47}) {
        int d = (valueNoise(x, y, 4, 1660) - 128) / 10;
        if (x == 0 || x == 45) d += 30;
        if (x == 2 || x == 47) d -= 40;
        p.set(x, y, shade(jamb, d));
      }
    }
    for (int x = 0; x < 48; ++x) {
      p.set(x, 0, shade(jamb, 40));
      p.set(x, 1, jamb);
      p.set(x, 2, shade(jamb, -50));
    }
  }
  doorPanel(p, height, k, oneWay);
  // The post the door turns on.
  const Rgb post = oneWay ? pal::kGoldDark : pal::kSteelDark;
  p.fillRect(22, 0, 4, height, post);
  p.fillRect(22, 0, 1, height, shade(post, 50));
  p.fillRect(25, 0, 1, height, shade(post, -40));
  return p;
}

// An upright sarcophagus; step 0 closed, 1 the lid pushed aside, 2 open and empty.
Picture coffin(bool smart, int step) {
  Picture p(48, 96);
  const Rgb body = smart ? pal::kGold : rgb(64, 140, 160);
  const Rgb bodyDark = smart ? pal::kGoldDark : rgb(34, 86, 104);
  const Rgb trim = smart ? pal::kLapis : pal::kGold;
  auto outlineShape = [](double dx) {
    return std::vector<Point>{{14 + dx, 14}, {18 + dx, 6},  {30 + dx, 6},  {34 + dx, 14},
                              {40 + dx, 26}, {38 + dx, 60}, {34 + dx, 72}, {14 + dx, 72},
                              {10 + dx, 60}, {8 + dx, 26}};
  };
  // Stone plinth, mostly hidden behind the floor.
  p.fillRect(4, 72, 40, 24, rgb(120, 96, 70));
  p.fillRect(4, 72, 40, 2, rgb(160, 130, 96));
  // The case: dark inside, visible once the lid moves.
  p.polygon(outlineShape(0), bodyDark);
  if (step > 0) {
    std::vector<Point> inner = outlineShape(0);
    for (Point& q : inner) {
      q.x = 24 + (q.x - 24) * 0.8;
      q.y = 39 + (q.y - 39) * 0.9;
    }
    p.polygon(inner, rgb(26, 16, 12));
  }
  if (step < 2) {
    const double dx = step == 0 ? 0 : -9;
    p.polygon(outlineShape(dx), body);
    // Face, head cloth, crossed arms and an inscription column.
    p.ellipse(24 + dx, 17, 5, 6, smart ? rgb(236, 200, 120) : pal::kSkinDark);
    for (int i = 0; i < 5; ++i) {
      p.fillRect(static_cast<int>(12 + dx), 12 + i * 3, 3, 2, trim);
      p.fillRect(static_cast<int>(33 + dx), 12 + i * 3, 3, 2, trim);
    }
    p.set(static_cast<int>(22 + dx), 16, pal::kOutline);
    p.set(static_cast<int>(26 + dx), 16, pal::kOutline);
    p.thickLine(14 + dx, 34, 33 + dx, 40, 3, trim);
    p.thickLine(34 + dx, 34, 15 + dx, 40, 3, trim);
    p.fillRect(static_cast<int>(21 + dx), 44, 6, 24, shade(body, 40));
    for (int y = 46; y < 66; y += 5) p.fillRect(static_cast<int>(22 + dx), y, 4, 2, bodyDark);
  } else {
    // The lid leans against the case, seen edge on.
    p.polygon({{2, 20}, {8, 14}, {10, 72}, {3, 72}}, body);
    p.fillRect(4, 30, 3, 30, trim);
  }
  p.outline(pal::kOutline);
  return p;
}

}  // namespace

Frames buildItems() {
  Frames f;
  const Picture bases[6] = {knife(), boomerang(), drill(), hammer(), pickaxe(), scoop()};
  for (const Picture& b : bases) {
    for (int a = 0; a < 8; ++a) f.push_back(glint(b, a));
  }
  for (int a = 0; a < 8; ++a) f.push_back(goldCoin(a));
  // Spinning in flight: a smaller copy turned a third of a circle per frame, so no tip is cut off.
  for (int w = 0; w < 2; ++w) {
    Picture small(48, 48);
    small.blit(shrink(bases[w], 38, 38), 5, w == 0 ? 5 : 10);
    for (int a = 0; a < 3; ++a) f.push_back(rotated(small, a * 120.0));
  }
  f.push_back(pointer());
  f.push_back(stone());
  return f;
}

Frames buildExitDoor(const Frames& player) {
  Frames f;
  {
    Picture open = gate();
    openDoorway(open, 200);
    open.outline(pal::kOutline);
    f.push_back(open);
  }
  for (int seals = 1; seals <= 16; ++seals) f.push_back(doorFrame(seals));
  // Leaving: the explorer walks into the light and shrinks away, then the slab comes down.
  for (int i = 0; i < 14; ++i) {
    Picture p = gate();
    openDoorway(p, 200 - i * 10);
    if (i < 8) {
      const double s = 1.0 - i * 0.1;
      const int w = std::max(4, static_cast<int>(48 * s)),
                h = std::max(6, static_cast<int>(72 * s));
      Picture who = shrink(player[9], w, h);
      who.recolour([&](int, int, Rgb c) { return scale(c, 256 - i * 22); });
      p.blit(who, 48 - w / 2, 95 - h - i * 3);
    } else {
      doorSlab(p, 18 + (i - 7) * 13);
    }
    p.outline(pal::kOutline);
    f.push_back(p);
  }
  // Frame 31: the two-pass floor, a cracked plank bridge on the second row.
  Picture floor(96, 96);
  for (int x = 0; x < 96; ++x) {
    for (int y = 24; y < 44; ++y) {
      int d = (valueNoise(x, y, 4, 1700) - 128) / 6;
      if (x % 24 == 0) d -= 50;
      if (y == 24) d += 40;
      if (y > 40) d -= 30;
      floor.set(x, y, shade(pal::kWood, d));
    }
  }
  for (int i = 0; i < 4; ++i) {
    // Two painted marks per plank: two passes and it gives way.
    floor.fillRect(i * 24 + 8, 29, 2, 10, pal::kOchre);
    floor.fillRect(i * 24 + 13, 29, 2, 10, pal::kOchre);
    floor.line(i * 24 + 18, 25, i * 24 + 21, 41, pal::kWoodDark);
  }
  floor.outline(pal::kOutline);
  f.push_back(floor);
  return f;
}

Frames buildDoors() {
  Frames f;
  for (int oneWay = 0; oneWay < 2; ++oneWay) {
    for (int len = 3; len <= 5; ++len) {
      for (int k = 0; k < 4; ++k) f.push_back(swingDoor((len - 1) * 24, k, oneWay == 1));
    }
  }
  for (int smart = 0; smart < 2; ++smart) {
    for (int step = 0; step < 3; ++step) f.push_back(coffin(smart == 1, step));
  }
  return f;
}

}  // namespace assetgen
