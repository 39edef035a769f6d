// File encoders for the generated pictures, through SDL2 and SDL2_image (libpng, libjpeg), whose
// output depends on the pixels alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"

namespace assetgen {

using Bytes = std::vector<std::uint8_t>;

Bytes encodePng(const Picture& p);
Bytes encodeBmp(const Picture& p);
// Quality 1..100. JPEG never keeps a colour exact, so no JPEG relies on a mask colour.
Bytes encodeJpeg(const Picture& p, int quality);
// Decodes a JPEG or PNG with SDL2_image (used to check what the game will see).
Picture decodeImage(const Bytes& bytes);

// One generated file: its path below the output folder and its contents.
struct OutFile {
  std::string path;
  Bytes bytes;
};

}  // namespace assetgen
