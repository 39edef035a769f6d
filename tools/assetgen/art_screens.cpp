// Whole screens and panels: the title and menu, the intro logos, prompts and help scrolls, the
// editor's palette and strip, the status bar and the tool tips.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "glyphs.h"
#include "palette.h"

namespace assetgen {
namespace {

// Paints the game's full screens, panels, help sheets and tool tips in code and returns them as
// encoded files or as frames. Small helpers do the shared work: text() stacks shadow, outline and
// face, stonePanel() lays the textured base, inset() sinks boxes into it, and scroll() makes the
// sheet that the help pages are lettered on. Each screen function starts from its own Picture and
// paints back to front, so the order of its calls decides what stays visible. buildScreens() runs
// these functions, encodes the results and pairs them with output paths, while the menu arrow and
// the level buttons come back as raw Frames. Many icons are cut from the Atlas, so it must already
// hold the sprites and fonts indexed here. The textures and stars take fixed seeds, and layout
// positions are plain pixel numbers that have to agree between functions.
constexpr double kPi = 3.14159265358979323846;

// Anti-aliased text with an optional outline and drop shadow; colour may vary down the text.
struct TextStyle {
  const char* font = kFontSansBold;
  int size = 14;
  Rgb top = rgb(255, 255, 255), bottom = rgb(255, 255, 255);
  // Outline is a thickness in pixels and shadow is an offset in pixels down and to the right. Zero
  // switches either one off, so a default style draws the bare face only.
  int outline = 0;
  Rgb outlineColour = pal::kOutline;
  int shadow = 0;
  Rgb shadowColour = rgb(20, 12, 8);
};

// Draws text with its left edge at x (or centred on x); returns the text's width.
int text(Picture& p, TrueType& tt, const std::string& s, int x, int y, const TextStyle& st,
         bool centre = false) {
  const Coverage c = tt.render(st.font, st.size, s);
  // Centring uses the width of the bare glyphs, so adding an outline or a shadow does not move the
  // face.
  const int left = centre ? x - c.w / 2 : x;
  if (st.shadow > 0) {
    // The shadow is cast by the outlined shape when there is an outline; a shadow of the thin face
    // alone would mostly hide behind that outline.
    const Coverage sh = st.outline > 0 ? dilate(c, st.outline) : c;
    const int o = st.outline;
    // Dilating by o adds o pixels on each side, so the origin moves back by o to keep the shape
    // concentric with the face. With outline 3 and shadow 6 the shadow is painted at left + 3, y +
    // 3.
    paintCoverage(p, sh, left - o + st.shadow, y - o + st.shadow,
                  [&](int, int) { return st.shadowColour; });
  }
  if (st.outline > 0) {
    const Coverage ol = dilate(c, st.outline);
    paintCoverage(p, ol, left - st.outline, y - st.outline,
                  [&](int, int) { return st.outlineColour; });
  }
  // The face goes on last, over shadow and outline. Its gradient runs from weight 0 on the top row
  // to 256 on the bottom row; for a height of 11, row 5 gets 5 * 256 / 10 = 128, an even mix. The
  // height test avoids dividing by zero on one-row text.
  paintCoverage(p, c, left, y, [&](int, int j) {
    return mix(st.top, st.bottom, c.h > 1 ? j * 256 / (c.h - 1) : 0);
  });
  // The returned width leaves out outline and shadow, so a caller placing something beside styled
  // text must add those itself.
  return c.w;
}

// Carved stone: textured fill with a bevel, the look of every panel.
void stonePanel(Picture& p, int x, int y, int w, int h, Rgb base, int seed, int bevel = 2) {
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      // Two noises are added: a smooth one for broad blotches and a per-pixel grain of -4 to 3.
      // The smooth one is sampled at picture coordinates and the grain at panel coordinates, so
      // moving a panel changes its blotches but not its grain.
      const int n = (valueNoise(x + i, y + j, 7, seed) - 128) / 7 +
                    static_cast<int>(hash3(i, j, seed) & 7) - 4;
      p.set(x + i, y + j, shade(base, n));
    }
  }
  for (int k = 0; k < bevel; ++k) {
    for (int i = k; i < w - k; ++i) {
      // The bevel re-shades the pixels already there, so the stone texture shows through it. It
      // weakens inwards by 12 a ring: with bevel 3 the top edge gets +40, +28, +16 and the bottom
      // -50, -38, -26. Beyond four rings the top term would turn negative and darken the edge.
      p.set(x + i, y + k, shade(p.get(x + i, y + k), 40 - k * 12));
      p.set(x + i, y + h - 1 - k, shade(p.get(x + i, y + h - 1 - k), -50 + k * 12));
    }
    // The side pass covers the corner pixels again, so they are shaded twice: the outermost
    // top-left pixel gets +40 and then +34.
    for (int j = k; j < h - k; ++j) {
      p.set(x + k, y + j, shade(p.get(x + k, y + j), 34 - k * 12));
      p.set(x + w - 1 - k, y + j, shade(p.get(x + w - 1 - k, y + j), -44 + k * 12));
    }
  }
  // Several panels are drawn with black as their transparent colour: keep real black out.
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      // This has to follow the bevel, since the dark edges can push a pixel down to pure black.
      // The replacement is a near-black brown.
      if (p.get(x + i, y + j) == rgb(0, 0, 0)) p.set(x + i, y + j, rgb(12, 8, 6));
    }
  }
}

// A sunken box: dark fill with a shadowed top-left and a lit bottom-right edge.
void inset(Picture& p, int x, int y, int w, int h, Rgb fill) {
  p.fillRect(x, y, w, h, fill);
  p.fillRect(x, y, w, 1, shade(fill, -30));
  p.fillRect(x, y, 1, h, shade(fill, -30));
  // The lit edges are painted after the dark ones, so they own the two shared corners, bottom-left
  // and top-right.
  p.fillRect(x, y + h - 1, w, 1, shade(fill, 60));
  p.fillRect(x + w - 1, y, 1, h, shade(fill, 60));
}

// A papyrus sheet with rolled ends; the corners stay transparent.
Picture scroll(int w, int h, int seed) {
  Picture p(w, h);
  const Rgb paper = rgb(236, 220, 172);
  for (int y = 10; y < h - 10; ++y) {
    for (int x = 6; x < w - 6; ++x) {
      // Papyrus is woven from strips: faint horizontal and vertical fibres.
      int d = (valueNoise(x, y, 9, seed) - 128) / 10;
      // The hash sees only y here and only x on the next test, so a hit darkens a whole row or
      // column. About one row in five and one column in seven become fibres.
      if (hash3(0, y, seed) % 5 == 0) d -= 6;
      if (hash3(x, 0, seed + 1) % 7 == 0) d -= 5;
      // Distance in pixels to the nearest side of the sheet, 0 on its border. The next line turns
      // it into a worn, darker rim: -36 at distance 0, -6 at distance 5, nothing from 6 on.
      const int edge = std::min({x - 6, w - 7 - x, y - 10, h - 11 - y});
      if (edge < 6) d -= (6 - edge) * 6;
      p.set(x, y, shade(paper, d));
    }
  }
  // The two rolls are 14 rows high and the sheet starts at row 10, so each roll covers four rows
  // of paper and hides the sheet's end.
  for (int end : {0, h - 14}) {
    for (int y = 0; y < 14; ++y) {
      // Half a sine wave across the 14 rows shades the roll as a cylinder. The outer rows come out
      // near -34 and the middle ones near +9, so the bulge catches the light.
      const double t = std::sin((y + 0.5) / 14 * kPi);
      const Rgb c = shade(rgb(196, 160, 100), static_cast<int>(t * 50 - 40));
      for (int x = 2; x < w - 2; ++x) p.set(x, end + y, c);
    }
    // Knobs on the rod ends, three pixels wide and centred in the roll's height. They reach the
    // picture's outermost columns, which roll and paper leave clear.
    p.fillRect(0, end + 3, 3, 8, pal::kWoodDark);
    p.fillRect(w - 3, end + 3, 3, 8, pal::kWoodDark);
  }
  return p;
}

// A line of "KEY  what it does" help.
void helpLine(Picture& p, TrueType& tt, int x, int y, const std::string& key,
              const std::string& what, int tab) {
  TextStyle k;
  k.size = 13;
  k.top = k.bottom = pal::kOchreDark;
  text(p, tt, key, x, y, k);
  TextStyle d;
  d.font = kFontSans;
  d.size = 13;
  d.top = d.bottom = rgb(60, 40, 24);
  // The description starts at a fixed tab and the key's width is not measured, so tab must exceed
  // the widest key in the list. That is why the editor's help passes 110 and the player's help 86.
  text(p, tt, what, x + tab, y, d);
}

Picture helpScroll(const Atlas& a, TrueType& tt, const std::string& title,
                   const std::vector<std::pair<std::string, std::string>>& lines,
                   const std::string& footer, int w, int h, int tab) {
  // The line count goes into the seed, so sheets with different numbers of lines get different
  // paper grain.
  Picture p = scroll(w, h, 3000 + static_cast<int>(lines.size()));
  drawGameTextCentred(p, a.font0, title, w / 2, 20);
  // One '&' glyph for each character of the title makes a rule that grows with the title.
  drawGameTextCentred(p, a.font1, std::string(title.size(), '&'), w / 2, 34);
  int y = 58;
  for (const auto& [key, what] : lines) {
    helpLine(p, tt, 24, y, key, what, tab);
    // Lines sit 20 pixels apart from y = 58 and the footer is fixed at h - 34, with no check for
    // overlap. Ten lines end at 258 above a footer at 266 when h is 300; an eleventh needs h =
    // 320, as the editor's sheet has.
    y += 20;
  }
  TextStyle f;
  f.size = 12;
  f.top = f.bottom = pal::kLapisDark;
  text(p, tt, footer, w / 2, h - 34, f, true);
  return p;
}

// Night over the dunes: sky, stars, moon, pyramids and sand.
void desertScene(Picture& p) {
  const int w = p.width(), h = p.height();
  for (int y = 0; y < h; ++y) {
    Rgb c;
    // The sky is two gradients that meet at the same purple on row 300, so no seam shows. The
    // lower one reaches full orange at row 440 and is clamped there, since a weight above 256
    // would overshoot the end colour.
    if (y < 300) {
      c = mix(rgb(10, 8, 34), rgb(62, 34, 86), y * 256 / 300);
    } else {
      c = mix(rgb(62, 34, 86), rgb(226, 124, 64), std::min(256, (y - 300) * 256 / 140));
    }
    p.fillRect(0, y, w, 1, c);
  }
  for (int i = 0; i < 260; ++i) {
    // The second argument numbers the draws for one star, keeping x, y and brightness independent
    // of each other while the sky stays the same on each run.
    const int x = hashRange(i, 0, 3100, 0, w - 1), y = hashRange(i, 1, 3100, 0, 330);
    // Stars fade towards the horizon. A draw of 200 gives 200 at the top but 100 at row 170, and
    // since y stops at 330 the factor stays above zero.
    const int b = hashRange(i, 2, 3100, 90, 255) * (340 - y) / 340;
    p.set(x, y, mix(p.get(x, y), rgb(255, 250, 230), b));
    // Only the brightest stars spill a third of their light to the right and below, which makes
    // them look larger.
    if (b > 200) {
      p.set(x + 1, y, mix(p.get(x + 1, y), rgb(255, 250, 230), b / 3));
      p.set(x, y + 1, mix(p.get(x, y + 1), rgb(255, 250, 230), b / 3));
    }
  }
  // Moon with a soft halo.
  for (int y = 20; y < 180; ++y) {
    for (int x = 640; x < 800; ++x) {
      // The disc has radius 30 and the halo reaches 66, where its weight falls to zero; just
      // outside the disc it is about 72 of 256. The disc replaces what was there, so no star
      // shines through it, while the halo is mixed over the sky.
      const double d = std::hypot(x - 742.0, y - 100.0);
      if (d < 30) {
        const int crater = valueNoise(x, y, 9, 3101) > 170 ? -18 : 0;
        p.set(x, y, shade(rgb(248, 238, 206), crater - static_cast<int>(d / 3)));
      } else if (d < 66) {
        p.set(x, y, mix(p.get(x, y), rgb(200, 180, 200), static_cast<int>((66 - d) * 2)));
      }
    }
  }
  // Draws one pyramid as two triangles that share the vertical line under the apex, dark on the
  // left and lit on the right. Corners may lie outside the picture, as the first and second
  // pyramid do, to show only part of a larger shape.
  auto pyramid = [&](double left, double right, double apexX, double apexY, double base, Rgb lit,
                     Rgb dark) {
    p.polygon({{left, base}, {apexX, apexY}, {apexX, base}}, dark);
    p.polygon({{apexX, apexY}, {right, base}, {apexX, base}}, lit);
    // Courses of stone catch the light.
    for (double y = apexY + 12; y < base; y += 12) {
      // The fraction of the way down gives the width of the course at that height. For apex 250
      // and base 470, the course at y = 262 has t = 12 / 220, so it covers about 5% of each half
      // base.
      const double t = (y - apexY) / (base - apexY);
      p.line(static_cast<int>(apexX - (apexX - left) * t), static_cast<int>(y),
             static_cast<int>(apexX), static_cast<int>(y), shade(dark, -14));
      p.line(static_cast<int>(apexX), static_cast<int>(y),
             static_cast<int>(apexX + (right - apexX) * t), static_cast<int>(y), shade(lit, -22));
    }
  };
  pyramid(-60, 380, 150, 250, 470, rgb(176, 108, 72), rgb(96, 52, 54));
  pyramid(520, 860, 700, 318, 470, rgb(160, 98, 70), rgb(90, 48, 52));
  // The small pyramid comes last because its left foot overlaps the right foot of the big one and
  // should stand in front.
  pyramid(330, 520, 430, 380, 470, rgb(140, 86, 66), rgb(82, 44, 50));
  // Dunes in three bands, lit from the low moon.
  for (int band = 0; band < 3; ++band) {
    const Rgb sand =
        band == 0 ? rgb(150, 90, 66) : (band == 1 ? rgb(186, 120, 72) : rgb(212, 150, 88));
    for (int x = 0; x < w; ++x) {
      // Each band lies 44 pixels lower than the one before and fills down to the picture's bottom,
      // so nearer dunes cover farther ones. The waves add at most 27, so the first crest is no
      // lower than 467 and hides the flat pyramid bases at 470.
      const double top =
          440 + band * 44 + 18 * std::sin(x * 0.011 + band * 2.1) + 9 * std::sin(x * 0.031 + band);
      for (int y = static_cast<int>(top); y < h; ++y) {
        // Sand darkens by one step for each six pixels below the crest, which keeps the crest
        // bright against the band behind it.
        const int d =
            (valueNoise(x, y, 11, 3110 + band) - 128) / 12 - (y - static_cast<int>(top)) / 6;
        p.set(x, y, shade(sand, d));
      }
    }
  }
}

Picture titleScreen(const Atlas& a, TrueType& tt) {
  Picture p(800, 600);
  desertScene(p);
  TextStyle big;
  big.font = kFontSerifBold;
  big.size = 86;
  big.top = pal::kGoldLight;
  big.bottom = rgb(212, 120, 20);
  big.outline = 3;
  big.outlineColour = rgb(60, 30, 10);
  big.shadow = 6;
  big.shadowColour = rgb(12, 8, 24);
  text(p, tt, "SANDKEEP", 400, 34, big, true);
  // The style is reused with only the size changed, so both words share gradient, outline and
  // shadow.
  big.size = 104;
  text(p, tt, "RUZO", 400, 138, big, true);
  // A gold rule with an ankh under the name.
  p.fillRect(210, 278, 160, 3, pal::kGold);
  p.fillRect(430, 278, 160, 3, pal::kGold);
  p.fillRect(210, 281, 160, 1, pal::kGoldDeep);
  p.fillRect(430, 281, 160, 1, pal::kGoldDeep);
  // The font's glyphs are indexed from the space character, code 32, so '%' is entry 5. At 32
  // pixels wide from x = 384 it is centred on 400, in the gap between the two rules.
  p.blit(a.font0[static_cast<std::size_t>('%' - 32)].scaled(32, 32), 384, 264);
  return p;
}

// Both menu pictures take their labels from this list, with entry i in the 44-pixel row starting
// at i * 44. Changing the number of entries means changing the loops and the 264-pixel height in
// both functions.
const char* const kMenuEntries[6] = {"PLAY",         "INSTRUCTIONS", "TUTORIALS",
                                     "LEVEL EDITOR", "OPTIONS",      "QUIT"};

Picture menuPanel(TrueType& tt) {
  Picture p(295, 264);
  stonePanel(p, 0, 0, 295, 264, rgb(176, 134, 80), 3200, 3);
  for (int i = 0; i < 6; ++i) {
    const int y = i * 44;
    if (i > 0) {
      // A dark line with a light one directly below reads as a groove cut between two entries.
      p.fillRect(6, y, 283, 1, rgb(110, 78, 44));
      p.fillRect(6, y + 1, 283, 1, rgb(214, 178, 120));
    }
    // Carved letters: a light lower edge under dark lettering.
    TextStyle lit;
    lit.size = 22;
    lit.top = lit.bottom = rgb(226, 196, 140);
    // The light copy lies one pixel right and down and must be drawn first; the dark copy then
    // covers all but a thin lower-right rim.
    text(p, tt, kMenuEntries[i], 148, y + 11, lit, true);
    TextStyle cut;
    cut.size = 22;
    cut.top = rgb(72, 44, 22);
    cut.bottom = rgb(104, 66, 32);
    text(p, tt, kMenuEntries[i], 147, y + 10, cut, true);
  }
  return p;
}

// Draws the same six entries as menuPanel() in their glowing state. Size, row height and text
// centre match that panel, so a row from here lines up with the same row there.
Picture menuHighlights(TrueType& tt) {
  Picture p(295, 264);
  for (int i = 0; i < 6; ++i) {
    const int y = i * 44;
    for (int j = 0; j < 44; ++j) {
      const double t = std::sin((j + 0.5) / 44 * kPi);
      for (int x = 0; x < 295; ++x) {
        // Ramps from 0 at either side to 1 at 30 pixels in, so x = 15 gives 0.5. Multiplied by the
        // vertical sine, it leaves the brightest glow in the middle of the row and dark orange at
        // its rim.
        const double edge = std::min(1.0, std::min(x, 294 - x) / 30.0);
        const Rgb c = mix(rgb(150, 70, 14), rgb(255, 200, 70), static_cast<int>(t * edge * 256));
        p.set(x, y + j, c);
      }
    }
    p.frameRect(0, y, 295, 44, pal::kGoldLight);
    p.frameRect(1, y + 1, 293, 42, rgb(170, 90, 20));
    TextStyle s;
    s.size = 23;
    s.top = rgb(255, 255, 240);
    s.bottom = rgb(255, 236, 170);
    s.outline = 2;
    s.outlineColour = rgb(90, 36, 10);
    text(p, tt, kMenuEntries[i], 147, y + 10, s, true);
  }
  return p;
}

Picture gameLogo(TrueType& tt) {
  // A lapis plaque framed in gold. The intro copies it unmasked while it slides out of its slot,
  // and JPEG never brings magenta back exact, so the notched corners are the intro's black.
  Picture p(304, 128);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 304; ++x) {
      const bool corner = (x < 16 || x >= 288) && (y < 16 || y >= 112);
      if (corner) {
        p.set(x, y, rgb(0, 0, 0));
        continue;
      }
      const int n = (valueNoise(x, y, 8, 3300) - 128) / 10;
      // The plaque is lit from above: the added light falls from 16 on the top row to 0 on the
      // last ones.
      p.set(x, y, shade(pal::kLapisDark, n + (128 - y) / 8));
    }
  }
  // The frame follows the notched outline.
  auto frame = [&](int inset, Rgb c) {
    const int a = inset, b = 16 + inset, r = 303 - inset, d = 127 - inset;
    p.fillRect(b, a, r - 16 - inset - b + 1 + inset, 1, c);
    p.fillRect(b, d, r - 16 - inset - b + 1 + inset, 1, c);
    p.fillRect(a, b, 1, d - 16 - inset - b + 1 + inset, c);
    p.fillRect(r, b, 1, d - 16 - inset - b + 1 + inset, c);
    p.fillRect(b, a, 1, b - a + 1, c);
    p.fillRect(a, b, b - a + 1, 1, c);
    p.fillRect(303 - b, a, 1, b - a + 1, c);
    p.fillRect(303 - b, b, b - a + 1, 1, c);
    p.fillRect(b, 127 - b, 1, b - a + 1, c);
    p.fillRect(a, 127 - b, b - a + 1, 1, c);
    p.fillRect(303 - b, 127 - b, 1, b - a + 1, c);
    p.fillRect(303 - b, 127 - b, b - a + 1, 1, c);
  };
  // Four nested outlines from the edge inwards, brightest at the third, give the gold frame a
  // rounded look.
  frame(0, pal::kGoldDeep);
  frame(1, pal::kGold);
  frame(2, pal::kGoldLight);
  frame(3, pal::kGoldDark);
  // Winged sun above the name.
  p.disc(152, 24, 8, pal::kGold);
  for (int i = 0; i < 5; ++i) {
    // Each pass draws one feather on both sides, mirrored about x = 152. Later feathers start
    // further out and lower and are shorter, and the colours alternate between gold and turquoise.
    p.thickLine(140 - i * 3, 22 + i * 2, 98 + i * 6, 16 + i * 3, 2.2,
                i % 2 ? pal::kTurquoise : pal::kGold);
    p.thickLine(164 + i * 3, 22 + i * 2, 206 - i * 6, 16 + i * 3, 2.2,
                i % 2 ? pal::kTurquoise : pal::kGold);
  }
  TextStyle s;
  s.font = kFontSerifBold;
  s.size = 30;
  s.top = pal::kGoldLight;
  s.bottom = pal::kGoldDark;
  s.outline = 2;
  s.outlineColour = rgb(20, 14, 40);
  text(p, tt, "SANDKEEP", 152, 36, s, true);
  text(p, tt, "RUZO", 152, 74, s, true);
  return p;
}

Picture publisherLogo(TrueType& tt) {
  Picture p(280, 200, rgb(0, 0, 0));
  // An eye over a pyramid, drawn in gold lines.
  p.thickLine(140, 18, 92, 96, 3, pal::kGold);
  p.thickLine(140, 18, 188, 96, 3, pal::kGold);
  p.thickLine(92, 96, 188, 96, 3, pal::kGold);
  p.ellipse(140, 64, 18, 8, pal::kGold);
  // A black ellipse inside the gold one leaves only a ring, which works because the background is
  // black too. The pupil has to follow it.
  p.ellipse(140, 64, 15, 6, rgb(0, 0, 0));
  p.disc(140, 64, 5, pal::kTurquoise);
  TextStyle s;
  s.size = 58;
  s.top = rgb(160, 255, 240);
  s.bottom = pal::kTurquoise;
  text(p, tt, "KRY", 140, 100, s, true);
  TextStyle t;
  t.size = 14;
  t.top = t.bottom = pal::kGold;
  text(p, tt, "S O F T W O R K S", 140, 172, t, true);
  return p;
}

Picture quitPrompt(const Atlas& a) {
  Picture p(168, 56);
  stonePanel(p, 0, 0, 168, 56, rgb(120, 86, 52), 3400, 3);
  p.frameRect(5, 5, 158, 46, pal::kGoldDark);
  p.frameRect(6, 6, 156, 44, pal::kGold);
  drawGameTextCentred(p, a.font0, "QUIT? Y/N", 84, 20);
  return p;
}

// A dark bar across the bottom of the play area, shared by the score bar and the tool tips.
Picture bar(int seed) {
  Picture p(768, 24);
  stonePanel(p, 0, 0, 768, 24, rgb(74, 52, 36), seed, 1);
  for (int x = 0; x < 768; ++x) {
    // The top and bottom trims use six-pixel dashes with the colours swapped, so lapis faces gold
    // across the bar.
    p.set(x, 1, (x / 6) % 2 ? pal::kGoldDark : pal::kLapis);
    p.set(x, 22, (x / 6) % 2 ? pal::kLapis : pal::kGoldDark);
  }
  return p;
}

Picture scoreBar(const Atlas& a) {
  Picture p = bar(3500);
  drawGameText(p, a.font1, "SCORE:", 240, 4);
  // Hieroglyph friezes at both ends, the score itself in the middle.
  for (int i = 0; i < 9; ++i) {
    // Items are stored eight frames to a kind, so kind * 8 is the first frame. The modulo runs
    // through seven kinds and starts again, and the right frieze begins three kinds later so the
    // ends differ. The left one ends at x = 219 and the right one starts at 548, which leaves the
    // middle for the label and the number.
    p.blit(shrink(a.items[static_cast<std::size_t>((i % 7) * 8)], 20, 20), 8 + i * 24, 2);
    p.blit(shrink(a.items[static_cast<std::size_t>(((i + 3) % 7) * 8)], 20, 20), 548 + i * 24, 2);
  }
  return p;
}

Picture toolTip(const Atlas& a, int itemKind, const std::string& line) {
  Picture p = bar(3600 + itemKind);
  // A negative kind means a bar without icons, as the replay notice uses. Without this test, the
  // cast would turn it into a huge index.
  if (itemKind >= 0) {
    p.blit(shrink(a.items[static_cast<std::size_t>(itemKind * 8)], 22, 22), 6, 1);
    p.blit(shrink(a.items[static_cast<std::size_t>(itemKind * 8)], 22, 22), 740, 1);
  }
  drawGameTextCentred(p, a.font0, line, 384, 4);
  return p;
}

// The editor's palette: 3 x 9 cells of 52 px, the rooms grid and the coordinate labels.
Picture editorPalette(const Atlas& a, TrueType& tt) {
  Picture p(159, 600);
  stonePanel(p, 0, 0, 159, 600, rgb(86, 66, 50), 3700, 2);
  // Returns the 48 x 48 picture for palette cell n, counted from 1 along the rows. Cells 4 to 10
  // reach the default and show item kinds 0 to 6; a new case in that range would replace one of
  // them.
  auto icon = [&](int n) -> Picture {
    Picture c(48, 48);
    switch (n) {
      case 1:
      case 2:
        for (int j = 0; j < 2; ++j) {
          for (int i = 0; i < 2; ++i)
            c.blit(a.bricks[static_cast<std::size_t>(n - 1)].crop(0, 0, 24, 24), i * 24, j * 24);
        }
        return c;
      case 3:
        c.blit(a.bricks[2], 0, 0);
        c.blit(a.bricks[2], 0, 24);
        return c;
      case 11:
        c.fillRect(12, 0, 24, 48, rgb(0, 0, 200));
        c.blit(a.bricks[1].crop(0, 0, 24, 24), 12, 12);
        return c;
      case 12:
        c.blit(shrink(a.xdoor[31].crop(0, 24, 96, 24), 48, 12), 0, 18);
        return c;
      case 13:
        return a.items[63];
      case 14:
        c.blit(a.bricks[18], 0, 0);
        c.blit(a.bricks[18], 0, 24);
        return c;
      case 15:
      case 16:
      case 17:
      case 18: {
        static constexpr int kDoorFrame[4] = {0, 3, 12, 15};
        return a.doors[static_cast<std::size_t>(kDoorFrame[n - 15])].crop(0, 0, 48, 48);
      }
      case 19:
      case 20:
      case 21:
      case 22: {
        static constexpr int kEnemyFrame[4] = {22, 24, 26, 14};
        return a.enemies[static_cast<std::size_t>(kEnemyFrame[n - 19])];
      }
      case 23:
        // The crop of 48 x 56 is reduced to 40 x 47, which nearly keeps the figure's proportions,
        // and the offset of 4 centres it in the cell.
        c.blit(shrink(a.player[5].crop(0, 16, 48, 56), 40, 47), 4, 0);
        return c;
      case 24:
        return shrink(a.xdoor[1], 48, 48);
      case 25:
      case 26:
        return shrink(a.status[static_cast<std::size_t>(n - 25)], 48, 48);
      default:
        return a.items[static_cast<std::size_t>((n - 4) * 8)];
    }
  };
  for (int r = 0; r < 9; ++r) {
    for (int col = 0; col < 3; ++col) {
      // Cells are numbered 1 to 27 from the top left. The inset takes 50 of each 52 pixels and the
      // 48-pixel icon starts one pixel inside it, so the sunken edge stays visible.
      const int n = r * 3 + col + 1, x = 2 + col * 52, y = 2 + r * 52;
      inset(p, x + 1, y + 1, 50, 50, rgb(54, 40, 30));
      if (n <= 26) {
        p.blit(icon(n), x + 2, y + 2);
      } else {
        // The play cell.
        p.polygon({{x + 16.0, y + 10.0}, {x + 40.0, y + 24.0}, {x + 16.0, y + 38.0}},
                  rgb(60, 200, 90));
        TextStyle s;
        s.size = 10;
        s.top = s.bottom = rgb(230, 250, 230);
        text(p, tt, "PLAY", x + 26, y + 38, s, true);
      }
    }
  }
  // Rooms grid: the game fills 13 x 13 squares at 14 px steps from (4, 472).
  inset(p, 2, 470, 88, 88, rgb(34, 26, 20));
  // Six squares at 14-pixel steps span x = 4 to 86, just inside the 88-pixel inset around them.
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) p.frameRect(4 + i * 14, 472 + j * 14, 13, 13, rgb(70, 56, 44));
  }
  TextStyle label;
  label.size = 12;
  label.top = label.bottom = pal::kSandLight;
  text(p, tt, "X:", 100, 479, label);
  text(p, tt, "Y:", 100, 514, label);
  text(p, tt, "ROOMS", 24, 558, label);
  inset(p, 4, 572, 151, 22, rgb(34, 26, 20));
  return p;
}

Picture editorStrip(const Atlas& a, TrueType& tt) {
  Picture p(641, 110);
  stonePanel(p, 0, 0, 641, 110, rgb(86, 66, 50), 3800, 2);
  TextStyle small;
  small.size = 9;
  small.top = small.bottom = pal::kSandLight;
  const char* const labels[3] = {"CLEAR", "LOAD", "SAVE"};
  for (int b = 0; b < 9; ++b) {
    const int x = b * 52, y = 8;
    inset(p, x + 1, y, 50, 46, rgb(54, 40, 30));
    // The first three cells are the buttons and the other six show brick themes 0 to 5, with two
    // background tiles above two bricks. Theme t uses background tiles 2t and 2t + 1 and bricks 3t
    // and 3t + 1.
    if (b >= 3) {
      const int t = b - 3;
      // The wall shows the room's light through its joints, as it does in play.
      p.fillRect(x + 2, y + 1, 48, 21, rgb(150, 130, 100));
      p.blit(a.back[static_cast<std::size_t>(2 * t)].crop(0, 0, 24, 21), x + 2, y + 1);
      p.blit(a.back[static_cast<std::size_t>(2 * t + 1)].crop(4, 4, 24, 21), x + 26, y + 1);
      p.blit(a.bricks[static_cast<std::size_t>(3 * t)].crop(0, 0, 24, 24), x + 2, y + 21);
      p.blit(a.bricks[static_cast<std::size_t>(3 * t + 1)].crop(0, 0, 24, 24), x + 26, y + 21);
      // Theme cells must stop here, because labels has entries for the three buttons only.
      continue;
    }
    if (b == 0) {
      p.blit(a.bricks[0].crop(0, 0, 24, 24), x + 14, y + 4);
      p.thickLine(x + 12, y + 4, x + 40, y + 30, 4, rgb(220, 40, 30));
      p.thickLine(x + 40, y + 4, x + 12, y + 30, 4, rgb(220, 40, 30));
    } else {
      // A chest: load lifts a tablet out, save puts one in.
      p.fillRect(x + 12, y + 16, 28, 16, pal::kWood);
      p.fillRect(x + 12, y + 16, 28, 3, pal::kWoodLight);
      p.frameRect(x + 12, y + 16, 28, 16, pal::kWoodDark);
      p.fillRect(x + 22, y + 4, 8, 10, pal::kSandLight);
      // One triangle serves both arrows. For load the tip lies above its base and points out of
      // the chest; for save the tip is seven pixels below the base and points into it.
      const double tip = b == 1 ? y + 1.0 : y + 16.0, base = b == 1 ? y + 8.0 : y + 9.0;
      p.polygon({{x + 26.0, tip}, {x + 20.0, base}, {x + 32.0, base}}, pal::kGold);
    }
    text(p, tt, labels[b], x + 26, y + 34, small, true);
  }
  // The selected item's name and the hint line are written here by the editor.
  inset(p, 470, 16, 166, 26, rgb(34, 26, 20));
  inset(p, 4, 58, 632, 22, rgb(34, 26, 20));
  for (int x = 4; x < 636; ++x) {
    // Blocks of eight pixels repeat in threes, one lapis and two gold.
    p.set(x, 90, (x / 8) % 3 == 0 ? pal::kLapis : pal::kGoldDark);
    p.set(x, 91, (x / 8) % 3 == 0 ? pal::kLapis : pal::kGoldDark);
  }
  return p;
}

}  // namespace

Frames buildMenuArrow() {
  Frames f;
  for (int k = 0; k < 10; ++k) {
    Picture p(32, 32);
    // One full sine period over ten frames sways the arrow by up to three pixels, so the last
    // frame leads back into the first without a jump. The tip stays below x = 32 and is not cut
    // off.
    const double dx = 3 * std::sin(k * 2 * kPi / 10);
    p.polygon({{14 + dx, 6}, {29 + dx, 16}, {14 + dx, 26}}, pal::kGold);
    p.fillRect(static_cast<int>(3 + dx), 13, 12, 6, pal::kGold);
    p.polygon({{14 + dx, 6}, {29 + dx, 16}, {14 + dx, 16}}, pal::kGoldLight);
    p.fillRect(static_cast<int>(3 + dx), 13, 12, 3, pal::kGoldLight);
    // A glint travelling along the arrow.
    const int gx = static_cast<int>(4 + k * 2.6 + dx);
    for (int y = 0; y < 32; ++y) {
      // The glint recolours only pixels that already belong to the arrow. It must come before
      // outline(), or the outline would count as opaque and be lit as well.
      if (p.opaque(gx, y)) p.set(gx, y, rgb(255, 255, 230));
      if (p.opaque(gx + 1, y)) p.set(gx + 1, y, rgb(255, 250, 200));
    }
    p.outline(pal::kOutline);
    f.push_back(p);
  }
  return f;
}

Frames buildLevelButtons(const Atlas& a) {
  (void)a;
  // The picture starts filled with the outline colour and the stone is laid two pixels in, which
  // leaves a dark border around the button.
  Picture normal(75, 75, pal::kOutline);
  stonePanel(normal, 2, 2, 71, 71, rgb(178, 136, 84), 3900, 3);
  normal.frameRect(8, 8, 59, 59, rgb(120, 84, 48));
  normal.frameRect(9, 9, 57, 57, rgb(214, 178, 122));
  normal.frameRect(1, 1, 73, 73, pal::kOutline);
  Picture hover(75, 75);
  for (int y = 0; y < 75; ++y) {
    for (int x = 0; x < 75; ++x) {
      // Distance from the centre, divided by roughly the half diagonal of the button, so the
      // colour goes from pale gold in the middle to burnt orange at the corners.
      const double d = std::hypot(x - 37.0, y - 37.0) / 52.0;
      hover.set(x, y, mix(rgb(255, 230, 130), rgb(196, 110, 20), static_cast<int>(d * 256)));
    }
  }
  hover.frameRect(0, 0, 75, 75, pal::kGoldLight);
  hover.frameRect(2, 2, 71, 71, pal::kGoldDark);
  hover.frameRect(8, 8, 59, 59, pal::kGoldDark);
  // The completed mark goes over a normal button: black is the transparent colour here.
  Picture done(75, 75, rgb(0, 0, 0));
  const Rgb mark = rgb(60, 210, 120), rim = rgb(14, 60, 30);
  // Both rim strokes come before both mark strokes. Drawn stroke by stroke, the second rim would
  // cut across the first green stroke at the joint.
  done.thickLine(50, 60, 57, 67, 7, rim);
  done.thickLine(57, 67, 70, 48, 7, rim);
  done.thickLine(50, 60, 57, 67, 4, mark);
  done.thickLine(57, 67, 70, 48, 4, mark);
  // The order is hover, normal, done; code that picks these frames by index depends on it.
  return {hover, normal, done};
}

// Only builds the list of paths and encoded bytes; nothing is written to disk here. The help
// sheets are PNG, which keeps their clear corners, something JPEG cannot store.
std::vector<OutFile> buildScreens(const Atlas& a, TrueType& tt) {
  std::vector<OutFile> out;
  out.push_back({"pak/Title.jpg", encodeJpeg(titleScreen(a, tt), 92)});
  out.push_back({"pak/Options1.jpg", encodeJpeg(menuPanel(tt), 95)});
  out.push_back({"pak/Options2.jpg", encodeJpeg(menuHighlights(tt), 95)});
  out.push_back({"pak/tessarlg.jpg", encodeJpeg(gameLogo(tt), 100)});
  out.push_back({"loose/Music/KRYLogo.jpg", encodeJpeg(publisherLogo(tt), 92)});
  out.push_back({"pak/quit.png", encodePng(quitPrompt(a))});
  out.push_back(
      {"pak/F1.png",
       encodePng(helpScroll(a, tt, "% HELP %",
                            {{"ARROWS", "walk and climb ladders"},
                             {"SPACE", "jump, or use the tool in your hand"},
                             {"F1", "this help"},
                             {"F2", "pause"},
                             {"F3", "level statistics and rooms map"},
                             {"F4", "rooms grid on or off"},
                             {"F5", "restart the level (costs a life)"},
                             {"F6 / F7", "music / sound effects on or off"},
                             {"F8", "watch the solution replay"},
                             {"ESC", "quit to the main menu"}},
                            "Collect all the gold, then leave through the exit.  F1 to go on.", 440,
                            300, 86))});
  out.push_back({"pak/F1-Edit.png",
                 encodePng(helpScroll(a, tt, "% EDITOR KEYS %",
                                      {{"LEFT MOUSE", "draw or place the selected item"},
                                       {"RIGHT MOUSE", "erase; on the rooms grid: delete a room"},
                                       {"SPACE", "show or hide the item list"},
                                       {"F2", "level counters on or off"},
                                       {"F3 / F4", "delete this room / all rooms"},
                                       {"F5", "load a level"},
                                       {"F6 / F7", "save / save under a new name"},
                                       {"F8", "save and play the level"},
                                       {"F9 / F10", "single / double border of tiles"},
                                       {"1 - 6", "brick theme;  A / B: background"},
                                       {"ESC", "quit to the main menu"}},
                                      "F1 shows or hides this help.", 440, 320, 110))});
  out.push_back({"pak/Editor.png", encodePng(editorPalette(a, tt))});
  out.push_back({"pak/Editor2.png", encodePng(editorStrip(a, tt))});
  out.push_back({"pak/ScoreBar.png", encodePng(scoreBar(a))});
  // The number passed is the item kind, which selects the icon at both ends of the bar and also
  // the stone's seed, so it has to match the tool named in the text.
  out.push_back({"pak/Knife.bmp", encodeBmp(toolTip(a, 0, "KNIFE/BOOMERANG - SPACE THROWS IT"))});
  out.push_back({"pak/Drill.bmp", encodeBmp(toolTip(a, 2, "DRILL - BREAKS 2 LAYERS OF WALL"))});
  out.push_back({"pak/Hammer.bmp", encodeBmp(toolTip(a, 3, "HAMMER - BREAKS 1 LAYER OF WALL"))});
  out.push_back({"pak/Pick.bmp", encodeBmp(toolTip(a, 4, "PICKAXE - DIGS 2 LAYERS OF FLOOR"))});
  out.push_back({"pak/Shovel.bmp", encodeBmp(toolTip(a, 5, "SCOOP - DIGS 1 LAYER OF FLOOR"))});
  out.push_back(
      {"pak/Replay.bmp", encodeBmp(toolTip(a, -1, "% REPLAY MODE %  F8 TO PLAY IT YOURSELF"))});
  return out;
}

}  // namespace assetgen
