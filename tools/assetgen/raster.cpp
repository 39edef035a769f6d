/*
 * Software drawing on a plain array of RGB pixels, with no graphics library behind it. Shapes are
 * drawn without anti-aliasing and clipped to the picture, so callers may draw across its edges.
 * One colour, kMagenta, stands for an empty pixel: masked copies skip it and reductions leave it
 * out of their averages. The noise comes from hashing coordinates with a seed rather than from a
 * running generator, so a pixel's value does not depend on drawing order.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

int clampByte(int v) {
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// t runs from 0 (all a) to 256 (all b), so the division is by 256 and the end is reached exactly.
// From 100 to 200 at t = 64 gives 100 + 6400 / 256 = 125.
Rgb mix(Rgb a, Rgb b, int t) {
  t = std::clamp(t, 0, 256);
  auto m = [t](int x, int y) { return clampByte(x + ((y - x) * t) / 256); };
  return rgb(m(a.r, b.r), m(a.g, b.g), m(a.b, b.b));
}

Rgb shade(Rgb c, int d) {
  return rgb(clampByte(c.r + d), clampByte(c.g + d), clampByte(c.b + d));
}

// num is in 256ths: 256 leaves the colour as it is, 128 halves it, and larger values brighten
// until the clamp.
Rgb scale(Rgb c, int num) {
  return rgb(clampByte(c.r * num / 256), clampByte(c.g * num / 256), clampByte(c.b * num / 256));
}

// Works in unsigned arithmetic, where overflow wraps by definition, so negative coordinates are
// fine. Changing any constant changes every texture built on it.
std::uint32_t hash3(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^
                    static_cast<std::uint32_t>(y) * 0xD8163841u ^
                    static_cast<std::uint32_t>(seed) * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Both ends are included: lo = 3 and hi = 7 give a remainder of 0 to 4. hi must not be below lo,
// as hi = lo - 1 would divide by zero.
int hashRange(int x, int y, int seed, int lo, int hi) {
  return lo + static_cast<int>(hash3(x, y, seed) % static_cast<std::uint32_t>(hi - lo + 1));
}

// Hashes the four corners of the cell around (x, y) and blends them, giving 0 to 255. cell must be
// positive.
int valueNoise(int x, int y, int cell, int seed) {
  // Rounds down for negatives too, where plain division would round towards zero: x = -1 with cell
  // 8 lands in cell -1 at offset 7.
  const int cx = x >= 0 ? x / cell : (x - cell + 1) / cell;
  const int cy = y >= 0 ? y / cell : (y - cell + 1) / cell;
  const int fx = x - cx * cell, fy = y - cy * cell;
  auto corner = [&](int ix, int iy) { return static_cast<int>(hash3(ix, iy, seed) & 255); };
  // Smoothstep weights keep the cells from showing as a grid.
  auto smooth = [cell](int f) {
    const int t = f * 256 / cell;
    return t * t * (768 - 2 * t) / 65536;
  };
  const int wx = smooth(fx), wy = smooth(fy);
  // Each blend multiplies by weights that sum to 256, so after two of them the result is 65536
  // times too large.
  const int top = corner(cx, cy) * (256 - wx) + corner(cx + 1, cy) * wx;
  const int bottom = corner(cx, cy + 1) * (256 - wx) + corner(cx + 1, cy + 1) * wx;
  return (top * (256 - wy) + bottom * wy) / 65536;
}

Picture::Picture(int w, int h, Rgb fill)
    : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, fill) {}

// Reads outside the picture give the empty colour instead of failing, so neighbour lookups need no
// edge tests.
Rgb Picture::get(int x, int y) const {
  if (!inside(x, y)) return kMagenta;
  return px_[static_cast<std::size_t>(y) * w_ + x];
}

void Picture::set(int x, int y, Rgb c) {
  if (inside(x, y)) px_[static_cast<std::size_t>(y) * w_ + x] = c;
}

void Picture::fill(Rgb c) {
  std::fill(px_.begin(), px_.end(), c);
}

// Clips once up front and then writes directly, which is why the loop needs no bounds check. A
// zero or negative size draws nothing.
void Picture::fillRect(int x, int y, int w, int h, Rgb c) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, w_), y1 = std::min(y + h, h_);
  for (int yy = y0; yy < y1; ++yy) {
    for (int xx = x0; xx < x1; ++xx) px_[static_cast<std::size_t>(yy) * w_ + xx] = c;
  }
}

void Picture::frameRect(int x, int y, int w, int h, Rgb c) {
  // Without this test a height of 0 would still paint the bottom edge, one row above y.
  if (w <= 0 || h <= 0) return;
  fillRect(x, y, w, 1, c);
  fillRect(x, y + h - 1, w, 1, c);
  fillRect(x, y, 1, h, c);
  fillRect(x + w - 1, y, 1, h, c);
}

// Dark edges are drawn after light ones, so the top-right and bottom-left corners of each ring end
// up dark.
void Picture::bevel(int x, int y, int w, int h, Rgb face, Rgb light, Rgb dark, int depth) {
  fillRect(x, y, w, h, face);
  for (int i = 0; i < depth; ++i) {
    fillRect(x + i, y + i, w - 2 * i, 1, light);
    fillRect(x + i, y + i, 1, h - 2 * i, light);
    fillRect(x + i, y + h - 1 - i, w - 2 * i, 1, dark);
    fillRect(x + w - 1 - i, y + i, 1, h - 2 * i, dark);
  }
}

// Bresenham's line with both end points drawn; dy is kept negative so that one error term serves
// both axes. From (0,0) to (3,1) it sets (0,0), (1,0), (2,1) and (3,1).
void Picture::line(int x0, int y0, int x1, int y1, Rgb c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    // Taken once, before either step, so both tests see the same error and a diagonal move is
    // possible.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Picture::thickLine(double x0, double y0, double x1, double y1, double width, Rgb c) {
  const double r = width / 2.0;
  const int minX = static_cast<int>(std::floor(std::min(x0, x1) - r));
  const int maxX = static_cast<int>(std::ceil(std::max(x0, x1) + r));
  const int minY = static_cast<int>(std::floor(std::min(y0, y1) - r));
  const int maxY = static_cast<int>(std::ceil(std::max(y0, y1) + r));
  const double vx = x1 - x0, vy = y1 - y0;
  const double len2 = vx * vx + vy * vy;
  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) {
      const double px = x + 0.5 - x0, py = y + 0.5 - y0;
      // Position of the nearest point along the segment. Clamping it to 0..1 gives round ends, and
      // a segment of no length becomes a dot.
      double t = len2 > 0 ? (px * vx + py * vy) / len2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double ex = px - t * vx, ey = py - t * vy;
      if (ex * ex + ey * ey <= r * r) set(x, y, c);
    }
  }
}

void Picture::disc(double cx, double cy, double r, Rgb c) {
  ellipse(cx, cy, r, r, c);
}

void Picture::ellipse(double cx, double cy, double rx, double ry, Rgb c) {
  if (rx <= 0 || ry <= 0) return;
  const int minX = static_cast<int>(std::floor(cx - rx)),
            maxX = static_cast<int>(std::ceil(cx + rx));
  const int minY = static_cast<int>(std::floor(cy - ry)),
            maxY = static_cast<int>(std::ceil(cy + ry));
  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) {
      // Tests pixel centres, hence the 0.5: a disc at 2 with radius 2 spans pixels 0 to 3,
      // symmetric about its centre.
      const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
      if (nx * nx + ny * ny <= 1.0) set(x, y, c);
    }
  }
}

// The band grows inwards from r; a width of r or more fills the disc.
void Picture::ring(double cx, double cy, double r, double width, Rgb c) {
  const int minX = static_cast<int>(std::floor(cx - r - 1)),
            maxX = static_cast<int>(std::ceil(cx + r + 1));
  const int minY = static_cast<int>(std::floor(cy - r - 1)),
            maxY = static_cast<int>(std::ceil(cy + r + 1));
  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d <= r && d >= r - width) set(x, y, c);
    }
  }
}

// Even-odd scanline fill through pixel centres; the last point joins back to the first, and points
// may go either way round.
void Picture::polygon(const std::vector<Point>& pts, Rgb c) {
  if (pts.size() < 3) return;
  double minY = pts[0].y, maxY = pts[0].y;
  for (const Point& p : pts) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  std::vector<double> xs;
  for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
    const double sy = y + 0.5;
    xs.clear();
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Point& a = pts[i];
      const Point& b = pts[(i + 1) % pts.size()];
      // One end is inclusive and the other not, so a vertex shared by two edges is not counted
      // twice on its way through. Horizontal edges never match, which also keeps b.y - a.y from
      // being zero below.
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
        xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      // Picks the pixels whose centres lie in the span: 2.0 to 5.0 fills 2, 3 and 4, and a shape
      // starting at 5.5 leaves no overlap.
      const int x0 = static_cast<int>(std::ceil(xs[i] - 0.5));
      const int x1 = static_cast<int>(std::floor(xs[i + 1] - 0.5));
      for (int x = x0; x <= x1; ++x) set(x, y, c);
    }
  }
}

// Dividing by h - 1 makes the last row exactly the bottom colour; a single row takes the top one.
void Picture::vgradient(int x, int y, int w, int h, Rgb top, Rgb bottom) {
  for (int i = 0; i < h; ++i)
    fillRect(x, y + i, w, 1, mix(top, bottom, h > 1 ? i * 256 / (h - 1) : 0));
}

void Picture::hgradient(int x, int y, int w, int h, Rgb left, Rgb right) {
  for (int i = 0; i < w; ++i)
    fillRect(x + i, y, 1, h, mix(left, right, w > 1 ? i * 256 / (w - 1) : 0));
}

void Picture::blit(const Picture& src, int sx, int sy, int w, int h, int dx, int dy, bool masked) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Source pixels outside src leave the target alone; otherwise an unmasked copy would write
      // the empty colour there.
      if (!src.inside(sx + x, sy + y)) continue;
      const Rgb c = src.get(sx + x, sy + y);
      if (masked && c == kMagenta) continue;
      set(dx + x, dy + y, c);
    }
  }
}

void Picture::outline(Rgb c) {
  // Results go to a copy while px_ is tested, or the new outline would count as solid and spread.
  // Diagonal neighbours do not count, and the picture does not grow, so shapes need a free pixel
  // around them.
  std::vector<Rgb> out = px_;
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      if (opaque(x, y)) continue;
      if (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)) {
        out[static_cast<std::size_t>(y) * w_ + x] = c;
      }
    }
  }
  px_ = std::move(out);
}

Picture Picture::mirrored() const {
  Picture m(w_, h_);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) m.set(w_ - 1 - x, y, get(x, y));
  }
  return m;
}

Picture Picture::crop(int x, int y, int w, int h) const {
  Picture c(w, h);
  c.blit(*this, x, y, w, h, 0, 0, false);
  return c;
}

// Nearest-pixel sampling, rounding down: going from 4 to 8 wide, column 5 reads 5 * 4 / 8 = 2. No
// colours are blended, so empty pixels stay cleanly empty.
Picture Picture::scaled(int w, int h) const {
  Picture s(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s.set(x, y, get(x * w_ / w, y * h_ / h));
  }
  return s;
}

// Averages blocks of factor x factor pixels. Leftover columns and rows are dropped: a width of 10
// at factor 4 gives 2.
Picture Picture::reduced(int factor) const {
  Picture r(w_ / factor, h_ / factor);
  const int n = factor * factor;
  for (int y = 0; y < r.height(); ++y) {
    for (int x = 0; x < r.width(); ++x) {
      int sr = 0, sg = 0, sb = 0, count = 0;
      for (int j = 0; j < factor; ++j) {
        for (int i = 0; i < factor; ++i) {
          const Rgb c = get(x * factor + i, y * factor + j);
          if (c == kMagenta) continue;
          sr += c.r;
          sg += c.g;
          sb += c.b;
          ++count;
        }
      }
      // A block needs at least half its pixels solid, 8 of 16 at factor 4; otherwise its pixel
      // keeps the new picture's fill.
      if (count * 2 < n || count == 0) continue;
      Rgb c = rgb(sr / count, sg / count, sb / count);
      // An average equal to the empty colour would turn into a hole, so it is shifted by one step.
      if (c == kMagenta) c = rgb(254, 0, 254);
      r.set(x, y, c);
    }
  }
  return r;
}

// The first frame sets the cell size for all, and columns must be positive. Rows round up: 10
// frames in 4 columns need 3 rows, with frame 9 in column 1 of row 2, and spare cells keep the
// fill.
Picture makeStrip(const std::vector<Picture>& frames, int columns) {
  if (frames.empty()) return Picture();
  const int fw = frames[0].width(), fh = frames[0].height();
  const int count = static_cast<int>(frames.size());
  const int rows = (count + columns - 1) / columns;
  Picture strip(fw * columns, fh * rows);
  for (int i = 0; i < count; ++i)
    strip.blit(frames[i], (i % columns) * fw, (i / columns) * fh, false);
  return strip;
}

}  // namespace assetgen
