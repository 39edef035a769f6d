// Picture decoding and PNG encoding through SDL2_image. Neither needs a video subsystem, so the
// headless runtime and the build tools use the very same code as the game.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/canvas.h"

namespace platform {

namespace {

// IMG_Init only loads what is missing, so calling it before each use costs nothing.
void ensureCodecs() {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

// An SDL stream that appends everything written to it to a byte vector.
struct VectorSink {
  std::vector<std::uint8_t>* bytes;
  std::size_t pos;
};

VectorSink* sinkOf(SDL_RWops* rw) {
  return static_cast<VectorSink*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL sinkSize(SDL_RWops* rw) {
  return static_cast<Sint64>(sinkOf(rw)->bytes->size());
}

Sint64 SDLCALL sinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  VectorSink* s = sinkOf(rw);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(s->pos);
  if (whence == RW_SEEK_END) base = static_cast<Sint64>(s->bytes->size());
  const Sint64 to = base + offset;
  if (to < 0) return -1;
  s->pos = static_cast<std::size_t>(to);
  return to;
}

size_t SDLCALL sinkRead(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}

size_t SDLCALL sinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  VectorSink* s = sinkOf(rw);
  const std::size_t n = size * count;
  if (s->pos + n > s->bytes->size()) s->bytes->resize(s->pos + n);
  if (n > 0) std::memcpy(s->bytes->data() + s->pos, data, n);
  s->pos += n;
  return count;
}

int SDLCALL sinkClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

bool decodeImage(const std::vector<std::uint8_t>& bytes, Surface& out) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  ensureCodecs();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return false;
  SDL_Surface* loaded = IMG_Load_RW(rw, 1);
  if (loaded == nullptr) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (argb == nullptr) return false;
  if (argb->w <= 0 || argb->h <= 0 || SDL_LockSurface(argb) != 0) {
    SDL_FreeSurface(argb);
    return false;
  }
  out = Surface(argb->w, argb->h);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::size_t>(y) * argb->pitch);
    std::uint32_t* dst = out.px.data() + static_cast<std::size_t>(y) * out.w;
    // Transparency is the image's mask colour, never its alpha channel.
    for (int x = 0; x < argb->w; ++x) dst[x] = row[x] & 0x00FFFFFFu;
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

std::vector<std::uint8_t> encodePng(const Surface& s) {
  std::vector<std::uint8_t> bytes;
  if (s.w <= 0 || s.h <= 0) return bytes;
  ensureCodecs();
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 24, SDL_PIXELFORMAT_RGB24);
  if (rgb == nullptr) return bytes;
  auto* pixels = static_cast<std::uint8_t*>(rgb->pixels);
  for (int y = 0; y < s.h; ++y) {
    std::uint8_t* row = pixels + static_cast<std::size_t>(y) * rgb->pitch;
    for (int x = 0; x < s.w; ++x) {
      const std::uint32_t p = s.at(x, y);
      row[3 * x] = static_cast<std::uint8_t>(p >> 16);
      row[3 * x + 1] = static_cast<std::uint8_t>(p >> 8);
      row[3 * x + 2] = static_cast<std::uint8_t>(p);
    }
  }
  VectorSink sink{&bytes, 0};
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) {
    SDL_FreeSurface(rgb);
    return bytes;
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = sinkSize;
  rw->seek = sinkSeek;
  rw->read = sinkRead;
  rw->write = sinkWrite;
  rw->close = sinkClose;
  rw->hidden.unknown.data1 = &sink;
  const int result = IMG_SavePNG_RW(rgb, rw, 1);
  SDL_FreeSurface(rgb);
  if (result != 0) bytes.clear();
  return bytes;
}

}  // namespace platform
