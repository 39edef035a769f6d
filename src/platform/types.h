// Basic types shared by every part of the runtime: pixel surfaces and the handles the game holds.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// Handles are small positive integers; 0 means "none" or "failed", as the game expects.
using Image = int;
using Font = int;
using Sound = int;
using Channel = int;
using File = int;
using Dir = int;
using Bank = int;
using Timer = int;

// A 32-bit pixel picture, 0x00RRGGBB per pixel, rows top to bottom.
struct Surface {
  int w = 0;
  int h = 0;
  std::vector<std::uint32_t> px;

  Surface() = default;
  Surface(int width, int height, std::uint32_t fill = 0)
      : w(width), h(height), px(static_cast<std::size_t>(width) * height, fill) {}
  std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
  std::uint32_t& at(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

inline constexpr std::uint32_t rgb(int r, int g, int b) {
  return (static_cast<std::uint32_t>(r & 255) << 16) | (static_cast<std::uint32_t>(g & 255) << 8) |
         static_cast<std::uint32_t>(b & 255);
}

// A drawing target: the front buffer (the picture on show), the back buffer, or a frame of an
// image.
struct Buffer {
  static constexpr int kFront = -1;
  static constexpr int kBack = -2;
  int image = 0;  // kFront, kBack, or an image handle
  int frame = 0;
  bool operator==(const Buffer&) const = default;
};

// Display modes of Graphics, as the game names them.
enum class DisplayMode { FullScreen, Window, ScaledWindow };

// Thrown by End, by closing the window and by the headless frame limit; main() catches it.
struct EndProgram {
  std::string reason;
};

// A fault of the runtime itself (no display, broken library); never used for the game's own errors.
struct RuntimeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace platform
