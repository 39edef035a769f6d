// The colours of the tomb: warm sandstone and ochre, lapis and turquoise accents, gold for
// treasure, linen for the mummies. Every picture takes its colours from here so the game reads
// as one place.
#pragma once

#include "raster.h"

namespace assetgen::pal {

// Sand and stone.
inline constexpr Rgb kSandLight = rgb(240, 212, 150);
inline constexpr Rgb kSand = rgb(214, 172, 100);
inline constexpr Rgb kSandDark = rgb(152, 108, 54);
inline constexpr Rgb kSandDeep = rgb(92, 60, 28);
inline constexpr Rgb kOutline = rgb(40, 24, 14);  // the dark line around every sprite

// Treasure.
inline constexpr Rgb kGoldLight = rgb(255, 240, 150);
inline constexpr Rgb kGold = rgb(242, 196, 52);
inline constexpr Rgb kGoldDark = rgb(176, 120, 20);
inline constexpr Rgb kGoldDeep = rgb(110, 70, 10);

// Accents.
inline constexpr Rgb kLapis = rgb(40, 76, 160);
inline constexpr Rgb kLapisDark = rgb(22, 40, 96);
inline constexpr Rgb kTurquoise = rgb(56, 184, 168);
inline constexpr Rgb kOchre = rgb(184, 76, 40);
inline constexpr Rgb kOchreDark = rgb(116, 40, 22);
inline constexpr Rgb kNight = rgb(22, 18, 44);

// Linen and skin.
inline constexpr Rgb kLinen = rgb(232, 222, 196);
inline constexpr Rgb kLinenMid = rgb(190, 178, 148);
inline constexpr Rgb kLinenDark = rgb(128, 118, 94);
inline constexpr Rgb kSkin = rgb(232, 176, 128);
inline constexpr Rgb kSkinDark = rgb(186, 126, 84);

// Metal and wood.
inline constexpr Rgb kSteelLight = rgb(226, 230, 236);
inline constexpr Rgb kSteel = rgb(164, 170, 182);
inline constexpr Rgb kSteelDark = rgb(96, 100, 112);
inline constexpr Rgb kWoodLight = rgb(196, 136, 74);
inline constexpr Rgb kWood = rgb(150, 96, 48);
inline constexpr Rgb kWoodDark = rgb(96, 58, 28);

// One of the six brick themes: the stone of solid blocks, the weaker stone of breakable bricks,
// the mortar between them and the material of ladders.
struct Theme {
  const char* name;
  Rgb stoneLight, stone, stoneDark;
  Rgb brickLight, brick, brickDark;
  Rgb mortar;
  Rgb ladderLight, ladder, ladderDark;
  Rgb wallTint;  // the background walls of the theme, darker than the tiles
};

inline constexpr Theme kThemes[6] = {
    {"sandstone", rgb(244, 210, 140), rgb(212, 166, 92), rgb(146, 102, 48), rgb(236, 204, 146),
     rgb(222, 184, 120), rgb(168, 128, 74), rgb(104, 70, 34), rgb(200, 140, 76), rgb(150, 96, 46),
     rgb(90, 54, 24), rgb(118, 84, 46)},
    {"red granite", rgb(214, 120, 96), rgb(170, 74, 58), rgb(104, 40, 32), rgb(222, 150, 124),
     rgb(196, 116, 92), rgb(140, 76, 60), rgb(70, 26, 22), rgb(214, 174, 112), rgb(164, 122, 70),
     rgb(98, 68, 36), rgb(100, 44, 36)},
    {"limestone", rgb(238, 234, 220), rgb(198, 192, 174), rgb(130, 124, 110), rgb(236, 230, 206),
     rgb(214, 206, 180), rgb(160, 152, 128), rgb(96, 90, 78), rgb(176, 128, 74), rgb(132, 90, 48),
     rgb(80, 52, 26), rgb(112, 106, 94)},
    {"lapis", rgb(96, 140, 214), rgb(48, 88, 164), rgb(24, 46, 102), rgb(130, 168, 224),
     rgb(86, 124, 194), rgb(50, 80, 140), rgb(16, 26, 60), rgb(246, 210, 96), rgb(206, 158, 46),
     rgb(130, 90, 20), rgb(34, 50, 96)},
    {"malachite", rgb(98, 192, 140), rgb(42, 134, 96), rgb(18, 80, 56), rgb(136, 206, 164),
     rgb(84, 164, 120), rgb(44, 110, 78), rgb(12, 48, 34), rgb(222, 160, 88), rgb(176, 112, 52),
     rgb(104, 62, 26), rgb(30, 78, 60)},
    {"basalt", rgb(156, 150, 170), rgb(104, 100, 118), rgb(54, 50, 64), rgb(150, 146, 160),
     rgb(116, 112, 126), rgb(70, 66, 80), rgb(196, 152, 52), rgb(250, 214, 110), rgb(214, 166, 58),
     rgb(134, 94, 22), rgb(40, 38, 48)},
};

}  // namespace assetgen::pal
