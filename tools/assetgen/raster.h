// A small raster toolkit for drawing the game's pictures in code: an RGB picture with clipped
// primitives, gradients, outlines, mirroring and deterministic hash noise. Everything here is a
// pure function of its arguments, so the same build always draws the same pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

constexpr Rgb rgb(int r, int g, int b) {
  return Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
             static_cast<std::uint8_t>(b)};
}

// The colour the game treats as transparent in every masked strip.
constexpr Rgb kMagenta = rgb(255, 0, 255);

int clampByte(int v);
// Mixes a into b: t = 0 gives a, t = 256 gives b.
Rgb mix(Rgb a, Rgb b, int t);
// Adds d to every channel (negative darkens).
Rgb shade(Rgb c, int d);
// Scales every channel by num/256.
Rgb scale(Rgb c, int num);

// Deterministic integer hash of a point and a seed, and noise built on it.
std::uint32_t hash3(int x, int y, int seed);
int hashRange(int x, int y, int seed, int lo, int hi);  // lo..hi inclusive
// Smooth value noise in 0..255 with a cell size of `cell` pixels.
int valueNoise(int x, int y, int cell, int seed);

struct Point {
  double x = 0, y = 0;
};

class Picture {
 public:
  Picture() = default;
  Picture(int w, int h, Rgb fill = kMagenta);

  int width() const { return w_; }
  int height() const { return h_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  Rgb get(int x, int y) const;  // magenta outside
  void set(int x, int y, Rgb c);
  bool opaque(int x, int y) const { return inside(x, y) && !(get(x, y) == kMagenta); }
  const std::vector<Rgb>& pixels() const { return px_; }

  void fill(Rgb c);
  void fillRect(int x, int y, int w, int h, Rgb c);
  void frameRect(int x, int y, int w, int h, Rgb c);
  // A raised (bevelled) box: light top-left edges, dark bottom-right edges.
  void bevel(int x, int y, int w, int h, Rgb face, Rgb light, Rgb dark, int depth);
  void line(int x0, int y0, int x1, int y1, Rgb c);
  // A line of the given width with round ends.
  void thickLine(double x0, double y0, double x1, double y1, double width, Rgb c);
  void disc(double cx, double cy, double r, Rgb c);
  void ellipse(double cx, double cy, double rx, double ry, Rgb c);
  void ring(double cx, double cy, double r, double width, Rgb c);
  void polygon(const std::vector<Point>& pts, Rgb c);
  void vgradient(int x, int y, int w, int h, Rgb top, Rgb bottom);
  void hgradient(int x, int y, int w, int h, Rgb left, Rgb right);

  // Copies a w x h area of src at (sx, sy) to (dx, dy); masked copies skip magenta pixels.
  void blit(const Picture& src, int sx, int sy, int w, int h, int dx, int dy, bool masked = true);
  void blit(const Picture& src, int dx, int dy, bool masked = true) {
    blit(src, 0, 0, src.width(), src.height(), dx, dy, masked);
  }
  // Paints every transparent pixel that touches an opaque one (4-neighbours) in colour c.
  void outline(Rgb c);
  // Replaces every opaque pixel by f(x, y, old colour); for texturing shapes after drawing.
  template <typename F>
  void recolour(F f) {
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        Rgb& p = px_[static_cast<std::size_t>(y) * w_ + x];
        if (!(p == kMagenta)) p = f(x, y, p);
      }
    }
  }
  Picture mirrored() const;
  Picture crop(int x, int y, int w, int h) const;
  // Nearest-neighbour scaling to an exact size (keeps the mask colour exact).
  Picture scaled(int w, int h) const;
  // Box-filtered reduction by an integer factor; transparent pixels stay transparent when the
  // majority of their block is transparent (used for smooth pictures drawn at a larger size).
  Picture reduced(int factor) const;

 private:
  int w_ = 0, h_ = 0;
  std::vector<Rgb> px_;
};

// Lays frames of equal size out in a grid, row by row, as the game's strip loader reads them.
Picture makeStrip(const std::vector<Picture>& frames, int columns);

}  // namespace assetgen
