/*
 * Runs the help screens as a loop of its own that draws, reads input and flips the buffer until
 * Esc is hit. Each pass paints the background and the control summary, turns the page if asked,
 * then draws that page and a flashing footer. The first page comes from a table of pictures and
 * captions. The other two are arrays of lines that share one template, which copies them into
 * g.tables.txt and draws from there, so that table still holds page text after the return.
 */
#include "render/instructions.h"

#include <string>

#include "game/game.h"
#include "game/screen.h"
#include "platform/keys.h"
#include "render/text.h"

namespace render {
namespace {

// The page counter wraps at this value. A higher count also needs a new case in the switch below,
// since its default branch would show the editor page again.
constexpr int kPages = 3;

struct Caption {
  const char* text;
  int x, y;
};

// What a legend picture is cut from.
enum Strip { kItems, kEnemies, kBricks, kDoors, kTwoPassFloor };

// The caption has its own screen position, not an offset from the picture, so moving a row means
// changing both pairs of coordinates.
struct LegendEntry {
  Strip strip;
  int frame, x, y;
  Caption caption;
};

// Item frames run in eights per kind, like the kind * 8 a landed weapon gets, so 17 is the second
// frame of kind 2.
constexpr LegendEntry kLegend[] = {
    {kItems, 1, 5, 70, {"KILLS MUMMIES", 50, 90}},
    {kItems, 9, 5, 118, {"KILLS MUMMIES", 50, 138}},
    {kItems, 17, 5, 166, {"BREAKS 2 LAYERS HORIZ.", 50, 182}},
    {kItems, 25, 5, 214, {"BREAKS 1 LAYER HORIZ.", 50, 230}},
    {kItems, 33, 5, 262, {"BREAKS 2 LAYERS VERT.", 50, 278}},
    {kItems, 41, 5, 310, {"BREAKS 1 LAYER VERT.", 50, 326}},
    {kItems, 49, 5, 358, {"COLLECT ALL TO EXIT", 50, 374}},
    {kTwoPassFloor, 31, -50, 400, {"2 PASSES FLOOR ", 50, 430}},
    {kDoors, 0, 0, 468, {"2 WAY PUSHABLE DOOR", 50, 488}},
    {kDoors, 12, 0, 520, {"1 WAY PUSHABLE DOOR", 50, 540}},
    {kEnemies, 22, 430, 70, {"STUPID MUMMY", 490, 90}},
    {kEnemies, 24, 430, 118, {"SMART MUMMY", 490, 138}},
    {kEnemies, 26, 430, 166, {"ROLLING MUMMY", 490, 182}},
    {kEnemies, 17, 430, 215, {"JUMPING MUMMY", 490, 230}},
    {kItems, 63, 430, 265, {"PUSHABLE STONE", 490, 278}},
    {kBricks, 18, 430, 325, {"2 PASSES LADDER", 490, 330}},
    {kBricks, 0, 430, 375, {"UNBREAKABLE TILE", 490, 380}},
    {kBricks, 1, 430, 425, {"BREAKABLE TILE", 490, 425}},
    {kBricks, 2, 430, 473, {"NORMAL LADDER", 490, 475}},
};

// The control summary at the top of every page; the headings are in the second font.
struct SummaryLine {
  const char* text;
  int x, y, font;
};

constexpr SummaryLine kSummary[] = {
    {"MAIN MENU CONTROLS :", 5, 10, 1},         {" - #$ UP/DOWN", 5, 30, 0},
    {" - SPACE/ENTER SELECT", 5, 50, 0},        {"IN GAME CONTROLS :", 360, 10, 1},
    {" - #$*+ UP/DOWN/RIGHT/LEFT", 360, 30, 0}, {" - SPACE JUMP/DIG/THROW", 360, 50, 0},
};

constexpr const char* kGamePage[] = {
    "GAME INSTRUCTIONS",
    "- Goal: collect all the gold, and get to the Exit.",
    "- Use: Tools to dig through breakable walls and floors.",
    "- Use: Knives and Boomerangs to stop the Mummies.",
    "- Watch out, Mummies never stay dead for long (they will regenerate).",
    "- When it's not moving, you can stand on the rolling Mummy.",
    "- Stones can be moved to reach items, block Mummies, and fill holes.",
    "- You can dig under stones to make them fall.",
    "- Sometimes items (Ruzo and Tools) are hidden behind other items (Stones and Ruzo).",
    "- Some tiles are invisible, and others can appear unexpectedly during play.",
    "- Some ladders and floors are of limited use before they disappear.",
    "- Sometimes you have to break through a wall or floor to find the next room.",
    "- If there is no adjacent room in a given direction then you can:",
    "   Move from one side of a room to another through the walls.",
    "   Move from the bottom to the top of a room through the floors.",
    "- If you get stuck or trapped, use F5 to restart the level.",
    "- If you can't pass a level, use F8 to see the solution replay for that level.",
    "- Use ESC or F1 to see the help screen during game play.",
    "- Use F3 to see all the rooms in a level.",
};

constexpr const char* kEditorPage[] = {
    "LEVEL EDITOR INSTRUCTIONS",
    "- Use F1 to display the level editor shortcut keys.",
    "- Use the space bar to toggle the Items list off and on.",
    "- Use the left mouse button to draw the selected item.",
    "- Use the right mouse button to erase an item.",
    "- After you save a level, you can press F8 to play it.",
    "- Playing it, will automatically create a solution replay for that level.",
    "- If you play the level again from the level editor, ...",
    "   it will record the solution again, overwriting the old one.",
    "- Right click a room on the rooms grid to erase the entire room.",
    "- Use F9 to draw a single border around the entire room.",
    "- Use F10 to draw a double border around the entire room.",
    "Tip:  draw floors first, then items, it's usually easier to ...",
    "       erase a floor later, than it is to add one.",
};

platform::Image stripimage(const game::Game& g, Strip s) {
  const game::Assets& a = g.assets;
  switch (s) {
    case kEnemies:
      return a.enemiesprite;
    case kBricks:
      return a.bricks;
    case kDoors:
      return a.doors;
    case kTwoPassFloor:
      return a.xdoor;
    // kItems has no case of its own and lands here, as would a strip added to the enum without a
    // case.
    default:
      return a.itemsprite;
  }
}

void legendpage(game::Game& g) {
  for (const LegendEntry& e : kLegend) {
    g.rt.DrawImage(stripimage(g, e.strip), e.x, e.y, e.frame);
    displaytext(g, e.caption.text, e.caption.x, e.caption.y, 0, 1);
  }
}

// A page of txt: the title in the bitmap font, the lines in the small font over a shadow one
// pixel down and right. `liney` gives each line's y, `highlighted` which lines are yellow.
template <std::size_t N, typename LineY, typename Yellow>
void textpage(game::Game& g, const char* const (&page)[N], LineY liney, Yellow highlighted) {
  platform::Runtime& rt = g.rt;
  auto& txt = g.tables.txt;
  // The shared table must hold at least the 19 entries of the longer page. The shorter page
  // overwrites only the first 14, so the line count has to come from N and not from the table.
  for (std::size_t k = 0; k < N; ++k) txt[k] = page[k];
  displaytext(g, txt[0], 0, 90, 1, 1);
  const int lines = static_cast<int>(N) - 1;
  rt.Color(0, 0, 0);
  // The shadows all go down before the lit text, so black is set once and no shadow can cover a
  // neighbouring line.
  for (int k = 1; k <= lines; ++k) rt.Text(6, liney(k) + 1, txt[k]);
  for (int k = 1; k <= lines; ++k) {
    if (highlighted(k))
      rt.Color(255, 255, 0);
    else
      rt.Color(255, 255, 255);
    rt.Text(5, liney(k), txt[k]);
  }
}

}  // namespace

void instructions(game::Game& g) {
  platform::Runtime& rt = g.rt;
  int page = 0;
  do {
    rt.Cls();
    rt.TileImage(g.assets.back, 0, 0, 9);
    for (const SummaryLine& l : kSummary) displaytext(g, l.text, l.x, l.y, 0, l.font);
    // A key and a click in the same frame turn one page.
    const int action = rt.KeyHit(g.keys.spacebar);
    // Read into its own variable: joining the two calls with || would skip MouseHit whenever the
    // key was hit, and the unread click could turn another page on the next pass.
    const int click = rt.MouseHit(1);
    if ((action | click) != 0) page = (page + 1) % kPages;

    switch (page) {
      case 0:
        legendpage(g);
        break;
      case 1:
        textpage(
            g, kGamePage, [](int k) { return 95 + 25 * k; },
            [](int k) { return k == 13 || k == 14; });
        break;
      default:
        textpage(
            g, kEditorPage, [](int k) { return k <= 11   ? 115 + 25 * k
                                               : k == 12 ? 450
                                                         : 470; },
            [](int k) { return k >= 12; });
        break;
    }

    flashingmsg(g, "SPACE*NEXT PAGE     ESC*MAIN MENU", 1000, 5, 580, 1, 0);
    game::showbuffer(g);
  } while (!rt.KeyHit(platform::key::kEsc));
  // Enter, keypad Enter or a click on these pages would otherwise choose again on the menu.
  rt.FlushKeys();
  rt.FlushMouse();
}

}  // namespace render
