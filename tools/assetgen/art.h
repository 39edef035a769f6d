// Builders of every picture the game loads. The strips are built first into an Atlas, because
// the panels, help screens and maps reuse their frames.
#pragma once

#include <string>
#include <vector>

#include "codecs.h"
#include "raster.h"

namespace assetgen {

class TrueType;

using Frames = std::vector<Picture>;

struct Atlas {
  Frames font0, font1;  // optAlpha.png, optAlpha2.png: 16 x 16, characters 32..90
  Frames fsfont;        // 8 x 8, characters 32..126
  Frames fsarrows;      // 16 x 16 up, down
  Picture fspointer;
  Frames bricks, hdig, vdig, back, status, map, map2;
  Frames items, xdoor, doors, player, enemies;
  Frames arrow, buttons;
};

// Fonts and the file selector's small pictures (art_fonts.cpp).
Frames buildGameFont(int style);  // 0: gold (optAlpha), 1: pale stone (optAlpha2)
Frames buildSmallFont();
Frames buildSelectorArrows();
Picture buildSelectorPointer();
// Writes text in a 16 x 16 game font the way the game does: glyph i at x + 16 * (i + 1).
void drawGameText(Picture& p, const Frames& font, const std::string& text, int x, int y);
// The same, centred on cx.
void drawGameTextCentred(Picture& p, const Frames& font, const std::string& text, int cx, int y);

// Tiles, backgrounds, decorations and the map miniatures (art_tiles.cpp).
Frames buildBricks();
Frames buildWallCrumbles();   // HDigBlok.png
Frames buildFloorCrumbles();  // VDigBlok.png
Frames buildBackgrounds();
Frames buildDecorations();
Frames buildMapTiles(const Atlas& a);  // needs items, enemies, player
Frames buildMapLarge(const Atlas& a);  // needs xdoor

// Items, the exit door, doors and coffins (art_props.cpp).
Frames buildItems();
Frames buildExitDoor(const Frames& player);
Frames buildDoors();

// The explorer and the mummies (art_actors.cpp).
Frames buildPlayer();
Frames buildEnemies();

// Shrinks a picture to w x h by area sampling; keeps the mask colour exact.
Picture shrink(const Picture& p, int w, int h);

// Screens, panels and prompts (art_screens.cpp).
Frames buildMenuArrow();
Frames buildLevelButtons(const Atlas& a);
std::vector<OutFile> buildScreens(const Atlas& a, TrueType& tt);

// The desktop icon, size x size pixels (art_icon.cpp).
Picture buildIcon(const Atlas& a, int size);

}  // namespace assetgen
