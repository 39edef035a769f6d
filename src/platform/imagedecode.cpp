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

std::uint32_t be32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// A PNG is whole when its chunks follow one another, each inside the file, up to the end chunk.
bool pngWhole(const std::vector<std::uint8_t>& b) {
  std::size_t i = 8;
  while (b.size() - i >= 12) {
    const std::uint32_t length = be32(&b[i]);
    if (length > b.size() - i - 12) return false;
    if (std::memcmp(&b[i + 4], "IEND", 4) == 0) return true;
    i += 12 + length;
  }
  return false;
}

// A JPEG is whole when its segments follow one another up to the end-of-image marker. The
// decoder would fill a picture cut short with grey and call it a success.
bool jpegWhole(const std::vector<std::uint8_t>& b) {
  const std::size_t n = b.size();
  auto restart = [](std::uint8_t m) { return m >= 0xD0 && m <= 0xD7; };
  std::size_t i = 2;
  while (i + 1 < n) {
    if (b[i] != 0xFF) return false;
    const std::uint8_t marker = b[i + 1];
    if (marker == 0xFF) {  // fill before a marker
      ++i;
      continue;
    }
    i += 2;
    if (marker == 0xD9) return true;
    if (marker == 0x01 || restart(marker)) continue;  // markers without a length
    if (i + 1 >= n) return false;
    const std::size_t length = (static_cast<std::size_t>(b[i]) << 8) | b[i + 1];
    if (length < 2 || length > n - i) return false;
    i += length;
    if (marker == 0xDA) {
      // The coded scan runs up to the next marker; a 0xFF inside it is followed by 0 or a restart.
      while (i + 1 < n && !(b[i] == 0xFF && b[i + 1] != 0 && !restart(b[i + 1]))) ++i;
    }
  }
  return false;
}

// Pictures cut short are refused rather than shown half made. BMP files need no test here: their
// reader fails on missing rows by itself.
bool whole(const std::vector<std::uint8_t>& b) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return pngWhole(b);
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return jpegWhole(b);
  return true;
}

}  // namespace

bool decodeImage(const std::vector<std::uint8_t>& bytes, Surface& out) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  if (!whole(bytes)) return false;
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
