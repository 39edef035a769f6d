/*
 * Places a picture in an output and maps points both ways through the resulting Placement, so both
 * mappings need the picture size it was fitted with.
 */
#include "platform/sdl/picture_fit.h"

#include <algorithm>
#include <cmath>

namespace platform {

Placement fitPicture(int outW, int outH, int picW, int picH, bool sharp) {
  if (outW <= 0 || outH <= 0 || picW <= 0 || picH <= 0)
    return {0, 0, std::max(outW, 0), std::max(outH, 0)};
  int w = 0, h = 0;
  // Zero when the picture exceeds the output on either axis; 640x480 in 1920x1080 gives min(3, 2)
  // = 2, so 1280x960 at (320, 60).
  const int whole = std::min(outW / picW, outH / picH);
  if (sharp && whole >= 1) {
    w = picW * whole;
    h = picH * whole;
  } else if (static_cast<long long>(outW) * picH <= static_cast<long long>(outH) * picW) {
    // Wider picture than output: the width decides.
    w = outW;
    h = static_cast<int>(static_cast<long long>(outW) * picH / picW);
  } else {
    h = outH;
    w = static_cast<int>(static_cast<long long>(outH) * picW / picH);
  }
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

void outputToPicture(const Placement& p, int picW, int picH, double ox, double oy, int& x, int& y) {
  if (p.w <= 0 || p.h <= 0) {
    x = y = 0;
    return;
  }
  x = static_cast<int>(std::floor((ox - p.x) * picW / p.w));
  y = static_cast<int>(std::floor((oy - p.y) * picH / p.h));
  // Positions on the bars land on the nearest edge pixel.
  x = std::clamp(x, 0, std::max(picW - 1, 0));
  y = std::clamp(y, 0, std::max(picH - 1, 0));
}

void pictureToOutput(const Placement& p, int picW, int picH, int x, int y, double& ox, double& oy) {
  // With p.x 320 and scale 2, pixel 10 gives 341, which outputToPicture floors from 10.5 back to
  // 10.
  ox = p.x + (x + 0.5) * p.w / std::max(picW, 1);
  oy = p.y + (y + 0.5) * p.h / std::max(picH, 1);
}

}  // namespace platform
