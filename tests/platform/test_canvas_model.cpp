// The canvas against a plain model of it: a pixel at a time, no runs, no vectors, no shortcuts.
// Seeded random sprites (transparent runs of every length, alpha bits on masked and opaque
// pixels), drawn at every edge of the viewport and the buffer, masked and unmasked, tiled,
// copied and flipped, must give the model's bytes in every buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas.h"

namespace platform {
namespace {

constexpr std::uint32_t kRgb = 0x00FFFFFFu;

// The model: what each drawing operation means, pixel by pixel.
struct Model {
  Surface front, back;
  std::vector<Surface> frames;  // frame i of the one image
  std::uint32_t mask = 0;
  int handleX = 0, handleY = 0;
  int viewX = 0, viewY = 0, viewW = 1 << 20, viewH = 1 << 20;
  int originX = 0, originY = 0;
  int target = -2;  // -1 front, -2 back, else a frame
  std::uint32_t colour = 0;

  Surface& dst() { return target == -1 ? front : target == -2 ? back : frames[target]; }
  bool inClip(const Surface& s, long x, long y) const {
    return x >= 0 && y >= 0 && x < s.w && y < s.h && x >= viewX && y >= viewY &&
           x < long{viewX} + viewW && y < long{viewY} + viewH;
  }
  void put(Surface& d, long x, long y, std::uint32_t p, bool masked) {
    if (!inClip(d, x, y)) return;
    if (masked && (p & kRgb) == (mask & kRgb)) return;
    d.at(static_cast<int>(x), static_cast<int>(y)) = p;
  }
  void drawRect(int frame, int x, int y, int rx, int ry, int rw, int rh, bool masked) {
    const Surface src = frames[frame];  // a snapshot: a frame may be drawn into itself
    Surface& d = dst();
    const long left = long{x} - handleX + originX, top = long{y} - handleY + originY;
    for (int sy = ry; sy < ry + rh; ++sy)
      for (int sx = rx; sx < rx + rw; ++sx)
        if (src.contains(sx, sy)) put(d, left + sx - rx, top + sy - ry, src.at(sx, sy), masked);
  }
  void tile(int frame, int x, int y, bool masked) {
    const Surface src = frames[frame];
    Surface& d = dst();
    const long ax = long{x} + originX, ay = long{y} + originY;
    for (int py = 0; py < d.h; ++py)
      for (int px = 0; px < d.w; ++px) {
        const long fx = ((px - ax) % src.w + src.w) % src.w;
        const long fy = ((py - ay) % src.h + src.h) % src.h;
        put(d, px, py, src.at(static_cast<int>(fx), static_cast<int>(fy)), masked);
      }
  }
  void rect(int x, int y, int w, int h) {
    Surface& d = dst();
    // (Pixels outside the buffer are never drawn, so the loops stay on it.)
    for (long py = std::max(0L, long{y} + originY); py < std::min<long>(long{y} + originY + h, d.h);
         ++py)
      for (long px = std::max(0L, long{x} + originX);
           px < std::min<long>(long{x} + originX + w, d.w); ++px)
        put(d, px, py, colour, false);
  }
  void copy(int sx, int sy, int w, int h, int dx, int dy, Surface& from, Surface& to) {
    const Surface src = from;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (src.contains(sx + x, sy + y) && to.contains(dx + x, dy + y))
          to.at(dx + x, dy + y) = src.at(sx + x, sy + y);
  }
};

// A frame of opaque runs and transparent runs of random lengths (1 to the whole row), some
// opaque pixels carrying alpha bits and some masked ones too: the mask compares colour only.
Surface randomFrame(std::mt19937& rng, int w, int h, std::uint32_t mask) {
  Surface s(w, h);
  std::uniform_int_distribution<int> len(1, w), coin(0, 3), byte(0, 255);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w;) {
      const bool clear = coin(rng) < 2;
      const int n = coin(rng) == 0 ? len(rng) : 1 + len(rng) % 5;
      for (int i = 0; i < n && x < w; ++i, ++x) {
        const std::uint32_t alpha =
            coin(rng) == 0 ? static_cast<std::uint32_t>(byte(rng)) << 24 : 0;
        std::uint32_t p = rgb(byte(rng), byte(rng), byte(rng));
        if ((p & kRgb) == mask) p ^= 1;
        s.at(x, y) = alpha | (clear ? mask : p);
      }
    }
  }
  return s;
}

Buffer bufferOf(int target, Image img) {
  return target == -1   ? Buffer{Buffer::kFront, 0}
         : target == -2 ? Buffer{Buffer::kBack, 0}
                        : Buffer{img, target};
}

struct Scene {
  int screenW, screenH, frameW, frameH, frames;
};

class CanvasModel : public ::testing::TestWithParam<Scene> {};

// Random operations, each checked against the model in every buffer it could have touched.
TEST_P(CanvasModel, RandomDrawingGivesThePlainModelsBytes) {
  const Scene sc = GetParam();
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    std::mt19937 rng(seed * 7919u + static_cast<std::uint32_t>(sc.frameW));
    Canvas canvas;
    Model m;
    canvas.createScreen(sc.screenW, sc.screenH);
    m.front = Surface(sc.screenW, sc.screenH, 0);
    m.back = Surface(sc.screenW, sc.screenH, 0);
    const std::uint32_t masks[] = {0, rgb(255, 0, 255), rgb(1, 2, 3)};
    m.mask = masks[seed % 3];
    ImageData d;
    d.width = sc.frameW;
    d.height = sc.frameH;
    for (int f = 0; f < sc.frames; ++f)
      d.frames.push_back(randomFrame(rng, sc.frameW, sc.frameH, m.mask));
    d.mask = m.mask;
    m.frames = d.frames;
    const Image img = canvas.addImage(d);
    canvas.setBuffer({Buffer::kBack, 0});

    auto coord = [&](int extent, int size) {
      // Positions near every edge of the buffer, and anywhere.
      std::uniform_int_distribution<int> pick(0, 5), any(-size - 3, extent + 3), near(-3, 3);
      switch (pick(rng)) {
        case 0:
          return -size + near(rng);
        case 1:
          return near(rng);
        case 2:
          return extent - size + near(rng);
        case 3:
          return extent + near(rng);
        default:
          return any(rng);
      }
    };
    std::uniform_int_distribution<int> op(0, 12), frame(0, sc.frames - 1), coin(0, 1);
    for (int step = 0; step < 300; ++step) {
      const int kind = op(rng);
      const int f = frame(rng);
      const bool masked = coin(rng) == 1;
      const int x = coord(sc.screenW, sc.frameW), y = coord(sc.screenH, sc.frameH);
      std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " op " +
                         std::to_string(kind);
      switch (kind) {
        case 0:
        case 1:
        case 2:
          canvas.drawImage(img, x, y, f, masked);
          m.drawRect(f, x, y, 0, 0, sc.frameW, sc.frameH, masked);
          break;
        case 3: {
          std::uniform_int_distribution<int> rx(-2, sc.frameW), rw(1, sc.frameW + 2);
          const int ax = rx(rng), ay = rx(rng) % (sc.frameH + 1), aw = rw(rng), ah = rw(rng);
          canvas.drawImageRect(img, x, y, ax, ay, aw, ah, f, masked);
          m.drawRect(f, x, y, ax, ay, aw, ah, masked);
          break;
        }
        case 4:
          // (A frame tiled over itself reads what it has just written: not a case for a
          // model of snapshots.)
          if (m.target == f) break;
          canvas.tileImage(img, x, y, f, masked);
          m.tile(f, x, y, masked);
          break;
        case 5: {
          const int vx = coord(sc.screenW, sc.screenW / 2), vy = coord(sc.screenH, sc.screenH / 2);
          std::uniform_int_distribution<int> vw(0, sc.screenW + 4), vh(0, sc.screenH + 4);
          const int w = vw(rng), h = vh(rng);
          canvas.setViewport(vx, vy, w, h);
          m.viewX = vx, m.viewY = vy, m.viewW = w, m.viewH = h;
          break;
        }
        case 6: {
          std::uniform_int_distribution<int> o(-sc.frameW, sc.frameW);
          const int ox = o(rng), oy = o(rng);
          canvas.setOrigin(ox, oy);
          m.originX = ox, m.originY = oy;
          break;
        }
        case 7: {
          std::uniform_int_distribution<int> byte(0, 255);
          const int r = byte(rng), g = byte(rng), b = byte(rng);
          canvas.setColor(r, g, b);
          m.colour = rgb(r, g, b);
          std::uniform_int_distribution<int> rw(0, sc.screenW + 8);
          const int w = rw(rng), h = rw(rng);
          canvas.rect(x, y, w, h, true);
          m.rect(x, y, w, h);
          break;
        }
        case 8: {
          // Where the next draws go: mostly the back buffer, sometimes the front or a frame.
          std::uniform_int_distribution<int> t(-3, sc.frames - 1);
          int target = t(rng);
          if (target == -3) target = -2;
          canvas.setBuffer(bufferOf(target, img));
          m.target = target;
          break;
        }
        case 9: {
          // The end of a frame as the game makes it: a whole picture copied to the back
          // buffer, or part of one, then the flip.
          const int src = coin(rng) ? -2 : frame(rng);
          Surface& from = src == -2 ? m.back : m.frames[src];
          const bool whole = coin(rng) == 1;
          const int w = whole ? sc.screenW : sc.screenW / 2,
                    h = whole ? sc.screenH : sc.screenH / 3;
          const int at = whole ? 0 : x % 3;
          canvas.copyRect(0, 0, w, h, at, at, bufferOf(src, img), {Buffer::kBack, 0});
          m.copy(0, 0, w, h, at, at, from, m.back);
          // Now and then a frame's end without its flip.
          if (coin(rng) == 0 && step % 3 == 0) break;
          [[fallthrough]];
        }
        case 10:
          if (m.target != -1) {
            canvas.copyBackToFront();
            m.front = m.back;
          }
          break;
        case 11: {
          // A raw copy from any buffer to any other, overlapping or not.
          std::uniform_int_distribution<int> t(-2, sc.frames - 1), len(1, sc.screenW);
          const int a = t(rng), b = t(rng);
          Surface& from = a == -2 ? m.back : a == -1 ? m.front : m.frames[a];
          Surface& to = b == -2 ? m.back : b == -1 ? m.front : m.frames[b];
          const int sx = x % 7, sy = y % 5, w = len(rng), h = len(rng);
          canvas.copyRect(sx, sy, w, h, x, y, bufferOf(a, img), bufferOf(b, img));
          m.copy(sx, sy, w, h, x, y, from, to);
          break;
        }
        case 12: {
          // The background over a colour: a rectangle that covers the viewport (or not), then
          // the tiles.
          if (m.target == f) break;
          std::uniform_int_distribution<int> byte(0, 255), cover(0, 2);
          const int r = byte(rng), g = byte(rng), b = byte(rng);
          canvas.setColor(r, g, b);
          m.colour = rgb(r, g, b);
          int rx = x, ry = y, rw = sc.screenW, rh = sc.screenH;
          if (cover(rng) != 0) rx = -m.originX - 1, ry = -m.originY, rw = 1 << 20, rh = 1 << 20;
          canvas.rectAndTile(rx, ry, rw, rh, img, y, x, f);
          m.rect(rx, ry, rw, rh);
          m.tile(f, y, x, true);
          break;
        }
        default:
          break;
      }
      ASSERT_EQ(std::as_const(canvas).front().px, m.front.px) << what;
      // Looking at the back buffer may settle what the canvas put off; look now and then, so
      // that runs of operations on an unsettled one are checked too.
      if (step % 5 != 4) continue;
      // The frames first: looking at the back buffer settles whatever shares its picture.
      for (int i = 0; i < sc.frames; ++i)
        ASSERT_EQ(canvas.image(img)->frames[static_cast<std::size_t>(i)].px,
                  m.frames[static_cast<std::size_t>(i)].px)
            << what << " frame " << i;
      ASSERT_EQ(canvas.back().px, m.back.px) << what;
    }
  }
}

// Sprites narrower than a vector, of the game's tile size, wider than the screen; screens
// narrower than the sprites.
INSTANTIATE_TEST_SUITE_P(Sizes, CanvasModel,
                         ::testing::Values(Scene{40, 30, 24, 24, 3}, Scene{64, 20, 3, 5, 2},
                                           Scene{33, 17, 9, 31, 2}, Scene{20, 20, 48, 12, 2},
                                           Scene{101, 9, 17, 1, 4}, Scene{40, 30, 40, 30, 3},
                                           Scene{16, 16, 16, 16, 2}));

// A frame drawn, then changed (drawn into, or its mask changed), then drawn again shows the
// change: nothing the canvas keeps about a frame outlives its pixels or its mask.
TEST(CanvasModelChanges, AChangedFrameOrMaskDrawsAsItIsNow) {
  std::mt19937 rng(42);
  Canvas canvas;
  canvas.createScreen(48, 48);
  ImageData d;
  d.width = d.height = 24;
  d.frames.push_back(randomFrame(rng, 24, 24, 0));
  const Image img = canvas.addImage(d);
  const Image paint = canvas.addImage(d);
  canvas.image(paint)->frames[0] = randomFrame(rng, 24, 24, rgb(9, 9, 9));
  canvas.image(paint)->mask = rgb(9, 9, 9);
  auto drawnNow = [&]() {
    canvas.setBuffer({Buffer::kBack, 0});
    canvas.setClsColor(1, 2, 3);
    canvas.cls();
    canvas.drawImage(img, 5, 7, 0, true);
    return canvas.back().px;
  };
  auto expected = [&]() {
    Model m;
    m.back = Surface(48, 48, rgb(1, 2, 3));
    m.frames = canvas.image(img)->frames;
    m.mask = canvas.image(img)->mask;
    m.drawRect(0, 5, 7, 0, 0, 24, 24, true);
    return m.back.px;
  };
  ASSERT_EQ(drawnNow(), expected());
  canvas.setBuffer({img, 0});
  canvas.drawImage(paint, 3, 2, 0, true);
  EXPECT_EQ(drawnNow(), expected()) << "drawn into";
  canvas.maskImage(img, 255, 255, 255);
  canvas.image(img)->frames[0].at(4, 4) = rgb(255, 255, 255);
  EXPECT_EQ(drawnNow(), expected()) << "mask changed";
  canvas.image(img)->frames[0].at(10, 11) = 0;
  canvas.image(img)->frames[0].at(11, 11) = rgb(255, 255, 255) | 0xFF000000u;
  EXPECT_EQ(drawnNow(), expected()) << "pixels changed from outside";
}

// The end of every frame of play, step by step: the off-screen frame copied whole to the back
// buffer and flipped, then drawn over inside a viewport that leaves its sides alone, copied and
// flipped again; and the ways out of that rhythm (a flip with no copy, a copy with no flip, the
// back buffer drawn on, the frame looked at, copied or freed). Every buffer keeps its picture.
TEST(CanvasFrameEnds, EveryBufferKeepsItsPictureThroughCopiesAndFlips) {
  std::mt19937 rng(7);
  const int w = 30, h = 20;
  Canvas canvas;
  canvas.createScreen(w, h);
  Model m;
  m.front = Surface(w, h, 0);
  m.back = Surface(w, h, 0);
  m.mask = rgb(255, 0, 255);
  ImageData d;
  d.width = w;
  d.height = h;
  d.frames.push_back(randomFrame(rng, w, h, m.mask));  // the off-screen picture
  d.frames.push_back(randomFrame(rng, w, h, m.mask));  // the background tiles
  d.mask = m.mask;
  m.frames = d.frames;
  // The off-screen picture and the tiles are images of their own, as in the game.
  ImageData tiles = d;
  tiles.frames.erase(tiles.frames.begin());
  d.frames.pop_back();
  const Image img = canvas.addImage(d);
  const Image tileImg = canvas.addImage(tiles);
  const Buffer off{img, 0}, back{Buffer::kBack, 0};
  auto frameEnd = [&](bool flip) {
    canvas.copyRect(0, 0, w, h, 0, 0, off, back);
    m.copy(0, 0, w, h, 0, 0, m.frames[0], m.back);
    if (!flip) return;
    canvas.copyBackToFront();
    m.front = m.back;
  };
  auto drawRoom = [&](std::uint32_t colour) {
    canvas.setBuffer(off);
    canvas.setViewport(3, 1, w - 6, h - 3);
    m.viewX = 3, m.viewY = 1, m.viewW = w - 6, m.viewH = h - 3;
    canvas.setColor((colour >> 16) & 255, (colour >> 8) & 255, colour & 255);
    m.colour = colour;
    m.target = 0;
    canvas.rectAndTile(0, 0, w, h, tileImg, 1, 2, 0);
    m.rect(0, 0, w, h);
    m.tile(1, 1, 2, true);
    canvas.drawImage(tileImg, 5, 4, 0, true);
    m.drawRect(1, 5, 4, 0, 0, w, h, true);
    // The sides, outside the room's viewport, change from frame to frame too.
    canvas.setViewport(0, 0, w, h);
    m.viewX = 0, m.viewY = 0, m.viewW = w, m.viewH = h;
    canvas.setColor(colour & 255, 7, 9);
    m.colour = rgb(colour & 255, 7, 9);
    canvas.rect(0, colour % h, 2, 1, true);
    m.rect(0, colour % h, 2, 1);
    canvas.rect(w - 1, colour % h, 1, 1, true);
    m.rect(w - 1, colour % h, 1, 1);
  };
  auto check = [&](const std::string& what) {
    ASSERT_EQ(std::as_const(canvas).front().px, m.front.px) << what;
    ASSERT_EQ(canvas.image(img)->frames[0].px, m.frames[0].px) << what;
    ASSERT_EQ(canvas.back().px, m.back.px) << what;
  };
  for (int round = 0; round < 3; ++round) {
    drawRoom(rgb(10 * round, 20, 30 + round));
    frameEnd(true);
    drawRoom(rgb(40, 10 * round, 33 + round));
    frameEnd(true);
    check("two frames of play");
  }
  frameEnd(true);
  check("a frame's end with nothing drawn");
  frameEnd(false);
  frameEnd(true);
  canvas.copyBackToFront();
  check("a copy without a flip, a flip without a copy");
  drawRoom(rgb(1, 2, 3));
  frameEnd(true);
  canvas.setBuffer(back);
  canvas.setViewport(0, 0, w, h);
  m.viewX = 0, m.viewY = 0, m.viewW = w, m.viewH = h;
  m.target = -2;
  canvas.drawImage(tileImg, 2, 2, 0, true);
  m.drawRect(1, 2, 2, 0, 0, w, h, true);
  canvas.copyBackToFront();
  m.front = m.back;
  check("the back buffer drawn on between flips");
  drawRoom(rgb(9, 9, 9));
  frameEnd(true);
  canvas.copyRect(0, 0, w, h, 0, 0, {Buffer::kFront, 0}, back);
  m.copy(0, 0, w, h, 0, 0, m.front, m.back);
  canvas.setBuffer(back);
  canvas.setViewport(0, 0, w, h);
  canvas.drawImage(tileImg, -3, 1, 0, true);
  m.target = -2;
  m.viewX = 0, m.viewY = 0, m.viewW = w, m.viewH = h;
  m.drawRect(1, -3, 1, 0, 0, w, h, true);
  canvas.copyBackToFront();
  m.front = m.back;
  check("the front copied to the back, drawn on and flipped");
  // A bigger picture over the whole back buffer, flipped; the off-screen frame copied over it.
  ImageData big;
  big.width = w + 4;
  big.height = h + 2;
  big.frames.push_back(randomFrame(rng, w + 4, h + 2, m.mask));
  const Image wide = canvas.addImage(big);
  drawRoom(rgb(8, 8, 8));
  frameEnd(true);
  canvas.copyRect(2, 1, w, h, 0, 0, {wide, 0}, back);
  m.copy(2, 1, w, h, 0, 0, big.frames[0], m.back);
  canvas.copyBackToFront();
  m.front = m.back;
  check("another picture flipped");
  drawRoom(rgb(6, 6, 6));
  frameEnd(true);
  canvas.copyRect(2, 1, w, h, 0, 0, {wide, 0}, back);
  m.copy(2, 1, w, h, 0, 0, big.frames[0], m.back);
  frameEnd(true);
  check("another picture copied over, then the frame's end");
  // A second off-screen frame of the screen's size ends a frame, then the first does again.
  const Image second = canvas.addImage(tiles);
  canvas.copyRect(0, 0, w, h, 0, 0, {second, 0}, back);
  m.copy(0, 0, w, h, 0, 0, m.frames[1], m.back);
  canvas.copyBackToFront();
  m.front = m.back;
  drawRoom(rgb(4, 4, 4));
  frameEnd(true);
  check("two frames ending frames in turn");
  ASSERT_EQ(canvas.image(second)->frames[0].px, m.frames[1].px) << "the second frame";
  drawRoom(rgb(5, 5, 5));
  frameEnd(true);
  const Image kept = canvas.copyImage(img);
  ASSERT_EQ(canvas.image(kept)->frames[0].px, m.frames[0].px) << "a copy of the frame";
  frameEnd(true);
  canvas.freeImage(img);
  EXPECT_EQ(std::as_const(canvas).front().px, m.front.px) << "the frame freed";
  EXPECT_EQ(canvas.back().px, m.back.px) << "the frame freed";
}

}  // namespace
}  // namespace platform
