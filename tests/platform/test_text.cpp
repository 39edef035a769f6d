// TrueType text: measuring, rendering into coverage, and blending the current colour into a
// buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace platform {
namespace {

// Exercises text on a canvas with DejaVu fonts read from fixed system paths: strings are measured,
// rendered into surfaces of coverage values and blended into the back buffer. The fixture gives
// each test a small screen of one flat grey and a bold font made current, so whatever is no longer
// grey was drawn. Measuring, rendering and drawing all go through the font store's current font,
// so a test that changes it changes what all three do.
const char* const kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that cannot be opened gives an empty vector, not an error. Loading that gives handle 0,
// which the check in SetUp reports.
std::vector<std::uint8_t> readFont(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas.createScreen(120, 40);
    canvas.setClsColor(100, 100, 100);
    canvas.cls();
    font = canvas.fonts().load(readFont(kBold), 14, true, false, false);
    ASSERT_NE(font, 0);
    canvas.fonts().setCurrent(font);
  }
  // Counts as drawn whatever differs from the grey set in SetUp, so the buffer must be cleared
  // before the drawing to be judged.
  int changedPixels() {
    int n = 0;
    for (const std::uint32_t p : canvas.back().px) n += p != rgb(100, 100, 100);
    return n;
  }
  Canvas canvas;
  Font font = 0;
};

// The measured size must equal the rendered surface to the pixel, so that text can be placed
// before it is drawn.
TEST_F(TextTest, MeasuresWhatItRenders) {
  FontStore& fonts = canvas.fonts();
  const int w = fonts.stringWidth("Hello there");
  EXPECT_GT(w, 40);
  EXPECT_GT(fonts.stringHeight("Hello there"), 10);
  EXPECT_GT(w, fonts.stringWidth("Hello"));
  const Surface& r = fonts.render("Hello there");
  EXPECT_EQ(r.w, w);
  EXPECT_EQ(r.h, fonts.stringHeight("Hello there"));
  // Measuring again once the text is cached gives the same answer.
  EXPECT_EQ(fonts.stringWidth("Hello there"), w);
  EXPECT_EQ(fonts.stringWidth(""), 0);
  EXPECT_EQ(fonts.render("").w, 0);
}

TEST_F(TextTest, StringsAreLatin1) {
  FontStore& fonts = canvas.fonts();
  // e-acute has the advance of a plain e; read as broken UTF-8 it would not.
  EXPECT_EQ(fonts.stringWidth("\xE9"), fonts.stringWidth("e"));
  EXPECT_EQ(fonts.stringWidth("caf\xE9!"), fonts.stringWidth("cafe!"));
  const Surface& r = fonts.render("\xE9");
  // The right width could still belong to a blank glyph, so some coverage must be there too.
  int inked = 0;
  for (const std::uint32_t a : r.px) inked += a > 0;
  EXPECT_GT(inked, 0);
}

TEST_F(TextTest, RepeatedTextsComeFromTheCacheAndEvictedOnesRenderAlike) {
  FontStore& fonts = canvas.fonts();
  // Copied, not referenced, because the surface may be evicted by the many renders below.
  const std::vector<std::uint32_t> first = fonts.render("Press space").px;
  const Surface* once = &fonts.render("Press space");
  // The same address shows that the second call gave back the cached surface. After the loop the
  // pointer may be stale, so pixels are compared instead.
  EXPECT_EQ(&fonts.render("Press space"), once);
  for (int i = 0; i < 200; ++i) fonts.render("line " + std::to_string(i));
  EXPECT_EQ(fonts.render("Press space").px, first);
  EXPECT_EQ(fonts.render("line 199").w, fonts.stringWidth("line 199"));
}

TEST_F(TextTest, BoldFilesAreNotEmboldenedTwice) {
  FontStore& fonts = canvas.fonts();
  const Font boldAsked = fonts.load(readFont(kBold), 20, true, false, false);
  const Font boldPlain = fonts.load(readFont(kBold), 20, false, false, false);
  const Font regularAsked = fonts.load(readFont(kRegular), 20, true, false, false);
  const Font regularPlain = fonts.load(readFont(kRegular), 20, false, false, false);
  ASSERT_NE(regularPlain, 0);
  // Sums the coverage of a fixed text as a measure of how heavy the font is. It leaves that font
  // current.
  auto ink = [&](Font f) {
    fonts.setCurrent(f);
    long sum = 0;
    for (const std::uint32_t a : fonts.render("Mummies and gold").px) sum += a;
    return sum;
  };
  EXPECT_EQ(ink(boldAsked), ink(boldPlain));
  // Emboldening must add more than a tenth: with a plain sum of 1000, the bold one has to exceed
  // 1100.
  EXPECT_GT(ink(regularAsked), ink(regularPlain) * 11 / 10);
}

TEST_F(TextTest, MissingOrBrokenFontsDrawNothing) {
  FontStore& fonts = canvas.fonts();
  // A failed load gives 0 and uses up no handle: after these three, the last load of the test
  // still expects font + 1.
  EXPECT_EQ(fonts.load({}, 14, false, false, false), 0);
  EXPECT_EQ(fonts.load({'x', 'y', 'z'}, 14, false, false, false), 0);
  EXPECT_EQ(fonts.load(readFont(kBold), 0, false, false, false), 0);

  fonts.free(font);
  EXPECT_EQ(fonts.current(), 0);
  EXPECT_EQ(fonts.stringWidth("gone"), 0);
  EXPECT_EQ(fonts.stringHeight("gone"), 0);
  canvas.text(0, 0, "gone", false, false);
  fonts.setCurrent(77);
  canvas.text(0, 0, "never loaded", false, false);
  EXPECT_EQ(changedPixels(), 0);
  // Handles are never reused.
  EXPECT_EQ(fonts.load(readFont(kBold), 14, false, false, false), font + 1);
}

TEST_F(TextTest, BlendsTheColourByCoverage) {
  const std::string s = "Gold 42";
  const Surface& coverage = canvas.fonts().render(s);
  canvas.setColor(250, 0, 40);
  canvas.setOrigin(3, 2);
  canvas.text(5, 4, s, false, false);
  int full = 0;
  int partial = 0;
  int changedInside = 0;
  for (int y = 0; y < coverage.h; ++y) {
    for (int x = 0; x < coverage.w; ++x) {
      const int a = static_cast<int>(coverage.at(x, y));
      // The origin 3, 2 is added to the text position 5, 4, so the coverage pixel 0, 0 lands on 8,
      // 6.
      const std::uint32_t p = canvas.back().at(x + 8, y + 6);
      changedInside += p != rgb(100, 100, 100);
      if (a == 0) {
        ASSERT_EQ(p, rgb(100, 100, 100));
      } else if (a == 255) {
        ++full;
        ASSERT_EQ(p, rgb(250, 0, 40));
      } else {
        ++partial;
        // Each channel moves from the grey towards the colour by a share cut to a whole number.
        // Coverage 51 of 255 is a fifth: red 100 + 30, green 100 - 20, blue 100 - 12.
        ASSERT_EQ(p, rgb(100 + 150 * a / 255, 100 - 100 * a / 255, 100 - 60 * a / 255))
            << "coverage " << a;
      }
    }
  }
  EXPECT_GT(full, 0);
  EXPECT_GT(partial, 0);
  // Equal counts mean that no pixel outside the text's own box was touched.
  EXPECT_EQ(changedPixels(), changedInside);
}

TEST_F(TextTest, CentringShiftsByHalfTheSize) {
  const std::string s = "Centre me";
  const int w = canvas.fonts().stringWidth(s);
  const int h = canvas.fonts().stringHeight(s);
  struct Case {
    bool cx, cy;
    int dx, dy;
  };
  for (const Case c :
       {Case{true, false, w / 2, 0}, Case{false, true, 0, h / 2}, Case{true, true, w / 2, h / 2}}) {
    // Half sizes are whole numbers rounded down, so a width of 75 shifts by 37. The centred text
    // must match, over the whole buffer, plain text drawn at the shifted place.
    SCOPED_TRACE(::testing::Message() << c.cx << c.cy);
    canvas.cls();
    canvas.text(60, 20, s, c.cx, c.cy);
    const std::vector<std::uint32_t> centred = canvas.back().px;
    canvas.cls();
    canvas.text(60 - c.dx, 20 - c.dy, s, false, false);
    EXPECT_EQ(canvas.back().px, centred);
    // Two blank buffers would also be equal, so something must have been drawn.
    EXPECT_GT(changedPixels(), 0);
  }
}

TEST_F(TextTest, TextPartlyOffTheBufferIsClipped) {
  // The places run off the top left, off the bottom right, and far off to the left.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-30, -5}, {100, 30}, {-500, 0}}) {
    canvas.cls();
    canvas.text(x, y, "Clipped text", false, false);  // must not write outside the buffer
  }
  // Drawn again on a clean buffer, to show that clipping keeps the part of the text that is still
  // inside.
  canvas.cls();
  canvas.text(-30, -5, "Clipped text", false, false);
  EXPECT_GT(changedPixels(), 0);
}

}  // namespace
}  // namespace platform
