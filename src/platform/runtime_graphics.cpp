// The runtime's drawing, image and text commands: thin shells over the canvas, plus the places
// where files are read (pictures and fonts).
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace platform {

namespace {

// Takes a host path and goes round the game's file layer, so the rules for game paths do not apply
// here. If the file cannot be opened, out keeps what it held; otherwise its contents are replaced.
bool readHostFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
  // Binary mode keeps Windows from translating line endings, which would corrupt a font.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Stream buffer iterators copy each byte as it is, whereas formatted reading would skip
  // whitespace.
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string lowerCase(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, and a byte above 127 is negative where char is signed.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// ---- Display ----

int Runtime::GraphicsWidth() const {
  return canvas_.screenWidth();
}
int Runtime::GraphicsHeight() const {
  return canvas_.screenHeight();
}
void Runtime::SetBuffer(Buffer b) {
  canvas_.setBuffer(b);
}
Buffer Runtime::GraphicsBuffer() const {
  return canvas_.buffer();
}

void Runtime::CopyRect(int sx, int sy, int w, int h, int dx, int dy, Buffer src, Buffer dst) {
  canvas_.copyRect(sx, sy, w, h, dx, dy, src, dst);
}

void Runtime::Cls() {
  canvas_.cls();
}
void Runtime::ClsColor(int r, int g, int b) {
  canvas_.setClsColor(r, g, b);
}
void Runtime::Color(int r, int g, int b) {
  canvas_.setColor(r, g, b);
}

// Returns nothing: the pixel's colour becomes the current drawing colour, replacing the one set by
// Color, and the game then reads it through ColorRed, ColorGreen and ColorBlue.
void Runtime::GetColor(int x, int y) {
  const std::uint32_t p = canvas_.readPixel(x, y);
  // The pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the bits above are
  // dropped. A pixel of 0xFF8040 sets 255, 128, 64.
  canvas_.setColor(static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                   static_cast<int>(p & 255));
}

int Runtime::ColorRed() const {
  // Unpacks the same layout as GetColor, so the three Color getters must change together with it
  // if the canvas ever packs colours differently.
  return static_cast<int>((canvas_.color() >> 16) & 255);
}
int Runtime::ColorGreen() const {
  return static_cast<int>((canvas_.color() >> 8) & 255);
}
int Runtime::ColorBlue() const {
  return static_cast<int>(canvas_.color() & 255);
}

void Runtime::Rect(int x, int y, int w, int h, int solid) {
  // Every value except 0 counts as solid, so -1 does as well as 1.
  canvas_.rect(x, y, w, h, solid != 0);
}
void Runtime::Line(int x1, int y1, int x2, int y2) {
  canvas_.line(x1, y1, x2, y2);
}
void Runtime::Plot(int x, int y) {
  canvas_.plot(x, y);
}
void Runtime::Viewport(int x, int y, int w, int h) {
  canvas_.setViewport(x, y, w, h);
}
void Runtime::Origin(int x, int y) {
  canvas_.setOrigin(x, y);
}

// ---- Images ----

Image Runtime::LoadImage(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  // A file that cannot be read gives handle 0 before the canvas is involved.
  if (!readFileBytes(path, bytes)) return 0;
  return canvas_.loadImage(bytes);
}

Image Runtime::LoadAnimImage(const std::string& path, int cellW, int cellH, int first, int count) {
  std::vector<std::uint8_t> bytes;
  if (!readFileBytes(path, bytes)) return 0;
  return canvas_.loadAnimImage(bytes, cellW, cellH, first, count);
}

Image Runtime::CreateImage(int w, int h, int frames) {
  return canvas_.createImage(w, h, frames);
}
Image Runtime::CopyImage(Image img) {
  return canvas_.copyImage(img);
}
void Runtime::FreeImage(Image img) {
  canvas_.freeImage(img);
}
void Runtime::MaskImage(Image img, int r, int g, int b) {
  canvas_.maskImage(img, r, g, b);
}
void Runtime::HandleImage(Image img, int x, int y) {
  canvas_.handleImage(img, x, y);
}

void Runtime::DrawImage(Image img, int x, int y, int frame) {
  // The last argument is the whole difference from DrawBlock, which makes the same canvas call
  // with false. The Rect and Tile pairs below are split in the same way.
  canvas_.drawImage(img, x, y, frame, true);
}

void Runtime::DrawBlock(Image img, int x, int y, int frame) {
  canvas_.drawImage(img, x, y, frame, false);
}

void Runtime::DrawImageRect(Image img, int x, int y, int rx, int ry, int rw, int rh, int frame) {
  canvas_.drawImageRect(img, x, y, rx, ry, rw, rh, frame, true);
}

void Runtime::DrawBlockRect(Image img, int x, int y, int rx, int ry, int rw, int rh, int frame) {
  canvas_.drawImageRect(img, x, y, rx, ry, rw, rh, frame, false);
}

void Runtime::TileImage(Image img, int x, int y, int frame) {
  canvas_.tileImage(img, x, y, frame, true);
}

void Runtime::RectAndTileImage(int x, int y, int w, int h, Image img, int tx, int ty, int frame) {
  // This has its own canvas routine instead of calling Rect and TileImage, so a change to how
  // either of those draws has to be matched there to keep the pixels the same.
  canvas_.rectAndTile(x, y, w, h, img, tx, ty, frame);
}

void Runtime::TileBlock(Image img, int x, int y, int frame) {
  canvas_.tileImage(img, x, y, frame, false);
}

int Runtime::ImageWidth(Image img) {
  return canvas_.imageWidth(img);
}
int Runtime::ImageHeight(Image img) {
  return canvas_.imageHeight(img);
}

bool Runtime::ImagesOverlap(Image a, int ax, int ay, Image b, int bx, int by) {
  return canvas_.imagesOverlap(a, ax, ay, b, bx, by);
}

bool Runtime::ImagesCollide(Image a, int ax, int ay, int aframe, Image b, int bx, int by,
                            int bframe) {
  return canvas_.imagesCollide(a, ax, ay, aframe, b, bx, by, bframe);
}

// ---- Text ----

Font Runtime::LoadFont(const std::string& name, int height, bool bold, bool italic,
                       bool underline) {
  std::vector<std::uint8_t> bytes;
  // The name matches in any case, so "System" works too, and no game font file called system.ttf
  // can be reached through this command.
  if (lowerCase(name) == "system") {
    // The system font ships beside the game: a condensed face, so the game's long help lines
    // fit the screen, in a regular and a bold file; the bold one stands in for both.
    const std::filesystem::path folder(startFolder());
    // The order matters: a regular request tries the regular file and falls back to the bold one,
    // while a bold request goes straight to the bold file and never falls back to the regular.
    // Only bold affects the choice of file; italic and underline matter only to the loader below.
    const bool found = (!bold && readHostFile(folder / kSystemFontRegular, bytes)) ||
                       readHostFile(folder / kSystemFontBold, bytes);
    if (!found) return 0;
  } else if (!readFileBytes(name + ".ttf", bytes)) {
    // The extension is added to whatever name was given, so the game passes "arial" to get
    // arial.ttf, and the path goes through the file layer.
    return 0;
  }
  // The bytes are handed over by move and must not be used after this call.
  return canvas_.fonts().load(std::move(bytes), height, bold, italic, underline);
}

void Runtime::FreeFont(Font f) {
  canvas_.fonts().free(f);
}
void Runtime::SetFont(Font f) {
  canvas_.fonts().setCurrent(f);
}

void Runtime::Text(int x, int y, const std::string& s, int centreX, int centreY) {
  // Each axis is centred on its own, and any value except 0 turns it on.
  canvas_.text(x, y, s, centreX != 0, centreY != 0);
}

int Runtime::StringWidth(const std::string& s) {
  // No font is passed, so the measurement rests on the font state that SetFont changes.
  return canvas_.fonts().stringWidth(s);
}
int Runtime::StringHeight(const std::string& s) {
  return canvas_.fonts().stringHeight(s);
}

}  // namespace platform
