// The software canvas on its own: buffers, clipping, origin, image draws, tiling, collisions and
// copies, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace platform {
namespace {

// Draws into small buffers and compares the resulting pixels with values worked out from their
// coordinates. The fixture gives its tests a 16 by 12 screen whose back buffer is already cleared
// to the background colour, so a pixel that differs from it was drawn by the test. Pattern images
// carry their own x, y and frame in their colours, which lets an expectation name the exact source
// pixel, while collision shapes are written as rows of text. Viewport, origin, colour and target
// buffer stay set on the canvas between calls, so tests that loop over cases set them again where
// it matters. The copy, self-draw, overlap and collision tests build a canvas of their own.
constexpr std::uint32_t kBackground = rgb(10, 20, 30);
constexpr std::uint32_t kMagenta = rgb(255, 0, 255);

// A picture whose every pixel says where it came from.
std::uint32_t patternAt(int x, int y, int frame = 0) {
  // Adding 1 keeps red and green above zero, so no pattern pixel equals black, which is both the
  // default mask and the colour of a fresh buffer. Pixel (2, 1) of frame 0 is rgb(3, 2, 100), the
  // form in which the tests below pass a pattern pixel to maskImage.
  return rgb(x + 1, y + 1, 100 + frame);
}

// Fills one surface per frame from patternAt. The mask is left at its default, so the whole
// picture is opaque until a test calls maskImage.
ImageData patternImage(int w, int h, int frames = 1) {
  ImageData d;
  d.width = w;
  d.height = h;
  for (int f = 0; f < frames; ++f) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) s.at(x, y) = patternAt(x, y, f);
    }
    d.frames.push_back(s);
  }
  return d;
}

// Parses rows of '#' (opaque) and '.' (mask colour) into one frame.
Surface shape(const std::vector<std::string>& rows, std::uint32_t ink, std::uint32_t mask) {
  // The first row sets the width. There must be at least one row, and no later row may be shorter
  // than the first, because rows[y][x] is read without a bounds check.
  Surface s(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < s.h; ++y) {
    for (int x = 0; x < s.w; ++x) s.at(x, y) = rows[y][x] == '#' ? ink : mask;
  }
  return s;
}

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas.createScreen(16, 12);
    // These numbers must stay equal to kBackground, since the tests detect drawn pixels by
    // comparing with that constant. The cls that follows is needed because createScreen leaves the
    // buffers black.
    canvas.setClsColor(10, 20, 30);
    canvas.cls();
  }
  Surface& back() { return canvas.back(); }
  Canvas canvas;
};

TEST_F(CanvasTest, ScreenStartsBlackAndUnknownBuffersAreRefused) {
  Canvas fresh;
  fresh.createScreen(4, 3);
  // Comparing the whole pixel vector checks the size as well as the colour: 4 x 3 gives 12 zeros.
  EXPECT_EQ(fresh.front().px, std::vector<std::uint32_t>(12, 0));
  EXPECT_EQ(fresh.back().px, std::vector<std::uint32_t>(12, 0));

  const Image img = canvas.createImage(3, 3, 2);
  canvas.setBuffer({img, 1});
  EXPECT_EQ(canvas.buffer(), (Buffer{img, 1}));
  // One frame past the last, a negative frame, an image number not handed out yet, and image 0. A
  // refused setBuffer must leave {img, 1} selected, so the loop never has to select it again.
  for (const Buffer missing : {Buffer{img, 2}, Buffer{img, -1}, Buffer{img + 1, 0}, Buffer{0, 0}}) {
    canvas.setBuffer(missing);
    EXPECT_EQ(canvas.buffer(), (Buffer{img, 1}));
    EXPECT_EQ(canvas.surfaceOf(missing), nullptr);
  }
  EXPECT_EQ(canvas.surfaceOf({Buffer::kFront, 0}), &canvas.front());
  EXPECT_EQ(canvas.surfaceOf({Buffer::kBack, 0}), &canvas.back());
}

TEST_F(CanvasTest, ClsClearsTheWholeBufferWhateverTheViewport) {
  canvas.setViewport(2, 2, 3, 3);
  canvas.setOrigin(5, 5);
  canvas.setClsColor(1, 2, 3);
  canvas.cls();
  // The viewport covers only 3 x 3 pixels and the origin is shifted, yet all 192 pixels must
  // change. The front buffer stays black because cls touches just the selected buffer.
  EXPECT_EQ(back().px, std::vector<std::uint32_t>(16 * 12, rgb(1, 2, 3)));
  EXPECT_EQ(canvas.front().px, std::vector<std::uint32_t>(16 * 12, 0));
}

TEST_F(CanvasTest, MaskedAndBlockDrawsHonourHandleAndOrigin) {
  ImageData d;
  d.width = 2;
  d.height = 2;
  d.mask = rgb(1, 1, 1);
  d.frames.push_back(Surface(2, 2));
  // Pixels run row by row, so the second one, top right, holds the mask colour. It is a colour
  // other than black to show that the image's own mask is used.
  d.frames[0].px = {rgb(200, 0, 0), rgb(1, 1, 1), rgb(0, 200, 0), rgb(0, 0, 200)};
  const Image img = canvas.addImage(d);
  canvas.handleImage(img, 1, 2);
  canvas.setOrigin(3, 1);

  struct Case {
    bool masked;
    std::uint32_t maskedPixel;
  };
  // maskedPixel is what must show where the image holds its mask colour: the background in a
  // masked draw, the mask colour itself in a block draw.
  for (const Case c : {Case{true, kBackground}, Case{false, rgb(1, 1, 1)}}) {
    SCOPED_TRACE(c.masked ? "masked" : "block");
    canvas.cls();
    canvas.drawImage(img, 5, 6, 0, c.masked);
    // Top-left lands at (5 - 1 + 3, 6 - 2 + 1) = (7, 5).
    EXPECT_EQ(back().at(7, 5), rgb(200, 0, 0));
    EXPECT_EQ(back().at(8, 5), c.maskedPixel);
    EXPECT_EQ(back().at(7, 6), rgb(0, 200, 0));
    EXPECT_EQ(back().at(8, 6), rgb(0, 0, 200));
    // Counting the changed pixels catches strays outside the 2 x 2 area. A masked draw leaves one
    // of the four untouched, hence 3 against 4.
    int changed = 0;
    for (const std::uint32_t p : back().px) changed += p != kBackground;
    EXPECT_EQ(changed, c.masked ? 3 : 4);
  }
}

TEST_F(CanvasTest, MaskComparesColourAndDefaultsToBlack) {
  ImageData d;
  d.width = 3;
  d.height = 1;
  d.frames.push_back(Surface(3, 1));
  // The last pixel is one step of blue away from black, so it must still be drawn: the mask
  // matches an exact colour, not a near one.
  d.frames[0].px = {0, kMagenta, rgb(0, 0, 1)};
  const Image img = canvas.addImage(d);
  canvas.drawImage(img, 0, 0, 0, true);
  EXPECT_EQ(back().at(0, 0), kBackground);
  EXPECT_EQ(back().at(1, 0), kMagenta);
  EXPECT_EQ(back().at(2, 0), rgb(0, 0, 1));

  // Moving the mask to magenta swaps the roles: black is now drawn like any other colour and
  // magenta lets the background through.
  canvas.maskImage(img, 255, 0, 255);
  canvas.cls();
  canvas.drawImage(img, 0, 0, 0, true);
  EXPECT_EQ(back().at(0, 0), 0u);
  EXPECT_EQ(back().at(1, 0), kBackground);
}

TEST_F(CanvasTest, DrawImageRectTakesThePartAndClipsItToTheFrame) {
  const Image img = canvas.addImage(patternImage(5, 4));
  canvas.handleImage(img, 1, 0);
  canvas.drawImageRect(img, 4, 2, 1, 1, 2, 2, 0, false);
  // The part's top-left pixel (1, 1) lands at (4 - 1, 2).
  EXPECT_EQ(back().at(3, 2), patternAt(1, 1));
  // Far corner of the 2 x 2 part. The two checks after it look just right of the part and just
  // below it, where nothing may be drawn.
  EXPECT_EQ(back().at(4, 3), patternAt(2, 2));
  EXPECT_EQ(back().at(5, 2), kBackground);
  EXPECT_EQ(back().at(3, 4), kBackground);

  // A part reaching past the frame keeps the pixels where they belong and draws no more.
  canvas.cls();
  canvas.handleImage(img, 0, 0);
  // Part corner (-2, -1) lands at (6, 6), so frame pixel (0, 0) lands at (8, 7). The 5 x 4 frame
  // then covers x 8..12 and y 7..10, and the rest of the 20 x 20 request draws nothing.
  canvas.drawImageRect(img, 6, 6, -2, -1, 20, 20, 0, false);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Inverse of the draw: screen x 8 gives 8 - 6 - 2 = 0, the frame's first column.
      const int fx = x - 6 - 2;
      const int fy = y - 6 - 1;
      const bool inFrame = fx >= 0 && fx < 5 && fy >= 0 && fy < 4;
      ASSERT_EQ(back().at(x, y), inFrame ? patternAt(fx, fy) : kBackground) << x << "," << y;
    }
  }
}

TEST_F(CanvasTest, MissingImagesAndFramesDrawNothing) {
  const Image img = canvas.addImage(patternImage(3, 3, 2));
  const Image freed = canvas.addImage(patternImage(3, 3));
  canvas.freeImage(freed);
  // A copy, not a reference, so that later draws cannot change what the buffer is compared with.
  const Surface before = back();
  for (const auto& [image, frame] :
       std::vector<std::pair<Image, int>>{{img, 2}, {img, -1}, {freed, 0}, {0, 0}, {99, 0}}) {
    // The draws aim at the visible corner (0, 0), so a wrongly accepted image or frame would show
    // in the final comparison.
    canvas.drawImage(image, 0, 0, frame, true);
    canvas.drawImage(image, 0, 0, frame, false);
    canvas.drawImageRect(image, 0, 0, 0, 0, 2, 2, frame, false);
    canvas.tileImage(image, 0, 0, frame, false);
  }
  EXPECT_EQ(back().px, before.px);
  EXPECT_EQ(canvas.imageWidth(freed), 0);
  EXPECT_EQ(canvas.image(freed), nullptr);
  // Freed slots are never handed out again.
  EXPECT_EQ(canvas.createImage(1, 1, 1), freed + 1);
  // Image 0 means no image. A zero width or a zero frame count must give it instead of a usable
  // number.
  EXPECT_EQ(canvas.createImage(0, 1, 1), 0);
  EXPECT_EQ(canvas.createImage(1, 1, 0), 0);
}

TEST_F(CanvasTest, DrawingIntoAFreedImageBufferIsHarmless) {
  const Image img = canvas.createImage(4, 4, 1);
  canvas.setBuffer({img, 0});
  // The freed image is still the selected buffer here. The calls that follow have to find that its
  // surface is gone, draw nothing and read back 0, and a later setBuffer must still be able to
  // select a real buffer.
  canvas.freeImage(img);
  canvas.cls();
  canvas.rect(0, 0, 4, 4, true);
  canvas.plot(1, 1);
  canvas.line(0, 0, 3, 3);
  EXPECT_EQ(canvas.readPixel(1, 1), 0u);
  canvas.setBuffer({Buffer::kBack, 0});
  EXPECT_EQ(canvas.buffer(), (Buffer{Buffer::kBack, 0}));
}

TEST_F(CanvasTest, CopyImageIsDeepAndKeepsMaskAndHandle) {
  const Image img = canvas.addImage(patternImage(2, 2, 2));
  canvas.maskImage(img, 4, 5, 6);
  canvas.handleImage(img, 1, 1);
  const Image copy = canvas.copyImage(img);
  ASSERT_NE(copy, 0);
  ASSERT_NE(copy, img);
  // Changing the original after the copy was made shows that the two do not share pixels: the copy
  // must still hold the old value in the same place.
  canvas.image(img)->frames[1].at(0, 0) = 0;
  EXPECT_EQ(canvas.image(copy)->frames[1].at(0, 0), patternAt(0, 0, 1));
  EXPECT_EQ(canvas.image(copy)->mask, rgb(4, 5, 6));
  EXPECT_EQ(canvas.image(copy)->handleX, 1);
  EXPECT_EQ(canvas.image(copy)->handleY, 1);
  EXPECT_EQ(canvas.copyImage(0), 0);
}

TEST_F(CanvasTest, RectsLinesAndPlotsUseTheOrigin) {
  canvas.setColor(9, 9, 9);
  canvas.setOrigin(2, 1);
  canvas.rect(1, 1, 4, 3, false);
  // The top-left 8 x 6 corner of the buffer. With origin (2, 1) the outline's corner (1, 1) lands
  // at (3, 2), and 4 x 3 pixels reach to (6, 4).
  const std::vector<std::string> expected = {
      "........",  //
      "........",  //
      "...####.",  //
      "...#..#.",  //
      "...####.",  //
      "........",
  };
  for (int y = 0; y < static_cast<int>(expected.size()); ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(back().at(x, y), expected[y][x] == '#' ? rgb(9, 9, 9) : kBackground)
          << x << "," << y;
    }
  }
  canvas.cls();
  // A 1 x 1 outline is a single pixel, at (2, 1) after the origin. The zero width and the negative
  // height after it draw nothing, so exactly one pixel changes.
  canvas.rect(0, 0, 1, 1, false);
  canvas.rect(5, 5, 0, 3, true);
  canvas.rect(5, 5, 3, -1, true);
  int changed = 0;
  for (const std::uint32_t p : back().px) changed += p != kBackground;
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(back().at(2, 1), rgb(9, 9, 9));

  canvas.plot(3, 4);
  EXPECT_EQ(back().at(5, 5), rgb(9, 9, 9));
  EXPECT_EQ(canvas.readPixel(3, 4), rgb(9, 9, 9));
  // With origin x 2, -3 becomes -1 and 14 becomes 16, one step off the left and right edges. Reads
  // outside the buffer give 0.
  EXPECT_EQ(canvas.readPixel(-3, 0), 0u);
  EXPECT_EQ(canvas.readPixel(14, 0), 0u);
}

TEST_F(CanvasTest, LinesDrawBothEndsAndOnePixelPerStep) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // A single point, a flat and an upright line, the screen diagonal in both directions, then
  // shallow and steep slopes, some drawn right to left or upwards.
  const Case cases[] = {{1, 1, 1, 1},   {0, 0, 15, 0}, {3, 11, 3, 0},   {0, 0, 15, 11},
                        {15, 11, 0, 0}, {2, 9, 13, 4}, {13, 1, 12, 10}, {0, 5, 15, 6},
                        {7, 7, 5, 11},  {14, 3, 1, 2}};
  canvas.setColor(255, 255, 255);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    canvas.cls();
    canvas.line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(back().at(c.x1, c.y1), rgb(255, 255, 255));
    EXPECT_EQ(back().at(c.x2, c.y2), rgb(255, 255, 255));
    int drawn = 0;
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 16; ++x) {
        if (back().at(x, y) == kBackground) continue;
        ++drawn;
        // Every pixel of a thin line lies within half a pixel of the true line.
        const long cross = static_cast<long>(c.x2 - c.x1) * (y - c.y1) -
                           static_cast<long>(c.y2 - c.y1) * (x - c.x1);
        // The longer side of the line's box, which is also the number of steps from one end to the
        // other.
        const long span = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
        // The cross product divided by span is the offset from the true line along the shorter
        // axis, so twice its size may not exceed span. From (0, 5) to (15, 6), pixel (7, 5) gives
        // 2 * 7 = 14 and passes, while (8, 5) would give 16 and fail against 15. The floor of 1
        // covers the single point, whose span is 0.
        EXPECT_LE(2 * std::abs(cross), std::max(span, 1L)) << x << "," << y;
      }
    }
    // One pixel per step plus the starting one: (2, 9) to (13, 4) needs max(11, 5) + 1 = 12. Gaps
    // and doubled corners both change this count.
    EXPECT_EQ(drawn, std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1);
  }
}

TEST_F(CanvasTest, FarAwayLinesAndHugeCoordinatesAreClipped) {
  canvas.setColor(1, 1, 1);
  canvas.line(-2000000000, 5, -1000000000, 5);
  // Corner plus size is 4000000000, more than a 32-bit int holds, and so is origin plus x in the
  // plot below. Clipping therefore has to add in a wider type.
  canvas.rect(2000000000, 2000000000, 2000000000, 2000000000, true);
  canvas.setOrigin(2000000000, 0);
  canvas.plot(2000000000, 0);
  EXPECT_EQ(back().px, std::vector<std::uint32_t>(16 * 12, kBackground));
  canvas.setOrigin(0, 0);
  // Both ends lie far off the screen, but the part that crosses it must still be drawn in full.
  canvas.line(-1000, 3, 1000, 3);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(back().at(x, 3), rgb(1, 1, 1));
}

// Each draw kind, once without a viewport and once inside one: inside the viewport the picture
// must match the unclipped draw, outside it nothing may change.
TEST_F(CanvasTest, ViewportClipsEveryDrawKind) {
  const Image img = canvas.addImage(patternImage(12, 9));
  canvas.maskImage(img, 2, 1, 100);  // the pattern's pixel (1, 0) is transparent
  canvas.handleImage(img, 1, 1);
  // The text case needs this font on the machine. If the file cannot be opened the byte vector is
  // empty, and a load that returns 0 stops the test at the ASSERT_NE below.
  std::ifstream fontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
  const std::vector<std::uint8_t> fontBytes{std::istreambuf_iterator<char>(fontFile),
                                            std::istreambuf_iterator<char>()};
  const Font font = canvas.fonts().load(fontBytes, 14, true, false, false);
  ASSERT_NE(font, 0);
  canvas.fonts().setCurrent(font);

  struct Case {
    const char* name;
    std::function<void(Canvas&)> draw;
  };
  const Case cases[] = {
      {"solid rect", [](Canvas& c) { c.rect(-3, -3, 30, 30, true); }},
      {"outline rect", [](Canvas& c) { c.rect(2, 1, 9, 8, false); }},
      {"line", [](Canvas& c) { c.line(-2, 0, 17, 11); }},
      {"plots",
       [](Canvas& c) {
         for (int i = 0; i < 16; ++i) c.plot(i, i % 12);
       }},
      {"image", [img](Canvas& c) { c.drawImage(img, 4, 4, 0, true); }},
      {"block", [img](Canvas& c) { c.drawImage(img, 4, 4, 0, false); }},
      {"image rect", [img](Canvas& c) { c.drawImageRect(img, 2, 3, 1, 0, 11, 9, 0, true); }},
      {"tile", [img](Canvas& c) { c.tileImage(img, 3, -2, 0, true); }},
      {"tile block", [img](Canvas& c) { c.tileImage(img, 3, -2, 0, false); }},
      {"text", [](Canvas& c) { c.text(0, 0, "Wide words", false, false); }},
  };
  struct View {
    int x, y, w, h;
  };
  // One view inside the buffer, one starting above and left of it, one reaching past its bottom
  // right, and one of zero width that must let nothing through.
  const View views[] = {{3, 2, 6, 5}, {-4, -4, 9, 8}, {10, 6, 40, 40}, {5, 5, 0, 4}};
  for (const Case& c : cases) {
    for (const View& v : views) {
      for (const bool onImage : {false, true}) {
        SCOPED_TRACE(::testing::Message() << c.name << " in " << v.x << "," << v.y << " " << v.w
                                          << "x" << v.h << (onImage ? " on an image" : ""));
        // The same drawing target once as the back buffer, once as an image frame.
        const Image target = canvas.createImage(16, 12, 1);
        const Buffer buffer = onImage ? Buffer{target, 0} : Buffer{Buffer::kBack, 0};
        canvas.setBuffer(buffer);
        canvas.setColor(250, 240, 230);
        canvas.setOrigin(1, 0);
        // Larger than the buffer, so it clips nothing. Without it the reference picture would be
        // cut by the viewport left over from the previous round.
        canvas.setViewport(0, 0, 1000, 1000);
        canvas.cls();
        c.draw(canvas);
        // Copied by value because the next cls and draw overwrite the same buffer.
        const Surface unclipped = *canvas.surfaceOf(buffer);
        canvas.cls();
        canvas.setViewport(v.x, v.y, v.w, v.h);
        c.draw(canvas);
        const Surface& clipped = *canvas.surfaceOf(buffer);
        int inside = 0;
        for (int y = 0; y < 12; ++y) {
          for (int x = 0; x < 16; ++x) {
            // The viewport is compared in buffer coordinates, without the origin of (1, 0):
            // setOrigin moves what is drawn, not the clip area.
            const bool in = x >= v.x && x < v.x + v.w && y >= v.y && y < v.y + v.h;
            // Counts the drawn pixels that should survive clipping, so that a draw that shows
            // nothing cannot pass by matching an empty reference.
            inside += in && unclipped.at(x, y) != kBackground;
            ASSERT_EQ(clipped.at(x, y), in ? unclipped.at(x, y) : kBackground) << x << "," << y;
          }
        }
        // The cases are chosen so that the draw shows inside every non-empty viewport.
        if (v.w > 0) {
          EXPECT_GT(inside, 0);
        }
        canvas.freeImage(target);
      }
    }
  }
}

TEST_F(CanvasTest, TilesCoverTheViewportFromAnyAnchor) {
  const Image img = canvas.addImage(patternImage(3, 2));
  canvas.handleImage(img, 1, 1);     // tiling places frames by their corner, not their handle
  canvas.maskImage(img, 3, 2, 100);  // pattern pixel (2, 1)
  struct Case {
    int x, y;
  };
  // Anchors on, before and beyond the viewport. The very distant one shows that the tile phase
  // comes out right however many tiles lie between.
  const Case anchors[] = {{0, 0}, {1, 1}, {-7, 5}, {2, -3}, {-1000001, 999999}, {40, 40}};
  for (const bool masked : {false, true}) {
    for (const Case& a : anchors) {
      SCOPED_TRACE(::testing::Message() << a.x << "," << a.y << (masked ? " masked" : ""));
      canvas.setViewport(0, 0, 16, 12);
      canvas.cls();
      canvas.setOrigin(2, 1);
      canvas.setViewport(1, 2, 13, 9);
      canvas.tileImage(img, a.x, a.y, 0, masked);
      for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
          const bool in = x >= 1 && x < 14 && y >= 2 && y < 11;
          std::uint32_t want = kBackground;
          if (in) {
            // One copy's corner sits at the anchor plus the origin, the rest every 3 x 2 pixels.
            const int fx = ((x - a.x - 2) % 3 + 3) % 3;
            // C++ keeps the sign of the left operand in %, so the second step brings the result
            // back to 0 or 1. For anchor y 5 and row 3, 3 - 5 - 1 = -3 gives -1, then 1.
            const int fy = ((y - a.y - 1) % 2 + 2) % 2;
            want = masked && fx == 2 && fy == 1 ? kBackground : patternAt(fx, fy);
          }
          ASSERT_EQ(back().at(x, y), want) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(CanvasTest, TileBlockFillsTheScreenWithoutAViewport) {
  const Image img = canvas.addImage(patternImage(5, 5));
  // No viewport is set, so the whole 16 x 12 screen must be covered, including the cut tiles at
  // the edges: 16 is three tiles of 5 plus 1, and 12 is two plus 2.
  canvas.tileImage(img, 0, 0, 0, false);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(back().at(x, y), patternAt(x % 5, y % 5));
  }
}

TEST(CanvasCopyRect, OverlappingCopiesWithinOneBufferActLikeASnapshot) {
  struct Case {
    int sx, sy, w, h, dx, dy;
  };
  // Shifts right, left, down, up and along both diagonals, so that a copy running in one fixed
  // direction would read pixels it had already overwritten. The last three also reach past the
  // buffer's edges.
  const Case cases[] = {{0, 0, 10, 8, 1, 0},  {1, 0, 10, 8, 0, 0},   {0, 0, 10, 8, 0, 1},
                        {0, 1, 10, 8, 0, 0},  {2, 2, 8, 6, 3, 4},    {3, 4, 8, 6, 2, 2},
                        {0, 0, 16, 12, 5, 3}, {-4, -2, 10, 8, 2, 1}, {4, 4, 30, 30, -2, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sx << "," << c.sy << " " << c.w << "x" << c.h << " to "
                                      << c.dx << "," << c.dy);
    Canvas canvas;
    canvas.createScreen(16, 12);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 16; ++x) canvas.back().at(x, y) = patternAt(x, y);
    }
    // Neither the origin nor the viewport touch a raw copy.
    canvas.setOrigin(3, 3);
    canvas.setViewport(0, 0, 2, 2);
    canvas.copyRect(c.sx, c.sy, c.w, c.h, c.dx, c.dy, {Buffer::kBack, 0}, {Buffer::kBack, 0});
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Maps a target pixel back to its source. For the case starting at (-4, -2), x 6 gives 6 -
        // 2 - 4 = 0, so target columns 2 to 5 have no source and keep their old pixels.
        const int fx = x - c.dx + c.sx;
        const int fy = y - c.dy + c.sy;
        const bool copied = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h && fx >= 0 &&
                            fx < 16 && fy >= 0 && fy < 12;
        ASSERT_EQ(canvas.back().at(x, y), copied ? patternAt(fx, fy) : patternAt(x, y))
            << x << "," << y;
      }
    }
  }
}

TEST(CanvasCopyRect, CopiesBetweenBuffersOfDifferentSizes) {
  Canvas canvas;
  canvas.createScreen(8, 6);
  const Image img = canvas.addImage(patternImage(4, 3));
  canvas.copyRect(-1, 1, 6, 6, 5, 4, {img, 0}, {Buffer::kFront, 0});
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Screen columns 6 and 7 map to picture columns 0 and 1. Column 5 maps to -1 and stays
      // black.
      const int fx = x - 5 - 1;
      const int fy = y - 4 + 1;
      // Source x -1..4, y 1..6 meets the picture's x 0..3, y 1..2.
      const bool copied = x >= 5 && y >= 4 && fx >= 0 && fx < 4 && fy >= 1 && fy < 3;
      ASSERT_EQ(canvas.front().at(x, y), copied ? patternAt(fx, fy) : 0u) << x << "," << y;
    }
  }
  canvas.copyRect(0, 0, 8, 6, 0, 0, {Buffer::kFront, 0}, {img + 1, 0});  // no such image
  canvas.copyRect(0, 0, 8, 6, 0, 0, {img, 3}, {Buffer::kBack, 0});       // no such frame
  // Neither refused copy may touch the back buffer, so its 8 x 6 = 48 pixels are still black.
  EXPECT_EQ(canvas.back().px, std::vector<std::uint32_t>(48, 0));
}

TEST(CanvasSelfDraw, AFrameDrawnIntoItselfMovesLikeASnapshot) {
  for (const bool masked : {false, true}) {
    for (const int shift : {1, -1, 2}) {
      SCOPED_TRACE(::testing::Message() << shift << (masked ? " masked" : ""));
      Canvas canvas;
      canvas.createScreen(4, 4);
      const Image img = canvas.addImage(patternImage(6, 3));
      canvas.maskImage(img, 3, 1, 100);  // pattern pixel (2, 0)
      // The image's own frame becomes the target, so the draw below reads and writes the same
      // pixels.
      canvas.setBuffer({img, 0});
      canvas.drawImage(img, shift, 0, 0, masked);
      const Surface& f = canvas.image(img)->frames[0];
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
          const int from = x - shift;
          // The transparent pixel (2, 0) leaves its target alone. With shift 1, that means (3, 0)
          // keeps its own old colour.
          const bool hit = from >= 0 && from < 6 && !(masked && from == 2 && y == 0);
          ASSERT_EQ(f.at(x, y), hit ? patternAt(from, y) : patternAt(x, y)) << x << "," << y;
        }
      }
    }
  }
}

TEST(CanvasOverlap, RectanglesMustShareAPixel) {
  Canvas canvas;
  const Image a = canvas.createImage(10, 6, 1);
  const Image b = canvas.createImage(4, 4, 1);
  const Image handled = canvas.createImage(4, 4, 1);
  // The handle puts the picture's corner at (bx - 2, by - 3). At (11, 5) it starts at (9, 2) and
  // shares column 9 with `a`; at (12, 5) it starts at column 10 and misses.
  canvas.handleImage(handled, 2, 3);
  struct Case {
    Image second;
    int bx, by;
    bool overlap;
  };
  // `a` sits at (0, 0) and covers x 0..9, y 0..5.
  const Case cases[] = {
      {b, 9, 5, true},         {b, 10, 0, false},       {b, -4, 0, false},
      {b, -3, -3, true},       {b, 0, 6, false},        {b, 0, -4, false},
      {b, 3, 1, true},         {b, 10, 6, false},       {handled, 12, 5, false},
      {handled, 11, 5, true},  {handled, 12, 3, false}, {handled, -1, 3, true},
      {handled, -2, 3, false}, {handled, 3, 9, false},  {handled, 3, 8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bx << "," << c.by);
    // Checked both ways round, because the answer must not depend on which image comes first.
    EXPECT_EQ(canvas.imagesOverlap(a, 0, 0, c.second, c.bx, c.by), c.overlap);
    EXPECT_EQ(canvas.imagesOverlap(c.second, c.bx, c.by, a, 0, 0), c.overlap);
  }
  EXPECT_FALSE(canvas.imagesOverlap(a, 0, 0, 99, 0, 0));
}

TEST(CanvasCollide, OnlyOpaquePixelsOnBothSidesCount) {
  Canvas canvas;
  ImageData ring;
  ring.width = 5;
  ring.height = 5;
  ring.mask = kMagenta;
  ring.frames.push_back(
      shape({"#####", "#...#", "#...#", "#...#", "#####"}, rgb(1, 1, 1), kMagenta));
  ring.frames.push_back(
      shape({".....", ".....", "..#..", ".....", "....."}, rgb(1, 1, 1), kMagenta));
  const Image a = canvas.addImage(ring);
  ImageData dot;
  dot.width = 2;
  dot.height = 2;  // black mask by default
  dot.frames.push_back(shape({"#.", ".."}, rgb(9, 9, 9), 0));
  // Just the top-left pixel is opaque, so `b` collides exactly where its own corner falls on an
  // opaque pixel of `a`. At (9, 9) the rectangles overlap but that pixel lies outside the ring.
  const Image b = canvas.addImage(dot);
  const Image handled = canvas.copyImage(b);
  canvas.handleImage(handled, 1, 1);

  struct Case {
    int aframe;
    Image second;
    int bx, by, bframe;
    bool collide;
  };
  // `a` sits at (10, 10); its ring frame is opaque at the border, its dot frame at (12, 12).
  const Case cases[] = {
      {0, b, 10, 10, 0, true},       {0, b, 11, 11, 0, false},       {0, b, 12, 12, 0, false},
      {0, b, 14, 14, 0, true},       {0, b, 15, 14, 0, false},       {0, b, 9, 9, 0, false},
      {1, b, 12, 12, 0, true},       {1, b, 11, 11, 0, false},       {1, b, 10, 10, 0, false},
      {0, handled, 11, 11, 0, true}, {0, handled, 12, 12, 0, false}, {1, handled, 13, 13, 0, true},
      {0, b, 10, 10, 1, false},      {2, b, 10, 10, 0, false},       {-1, b, 10, 10, 0, false},
      {0, 77, 10, 10, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "frame " << c.aframe << " against " << c.bx << "," << c.by
                                      << " frame " << c.bframe);
    // Frame numbers out of range on either side, and an unknown image, must give false and not a
    // read outside the frames.
    EXPECT_EQ(canvas.imagesCollide(a, 10, 10, c.aframe, c.second, c.bx, c.by, c.bframe), c.collide);
    EXPECT_EQ(canvas.imagesCollide(c.second, c.bx, c.by, c.bframe, a, 10, 10, c.aframe), c.collide);
  }
  // Once black is no longer b's mask colour, its black pixels are solid.
  canvas.maskImage(b, 255, 255, 255);
  // At (11, 11) the black pixel (1, 1) of `b` lands on the single dot at (12, 12), which did not
  // count while black was the mask.
  EXPECT_TRUE(canvas.imagesCollide(a, 10, 10, 1, b, 11, 11, 0));
}

}  // namespace
}  // namespace platform
