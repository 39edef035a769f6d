/*
 * Records the draws that one game tick makes to the shown buffer and repeats them in two ways,
 * through the game's own canvas and through SDL, each into a picture of its own. Both replays keep
 * the draw list and walk it in its recorded order, since later draws cover earlier ones. The
 * canvas replay looks up its images while running, so the canvas must outlive it; the SDL replay
 * copies the frames it needs when built and then runs without the canvas.
 */
#include "support/drawreplay.h"

#include <algorithm>

#include "play/gameloop.h"

namespace testing_support {

namespace {

using platform::DrawRecord;

// The first tile position at or before `from` for tiles of `size` anchored at `anchor`.
int firstTile(int from, int anchor, int size) {
  // The remainder of a negative number is negative in C++, hence the second step: from 0, anchor
  // 5, size 16 gives -5, then 11, so the first tile starts at -11 and the next at 5.
  const int r = ((from - anchor) % size + size) % size;
  return from - r;
}

}  // namespace

std::vector<DrawRecord> drawsOfATick(game::Game& g) {
  std::vector<DrawRecord> all;
  g.rt.canvas().recordDraws(&all);
  play::updategame(g);
  play::rendergame(g);
  // The canvas was given the address of a local list, so recording must stop before this function
  // returns.
  g.rt.canvas().recordDraws(nullptr);
  const platform::Buffer shown = g.rt.ImageBuffer(g.assets.bufferimg);
  std::vector<DrawRecord> draws;
  for (const DrawRecord& d : all)
    if (d.target == shown) draws.push_back(d);
  return draws;
}

CanvasReplay::CanvasReplay(platform::Canvas& canvas, std::vector<DrawRecord> draws, int w, int h)
    : canvas_(canvas), draws_(std::move(draws)), target_(canvas.createImage(w, h, 1)) {}

CanvasReplay::~CanvasReplay() {
  canvas_.freeImage(target_);
}

void CanvasReplay::run(ReplayPart part) {
  platform::Canvas& c = canvas_;
  const platform::Buffer before = c.buffer();
  c.setBuffer({target_, 0});
  c.setOrigin(0, 0);
  for (const DrawRecord& d : draws_) {
    // Fills and pictures never mix in one run: the fills part skips everything else, and the other
    // parts skip fills.
    if ((part == ReplayPart::Fills) != (d.kind == DrawRecord::Kind::Fill)) continue;
    c.setViewport(d.clipX0, d.clipY0, d.clipX1 - d.clipX0, d.clipY1 - d.clipY0);
    const bool masked = part == ReplayPart::AsDrawn && d.masked;
    const platform::ImageData* img = c.image(d.img);
    switch (d.kind) {
      case DrawRecord::Kind::Image:
        // The recorded position is the picture's corner, which the SDL replay uses as it stands;
        // here the handle is added because the canvas places images by it.
        c.drawImageRect(d.img, d.x + img->handleX, d.y + img->handleY, d.sx, d.sy, d.w, d.h,
                        d.frame, masked);
        break;
      case DrawRecord::Kind::Tile:
        // The colour shows only through masked pixels, so an unmasked run leaves it out.
        if (d.overColour && masked) {
          c.setColor((d.colour >> 16) & 255, (d.colour >> 8) & 255, d.colour & 255);
          c.rectAndTile(d.clipX0, d.clipY0, d.clipX1 - d.clipX0, d.clipY1 - d.clipY0, d.img, d.x,
                        d.y, d.frame);
        } else {
          c.tileImage(d.img, d.x, d.y, d.frame, masked);
        }
        break;
      case DrawRecord::Kind::Fill:
        c.setColor((d.colour >> 16) & 255, (d.colour >> 8) & 255, d.colour & 255);
        c.rect(d.x, d.y, d.w, d.h, true);
        break;
    }
  }
  c.setBuffer(before);
}

const std::vector<std::uint32_t>& CanvasReplay::pixels() {
  return canvas_.image(target_)->frames[0].px;
}

SdlReplay::SdlReplay(platform::Canvas& canvas, std::vector<DrawRecord> draws, int w, int h)
    : draws_(std::move(draws)), pixels_(static_cast<std::size_t>(w) * h, 0) {
  target_ =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGB888);
  for (const DrawRecord& d : draws_) {
    if (d.kind == DrawRecord::Kind::Fill) continue;
    const auto key = std::make_pair(d.img, d.frame);
    if (frames_.count(key)) continue;
    const platform::ImageData* img = canvas.image(d.img);
    const platform::Surface& s = img->frames[static_cast<std::size_t>(d.frame)];
    // The surfaces borrow this copy's pixels. Growing the list moves the inner vectors but not
    // their pixel storage, so earlier pointers stay good.
    keep_.push_back(s.px);
    void* px = keep_.back().data();
    Frame f;
    f.plain = SDL_CreateRGBSurfaceWithFormatFrom(px, s.w, s.h, 32, s.w * 4, SDL_PIXELFORMAT_RGB888);
    f.keyed = SDL_CreateRGBSurfaceWithFormatFrom(px, s.w, s.h, 32, s.w * 4, SDL_PIXELFORMAT_RGB888);
    // The surface format has no alpha, so the key keeps only the low 24 bits.
    SDL_SetColorKey(f.keyed, SDL_TRUE, img->mask & 0x00FFFFFFu);
    SDL_SetSurfaceRLE(f.keyed, 1);
    frames_[key] = f;
  }
}

SdlReplay::~SdlReplay() {
  for (auto& [key, f] : frames_) {
    SDL_FreeSurface(f.keyed);
    SDL_FreeSurface(f.plain);
  }
  SDL_FreeSurface(target_);
}

void SdlReplay::blitFrame(const Frame& f, const DrawRecord& d, bool masked, int x, int y) {
  SDL_Surface* src = masked ? f.keyed : f.plain;
  SDL_Rect from{d.sx, d.sy, d.w, d.h};
  SDL_Rect to{x, y, 0, 0};
  SDL_BlitSurface(src, d.kind == DrawRecord::Kind::Image ? &from : nullptr, target_, &to);
}

void SdlReplay::run(ReplayPart part) {
  for (const DrawRecord& d : draws_) {
    if ((part == ReplayPart::Fills) != (d.kind == DrawRecord::Kind::Fill)) continue;
    SDL_Rect clip{d.clipX0, d.clipY0, d.clipX1 - d.clipX0, d.clipY1 - d.clipY0};
    SDL_SetClipRect(target_, &clip);
    const bool masked = part == ReplayPart::AsDrawn && d.masked;
    if (d.kind == DrawRecord::Kind::Fill) {
      SDL_Rect box{d.x, d.y, d.w, d.h};
      SDL_FillRect(target_, &box, d.colour);
      continue;
    }
    // The constructor made an entry for each image and frame drawn, so this lookup finds one.
    const Frame& f = frames_.at({d.img, d.frame});
    if (d.kind == DrawRecord::Kind::Image) {
      blitFrame(f, d, masked, d.x, d.y);
      continue;
    }
    // Tiles: SDL has no tiling, so one blit per copy over the clip.
    if (d.overColour && masked) SDL_FillRect(target_, &clip, d.colour);
    const int fw = f.plain->w, fh = f.plain->h;
    // With a clip from 0 to 40, anchor 5 and size 16, copies start at -11, 5, 21 and 37; the clip
    // rectangle trims the outer two.
    for (int ty = firstTile(d.clipY0, d.y, fh); ty < d.clipY1; ty += fh)
      for (int tx = firstTile(d.clipX0, d.x, fw); tx < d.clipX1; tx += fw)
        blitFrame(f, d, masked, tx, ty);
  }
}

}  // namespace testing_support
