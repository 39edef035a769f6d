// Pictures in and out of the canvas: PNG round trips, other formats, animation strips cut into
// frames row by row.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/canvas.h"

namespace platform {
namespace {

// Distinct colour per cell of a strip, a little varied inside the cell so misplaced cuts show.
std::uint32_t cellPixel(int cell, int x, int y) {
  // Red names the cell and fits a byte up to cell 6, where it is 40 * 6 + 5 = 245. Green and blue
  // give the place inside the cell.
  return rgb(40 * cell + 5, x * 10, y * 10 + 1);
}

// Cells are numbered row by row. With 3 columns of 4 x 3 cells, pixel (5, 4) is in cell (4 / 3) *
// 3 + 5 / 4 = 4, at (1, 1) inside it.
Surface strip(int columns, int rows, int cellW, int cellH) {
  Surface s(columns * cellW, rows * cellH);
  for (int y = 0; y < s.h; ++y) {
    for (int x = 0; x < s.w; ++x) {
      s.at(x, y) = cellPixel((y / cellH) * columns + x / cellW, x % cellW, y % cellH);
    }
  }
  return s;
}

// Writes a surface through SDL itself, for the formats we do not encode.
std::vector<std::uint8_t> saveWithSdl(SDL_Surface* surface, bool png) {
  // SDL writes into this fixed block of 1 MiB and cannot grow it, so the pictures saved here must
  // stay smaller.
  std::vector<std::uint8_t> buffer(1 << 20);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  EXPECT_NE(rw, nullptr);
  // The final 0 tells SDL to leave the stream open, because its position is still needed below.
  const int rc = png ? IMG_SavePNG_RW(surface, rw, 0) : SDL_SaveBMP_RW(surface, rw, 0);
  EXPECT_EQ(rc, 0) << SDL_GetError();
  // After the save the stream position is the number of bytes written. It has to be read before
  // the stream is closed.
  buffer.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  return buffer;
}

TEST(CanvasDecode, PngRoundTripKeepsEveryPixel) {
  const Surface s = strip(3, 2, 5, 4);
  const std::vector<std::uint8_t> png = encodePng(s);
  // A PNG starts with an 8-byte signature whose second to fourth bytes spell PNG.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(png[2], 'N');
  Surface back;
  ASSERT_TRUE(decodeImage(png, back));
  EXPECT_EQ(back.w, s.w);
  EXPECT_EQ(back.h, s.h);
  EXPECT_EQ(back.px, s.px);
}

TEST(CanvasDecode, RejectsWhatIsNotAPicture) {
  Surface out;
  EXPECT_FALSE(decodeImage({}, out));
  EXPECT_FALSE(decodeImage({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, out));
  std::vector<std::uint8_t> cut = encodePng(strip(2, 2, 8, 8));
  // The first half still has a valid signature, so the decoder must notice that the data ends
  // early.
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(decodeImage(cut, out));
  EXPECT_TRUE(encodePng(Surface()).empty());
}

TEST(CanvasDecode, AlphaIsIgnoredAndBmpIsRead) {
  SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(argb, nullptr);
  auto* px = static_cast<std::uint32_t*>(argb->pixels);
  px[0] = 0x00FF00FFu;  // fully transparent magenta keeps its colour
  px[1] = 0x80123456u;
  for (const bool png : {true, false}) {
    SCOPED_TRACE(png ? "png" : "bmp");
    Surface out;
    ASSERT_TRUE(decodeImage(saveWithSdl(argb, png), out));
    ASSERT_EQ(out.w, 2);
    ASSERT_EQ(out.h, 1);
    EXPECT_EQ(out.at(0, 0), rgb(255, 0, 255));
    EXPECT_EQ(out.at(1, 0), rgb(0x12, 0x34, 0x56));
  }
  SDL_FreeSurface(argb);
}

TEST(CanvasDecode, LoadImageIsOneFrameOfTheWholePicture) {
  Canvas canvas;
  const Surface s = strip(2, 1, 3, 3);
  const Image img = canvas.loadImage(encodePng(s));
  ASSERT_NE(img, 0);
  EXPECT_EQ(canvas.imageWidth(img), 6);
  EXPECT_EQ(canvas.imageHeight(img), 3);
  ASSERT_EQ(canvas.image(img)->frames.size(), 1u);
  EXPECT_EQ(canvas.image(img)->frames[0].px, s.px);
  EXPECT_EQ(canvas.image(img)->mask, 0u);
  EXPECT_EQ(canvas.loadImage({1, 2, 3}), 0);
}

TEST(CanvasDecode, AnimStripsAreCutRowByRow) {
  Canvas canvas;
  // Three cells across, two down, and a spare column and row that hold no whole cell.
  Surface s = strip(3, 2, 4, 3);
  // Makes the picture 14 x 7. The filler's red of 7 occurs in no cell, so a cut that strays into
  // the padding shows.
  Surface padded(s.w + 2, s.h + 1, rgb(7, 7, 7));
  for (int y = 0; y < s.h; ++y) {
    for (int x = 0; x < s.w; ++x) padded.at(x, y) = s.at(x, y);
  }
  const std::vector<std::uint8_t> png = encodePng(padded);

  // Starts at cell 1 and takes four, so the frames run over the end of the first row into the
  // second: cells 1, 2, 3 and 4.
  const Image img = canvas.loadAnimImage(png, 4, 3, 1, 4);
  ASSERT_NE(img, 0);
  EXPECT_EQ(canvas.imageWidth(img), 4);
  EXPECT_EQ(canvas.imageHeight(img), 3);
  const ImageData* d = canvas.image(img);
  ASSERT_EQ(d->frames.size(), 4u);
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE(f);
    ASSERT_EQ(d->frames[f].w, 4);
    ASSERT_EQ(d->frames[f].h, 3);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) ASSERT_EQ(d->frames[f].at(x, y), cellPixel(f + 1, x, y));
    }
  }

  struct Case {
    int cellW, cellH, first, count;
    bool loads;
  };
  // The 14 x 7 picture holds 3 x 2 = 6 whole cells of 4 x 3, so first + count may reach 6: 5 + 1
  // loads, 2 + 5 does not. Cells of 1 x 1 give 98. Sizes and counts of zero or less, and a
  // negative first cell, are refused.
  const Case cases[] = {
      {4, 3, 0, 6, true},  {4, 3, 5, 1, true},   {4, 3, 0, 7, false},  {4, 3, 6, 1, false},
      {4, 3, 2, 5, false}, {14, 7, 0, 1, true},  {15, 7, 0, 1, false}, {4, 8, 0, 1, false},
      {0, 3, 0, 1, false}, {4, -3, 0, 1, false}, {4, 3, 0, 0, false},  {4, 3, -1, 2, false},
      {1, 1, 0, 98, true}, {1, 1, 0, 99, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.cellW << "x" << c.cellH << " from " << c.first << " count " << c.count);
    EXPECT_EQ(canvas.loadAnimImage(png, c.cellW, c.cellH, c.first, c.count) != 0, c.loads);
  }
  EXPECT_EQ(canvas.loadAnimImage({9, 9, 9}, 4, 3, 0, 1), 0);
}

}  // namespace
}  // namespace platform
