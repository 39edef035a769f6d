// The text sources of assets/ (note lists, pixel art, texts), compiled in by the build.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "raster.h"

namespace assetgen {

// The text of assets/<name>, e.g. "music/Title.txt"; throws when there is no such source.
std::string_view sourceText(std::string_view name);

// Pixel art written as text (assets/pixelart/*.txt): a block starts with "art NAME W H", then
// H rows of W characters; "." is transparent and every other character is looked up in the
// block's "key C R G B" lines, or, without one, means the placeholder colour (1, 1, 1) that a
// caller recolours.
Picture pixelArt(std::string_view file, std::string_view name);

// Lines of a text source with comments ("#" to the end of the line) and blank lines removed.
std::vector<std::string> sourceLines(std::string_view name);

}  // namespace assetgen
