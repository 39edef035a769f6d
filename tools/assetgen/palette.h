// The colours of the tomb, from assets/palette.txt (the build writes them into palette_data.h).
// Every picture takes its colours from here so the game reads as one place.
#pragma once

#include "raster.h"

namespace assetgen::pal {

// One of the six brick themes: the stone of solid blocks, the weaker stone of breakable bricks,
// the mortar between them, the material of ladders and the dark wall behind the tiles.
struct Theme {
  const char* name;
  Rgb stoneLight, stone, stoneDark;
  Rgb brickLight, brick, brickDark;
  Rgb mortar;
  Rgb ladderLight, ladder, ladderDark;
  Rgb wallTint;
};

#include "palette_data.h"

}  // namespace assetgen::pal
