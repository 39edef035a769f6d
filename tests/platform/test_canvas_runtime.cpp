// The drawing, image and font commands as the game calls them: files found through the game's
// paths, the "system" font beside the game, colours read back from the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "support/testgame.h"

namespace {

namespace fs = std::filesystem;
using platform::Buffer;
using platform::rgb;

// The fonts are taken from the machine's own DejaVu folder. fs::copy_file throws if a file is
// absent there, so the tests that copy fonts fail rather than skip on such a machine.
const fs::path kFonts = "/usr/share/fonts/truetype/dejavu";

// A headless runtime on a fresh temporary folder, with a 64 by 48 screen. A test puts files into
// dir and then loads them through rt, so each Rig sees only the files its own test gave it.
struct Rig {
  Rig() {
    rt = std::make_unique<platform::Runtime>(
        std::make_unique<platform::HeadlessBackend>(platform::HeadlessOptions{}), dir.str());
    rt->Graphics(64, 48, 32, 2);
    // Drawing and GetColor use the current buffer; setting it here makes them work on the back
    // buffer, which the tests then look at.
    rt->SetBuffer(rt->BackBuffer());
  }
  // Total coverage of a text in the current font: a bolder face inks more.
  long ink(platform::Font f) {
    // Leaves f as the current font, because render takes the current font and not a parameter.
    rt->SetFont(f);
    long sum = 0;
    for (const std::uint32_t a : rt->canvas().fonts().render("Sandkeep").px) sum += a;
    return sum;
  }
  // Declared before rt, so the folder exists when the constructor passes its path on and is
  // removed only after the runtime is gone.
  testing_support::TempDir dir;
  std::unique_ptr<platform::Runtime> rt;
};

TEST(CanvasRuntime, SystemFontIsTheTrueTypeFileBesideTheGame) {
  Rig both;
  fs::copy_file(kFonts / platform::kSystemFontRegular, both.dir / platform::kSystemFontRegular);
  fs::copy_file(kFonts / platform::kSystemFontBold, both.dir / platform::kSystemFontBold);
  // The two requests also spell the name in different letters, so the name "system" must match
  // whatever its case.
  const platform::Font regular = both.rt->LoadFont("System", 14);
  const platform::Font bold = both.rt->LoadFont("SYSTEM", 14, true);
  ASSERT_NE(regular, 0);
  ASSERT_NE(bold, 0);
  // Bold must ink more than a tenth above regular, so both requests being served by one face would
  // fail here.
  EXPECT_GT(both.ink(bold), both.ink(regular) * 11 / 10);
  EXPECT_GT(both.rt->StringWidth("Sandkeep"), 0);
  EXPECT_GT(both.rt->StringHeight("Sandkeep"), 10);

  // With only the bold file shipped, it serves regular requests too.
  Rig boldOnly;
  fs::copy_file(kFonts / platform::kSystemFontBold, boldOnly.dir / platform::kSystemFontBold);
  const platform::Font fallback = boldOnly.rt->LoadFont("system", 14);
  ASSERT_NE(fallback, 0);
  // Equal ink for the same word and size shows that the regular request got the bold face.
  EXPECT_EQ(boldOnly.ink(fallback), both.ink(bold));

  // With neither file in the folder both requests give 0, even though the machine itself has the
  // fonts.
  Rig none;
  EXPECT_EQ(none.rt->LoadFont("system", 14, true), 0);
  EXPECT_EQ(none.rt->LoadFont("system", 14), 0);
}

TEST(CanvasRuntime, OtherFontsAreTtfFilesOnTheGamePath) {
  Rig rig;
  fs::create_directory(rig.dir / "Fonts");
  fs::copy_file(kFonts / "DejaVuSans.ttf", rig.dir / "Fonts" / "Plain.TTF");
  // The request names no extension and uses small letters, yet must reach Fonts/Plain.TTF.
  EXPECT_NE(rig.rt->LoadFont("fonts\\plain", 12), 0);
  EXPECT_EQ(rig.rt->LoadFont("fonts\\missing", 12), 0);
}

TEST(CanvasRuntime, TextDrawsInTheCurrentColourAndFont) {
  Rig rig;
  fs::copy_file(kFonts / platform::kSystemFontBold, rig.dir / platform::kSystemFontBold);
  rig.rt->SetFont(rig.rt->LoadFont("system", 14, true));
  rig.rt->Color(0, 255, 0);
  rig.rt->Text(32, 24, "Go", 1, 1);
  int green = 0;
  // Only pixels of exactly the full colour count, so blended edges add nothing; one fully covered
  // pixel is enough.
  for (const std::uint32_t p : rig.rt->canvas().back().px) green += p == rgb(0, 255, 0);
  EXPECT_GT(green, 0);
  // Freeing the font in use leaves nothing to measure with, so the width drops to 0 instead of
  // keeping its old value.
  rig.rt->FreeFont(rig.rt->canvas().fonts().current());
  EXPECT_EQ(rig.rt->StringWidth("Go"), 0);
}

TEST(CanvasRuntime, ImagesLoadThroughTheGamePaths) {
  Rig rig;
  platform::Surface s(6, 2);
  // Column x has red 10 * x, so a red value read back tells which column of the strip it came
  // from.
  for (int x = 0; x < 6; ++x) s.at(x, 0) = s.at(x, 1) = rgb(10 * x, 0, 0);
  fs::create_directory(rig.dir / "Gfx");
  testing_support::writeBytes(rig.dir / "Gfx" / "strip.png", platform::encodePng(s));

  const platform::Image whole = rig.rt->LoadImage("GFX\\Strip.PNG");
  ASSERT_NE(whole, 0);
  EXPECT_EQ(rig.rt->ImageWidth(whole), 6);
  // Cells are 2 by 2, starting at cell 1 and taking two: frame 0 is columns 2 and 3, frame 1 is
  // columns 4 and 5.
  const platform::Image cells = rig.rt->LoadAnimImage("gfx\\strip.png", 2, 2, 1, 2);
  ASSERT_NE(cells, 0);
  EXPECT_EQ(rig.rt->ImageWidth(cells), 2);
  rig.rt->DrawBlock(cells, 0, 0, 1);  // the third cell of the strip
  // Pixel 1 of frame 1 is column 5 of the strip, hence red 50.
  rig.rt->GetColor(1, 0);
  EXPECT_EQ(rig.rt->ColorRed(), 50);
  EXPECT_EQ(rig.rt->ColorGreen(), 0);
  EXPECT_EQ(rig.rt->LoadImage("gfx\\none.png"), 0);
  EXPECT_EQ(rig.rt->LoadAnimImage("gfx\\none.png", 2, 2, 0, 1), 0);
}

TEST(CanvasRuntime, GetColorReadsTheCurrentBufferThroughTheOrigin) {
  Rig rig;
  rig.rt->ClsColor(1, 2, 3);
  rig.rt->Cls();
  rig.rt->Color(200, 100, 50);
  rig.rt->Origin(10, 5);
  // With the origin at (10, 5) this lands on buffer pixel (12, 7).
  rig.rt->Plot(2, 2);
  // GetColor puts what it reads into the current colour. Blackening that first means the 200, 100,
  // 50 below can only come from the buffer, not from the earlier Color call.
  rig.rt->Color(0, 0, 0);
  rig.rt->GetColor(2, 2);
  EXPECT_EQ(rig.rt->ColorRed(), 200);
  EXPECT_EQ(rig.rt->ColorGreen(), 100);
  EXPECT_EQ(rig.rt->ColorBlue(), 50);
  rig.rt->GetColor(0, 0);
  EXPECT_EQ(rig.rt->ColorBlue(), 3);
  rig.rt->GetColor(-20, 0);  // off the buffer reads black
  EXPECT_EQ(rig.rt->ColorRed() + rig.rt->ColorGreen() + rig.rt->ColorBlue(), 0);

  const platform::Image img = rig.rt->CreateImage(4, 4);
  rig.rt->SetBuffer(rig.rt->ImageBuffer(img));
  EXPECT_EQ(rig.rt->GraphicsBuffer(), (Buffer{img, 0}));
  rig.rt->GetColor(-10, -5);
  EXPECT_EQ(rig.rt->ColorBlue(), 0);  // a new image is black
  // The graphics size stays that of the screen while a 4 by 4 image is the current buffer.
  EXPECT_EQ(rig.rt->GraphicsWidth(), 64);
  EXPECT_EQ(rig.rt->GraphicsHeight(), 48);
}

}  // namespace
