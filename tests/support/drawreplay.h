// A tick's drawing replayed two ways: by the canvas, and by SDL's own blitter (SDL_BlitSurface
// with a colour key and run-length encoding, SDL_FillRect), into pictures of the same size. The
// benchmark times the two side by side; the tests hold their pictures byte for byte.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "game/game.h"
#include "platform/canvas.h"

namespace testing_support {

// The draws one tick of play (update and drawing) makes into the picture it shows.
std::vector<platform::DrawRecord> drawsOfATick(game::Game& g);

// Which draws a replay makes: the image and tile draws as they were (masked ones masked), the
// same with no mask at all, or the fills alone.
enum class ReplayPart { AsDrawn, Unmasked, Fills };

// Replays into an image of its own on the game's canvas.
class CanvasReplay {
 public:
  CanvasReplay(platform::Canvas& canvas, std::vector<platform::DrawRecord> draws, int w, int h);
  ~CanvasReplay();
  void run(ReplayPart part);
  const std::vector<std::uint32_t>& pixels();

 private:
  platform::Canvas& canvas_;
  std::vector<platform::DrawRecord> draws_;
  platform::Image target_;
};

// Replays with SDL: every frame drawn becomes an SDL surface over its pixels, keyed (with RLE)
// for masked draws.
class SdlReplay {
 public:
  SdlReplay(platform::Canvas& canvas, std::vector<platform::DrawRecord> draws, int w, int h);
  ~SdlReplay();
  SdlReplay(const SdlReplay&) = delete;
  SdlReplay& operator=(const SdlReplay&) = delete;
  void run(ReplayPart part);
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

 private:
  struct Frame {
    SDL_Surface* keyed = nullptr;
    SDL_Surface* plain = nullptr;
  };
  void blitFrame(const Frame& f, const platform::DrawRecord& d, bool masked, int x, int y);
  std::vector<platform::DrawRecord> draws_;
  std::map<std::pair<int, int>, Frame> frames_;
  std::vector<std::vector<std::uint32_t>> keep_;  // the pixels the surfaces point at
  std::vector<std::uint32_t> pixels_;
  SDL_Surface* target_ = nullptr;
};

}  // namespace testing_support
