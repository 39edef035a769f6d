// Where the 800 x 600 picture goes on screens and windows of other sizes, and the mouse's way
// back from there to the picture's pixels.
#include <gtest/gtest.h>

#include "platform/sdl/picture_fit.h"

namespace {
using platform::fitPicture;
using platform::Placement;

// The wanted x and y are the picture's top left corner on the output, w and h its size there;
// sharp false asks for the fill.
struct FitCase {
  int outW, outH;
  bool sharp;
  Placement want;
};

// What is left over is split evenly between the two sides: 1000 x 1000 filled scales by 1000 / 800
// = 1.25, giving 1000 x 750 with (1000 - 750) / 2 = 125 above.
TEST(PictureFit, SharpScalesByWholeNumbersAndFillKeepsTheProportions) {
  const FitCase cases[] = {
      {800, 600, true, {0, 0, 800, 600}},
      {1024, 768, true, {112, 84, 800, 600}},    // scale 1 with bars all round
      {1600, 1200, true, {0, 0, 1600, 1200}},    // scale 2, nothing left over
      {1920, 1080, true, {560, 240, 800, 600}},  // 1080 / 600 is not yet 2
      {2560, 1440, true, {480, 120, 1600, 1200}},
      {3840, 2160, true, {720, 180, 2400, 1800}},
      {640, 480, true, {0, 0, 640, 480}},  // smaller than the picture: shrunk to fit
      {1024, 768, false, {0, 0, 1024, 768}},
      {1920, 1080, false, {240, 0, 1440, 1080}},
      {1000, 1000, false, {0, 125, 1000, 750}},
      {800, 600, false, {0, 0, 800, 600}},
  };
  for (const FitCase& c : cases) {
    const Placement p = fitPicture(c.outW, c.outH, 800, 600, c.sharp);
    EXPECT_EQ(p.x, c.want.x) << c.outW << "x" << c.outH << " sharp " << c.sharp;
    EXPECT_EQ(p.y, c.want.y) << c.outW << "x" << c.outH << " sharp " << c.sharp;
    EXPECT_EQ(p.w, c.want.w) << c.outW << "x" << c.outH << " sharp " << c.sharp;
    EXPECT_EQ(p.h, c.want.h) << c.outW << "x" << c.outH << " sharp " << c.sharp;
  }
}

TEST(PictureFit, EveryPixelsMiddleMapsBackToThatPixel) {
  for (const Placement p :
       {fitPicture(1024, 768, 800, 600, true), fitPicture(2560, 1440, 800, 600, true),
        fitPicture(1920, 1080, 800, 600, false)}) {
    // Steps of 7 keep the loop short yet vary the rounding: at the last placement's scale of 1.8
    // each step moves 12.6 output pixels.
    for (int y = 0; y < 600; y += 7) {
      for (int x = 0; x < 800; x += 7) {
        double ox = 0, oy = 0;
        platform::pictureToOutput(p, 800, 600, x, y, ox, oy);
        int bx = -1, by = -1;
        platform::outputToPicture(p, 800, 600, ox, oy, bx, by);
        // An assertion that ends the test at the first mismatch, since one wrong scale could
        // otherwise report thousands of pixels.
        ASSERT_EQ(bx, x) << p.w;
        ASSERT_EQ(by, y) << p.w;
      }
    }
  }
}

TEST(PictureFit, APointerOnTheBarsIsHeldAtThePicturesEdge) {
  const Placement p = fitPicture(1024, 768, 800, 600, true);
  int x = -1, y = -1;
  // The picture covers 112 to 911 across and 84 to 683 down, so this point lies beyond its top
  // left corner and the next beyond its bottom right.
  platform::outputToPicture(p, 800, 600, 3, 3, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  platform::outputToPicture(p, 800, 600, 1020, 765, x, y);
  EXPECT_EQ(x, 799);
  EXPECT_EQ(y, 599);
}

}  // namespace
