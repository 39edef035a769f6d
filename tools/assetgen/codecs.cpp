/*
 * Encodes pictures as PNG, BMP or JPEG bytes in memory and decodes such bytes back into a picture.
 * Each encoder passes saveWith a lambda, which writes an RGB24 copy of the pixels to a memory
 * stream. Decoding converts whatever the loader returns to the same layout, so alpha is dropped. A
 * failed surface, encode or decode throws std::runtime_error.
 */
#include "codecs.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

namespace assetgen {
namespace {

// An SDL surface in RGB24 that shares nothing with the picture; freed by the caller.
SDL_Surface* toSurface(const Picture& p) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, p.width(), p.height(), 24, SDL_PIXELFORMAT_RGB24);
  if (!s) throw std::runtime_error(std::string("SDL_CreateRGBSurface: ") + SDL_GetError());
  auto* base = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < p.height(); ++y) {
    // Step rows by pitch, not by 3 * width, because SDL may pad them: 5 pixels fill 15 bytes but
    // can occupy 16.
    std::uint8_t* row = base + static_cast<std::size_t>(y) * s->pitch;
    for (int x = 0; x < p.width(); ++x) {
      const Rgb c = p.get(x, y);
      row[3 * x] = c.r;
      row[3 * x + 1] = c.g;
      row[3 * x + 2] = c.b;
    }
  }
  return s;
}

}  // namespace

namespace {

// Runs an SDL encoder into memory. SDL_RWFromMem needs its size up front, so it gets room for
// the raw pixels and more: no picture here compresses worse than that.
template <class Encode>
Bytes saveWith(const Picture& p, const char* what, Encode encode) {
  SDL_Surface* s = toSurface(p);
  Bytes buf(static_cast<std::size_t>(p.width()) * p.height() * 4 + 65536);
  SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
  const int rc = encode(s, rw);
  // The stream position is the file's length, so it must be read before the stream is closed.
  const Sint64 written = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  // Stream and surface are already released here, so throwing leaks neither.
  if (rc != 0 || written <= 0) throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
  buf.resize(static_cast<std::size_t>(written));
  return buf;
}

}  // namespace

Bytes encodePng(const Picture& p) {
  // The 0 keeps the encoder from closing the stream, which saveWith still has to query.
  return saveWith(p, "IMG_SavePNG",
                  [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
}

Bytes encodeBmp(const Picture& p) {
  return saveWith(p, "SDL_SaveBMP",
                  [](SDL_Surface* s, SDL_RWops* rw) { return SDL_SaveBMP_RW(s, rw, 0); });
}

Bytes encodeJpeg(const Picture& p, int quality) {
  return saveWith(p, "IMG_SaveJPG", [quality](SDL_Surface* s, SDL_RWops* rw) {
    return IMG_SaveJPG_RW(s, rw, 0, quality);
  });
}

Picture decodeImage(const Bytes& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL2_image close the stream, on failure too.
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  if (!s) throw std::runtime_error(std::string("IMG_Load: ") + IMG_GetError());
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(s);
  if (!c) throw std::runtime_error(std::string("SDL_ConvertSurface: ") + SDL_GetError());
  Picture p(c->w, c->h);
  const auto* base = static_cast<const std::uint8_t*>(c->pixels);
  for (int y = 0; y < c->h; ++y) {
    const std::uint8_t* row = base + static_cast<std::size_t>(y) * c->pitch;
    for (int x = 0; x < c->w; ++x) p.set(x, y, rgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]));
  }
  SDL_FreeSurface(c);
  return p;
}

}  // namespace assetgen
