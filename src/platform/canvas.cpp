// The software canvas. Every draw works on whole clipped rows of 32-bit pixels so that a full
// screen blit stays a handful of memory copies.
#include "platform/canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/canvas_rows.h"

namespace platform {

namespace {

// Mask tests and readPixel look at these bits alone, so two pixels that differ just in the top
// byte count as the same colour.
constexpr std::uint32_t kRgbBits = 0x00FFFFFFu;

// A rectangle in pixels, x0/y0 inclusive, x1/y1 exclusive; empty when x0 >= x1 or y0 >= y1.
struct Box {
  // 64 bits wide, so that adding a size or an origin to a coordinate near the int limits does not
  // overflow.
  std::int64_t x0, y0, x1, y1;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Boxes that do not meet give an inverted box, not a zero one: columns 0 to 10 and 20 to 30 give
// x0 = 20, x1 = 10. Test empty() before taking a width from the result.
Box intersect(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Box boundsOf(const Surface& s) {
  return {0, 0, s.w, s.h};
}

// Non-negative remainder, so tiling lines up the same way left and right of its anchor.
std::int64_t floorMod(std::int64_t a, std::int64_t m) {
  // In C++ the remainder takes the sign of a: -3 % 8 is -3, which becomes 5 here. m must be
  // positive.
  std::int64_t r = a % m;
  return r < 0 ? r + m : r;
}

// Rows lie one after another without padding, w pixels each. y is not checked, so callers clip
// first.
std::uint32_t* rowOf(Surface& s, std::int64_t y) {
  return s.px.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(s.w);
}
const std::uint32_t* rowOf(const Surface& s, std::int64_t y) {
  return s.px.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(s.w);
}

void fillRun(std::uint32_t* dst, std::int64_t n, std::uint32_t colour) {
  rows::fill(dst, n, colour);
}

// Copies one run of n pixels; source and destination may overlap (a frame drawn into itself).
void copyRun(const std::uint32_t* src, std::uint32_t* dst, std::int64_t n, bool masked,
             std::uint32_t mask) {
  // memmove copes with overlap in either direction, so the order of the walk matters for masked
  // runs alone.
  if (!masked) {
    std::memmove(dst, src, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
    return;
  }
  if (dst < src + n && src < dst + n) {
    // Overlapping runs lie in one row of one frame; walk away from the side being written.
    if (dst > src) {
      // Moving three pixels one column to the right shows why: going forwards, pixel 0 would land
      // on pixel 1 before pixel 1 was read, and be smeared along the row.
      for (std::int64_t i = n - 1; i >= 0; --i) {
        const std::uint32_t p = src[i];
        if ((p & kRgbBits) != mask) dst[i] = p;
      }
    } else {
      for (std::int64_t i = 0; i < n; ++i) {
        const std::uint32_t p = src[i];
        // A pixel in the mask colour leaves the destination as it was. The mask must come in
        // already cut to kRgbBits, or nothing would match it.
        if ((p & kRgbBits) != mask) dst[i] = p;
      }
    }
    return;
  }
  rows::copyMasked(src, dst, n, mask);
}

// Copies the (sx, sy, w, h) rectangle of src to (dx, dy) of dst, inside `clip` of dst and inside
// src. Rows are taken in the order that keeps an overlapping copy within one surface intact.
// The pixels of dst that copyBlock writes (before masking).
Box copiedArea(const Surface& src, std::int64_t sx, std::int64_t sy, std::int64_t w, std::int64_t h,
               const Surface& dst, std::int64_t dx, std::int64_t dy, const Box& clip) {
  // Clipping to the source comes first, so that a part hanging over its edge is left out without
  // moving the rest. With sx = -2, w = 10 and dx = 5, source columns 0 to 7 go to destination
  // columns 7 to 14.
  const Box from = intersect({sx, sy, sx + w, sy + h}, boundsOf(src));
  if (from.empty()) return {0, 0, 0, 0};
  // The same rectangle seen at the destination, then clipped there.
  return intersect({from.x0 - sx + dx, from.y0 - sy + dy, from.x1 - sx + dx, from.y1 - sy + dy},
                   intersect(clip, boundsOf(dst)));
}

// Works out the clipped destination once, then finds each source pixel by a fixed offset from it.
// Neither rowOf nor copyRun checks bounds, so they rely on copiedArea having clipped to both
// surfaces.
void copyBlock(const Surface& src, std::int64_t sx, std::int64_t sy, std::int64_t w, std::int64_t h,
               Surface& dst, std::int64_t dx, std::int64_t dy, const Box& clip, bool masked,
               std::uint32_t mask) {
  const Box to = copiedArea(src, sx, sy, w, h, dst, dx, dy, clip);
  if (to.empty()) return;
  const std::int64_t offX = sx - dx;
  const std::int64_t offY = sy - dy;
  const std::int64_t n = to.x1 - to.x0;
  // Moving rows 0 to 9 down by one within a surface must start at the last row; from the top, row
  // 1 would be overwritten before it was read. When offY is 0, copyRun deals with the overlap
  // inside each row.
  const bool bottomUp = &src == &dst && offY < 0;
  for (std::int64_t i = 0; i < to.y1 - to.y0; ++i) {
    const std::int64_t y = bottomUp ? to.y1 - 1 - i : to.y0 + i;
    copyRun(rowOf(src, y + offY) + (to.x0 + offX), rowOf(dst, y) + to.x0, n, masked, mask);
  }
}

// The box must already lie inside the surface; only emptiness is checked here.
void fillBox(Surface& s, const Box& b, std::uint32_t colour) {
  if (b.empty()) return;
  for (std::int64_t y = b.y0; y < b.y1; ++y) {
    fillRun(rowOf(s, y) + b.x0, b.x1 - b.x0, colour);
  }
}

// Null for a missing image as well as for a frame number out of range. Callers therefore test just
// the frame before they use the image's handle and mask.
const Surface* frameOf(const ImageData* d, int frame) {
  if (d == nullptr || frame < 0 || frame >= static_cast<int>(d->frames.size())) return nullptr;
  return &d->frames[static_cast<std::size_t>(frame)];
}

}  // namespace

Canvas::Canvas() : fonts_(std::make_unique<FontStore>()) {}
Canvas::~Canvas() = default;

// The shared frame is settled first because its picture sits in one of the two buffers about to be
// replaced. Both new buffers have the same size, which the pixel swaps and settleBack depend on.
// Negative sizes become 0.
void Canvas::createScreen(int width, int height) {
  settleShared();
  front_ = Surface(std::max(width, 0), std::max(height, 0), 0);
  back_ = Surface(std::max(width, 0), std::max(height, 0), 0);
  backIsFront_ = false;
}

// How the end of a frame goes without copying pictures: the game copies its whole off-screen
// frame to the back buffer and flips. The copy swaps the frame's pixels with the back buffer's,
// the frame being taken to hold the back buffer's picture from then on (it is "shared"); the
// flip swaps the back buffer's pixels with the front buffer's, the back buffer and the shared
// frame being taken to hold the picture on show. A buffer whose picture is held elsewhere gets
// its pixels back (is settled) the moment anything looks at it or changes it, or changes the
// buffer that holds its picture; a draw that covers a part of it settles only the rest. A frame
// shares the front buffer's picture only while the back buffer does too: both are settled
// before either the front or the back buffer changes.
void Canvas::copyBackToFront() {
  if (!drawing_) return;
  // A second flip with no change in between must not swap again: the back buffer's own pixels are
  // out of date then, and would be put on show.
  if (!backIsFront_) {
    std::swap(front_.px, back_.px);
    backIsFront_ = true;
  }
  // The picture the shared frame counts on has just moved from the back buffer to the front, so
  // the note of who holds it must follow.
  if (shared_.image != 0) sharedWith_ = Buffer::kFront;
}

// Means something only while shared_ names a frame.
const Surface& Canvas::holderOfShared() const {
  return sharedWith_ == Buffer::kBack ? back_ : front_;
}

// An empty box to keep spares nothing, so the whole picture is copied.
void Canvas::settleShared() {
  settleSharedExcept({0, 0, 0, 0});
}

// Gives the shared frame its picture back, apart from the box `keep`, which the caller must be
// about to overwrite completely. Rows are copied by the frame's width straight from the holder;
// copyRect shares only between surfaces of equal size, so the two match.
void Canvas::settleSharedExcept(const Clip& keep) {
  if (shared_.image == 0) return;
  // surfaceOf would settle the frame and so come back here; the unsettled lookup avoids that.
  Surface* f = unsettledSurfaceOf(shared_);
  const Surface& from = holderOfShared();
  shared_ = {};
  if (f == nullptr) return;
  for (int y = 0; y < f->h; ++y) {
    const std::uint32_t* in = rowOf(from, y);
    std::uint32_t* out = rowOf(*f, y);
    if (y < keep.y0 || y >= keep.y1 || keep.x0 >= keep.x1) {
      std::copy(in, in + f->w, out);
    } else {
      // In a row that crosses the kept box, just the ends are copied. For a frame 320 wide and a
      // box from 0 to 300, that is nothing on the left and columns 300 to 319 on the right.
      std::copy(in, in + keep.x0, out);
      std::copy(in + keep.x1, in + f->w, out + keep.x1);
    }
  }
}

// Copies the shown picture into the back buffer's own pixels, after which the two can differ
// again. Costs nothing when the back buffer already has its own picture, so it can be called
// before every access.
void Canvas::settleBack() {
  if (!backIsFront_) return;
  std::copy(front_.px.begin(), front_.px.end(), back_.px.begin());
  backIsFront_ = false;
}

// To be called before the pixels of b are read or changed.
void Canvas::settleFor(Buffer b) {
  if (b.image == Buffer::kFront || b.image == Buffer::kBack) {
    // The back and front buffers, and whatever shares their pictures, settle before either
    // changes.
    settleBack();
    // settleBack cannot have spoilt the source: while the back buffer borrows from the front, a
    // shared frame borrows from the front too.
    settleShared();
  } else if (b == shared_) {
    // Touching the frame alone leaves the front and back buffers as they are, so a back buffer
    // that borrows the front's picture can go on doing so.
    settleShared();
  }
}

// Settles even for a caller that just reads, since the reference allows writing. This happens at
// the call only: a reference kept across a later flip or copyRect may show out-of-date pixels, and
// writing through it bypasses the settling.
Surface& Canvas::front() {
  settleFor({Buffer::kFront, 0});
  return front_;
}

Surface& Canvas::back() {
  settleFor({Buffer::kBack, 0});
  return back_;
}

// A buffer that does not exist leaves the current one selected. Selecting reads no pixels, so
// nothing is settled yet.
void Canvas::setBuffer(Buffer b) {
  if (unsettledSurfaceOf(b) != nullptr) current_ = b;
}

// The lookup for code that reads or changes pixels: what it returns holds its true picture.
Surface* Canvas::surfaceOf(Buffer b) {
  settleFor(b);
  return unsettledSurfaceOf(b);
}

// Good for asking whether a buffer exists, its size or its identity. Its pixels may be out of
// date, so settle before using them.
Surface* Canvas::unsettledSurfaceOf(Buffer b) {
  if (b.image == Buffer::kFront) return &front_;
  if (b.image == Buffer::kBack) return &back_;
  ImageData* d = images_.find(b.image);
  if (d == nullptr || b.frame < 0 || b.frame >= static_cast<int>(d->frames.size())) return nullptr;
  return &d->frames[static_cast<std::size_t>(b.frame)];
}

// The viewport is in buffer coordinates: the origin shifts what is drawn, not the viewport. A
// width or height of 0 or less makes the clip empty, and the drawing calls that clip then draw
// nothing.
void Canvas::setViewport(int x, int y, int w, int h) {
  viewX_ = x;
  viewY_ = y;
  viewW_ = std::max(w, 0);
  viewH_ = std::max(h, 0);
}

void Canvas::setOrigin(int x, int y) {
  originX_ = x;
  originY_ = y;
}

// The part of the viewport that lies on the surface. A viewport at x = -10 and 100 wide on a
// surface 50 wide gives columns 0 to 49. The result lies within the surface, so it fits in int
// again.
Canvas::Clip Canvas::clipFor(const Surface& s) const {
  const std::int64_t x0 = std::max<std::int64_t>(viewX_, 0);
  const std::int64_t y0 = std::max<std::int64_t>(viewY_, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{viewX_} + viewW_, s.w);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{viewY_} + viewH_, s.h);
  if (x0 >= x1 || y0 >= y1) return {0, 0, 0, 0};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
}

// dx and dy already include origin and handle. `src` must be settled by the caller, which the draw
// calls do by fetching it through image().
void Canvas::blit(const Surface& src, int sx, int sy, int w, int h, int dx, int dy, bool masked,
                  std::uint32_t mask) {
  Surface* dst = surfaceOf(current_);
  if (dst == nullptr) return;
  const Clip c = clipFor(*dst);
  copyBlock(src, sx, sy, w, h, *dst, dx, dy, {c.x0, c.y0, c.x1, c.y1}, masked, mask & kRgbBits);
}

// Needs log_ to be set. Target and clip are stored with the record because both may change before
// the log is read.
void Canvas::record(DrawRecord r, const Surface& dst) {
  const Clip c = clipFor(dst);
  r.target = current_;
  r.clipX0 = c.x0;
  r.clipY0 = c.y0;
  r.clipX1 = c.x1;
  r.clipY1 = c.y1;
  log_->push_back(r);
}

void Canvas::cls() {
  if (!drawing_) return;
  Surface* s = surfaceOf(current_);
  // Clears the whole buffer with its own colour; viewport, origin and the drawing colour play no
  // part.
  if (s != nullptr) fillRun(s->px.data(), static_cast<std::int64_t>(s->px.size()), clsColor_);
}

void Canvas::rect(int x, int y, int w, int h, bool solid) {
  if (!drawing_) return;
  Surface* s = surfaceOf(current_);
  if (s == nullptr || w <= 0 || h <= 0) return;
  const Clip c = clipFor(*s);
  const Box clip{c.x0, c.y0, c.x1, c.y1};
  const std::int64_t x0 = std::int64_t{x} + originX_;
  const std::int64_t y0 = std::int64_t{y} + originY_;
  const std::int64_t x1 = x0 + w;
  const std::int64_t y1 = y0 + h;
  if (solid) {
    if (log_ != nullptr)
      record({DrawRecord::Kind::Fill,
              {},
              0,
              0,
              static_cast<int>(x0),
              static_cast<int>(y0),
              0,
              0,
              w,
              h,
              false,
              false,
              color_},
             *s);
    fillBox(*s, intersect({x0, y0, x1, y1}, clip), color_);
    return;
  }
  // The outline lies inside the rectangle: x = 10 and w = 5 draw columns 10 and 14. Each edge is
  // clipped by itself, because clipping the rectangle first would draw false edges along the
  // viewport's border.
  fillBox(*s, intersect({x0, y0, x1, y0 + 1}, clip), color_);
  fillBox(*s, intersect({x0, y1 - 1, x1, y1}, clip), color_);
  fillBox(*s, intersect({x0, y0, x0 + 1, y1}, clip), color_);
  fillBox(*s, intersect({x1 - 1, y0, x1, y1}, clip), color_);
}

void Canvas::line(int x1, int y1, int x2, int y2) {
  if (!drawing_) return;
  Surface* s = surfaceOf(current_);
  if (s == nullptr) return;
  const Clip c = clipFor(*s);
  std::int64_t x = std::int64_t{x1} + originX_;
  std::int64_t y = std::int64_t{y1} + originY_;
  const std::int64_t ex = std::int64_t{x2} + originX_;
  const std::int64_t ey = std::int64_t{y2} + originY_;
  // A line wholly outside the clip costs nothing, however long it is.
  if (std::max(x, ex) < c.x0 || std::min(x, ex) >= c.x1 || std::max(y, ey) < c.y0 ||
      std::min(y, ey) >= c.y1) {
    return;
  }
  const std::int64_t dx = std::abs(ex - x);
  const std::int64_t dy = -std::abs(ey - y);
  const std::int64_t stepX = x < ex ? 1 : -1;
  const std::int64_t stepY = y < ey ? 1 : -1;
  // Bresenham's walk, with dy kept negative so that one error term serves every slope. From (0,0)
  // to (3,1) err starts at 3 - 1 = 2, and the pixels are (0,0), (1,0), (2,1) and (3,1).
  std::int64_t err = dx + dy;
  for (;;) {
    // Each pixel is tested, as a line may enter the clip and leave it again while the walk goes on
    // to its end.
    if (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1)
      s->at(static_cast<int>(x), static_cast<int>(y)) = color_;
    // Tested after drawing, so the end point is included and a line of no length gives one pixel.
    if (x == ex && y == ey) break;
    // Both tests below must use this one value. A diagonal step passes both, and err has already
    // changed by the second.
    const std::int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      y += stepY;
    }
  }
}

void Canvas::plot(int x, int y) {
  if (!drawing_) return;
  Surface* s = surfaceOf(current_);
  if (s == nullptr) return;
  const Clip c = clipFor(*s);
  const std::int64_t px = std::int64_t{x} + originX_;
  const std::int64_t py = std::int64_t{y} + originY_;
  if (px >= c.x0 && px < c.x1 && py >= c.y0 && py < c.y1) {
    s->at(static_cast<int>(px), static_cast<int>(py)) = color_;
  }
}

// Bounded by the buffer, not the viewport, and it works with drawing switched off. Outside the
// buffer it gives 0, the same as black. Reading the back buffer straight after a flip costs a full
// copy, since it has to be settled.
std::uint32_t Canvas::readPixel(int x, int y) {
  const Surface* s = surfaceOf(current_);
  if (s == nullptr) return 0;
  const std::int64_t px = std::int64_t{x} + originX_;
  const std::int64_t py = std::int64_t{y} + originY_;
  if (px < 0 || py < 0 || px >= s->w || py >= s->h) return 0;
  return s->at(static_cast<int>(px), static_cast<int>(py)) & kRgbBits;
}

// Takes plain buffer coordinates, without origin or viewport. A whole frame going to the back
// buffer is swapped in; anything else is copied.
void Canvas::copyRect(int sx, int sy, int w, int h, int dx, int dy, Buffer src, Buffer dst) {
  if (!drawing_) return;
  // Not settled yet: settling would make the very copy that the swap below saves.
  Surface* from = unsettledSurfaceOf(src);
  Surface* to = unsettledSurfaceOf(dst);
  if (from == nullptr || to == nullptr || w <= 0 || h <= 0) return;
  const Box area = copiedArea(*from, sx, sy, w, h, *to, dx, dy, boundsOf(*to));
  const bool wholeBack = dst.image == Buffer::kBack && area.x0 == 0 && area.y0 == 0 &&
                         area.x1 == to->w && area.y1 == to->h;
  const bool image = src.image != Buffer::kBack && src.image != Buffer::kFront;
  // The swap exchanges entire pixel arrays, so it is right only if sizes match and each pixel
  // keeps its place.
  if (wholeBack && image && from->w == to->w && from->h == to->h && sx == dx && sy == dy) {
    // The end of a frame: the frame's picture goes to the back buffer by a swap. A frame that
    // shares a picture already shares the back buffer's.
    if (src == shared_) return;
    // Only one frame can be shared at a time, and the earlier one may still depend on the back
    // buffer's pixels, so it gets its picture back before they go.
    settleShared();
    std::swap(from->px, to->px);
    // The back buffer now has a picture of its own. If it was borrowing the front's, there was no
    // need to settle it, as all of it has been replaced.
    backIsFront_ = false;
    shared_ = src;
    sharedWith_ = Buffer::kBack;
    return;
  }
  // Settling fills the pixels in place and moves no surface, so `from` and `to` stay valid.
  settleFor(src);
  settleFor(dst);
  copyBlock(*from, sx, sy, w, h, *to, dx, dy, boundsOf(*to), false, 0);
}

Image Canvas::addImage(ImageData data) {
  return images_.add(std::make_unique<ImageData>(std::move(data)));
}

Image Canvas::loadImage(const std::vector<std::uint8_t>& bytes) {
  Surface picture;
  if (!decodeImage(bytes, picture) || picture.w <= 0 || picture.h <= 0) return 0;
  ImageData d;
  d.width = picture.w;
  d.height = picture.h;
  d.frames.push_back(std::move(picture));
  return addImage(std::move(d));
}

// Cuts the picture into cells numbered from left to right, then down. Strips too narrow for a full
// cell are ignored: 100 by 64 pixels in cells of 32 by 32 make 3 columns and 2 rows, and cell 4
// starts at (32, 32).
Image Canvas::loadAnimImage(const std::vector<std::uint8_t>& bytes, int cellW, int cellH, int first,
                            int count) {
  if (cellW <= 0 || cellH <= 0 || first < 0 || count <= 0) return 0;
  Surface picture;
  if (!decodeImage(bytes, picture)) return 0;
  const std::int64_t columns = picture.w / cellW;
  const std::int64_t cells = columns * (picture.h / cellH);
  // Also keeps the divisions below from dividing by zero: a picture narrower than a cell has no
  // columns and so no cells, and count is at least 1.
  if (std::int64_t{first} + count > cells) return 0;
  ImageData d;
  d.width = cellW;
  d.height = cellH;
  d.frames.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::int64_t cell = std::int64_t{first} + i;
    Surface frame(cellW, cellH);
    copyBlock(picture, (cell % columns) * cellW, (cell / columns) * cellH, cellW, cellH, frame, 0,
              0, boundsOf(frame), false, 0);
    d.frames.push_back(std::move(frame));
  }
  return addImage(std::move(d));
}

Image Canvas::createImage(int w, int h, int frames) {
  if (w <= 0 || h <= 0 || frames <= 0) return 0;
  ImageData d;
  d.width = w;
  d.height = h;
  d.frames.assign(static_cast<std::size_t>(frames), Surface(w, h));
  return addImage(std::move(d));
}

Image Canvas::copyImage(Image img) {
  const ImageData* d = image(img);
  // addImage takes its argument by value, so the copy is complete before the image store changes
  // and d could go stale.
  return d == nullptr ? 0 : addImage(*d);
}

void Canvas::freeImage(Image img) {
  // A freed frame's picture is nobody's to keep.
  if (img == shared_.image) shared_ = {};
  images_.remove(img);
}

// Settles the image if one of its frames is the shared one, so callers find true pixels. Even
// asking for a width comes through here and can cost that copy. Handle 0 is excluded because a
// shared_ with image 0 means that nothing is shared.
ImageData* Canvas::image(Image img) {
  if (img == shared_.image && img != 0) settleShared();
  return images_.find(img);
}

void Canvas::maskImage(Image img, int r, int g, int b) {
  if (ImageData* d = image(img)) d->mask = rgb(r, g, b);
}

// The handle is the point of the image that lands on the drawing position: with handle (16, 16)
// and no origin, drawing at (100, 100) puts the top left corner at (84, 84).
void Canvas::handleImage(Image img, int x, int y) {
  if (ImageData* d = image(img)) {
    d->handleX = x;
    d->handleY = y;
  }
}

int Canvas::imageWidth(Image img) {
  const ImageData* d = image(img);
  return d == nullptr ? 0 : d->width;
}

int Canvas::imageHeight(Image img) {
  const ImageData* d = image(img);
  return d == nullptr ? 0 : d->height;
}

void Canvas::drawImage(Image img, int x, int y, int frame, bool masked) {
  if (!drawing_) return;
  const ImageData* d = image(img);
  const Surface* f = frameOf(d, frame);
  if (f == nullptr) return;
  drawFrame(img, frame, *f, 0, 0, f->w, f->h, x - d->handleX + originX_, y - d->handleY + originY_,
            masked, d->mask);
}

void Canvas::drawImageRect(Image img, int x, int y, int rx, int ry, int rw, int rh, int frame,
                           bool masked) {
  if (!drawing_) return;
  const ImageData* d = image(img);
  const Surface* f = frameOf(d, frame);
  if (f == nullptr || rw <= 0 || rh <= 0) return;
  // The handle is taken off the position of the part, not of the whole image: the pixel (rx, ry)
  // lands where the image's corner would be in drawImage.
  drawFrame(img, frame, *f, rx, ry, rw, rh, x - d->handleX + originX_, y - d->handleY + originY_,
            masked, d->mask);
}

void Canvas::drawFrame(Image img, int frame, const Surface& f, int sx, int sy, int w, int h, int dx,
                       int dy, bool masked, std::uint32_t mask) {
  if (log_ != nullptr) {
    // The record needs only the size of the target for its clip, so settling is left to blit.
    if (const Surface* dst = unsettledSurfaceOf(current_))
      record({DrawRecord::Kind::Image, {}, img, frame, dx, dy, sx, sy, w, h, masked}, *dst);
  }
  blit(f, sx, sy, w, h, dx, dy, masked, mask);
}

void Canvas::tileImage(Image img, int x, int y, int frame, bool masked) {
  if (!drawing_) return;
  const ImageData* d = image(img);
  const Surface* f = frameOf(d, frame);
  // Comes after image(), and settling replaces no surface, so f is still valid.
  Surface* dst = surfaceOf(current_);
  if (f == nullptr || dst == nullptr) return;
  if (log_ != nullptr)
    record({DrawRecord::Kind::Tile, {}, img, frame, x + originX_, y + originY_, 0, 0, 0, 0, masked},
           *dst);
  tile(*f, d->mask & kRgbBits, x, y, *dst, masked ? Tiling::Masked : Tiling::Block, 0);
}

// Gives the picture of a solid rect followed by a masked tileImage, in a single pass where the
// rectangle covers the whole clip.
void Canvas::rectAndTile(int x, int y, int w, int h, Image img, int tx, int ty, int frame) {
  if (!drawing_) return;
  const ImageData* d = image(img);
  const Surface* f = frameOf(d, frame);
  Surface* dst = unsettledSurfaceOf(current_);
  // A frame tiled onto itself must take the two-step way: there the rectangle changes the frame
  // before the tiles are read from it.
  if (f != nullptr && dst != nullptr && f != dst && w > 0 && h > 0) {
    const Clip c = clipFor(*dst);
    const std::int64_t x0 = std::int64_t{x} + originX_, y0 = std::int64_t{y} + originY_;
    // The tiles cover the whole viewport; a rectangle that covers it too is the colour under
    // their masked pixels, and nothing else.
    if (x0 <= c.x0 && y0 <= c.y0 && x0 + w >= c.x1 && y0 + h >= c.y1) {
      // The pass below overwrites the whole clip, so a shared frame needs its old pixels only
      // outside it. With a viewport over the full frame nothing is copied at all.
      if (current_ == shared_)
        settleSharedExcept(c);
      else
        settleFor(current_);
      if (log_ != nullptr)
        record({DrawRecord::Kind::Tile,
                {},
                img,
                frame,
                tx + originX_,
                ty + originY_,
                0,
                0,
                0,
                0,
                true,
                true,
                color_},
               *dst);
      tile(*f, d->mask & kRgbBits, tx, ty, *dst, Tiling::OverColour, color_);
      return;
    }
  }
  // Also the way for a missing image, where just the rectangle appears, and for an empty
  // rectangle, where just the tiles do.
  rect(x, y, w, h, true);
  tileImage(img, tx, ty, frame, true);
}

void Canvas::tile(const Surface& f, std::uint32_t mask, int x, int y, Surface& dst, Tiling how,
                  std::uint32_t under) {
  if (f.w <= 0 || f.h <= 0) return;
  const Clip c = clipFor(dst);
  if (c.x0 >= c.x1 || c.y0 >= c.y1) return;
  // The image's handle is not used here. With a frame 16 wide anchored at 5 and a clip from 0, the
  // first column is floorMod(-5, 16) = 11: columns 11 to 15 fill the first five pixels and a whole
  // tile starts at 5.
  const std::int64_t anchorX = std::int64_t{x} + originX_;
  const std::int64_t anchorY = std::int64_t{y} + originY_;
  // Where the clip's first column and row fall inside the frame.
  const std::int64_t firstCol = floorMod(c.x0 - anchorX, f.w);
  std::int64_t srcRow = floorMod(c.y0 - anchorY, f.h);
  for (int row = c.y0; row < c.y1; ++row) {
    const std::uint32_t* src = rowOf(f, srcRow);
    std::uint32_t* out = rowOf(dst, row);
    std::int64_t col = firstCol;
    for (std::int64_t px = c.x0; px < c.x1;) {
      // A run ends at the frame's right edge or the clip's, whichever comes first. Only the first
      // run can start inside the frame; later ones start at column 0.
      const std::int64_t n = std::min<std::int64_t>(f.w - col, c.x1 - px);
      if (how == Tiling::OverColour)
        rows::copyOver(src + col, out + px, n, mask, under);
      else
        copyRun(src + col, out + px, n, how == Tiling::Masked, mask);
      px += n;
      col = 0;
    }
    if (++srcRow == f.h) srcRow = 0;
  }
}

// Compares the images' rectangles and ignores their pixels. The origin is left out, as it would
// move both alike. Images that only touch, such as columns 0 to 9 and 10 to 19, do not overlap.
bool Canvas::imagesOverlap(Image a, int ax, int ay, Image b, int bx, int by) {
  const ImageData* da = image(a);
  const ImageData* db = image(b);
  if (da == nullptr || db == nullptr) return false;
  const std::int64_t ax0 = std::int64_t{ax} - da->handleX;
  const std::int64_t ay0 = std::int64_t{ay} - da->handleY;
  const std::int64_t bx0 = std::int64_t{bx} - db->handleX;
  const std::int64_t by0 = std::int64_t{by} - db->handleY;
  return !intersect({ax0, ay0, ax0 + da->width, ay0 + da->height},
                    {bx0, by0, bx0 + db->width, by0 + db->height})
              .empty();
}

// True when some spot is covered by an unmasked pixel of both frames. The rectangles are compared
// first, so that pixels are read only where the two frames meet.
bool Canvas::imagesCollide(Image a, int ax, int ay, int aframe, Image b, int bx, int by,
                           int bframe) {
  const ImageData* da = image(a);
  const ImageData* db = image(b);
  const Surface* fa = frameOf(da, aframe);
  const Surface* fb = frameOf(db, bframe);
  if (fa == nullptr || fb == nullptr) return false;
  const std::int64_t ax0 = std::int64_t{ax} - da->handleX;
  const std::int64_t ay0 = std::int64_t{ay} - da->handleY;
  const std::int64_t bx0 = std::int64_t{bx} - db->handleX;
  const std::int64_t by0 = std::int64_t{by} - db->handleY;
  const Box both =
      intersect({ax0, ay0, ax0 + fa->w, ay0 + fa->h}, {bx0, by0, bx0 + fb->w, by0 + fb->h});
  if (both.empty()) return false;
  const std::uint32_t maskA = da->mask & kRgbBits;
  const std::uint32_t maskB = db->mask & kRgbBits;
  for (std::int64_t y = both.y0; y < both.y1; ++y) {
    // Both pointers start at the left edge of the common box, so the same i means the same spot in
    // either frame.
    const std::uint32_t* rowA = rowOf(*fa, y - ay0) + (both.x0 - ax0);
    const std::uint32_t* rowB = rowOf(*fb, y - by0) + (both.x0 - bx0);
    for (std::int64_t i = 0; i < both.x1 - both.x0; ++i) {
      if ((rowA[i] & kRgbBits) != maskA && (rowB[i] & kRgbBits) != maskB) return true;
    }
  }
  return false;
}

void Canvas::text(int x, int y, const std::string& s, bool centreX, bool centreY) {
  if (!drawing_) return;
  Surface* dst = surfaceOf(current_);
  if (dst == nullptr || s.empty()) return;
  // The rendered text is a surface whose low byte tells, from 0 to 255, how strongly each pixel is
  // covered; the colour is applied below.
  const Surface& coverage = fonts_->render(s);
  if (coverage.w <= 0 || coverage.h <= 0) return;
  std::int64_t left = std::int64_t{x} + originX_;
  std::int64_t top = std::int64_t{y} + originY_;
  // Halves are rounded down: a text 15 wide moves 7 to the left.
  if (centreX) left -= coverage.w / 2;
  if (centreY) top -= coverage.h / 2;
  const Clip c = clipFor(*dst);
  const Box to =
      intersect({left, top, left + coverage.w, top + coverage.h}, {c.x0, c.y0, c.x1, c.y1});
  if (to.empty()) return;
  const int cr = static_cast<int>((color_ >> 16) & 255);
  const int cg = static_cast<int>((color_ >> 8) & 255);
  const int cb = static_cast<int>(color_ & 255);
  for (std::int64_t py = to.y0; py < to.y1; ++py) {
    const std::uint32_t* cov = rowOf(coverage, py - top) + (to.x0 - left);
    std::uint32_t* out = rowOf(*dst, py) + to.x0;
    for (std::int64_t i = 0; i < to.x1 - to.x0; ++i) {
      const int a = static_cast<int>(cov[i] & 255);
      if (a == 0) continue;
      const std::uint32_t d = out[i];
      const int dr = static_cast<int>((d >> 16) & 255);
      const int dg = static_cast<int>((d >> 8) & 255);
      const int db = static_cast<int>(d & 255);
      // Moves each channel towards the text colour by a/255: from 100 to 200 at a = 128 gives 100
      // + 12800 / 255 = 150. At 255 the text colour comes out exactly, and the result stays
      // between the two values, so no channel spills into the next.
      out[i] = rgb(dr + (cr - dr) * a / 255, dg + (cg - dg) * a / 255, db + (cb - db) * a / 255);
    }
  }
}

}  // namespace platform
