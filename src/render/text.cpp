/*
 * Draws strings glyph by glyph from picture strips, plus the helper plates, panels and tile
 * borders built around them. The text routines only draw, but flashingmsg also advances
 * g.look.pausecounter, and drawborder changes the stage itself instead of the screen.
 */
#include "render/text.h"

#include "game/codes.h"
#include "game/game.h"

namespace render {

void displaytext(game::Game& g, const std::string& text, int x, int y, int centre, int font) {
  const int length = static_cast<int>(text.size());
  // Glyph i lands at x + i * 16 with i starting at 1. Ten characters give x = 288, so they span
  // 304 to 464, with 384 in the middle.
  if (centre == 1) x = 400 - (length + 4) * 8;
  const platform::Image strip = font == 0 ? g.assets.optalpha : g.assets.optalpha2;
  for (int i = 1; i <= length; ++i) {
    const int code = static_cast<unsigned char>(text[i - 1]);
    // The strip starts at the space, so 'A' (65) is picture 33. Lowercase letters lie above 90 and
    // leave gaps, so callers pass capitals.
    if (code >= 32 && code <= 90) g.rt.DrawImage(strip, x + i * 16, y, code - 32);
  }
}

void flashingmsg(game::Game& g, const std::string& text, int period, int x, int y, int centre,
                 int font) {
  if (period <= 0) return;
  g.look.pausecounter = (g.look.pausecounter + 1) % period;
  // With period 1000 the text shows for counts 0 to 974. A period of 25 or less never shows it.
  if (g.look.pausecounter < period - 25) displaytext(g, text, x, y, centre, font);
}

void helpbox(game::Game& g, const std::string& text, int y) {
  platform::Runtime& rt = g.rt;
  const int w = rt.StringWidth(text);
  rt.Color(100, 100, 0);
  rt.Rect(375 - w / 2, y, w + 10, 19, 1);
  // The shadow goes down first, 2 pixels right and below, so the white text covers it.
  rt.Color(0, 0, 0);
  rt.Text(382 - w / 2, y + 2, text);
  rt.Color(255, 255, 255);
  rt.Text(380 - w / 2, y, text);
}

void showpanel(game::Game& g) {
  g.rt.DrawBlock(g.assets.editor, 641, 0);
  g.rt.DrawBlock(g.assets.editor2, 0, 490);
}

void drawborder(game::Game& g, int twodeep, int item) {
  data::World& w = g.world;
  const int code = item < 2 ? game::kUnbreakable : game::kBreakable;
  const int left = w.roomx * game::kRoomCols, top = w.roomy * game::kRoomRows;
  // Each corner is set by both loops, with the same code. An inset of 1 gives the ring just inside
  // the outer one.
  auto ring = [&](int inset) {
    for (int c = inset; c < game::kRoomCols - inset; ++c) {
      w.setstage(left + c, top + inset, code);
      w.setstage(left + c, top + game::kRoomRows - 1 - inset, code);
    }
    for (int r = inset; r < game::kRoomRows - inset; ++r) {
      w.setstage(left + inset, top + r, code);
      w.setstage(left + game::kRoomCols - 1 - inset, top + r, code);
    }
  };
  ring(0);
  if (twodeep > 0) ring(1);
}

}  // namespace render
