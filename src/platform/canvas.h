// The software canvas: images and their frames, the front and back buffers, and every drawing
// operation with the clipping (viewport) and offset (origin) that apply to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "platform/types.h"

namespace platform {

// One loaded or created image: equal frames, a mask colour and a handle (the drawing offset).
struct ImageData {
  int width = 0;   // of one frame
  int height = 0;  // of one frame
  std::vector<Surface> frames;
  std::uint32_t mask = 0;  // pixels of this colour are not drawn by masked draws; black by default
  int handleX = 0;
  int handleY = 0;
};

// Decodes PNG, JPEG or BMP bytes into a surface. False when the bytes are not a picture.
bool decodeImage(const std::vector<std::uint8_t>& bytes, Surface& out);
// Encodes a surface as PNG bytes (frame dumps, tools).
std::vector<std::uint8_t> encodePng(const Surface& s);

class FontStore;

// One image, tile or fill draw as the canvas did it, in the target buffer's pixels: for tools
// that replay the drawing of a frame elsewhere (the benchmark against SDL's blitter).
struct DrawRecord {
  enum class Kind { Image, Tile, Fill };
  Kind kind = Kind::Image;
  Buffer target;
  Image img = 0;
  int frame = 0;
  int x = 0, y = 0;  // the frame's top-left (Image), the tiles' anchor (Tile), the box (Fill)
  int sx = 0, sy = 0, w = 0, h = 0;  // the part of the frame drawn (Image), the box (Fill)
  bool masked = false;
  bool overColour = false;  // Tile: the clip filled with `colour` under the tiles
  std::uint32_t colour = 0;
  int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // the viewport within the buffer
};

class Canvas {
 public:
  Canvas();
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // The screen: both buffers are created by the display, black.
  void createScreen(int width, int height);
  int screenWidth() const { return front_.w; }
  int screenHeight() const { return front_.h; }
  // The picture on show. Looking at it costs nothing; taking it to change it first settles the
  // back buffer (see copyBackToFront).
  const Surface& front() const { return front_; }
  Surface& front();
  Surface& back();
  // Flip: the back buffer's picture goes on show. The pixels change places instead of being
  // copied; the back buffer keeps its picture all the same, copied back only when something
  // looks at it or draws on part of it, and never when a whole new picture is copied over it.
  void copyBackToFront();
  // With drawing off every drawing operation (and the flip's copy) does nothing: a headless run
  // that shows no frame goes faster, and images, collisions and state stay as they are.
  void setDrawingEnabled(bool on) { drawing_ = on; }
  bool drawingEnabled() const { return drawing_; }

  // Buffers.
  void setBuffer(Buffer b);
  Buffer buffer() const { return current_; }
  bool drawingOnFront() const { return current_.image == Buffer::kFront; }
  // The pixels of a buffer, settled (see copyBackToFront); nullptr for a buffer that does not
  // exist. Pixels taken from here, from image(), front() or back() stay valid until the next
  // call into the canvas: look them up again after drawing or flipping.
  Surface* surfaceOf(Buffer b);

  // Colours and state. Viewport and origin apply to every later draw into any buffer.
  void setColor(int r, int g, int b) { color_ = rgb(r, g, b); }
  std::uint32_t color() const { return color_; }
  void setClsColor(int r, int g, int b) { clsColor_ = rgb(r, g, b); }
  void setViewport(int x, int y, int w, int h);
  void setOrigin(int x, int y);
  int originX() const { return originX_; }
  int originY() const { return originY_; }
  int viewportX() const { return viewX_; }
  int viewportY() const { return viewY_; }
  int viewportWidth() const { return viewW_; }
  int viewportHeight() const { return viewH_; }

  // Drawing into the current buffer (positions in the origin's frame, clipped to the viewport).
  void cls();  // the whole buffer, in the clear colour
  void rect(int x, int y, int w, int h, bool solid);
  void line(int x1, int y1, int x2, int y2);
  void plot(int x, int y);
  std::uint32_t readPixel(int x, int y);  // 0 outside the buffer
  // Raw copy between buffers: no origin, no viewport, clipped to both buffers only.
  void copyRect(int sx, int sy, int w, int h, int dx, int dy, Buffer src, Buffer dst);

  // Images. Handles start at 1; 0 is "no image".
  Image addImage(ImageData data);
  Image loadImage(const std::vector<std::uint8_t>& bytes);
  // Frames of cellW x cellH taken row by row from the picture, starting at `first`.
  Image loadAnimImage(const std::vector<std::uint8_t>& bytes, int cellW, int cellH, int first,
                      int count);
  Image createImage(int w, int h, int frames);
  Image copyImage(Image img);
  void freeImage(Image img);
  ImageData* image(Image img);  // nullptr when freed or never made; settles its frames
  void maskImage(Image img, int r, int g, int b);
  void handleImage(Image img, int x, int y);
  int imageWidth(Image img);
  int imageHeight(Image img);
  void drawImage(Image img, int x, int y, int frame, bool masked);
  void drawImageRect(Image img, int x, int y, int rx, int ry, int rw, int rh, int frame,
                     bool masked);
  // Repeats a frame over the whole viewport, one copy's top-left at (x, y) in the origin's frame.
  void tileImage(Image img, int x, int y, int frame, bool masked);
  // rect(x, y, w, h, solid) in the current colour, then tileImage(img, tx, ty, frame, masked):
  // in one pass over the pixels when the rectangle covers the viewport.
  void rectAndTile(int x, int y, int w, int h, Image img, int tx, int ty, int frame);
  bool imagesOverlap(Image a, int ax, int ay, Image b, int bx, int by);
  bool imagesCollide(Image a, int ax, int ay, int aframe, Image b, int bx, int by, int bframe);

  // While a log is set, every image, tile and fill draw is added to it (nullptr: none).
  void recordDraws(std::vector<DrawRecord>* log) { log_ = log; }

  // Text in the current font and colour.
  FontStore& fonts() { return *fonts_; }
  void text(int x, int y, const std::string& s, bool centreX, bool centreY);

 private:
  struct Clip {
    int x0, y0, x1, y1;  // inclusive-exclusive rectangle in buffer pixels
  };
  Clip clipFor(const Surface& s) const;
  // The surface of a buffer without settling the back buffer: for callers that settle it
  // themselves, or only ask whether the buffer exists.
  Surface* unsettledSurfaceOf(Buffer b);
  void settleBack();
  void settleShared();
  void settleSharedExcept(const Clip& keep);  // the pixels inside `keep` are about to be drawn
  void settleFor(Buffer b);                   // before b is looked at or changed
  const Surface& holderOfShared() const;
  enum class Tiling { Block, Masked, OverColour };
  void tile(const Surface& f, std::uint32_t mask, int x, int y, Surface& dst, Tiling how,
            std::uint32_t under);
  void record(DrawRecord r, const Surface& dst);
  void drawFrame(Image img, int frame, const Surface& f, int sx, int sy, int w, int h, int dx,
                 int dy, bool masked, std::uint32_t mask);
  void blit(const Surface& src, int sx, int sy, int w, int h, int dx, int dy, bool masked,
            std::uint32_t mask);

  Surface front_;
  Surface back_;
  HandleTable<ImageData> images_;
  Buffer current_{Buffer::kBack, 0};
  std::uint32_t color_ = rgb(255, 255, 255);
  std::uint32_t clsColor_ = 0;
  int viewX_ = 0, viewY_ = 0, viewW_ = 1 << 20, viewH_ = 1 << 20;
  int originX_ = 0, originY_ = 0;
  bool drawing_ = true;
  std::vector<DrawRecord>* log_ = nullptr;
  // The back buffer's picture is the front buffer's: its own pixels are stale (after a flip).
  bool backIsFront_ = false;
  // An image frame whose picture is held by the back buffer (or by the front buffer, after a
  // flip) and whose own pixels are stale; image 0 when there is none.
  Buffer shared_{0, 0};
  int sharedWith_ = Buffer::kBack;
  std::unique_ptr<FontStore> fonts_;
};

// TrueType fonts through SDL2_ttf, with the text width and the glyph coverage the canvas blends.
class FontStore {
 public:
  FontStore();
  ~FontStore();
  // `bytes` must hold a TrueType file; height in pixels. Returns 0 when it cannot be used.
  Font load(std::vector<std::uint8_t> bytes, int height, bool bold, bool italic, bool underline);
  void free(Font f);
  void setCurrent(Font f) { current_ = f; }
  Font current() const { return current_; }
  int stringWidth(const std::string& s);
  int stringHeight(const std::string& s);
  // Coverage 0..255 per pixel of `s` rendered in the current font; empty when there is no font.
  const Surface& render(const std::string& s);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Font current_ = 0;
};

}  // namespace platform
