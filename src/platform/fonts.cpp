// TrueType text through SDL2_ttf. The game's strings are Latin-1 bytes; each text is rendered
// once into a coverage picture and kept, because the same help lines are drawn every frame.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas.h"

namespace platform {

namespace {

constexpr std::size_t kCachedTextsPerFont = 64;

struct CachedText {
  std::string text;
  Surface coverage;
  std::uint64_t lastUse = 0;
};

struct LoadedFont {
  std::vector<std::uint8_t> bytes;  // TTF reads the face from here for as long as it is open
  TTF_Font* font = nullptr;
  std::vector<CachedText> cache;

  ~LoadedFont() {
    if (font != nullptr) TTF_CloseFont(font);
  }
};

void latin1ToUtf8(const std::string& s, std::string& out) {
  out.clear();
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
}

bool styleNameHas(TTF_Font* font, const char* word) {
  const char* name = TTF_FontFaceStyleName(font);
  return name != nullptr && std::strstr(name, word) != nullptr;
}

std::uint32_t be32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// A TrueType or OpenType file is whole when every table its directory lists lies inside it. The
// library opens a file cut short all the same, and its glyphs then come out blank or not at all.
// Other kinds of font file are left to the library.
bool fontWhole(const std::vector<std::uint8_t>& b) {
  if (b.size() < 12) return false;
  const std::uint32_t version = be32(b.data());
  if (version != 0x00010000u && version != 0x4F54544Fu /* OTTO */ &&
      version != 0x74727565u /* true */)
    return true;
  const std::size_t tables = (static_cast<std::size_t>(b[4]) << 8) | b[5];
  if (tables == 0 || tables > (b.size() - 12) / 16) return false;
  for (std::size_t i = 0; i < tables; ++i) {
    const std::uint8_t* record = &b[12 + 16 * i];
    const std::uint32_t offset = be32(record + 8);
    const std::uint32_t length = be32(record + 12);
    if (offset > b.size() || length > b.size() - offset) return false;
  }
  return true;
}

}  // namespace

struct FontStore::Impl {
  bool ttfReady = false;
  std::vector<std::unique_ptr<LoadedFont>> fonts;  // index = handle - 1; freed slots stay empty
  Surface empty;
  std::string utf8;  // reused for every conversion
  std::uint64_t clock = 0;

  LoadedFont* find(Font f) {
    if (f < 1 || f > static_cast<int>(fonts.size())) return nullptr;
    return fonts[static_cast<std::size_t>(f) - 1].get();
  }
};

// SDL_ttf counts its initialisations, so every store takes one and gives it back.
FontStore::FontStore() : impl_(std::make_unique<Impl>()) {
  impl_->ttfReady = TTF_Init() == 0;
}

FontStore::~FontStore() {
  impl_->fonts.clear();
  if (impl_->ttfReady) TTF_Quit();
}

Font FontStore::load(std::vector<std::uint8_t> bytes, int height, bool bold, bool italic,
                     bool underline) {
  if (!impl_->ttfReady || bytes.empty() || height <= 0 ||
      bytes.size() > static_cast<std::size_t>(INT32_MAX) || !fontWhole(bytes)) {
    return 0;
  }
  auto loaded = std::make_unique<LoadedFont>();
  loaded->bytes = std::move(bytes);
  SDL_RWops* rw = SDL_RWFromConstMem(loaded->bytes.data(), static_cast<int>(loaded->bytes.size()));
  if (rw == nullptr) return 0;
  loaded->font = TTF_OpenFontRW(rw, 1, height);
  if (loaded->font == nullptr) return 0;
  // The height asked for is the height of a line in pixels, as the game lays its text out;
  // a TrueType point size gives taller lines, so the size comes down until a line fits.
  for (int size = height; size > 1 && TTF_FontHeight(loaded->font) > height;)
    TTF_SetFontSize(loaded->font, --size);
  // A bold or italic file already has that look; emboldening it again would smear the glyphs.
  int style = TTF_STYLE_NORMAL;
  if (bold && !styleNameHas(loaded->font, "Bold")) style |= TTF_STYLE_BOLD;
  if (italic && !styleNameHas(loaded->font, "Italic") && !styleNameHas(loaded->font, "Oblique")) {
    style |= TTF_STYLE_ITALIC;
  }
  if (underline) style |= TTF_STYLE_UNDERLINE;
  if (style != TTF_STYLE_NORMAL) TTF_SetFontStyle(loaded->font, style);
  impl_->fonts.push_back(std::move(loaded));
  return static_cast<Font>(impl_->fonts.size());
}

void FontStore::free(Font f) {
  if (impl_->find(f) == nullptr) return;
  impl_->fonts[static_cast<std::size_t>(f) - 1].reset();
  if (current_ == f) current_ = 0;
}

int FontStore::stringWidth(const std::string& s) {
  LoadedFont* font = impl_->find(current_);
  if (font == nullptr || s.empty()) return 0;
  for (const CachedText& c : font->cache) {
    if (c.text == s) return c.coverage.w;
  }
  latin1ToUtf8(s, impl_->utf8);
  int w = 0;
  int h = 0;
  if (TTF_SizeUTF8(font->font, impl_->utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

int FontStore::stringHeight(const std::string&) {
  LoadedFont* font = impl_->find(current_);
  return font == nullptr ? 0 : TTF_FontHeight(font->font);
}

const Surface& FontStore::render(const std::string& s) {
  LoadedFont* font = impl_->find(current_);
  if (font == nullptr || s.empty()) return impl_->empty;
  const std::uint64_t now = ++impl_->clock;
  for (CachedText& c : font->cache) {
    if (c.text == s) {
      c.lastUse = now;
      return c.coverage;
    }
  }

  latin1ToUtf8(s, impl_->utf8);
  SDL_Surface* glyphs =
      TTF_RenderUTF8_Blended(font->font, impl_->utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (glyphs == nullptr) return impl_->empty;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(glyphs);
  if (argb == nullptr) return impl_->empty;
  if (SDL_LockSurface(argb) != 0) {
    SDL_FreeSurface(argb);
    return impl_->empty;
  }

  CachedText* slot = nullptr;
  if (font->cache.size() < kCachedTextsPerFont) {
    slot = &font->cache.emplace_back();
  } else {
    slot = &font->cache.front();
    for (CachedText& c : font->cache) {
      if (c.lastUse < slot->lastUse) slot = &c;
    }
  }
  slot->text = s;
  slot->lastUse = now;
  slot->coverage = Surface(argb->w, argb->h);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::size_t>(y) * argb->pitch);
    std::uint32_t* out = slot->coverage.px.data() + static_cast<std::size_t>(y) * argb->w;
    for (int x = 0; x < argb->w; ++x) out[x] = row[x] >> 24;
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return slot->coverage;
}

}  // namespace platform
