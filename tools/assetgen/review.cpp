/*
 * Turns the generated atlas and output files into a folder of PNG pictures and a text report from
 * which a person can judge drawing, animation and sound. The entry point at the end lays the atlas
 * strips out as numbered sheets, then decodes the output files: pictures go into a map by file
 * name, Ogg sounds are measured and plotted. The mock screens come later because they fetch the
 * score bar, title and help pictures from that map. Animation cycles are lists of frame numbers
 * with a tick count and a speed, rendered both as an animated PNG and as a still strip. The
 * helpers share no mutable state and take the atlas by const reference, which lets the cycles be
 * encoded in parallel.
 */
#include "review.h"

#include <vorbis/vorbisfile.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "palette.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// Serves as the denominator of the APNG frame delay, so a frame of 8 ticks lasts 8/60 of a second.
constexpr int kTicksPerSecond = 60;

// Creates missing parent folders first, so callers can name a path in a folder that does not exist
// yet. An existing file is replaced. A failed open ends in the same exception, since it leaves the
// stream in a failed state and the write then does nothing.
void writeBytes(const fs::path& path, const Bytes& b) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Labels in the file selector's 8 x 8 font, recoloured.
void label(Picture& p, const Atlas& a, const std::string& s, int x, int y, Rgb c) {
  // The column comes from the index in the string, so a skipped character still leaves a blank
  // cell 8 pixels wide.
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The cast keeps bytes above 127 from turning negative where char is signed.
    const int code = static_cast<unsigned char>(s[i]);
    // The font starts at the space, so 'A' (65) is glyph 33 and the tilde (126) is glyph 94, the
    // last one used.
    if (code < 32 || code > 126) continue;
    const Picture& g = a.fsfont[static_cast<std::size_t>(code - 32)];
    for (int gy = 0; gy < 8; ++gy) {
      for (int gx = 0; gx < 8; ++gx) {
        if (g.opaque(gx, gy)) p.set(x + 8 * static_cast<int>(i) + gx, y + gy, c);
      }
    }
  }
}

// Transparent pixels show as a grey checker so that what is drawn and what is not is plain.
Rgb checker(int x, int y) {
  // Squares are 6 pixels wide: x = 0..5 in the top row gives the light grey, x = 6..11 the dark
  // one.
  return ((x / 6 + y / 6) % 2) ? rgb(96, 96, 104) : rgb(132, 132, 140);
}

// Integer division repeats source pixels: at zoom 3 the columns 3, 4 and 5 read source column 1.
// The checker uses the enlarged coordinates, so its squares stay 6 pixels wide at every zoom.
Picture zoomed(const Picture& f, int zoom) {
  Picture z(f.width() * zoom, f.height() * zoom);
  for (int y = 0; y < z.height(); ++y) {
    for (int x = 0; x < z.width(); ++x) {
      const Rgb c = f.get(x / zoom, y / zoom);
      z.set(x, y, c == kMagenta ? checker(x, y) : c);
    }
  }
  return z;
}

// Every frame of a strip in the game's row-by-row order, zoomed, each with its number.
Picture contactSheet(const Atlas& a, const Frames& frames, int columns, int zoom) {
  // The first frame sets the cell size for the whole sheet, so the strip must not be empty and its
  // frames must be equally large.
  const int fw = frames[0].width() * zoom, fh = frames[0].height() * zoom;
  // A cell is at least 32 pixels wide so that a number of up to four digits fits even over a tiny
  // frame. The 16 extra rows are 10 for the number and 6 for the gap below.
  const int cw = std::max(fw, 32) + 6, ch = fh + 16;
  const int count = static_cast<int>(frames.size());
  // Rounds up so that a part-filled last row gets its space: 10 frames in 4 columns give 13 / 4 =
  // 3 rows.
  const int rows = (count + columns - 1) / columns;
  Picture sheet(columns * cw + 6, rows * ch + 6, rgb(28, 26, 30));
  for (int i = 0; i < count; ++i) {
    const int x = 6 + (i % columns) * cw, y = 6 + (i / columns) * ch;
    label(sheet, a, std::to_string(i), x, y, rgb(255, 230, 120));
    // Copied unmasked because zoomed() has already replaced the transparent pixels with the
    // checker.
    sheet.blit(zoomed(frames[static_cast<std::size_t>(i)], zoom), x, y + 10, false);
  }
  return sheet;
}

// Unlike zoomed(), this keeps the mask colour instead of showing a checker.
Picture enlarge(const Picture& p, int zoom) {
  return zoom == 1 ? p : p.scaled(p.width() * zoom, p.height() * zoom);
}

// ---- Animated PNG: the frames of SDL_image's PNG encoder, re-chunked with APNG frame control.

struct Chunk {
  // Holds the four type letters and the payload; length and checksum are left out because
  // putChunk() works them out again.
  std::string type;
  Bytes data;
};

// Splits an encoded PNG into its chunks, in file order.
std::vector<Chunk> chunksOf(const Bytes& png) {
  std::vector<Chunk> out;
  // Skips the 8-byte PNG signature.
  std::size_t i = 8;
  // Twelve bytes are the smallest chunk: 4 of length, 4 of type and 4 of checksum around an empty
  // payload.
  while (i + 12 <= png.size()) {
    const std::size_t len = (static_cast<std::size_t>(png[i]) << 24) | (png[i + 1] << 16) |
                            (png[i + 2] << 8) | png[i + 3];
    Chunk c;
    c.type.assign(reinterpret_cast<const char*>(&png[i + 4]), 4);
    c.data.assign(png.begin() + static_cast<std::ptrdiff_t>(i + 8),
                  png.begin() + static_cast<std::ptrdiff_t>(i + 8 + len));
    out.push_back(std::move(c));
    // The stored length counts the payload alone, so the 12 bytes around it are added. IHDR with
    // 13 bytes of payload starts at 8, and the next chunk at 8 + 12 + 13 = 33.
    i += 12 + len;
  }
  return out;
}

// Highest byte first, the byte order PNG requires: 600 becomes 00 00 02 58.
void put32(Bytes& b, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}
void put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}

// The checksum covers the type and the payload but not the length, which is why those two are
// joined in one buffer first. The type must have at least four characters, as four are read from
// it.
void putChunk(Bytes& out, const char* type, const Bytes& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// Frames of equal size, each shown for its number of game ticks; loops for ever.
Bytes animatedPng(const std::vector<std::pair<Picture, int>>& frames) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // fcTL and fdAT chunks share this one counter, and APNG requires it to run from 0 without gaps.
  // Two frames with one IDAT each give fcTL 0, IDAT, fcTL 1, fdAT 2.
  std::uint32_t sequence = 0;
  // The first picture fixes the canvas size, so the list must not be empty.
  const int w = frames[0].first.width(), h = frames[0].first.height();
  for (std::size_t f = 0; f < frames.size(); ++f) {
    // Each picture is encoded as a complete PNG and its compressed data is then lifted out. The
    // single IHDR from the first picture describes them all, so they must agree in size and pixel
    // format.
    const std::vector<Chunk> cs = chunksOf(encodePng(frames[f].first));
    if (f == 0) {
      for (const Chunk& c : cs) {
        if (c.type == "IHDR") putChunk(out, "IHDR", c.data);
      }
      Bytes actl;
      put32(actl, static_cast<std::uint32_t>(frames.size()));
      // A play count of zero means endless repetition in APNG. The acTL chunk has to stand before
      // the first IDAT, so it is written right after the header.
      put32(actl, 0);
      putChunk(out, "acTL", actl);
    }
    Bytes fctl;
    put32(fctl, sequence++);
    put32(fctl, static_cast<std::uint32_t>(w));
    put32(fctl, static_cast<std::uint32_t>(h));
    // The two zeros are the x and y offsets: a frame covers the whole canvas.
    put32(fctl, 0);
    put32(fctl, 0);
    // The delay is a fraction of a second, ticks over 60. It is stored in 16 bits, so a frame can
    // last at most 65535 ticks.
    put16(fctl, static_cast<std::uint16_t>(frames[f].second));
    put16(fctl, kTicksPerSecond);
    // Dispose "none" and blend "source". As frames fill the canvas, the new one simply replaces
    // the old.
    fctl.push_back(0);
    fctl.push_back(0);
    putChunk(out, "fcTL", fctl);
    for (const Chunk& c : cs) {
      if (c.type != "IDAT") continue;
      // The first frame stays in ordinary IDAT chunks, so a viewer that knows nothing of APNG
      // shows it as a still picture.
      if (f == 0) {
        putChunk(out, "IDAT", c.data);
      } else {
        Bytes fdat;
        // An fdAT payload is a sequence number followed by the same compressed bytes an IDAT would
        // hold.
        put32(fdat, sequence++);
        fdat.insert(fdat.end(), c.data.begin(), c.data.end());
        putChunk(out, "fdAT", fdat);
      }
    }
  }
  putChunk(out, "IEND", {});
  return out;
}

// ---- Scenes put together the way the game draws them.

void draw(Picture& dst, const Frames& strip, int frame, int x, int y) {
  // Uses the masked copy, so magenta pixels of the frame leave the scene below visible.
  dst.blit(strip[static_cast<std::size_t>(frame)], x, y);
}

// Repeats the tile from the top left corner and cuts it off at the right and bottom edges of the
// area. Magenta pixels keep what was there before. The tile's size is the loop step, so an empty
// tile would never let the loops end.
void tileOver(Picture& dst, const Picture& tile, int x0, int y0, int w, int h) {
  for (int y = y0; y < y0 + h; y += tile.height()) {
    for (int x = x0; x < x0 + w; x += tile.width()) {
      for (int j = 0; j < tile.height() && y + j < y0 + h; ++j) {
        for (int i = 0; i < tile.width() && x + i < x0 + w; ++i) {
          const Rgb c = tile.get(i, j);
          if (!(c == kMagenta)) dst.set(x + i, y + j, c);
        }
      }
    }
  }
}

// A room of the given background, in the play frame (16, 0) of an 800 x 600 screen. Tiles:
// '#' solid, 'b' breakable, 'H' ladder (left column), 'R' two-pass ladder, '=' hidden floor.
const char* const kRoom[24] = {
    "################################", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#bbbbbbbbbbbbbbH.######.....####",
    "#..............H.#.............#", "#..............H.#.............#",
    "#..............H...............#", "#..............H...............#",
    "#..............H...............#", "######b#####bbbH.bbbb====bbRbbb#",
    "#...........b..............R...#", "#...........b..............R...#",
    "#...........b..............R...#", "#...........b.......#....#.R...#",
    "#...........b.......#....#.R...#", "#bbbbbbbbbbbbbbbbbbb#....#bRbbb#",
    "#..............................#", "#..............................#",
    "#..............................#", "################################",
};

Picture mockRoom(const Atlas& a, const Picture& scoreBar, int background, int glow, int tick) {
  // Two neighbouring backgrounds share one theme, and a theme has three brick pictures: solid,
  // breakable and ladder. Background 5 gives theme 2, hence bricks 6, 7 and 8. Backgrounds 0 to 11
  // use bricks 0 to 17; 18 and 19 are common to all themes.
  const int theme = background / 2;
  Picture screen(800, 600, rgb(0, 0, 0));
  Picture room(768, 600);
  // The fill lies under the tiled background and shows where that has transparent pixels. glow is
  // stored in a byte, so it should stay within 0..255.
  room.fill(rgb(glow, glow, 100));
  tileOver(room, a.back[static_cast<std::size_t>(background)], 0, 0, 768, 600);
  // Decorations glow through their openings with the pulsing red.
  for (const auto& [tx, ty, kind] : std::vector<std::tuple<int, int, int>>{{2, 1, 0}, {19, 9, 1}}) {
    // Filled before the decoration is drawn, so the red remains only where the picture is
    // transparent. The remainder keeps the value in a byte: glow 120 gives 360 % 256 = 104.
    room.fillRect(tx * 24 + 21, ty * 24 + 15, 60, 58, rgb((glow * 3) % 256, 0, 0));
    draw(room, a.status, background * 2 + kind, tx * 24, ty * 24);
  }
  // Coffin of a stupid mummy, open, with the mummy standing in it.
  draw(room, a.doors, 26, 6 * 24, 4 * 24);
  // Cells are 24 pixels square. '.' and '=' match no case, so the background stays visible there
  // and a hidden floor really is hidden.
  for (int r = 0; r < 24; ++r) {
    for (int c = 0; c < 32; ++c) {
      const char k = kRoom[r][c];
      if (k == '#') draw(room, a.bricks, theme * 3, c * 24, r * 24);
      if (k == 'b') draw(room, a.bricks, theme * 3 + 1, c * 24, r * 24);
      if (k == 'H') draw(room, a.bricks, theme * 3 + 2, c * 24, r * 24);
      if (k == 'R') draw(room, a.bricks, 18, c * 24, r * 24);
    }
  }
  // Door cells are solid tiles under the door pictures.
  for (int r = 17; r <= 18; ++r) draw(room, a.bricks, theme * 3, 20 * 24, r * 24);
  // The map has no solid cell in this column at row 16, so that one is added here. Both loops must
  // run before the doors are drawn, or the tiles would cover them.
  for (int r = 16; r <= 18; ++r) draw(room, a.bricks, theme * 3, 25 * 24, r * 24);
  draw(room, a.xdoor, 3, 24 * 24, 3 * 24);  // exit, three gold to go
  // Item animations have eight frames, each shown for 8 ticks: tick 20 gives frame 2. The numbers
  // added below are the first frames of the items' blocks, as listed in cycles().
  const int it = (tick / 8) % 8;
  draw(room, a.items, 48 + it, 9 * 24, 5 * 24);
  // Three frames ahead of the other gold piece, so the two do not turn in step. The remainder
  // keeps the frame in its block: 6 + 3 becomes 1.
  draw(room, a.items, 48 + (it + 3) % 8, 28 * 24, 11 * 24);
  draw(room, a.items, 16 + it, 2 * 24, 11 * 24);
  draw(room, a.items, 24 + it, 5 * 24, 11 * 24);
  draw(room, a.items, 0 + it, 22 * 24, 5 * 24);
  draw(room, a.items, 40 + it, 2 * 24, 21 * 24);
  draw(room, a.items, 8 + it, 28 * 24, 21 * 24);
  draw(room, a.items, 32 + it, 8 * 24, 17 * 24);
  draw(room, a.xdoor, 31, 21 * 24, 12 * 24);  // two-pass floor
  draw(room, a.items, 63, 14 * 24, 21 * 24);  // stone
  draw(room, a.bricks, 19, 18 * 24, 4 * 24);  // trap wall trigger
  draw(room, a.doors, 0, 19 * 24, 17 * 24);   // two-way door, length 3, closed on the right
  draw(room, a.doors, 19, 25 * 24, 16 * 24);  // one-way door, length 4, left to right
  // Moves one pixel per tick and starts over after 40, while its three frames change every 6
  // ticks.
  draw(room, a.items, 56 + (tick / 6) % 3, 11 * 24 + (tick % 40), 14 * 24);  // a knife in flight
  draw(room, a.enemies, 22 + (tick / 20) % 2, 6 * 24, 5 * 24);
  draw(room, a.enemies, 8 + (tick / 10) % 2, 10 * 24, 5 * 24);
  draw(room, a.enemies, 12 + (tick / 12) % 2, 3 * 24, 17 * 24);
  // Raised 30 pixels from the top of row 17, which shows the jumper in mid-hop.
  draw(room, a.enemies, 16, 15 * 24, 17 * 24 - 30);
  draw(room, a.enemies, 10 + (tick / 10) % 2, 15 * 24, 8 * 24);
  draw(room, a.enemies, 2 + (tick / 10) % 2, 22 * 24, 20 * 24);
  // Tool block 5 of twelve frames, plus 4 for walking right: frames 64 to 67, the layout cycles()
  // uses.
  draw(room, a.player, 5 * 12 + 4 + (tick / 8) % 4, 3 * 24, 11 * 24 - 24);
  // Comes after the room so that it covers the bottom row, and the score text must follow it in
  // turn.
  room.blit(scoreBar, 0, 576, false);
  drawGameText(room, a.font0, "12500", 344, 580);
  // The play frame is 768 wide, so 16 pixels of black remain on either side.
  screen.blit(room, 16, 0);
  return screen;
}

Picture titleMock(const Atlas& a, const Picture& title, const Picture& menu, const Picture& lit,
                  int selection, int arrowFrame) {
  // Works on a copy, as the decoded title picture belongs to the caller.
  Picture s = title;
  drawGameText(s, a.font1, "DOZO", 710, 180);
  for (int y = 0; y < menu.height(); ++y) {
    for (int x = 0; x < menu.width(); ++x) {
      const Rgb c = menu.get(x, y);
      // These menu pictures use pure black as their transparent colour, not magenta. The test is
      // exact, so a nearly black pixel is still drawn.
      if (!(c == rgb(0, 0, 0))) s.set(258 + x, 327 + y, c);
    }
  }
  // Menu rows are 44 pixels high: selection 2 puts the lit row at 327 + 88 = 415.
  const int pos = 327 + 44 * selection;
  for (int y = 0; y < 44; ++y) {
    for (int x = 0; x < 295; ++x) {
      // The lit row is read from the same height in its own picture as it has in the menu, so it
      // lands exactly on its unlit twin.
      const Rgb c = lit.get(x, selection * 44 + y);
      if (!(c == rgb(0, 0, 0))) s.set(258 + x, pos + y, c);
    }
  }
  label(s, a, "v1.50", 760, 0, rgb(255, 255, 255));
  draw(s, a.arrow, arrowFrame, 250, pos + 10);
  draw(s, a.items, 62, 420, pos + 22);
  return s;
}

Picture optionsMock(const Atlas& a) {
  Picture s(800, 600, rgb(0, 0, 0));
  tileOver(s, a.back[0], 0, 0, 800, 600);
  const char* const labels[7] = {"DIFFICULTY", "CONTROLS",    "REDEFINE KEYS", "MUSIC VOLUME",
                                 "SFX VOLUME", "SCREEN MODE", "EXIT"};
  for (int r = 0; r < 7; ++r) {
    const int y = 220 + 40 * r;
    // Row 1 gets the other font because it is the chosen one; the arrow drawn further down stands
    // beside it.
    drawGameText(s, r == 1 ? a.font0 : a.font1, labels[r], 250, y);
    if (r == 3 || r == 4) {
      drawGameText(s, a.font0, "$ #", 500, y);
      s.frameRect(514, y - 2, 20, 20, rgb(255, 255, 255));
      s.frameRect(546, y - 2, 20, 20, rgb(255, 255, 255));
      drawGameText(s, a.font1, r == 3 ? "10" : "3", 460, y);
    }
  }
  // The values repeat the row formula by hand: 220, 260 and 420 are rows 0, 1 and 5. Changing the
  // spacing above means changing these too.
  drawGameText(s, a.font0, "NORMAL", 500, 220);
  drawGameText(s, a.font0, "KEYBOARD", 500, 260);
  drawGameText(s, a.font0, "WINDOWED", 500, 420);
  draw(s, a.arrow, 3, 230, 250);
  drawGameTextCentred(s, a.font0, "%  #$ TO MOVE  -  SPACE/ENTER TO SELECT  %", 384, 580);
  return s;
}

Picture legendMock(const Atlas& a) {
  Picture s(800, 600, rgb(0, 0, 0));
  tileOver(s, a.back[9], 0, 0, 800, 600);
  drawGameText(s, a.font1, "MAIN MENU CONTROLS :", 5, 10);
  drawGameText(s, a.font0, " - #$ UP/DOWN", 5, 30);
  drawGameText(s, a.font0, " - SPACE/ENTER SELECT", 5, 50);
  drawGameText(s, a.font1, "IN GAME CONTROLS :", 360, 10);
  drawGameText(s, a.font0, " - #$*+ UP/DOWN/RIGHT/LEFT", 360, 30);
  drawGameText(s, a.font0, " - SPACE JUMP/DIG/THROW", 360, 50);
  // One legend entry: a frame of a strip at (px, py) and its text at (tx, ty). The strip pointer
  // refers into the atlas and owns nothing.
  struct Row {
    const Frames* strip;
    int frame, px, py;
    const char* text;
    int tx, ty;
  };
  // The item entries use frames 1, 9, 17 and so on, the second frame of each item's block of
  // eight. The negative x of the two-pass floor moves the left 50 pixels of its picture off the
  // screen.
  const Row rows[] = {
      {&a.items, 1, 5, 70, "KILLS MUMMIES", 50, 90},
      {&a.items, 9, 5, 118, "KILLS MUMMIES", 50, 138},
      {&a.items, 17, 5, 166, "BREAKS 2 LAYERS HORIZ.", 50, 182},
      {&a.items, 25, 5, 214, "BREAKS 1 LAYER HORIZ.", 50, 230},
      {&a.items, 33, 5, 262, "BREAKS 2 LAYERS VERT.", 50, 278},
      {&a.items, 41, 5, 310, "BREAKS 1 LAYER VERT.", 50, 326},
      {&a.items, 49, 5, 358, "COLLECT ALL TO EXIT", 50, 374},
      {&a.xdoor, 31, -50, 400, "2 PASSES FLOOR ", 50, 430},
      {&a.doors, 0, 0, 468, "2 WAY PUSHABLE DOOR", 50, 488},
      {&a.doors, 12, 0, 520, "1 WAY PUSHABLE DOOR", 50, 540},
      {&a.enemies, 22, 430, 70, "STUPID MUMMY", 490, 90},
      {&a.enemies, 24, 430, 118, "SMART MUMMY", 490, 138},
      {&a.enemies, 26, 430, 166, "ROLLING MUMMY", 490, 182},
      {&a.enemies, 17, 430, 215, "JUMPING MUMMY", 490, 230},
      {&a.items, 63, 430, 265, "PUSHABLE STONE", 490, 278},
      {&a.bricks, 18, 430, 325, "2 PASSES LADDER", 490, 330},
      {&a.bricks, 0, 430, 375, "UNBREAKABLE TILE", 490, 380},
      {&a.bricks, 1, 430, 425, "BREAKABLE TILE", 490, 425},
      {&a.bricks, 2, 430, 473, "NORMAL LADDER", 490, 475},
  };
  for (const Row& r : rows) {
    draw(s, *r.strip, r.frame, r.px, r.py);
    drawGameText(s, a.font1, r.text, r.tx, r.ty);
  }
  drawGameTextCentred(s, a.font0, "SPACE*NEXT PAGE     ESC*MAIN MENU", 384, 580);
  return s;
}

// Drawn on plain black with no tiled background, and the three texts share x = 400, the middle of
// the picture.
Picture levelTitleMock(const Atlas& a) {
  Picture s(800, 600, rgb(0, 0, 0));
  drawGameTextCentred(s, a.font1, "LEVEL 27", 400, 250);
  drawGameTextCentred(s, a.font1, "&&&&&&&&&&", 400, 270);
  drawGameTextCentred(s, a.font0, "SPACE/ENTER/LMB TO CONTINUE", 400, 580);
  return s;
}

Picture chooserMock(const Atlas& a) {
  Picture s(800, 600, rgb(0, 0, 0));
  // Built as the 768 pixel play frame and pasted 16 pixels in at the end, so positions here count
  // from the frame's edge.
  Picture frame(768, 600, rgb(0, 0, 0));
  tileOver(frame, a.back[3], 0, 0, 768, 600);
  // Copies a 75 x 75 button. With masked set, pure black counts as transparent, which lets one
  // button state be laid over another.
  auto block = [&](int f, int x, int y, bool masked) {
    const Picture& b = a.buttons[static_cast<std::size_t>(f)];
    for (int j = 0; j < 75; ++j) {
      for (int i = 0; i < 75; ++i) {
        const Rgb c = b.get(i, j);
        if (!masked || !(c == rgb(0, 0, 0))) frame.set(x + i, y + j, c);
      }
    }
  };
  for (int n = 1; n <= 70; ++n) {
    // Numbers start at 1 and run ten to a row: 24 gives column 3, row 2, so its button lies at
    // (235, 190).
    const int c = (n - 1) % 10, r = (n - 1) / 10;
    // Order matters: the plain button first, then the marks for some numbers, then the number
    // itself on top.
    block(1, 10 + 75 * c, 40 + 75 * r, true);
    // Marks 1, 4, 7 and so on up to 37, a made-up pattern to show this state beside plain buttons.
    if (n % 3 == 1 && n < 40) block(2, 10 + 75 * c, 40 + 75 * r, true);
    if (n == 24) block(0, 10 + 75 * c, 40 + 75 * r, true);
    drawGameText(frame, n == 24 ? a.font1 : a.font0, std::to_string(n), 15 + 75 * c, 69 + 75 * r);
  }
  drawGameTextCentred(frame, a.font1, "ESC TO EXIT TO MAIN MENU", 384, 580);
  draw(frame, a.items, 62, 330, 300);
  s.blit(frame, 16, 0);
  return s;
}

Picture editorMock(const Atlas& a, const Picture& scoreBar, const Picture& palette,
                   const Picture& strip, const Picture& help) {
  // Cuts the play frame out of the mock screen, because the editor shows the room from the left
  // edge without the 16 pixel border.
  Picture s = mockRoom(a, scoreBar, 4, 120, 0).crop(16, 0, 768, 600);
  Picture out(800, 600, rgb(0, 0, 0));
  out.blit(s, 0, 0);
  // Blanks the rows that mockRoom() gave to the score bar, over the full width of the screen.
  out.fillRect(0, 576, 800, 24, rgb(0, 0, 0));
  out.blit(palette, 641, 0, false);
  out.blit(strip, 0, 490, false);
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 6; ++c) {
      // Cells of 13 pixels at a step of 14 leave a one pixel gap. Leaving out every third diagonal
      // gives the small grid a pattern.
      if ((r + c) % 3 != 1) out.fillRect(645 + 14 * c, 472 + 14 * r, 13, 13, rgb(100, 100, 100));
    }
  }
  // Repaints the cell in column 2, row 1, which the loop above filled with grey.
  out.fillRect(645 + 14 * 2, 472 + 14, 13, 13, rgb(255, 0, 0));
  out.frameRect(660 + 52, 2 + 52 * 2, 52, 52, rgb(10, 200, 40));
  label(out, a, "312", 760, 480, rgb(255, 255, 255));
  label(out, a, "144", 760, 515, rgb(255, 255, 255));
  label(out, a, "Pickaxe", 473, 513, rgb(255, 255, 255));
  label(out, a, "MYLEVEL", 650, 575, rgb(255, 255, 255));
  label(out, a, "Space bar toggles item list - F1 for Help - ESC to Quit", 90, 552,
        rgb(255, 255, 255));
  // Drawn last so that the help panel lies over the room and the labels.
  out.blit(help, 300, 175);
  return out;
}

// ---- Animation cycles.

struct Cycle {
  // Used both as the caption and as the file name, so two cycles with one name would overwrite
  // each other's pictures.
  std::string name;
  // Points into the atlas, which must outlive the cycle.
  const Frames* strip;
  std::vector<int> frames;  // in playing order
  // One value for the whole cycle; a frame that has to stay longer is listed several times.
  int ticks;                // per frame
  double dx = 0, dy = 0;    // pixels per tick
};

// The cycle twice at its game rate, the camera following the sprite over a scrolling floor so
// that feet sliding against the ground show.
Bytes cycleAnimation(const Atlas& a, const Cycle& c, int theme) {
  // The first listed frame gives the picture size, so a cycle needs at least one frame.
  const Picture& first = (*c.strip)[static_cast<std::size_t>(c.frames[0])];
  const int fw = first.width(), fh = first.height();
  // Leaves 48 pixels on either side of the sprite and a 24 pixel floor below it.
  const int zoom = 3, w = fw + 96, h = fh + 24;
  std::vector<std::pair<Picture, int>> frames;
  const int total = static_cast<int>(c.frames.size()) * c.ticks * 2;
  // Draws a picture at least every second tick so that the floor glides, even when the sprite
  // changes less often. A walk of 4 frames at 8 ticks lasts 64 ticks and yields 32 pictures of 2
  // ticks.
  const int step = std::max(1, std::min(c.ticks, 2));
  for (int t = 0; t < total; t += step) {
    const int f = c.frames[static_cast<std::size_t>((t / c.ticks) % c.frames.size())];
    Picture p(w, h, rgb(70, 64, 60));
    const int ox = static_cast<int>(std::lround(c.dx * t)),
              oy = static_cast<int>(std::lround(c.dy * t));
    // The floor moves against the sprite. Adding 48 before the second remainder keeps the offset
    // positive when walking left: ox = -6 gives 42, so bricks start at -90 and the one that was at
    // 0 now stands at 6. As 48 is two bricks, the wrap causes no jump.
    for (int x = -48 - (((ox % 48) + 48) % 48); x < w; x += 24) {
      draw(p, a.bricks, theme * 3, x, fh);
    }
    // Climbing cycles also get a ladder scrolling behind the sprite, wrapped in the same way by
    // the height of one tile. It must be drawn before the sprite.
    if (c.dy != 0) {
      for (int y = -24 - (((oy % 24) + 24) % 24); y < fh; y += 24) draw(p, a.bricks, 2, 48, y);
    }
    draw(p, *c.strip, f, 48, 0);
    // The second value is how long this picture is shown, not how long the sprite frame lasts.
    frames.push_back({enlarge(p, zoom), step});
  }
  return animatedPng(frames);
}

// The same cycle as one picture: the frames in order with the ticks each is shown.
Picture cycleStrip(const Atlas& a, const Cycle& c) {
  const int zoom = 3;
  const Picture& first = (*c.strip)[static_cast<std::size_t>(c.frames[0])];
  // The 8 extra columns are the gap between frames. Caption, frame numbers and frames start at
  // rows 2, 14 and 26.
  const int cw = first.width() * zoom + 8, ch = first.height() * zoom + 24;
  Picture s(static_cast<int>(c.frames.size()) * cw + 8, ch + 14, rgb(28, 26, 30));
  label(s, a, c.name + "  (" + std::to_string(c.ticks) + " ticks a frame)", 8, 2,
        rgb(255, 255, 255));
  for (std::size_t i = 0; i < c.frames.size(); ++i) {
    const int x = 8 + static_cast<int>(i) * cw;
    // Prints the frame's number in the strip, not its place in the cycle, so that a bad frame can
    // be found in the contact sheet.
    label(s, a, std::to_string(c.frames[i]), x, 14, rgb(255, 230, 120));
    s.blit(zoomed((*c.strip)[static_cast<std::size_t>(c.frames[i])], zoom), x, 26, false);
  }
  return s;
}

// The frame numbers are written out by hand and must follow the layout of the atlas strips; a
// strip with its frames reordered needs this table changed too.
std::vector<Cycle> cycles(const Atlas& a) {
  std::vector<Cycle> c;
  const char* const tools[7] = {"empty",  "knife",   "boomerang", "drill",
                                "hammer", "pickaxe", "scoop"};
  for (int t = 0; t < 7; ++t) {
    // Twelve player frames per tool: four walking left, four walking right, four climbing. Tool 3
    // has 36 to 47.
    const int b = t * 12;
    c.push_back({std::string("walk-left-") + tools[t], &a.player, {b, b + 1, b + 2, b + 3}, 8, -3});
    c.push_back(
        {std::string("walk-right-") + tools[t], &a.player, {b + 4, b + 5, b + 6, b + 7}, 8, 3});
    c.push_back(
        {std::string("climb-") + tools[t], &a.player, {b + 8, b + 9, b + 10, b + 11}, 8, 0, -3});
  }
  const char* const uses[8] = {"drill-left",   "drill-right",   "hammer-left", "hammer-right",
                               "pickaxe-left", "pickaxe-right", "scoop-left",  "scoop-right"};
  for (int u = 0; u < 8; ++u) {
    // The tool actions follow the seven blocks of twelve, so they start at 84 and take four frames
    // each, up to 115.
    const int b = 84 + u * 4;
    c.push_back({uses[u], &a.player, {b, b + 1, b + 2, b + 3}, 4});
  }
  c.push_back({"dying", &a.player, {126, 127, 128, 129}, 8});
  c.push_back({"jump-and-lie", &a.player, {124, 125, 123}, 30});
  const char* const kinds[2] = {"stupid", "smart"};
  for (int k = 0; k < 2; ++k) {
    // Six frames per kind, two each for left, right and climbing. The pauses lie apart, from 22
    // on. The smart kind climbs three times as fast, 9 pixels a tick against 3.
    const int b = k * 6;
    c.push_back({std::string(kinds[k]) + "-walk-left", &a.enemies, {b, b + 1}, 10, -1.5});
    c.push_back({std::string(kinds[k]) + "-walk-right", &a.enemies, {b + 2, b + 3}, 10, 1.5});
    c.push_back({std::string(kinds[k]) + "-climb",
                 &a.enemies,
                 {b + 4, b + 5},
                 10,
                 0,
                 k == 0 ? -3.0 : -9.0});
    c.push_back({std::string(kinds[k]) + "-pause", &a.enemies, {22 + 2 * k, 23 + 2 * k}, 20});
  }
  // Both directions play the same two frames; the opposite speeds make the floor scroll the other
  // way.
  c.push_back({"rolling-left", &a.enemies, {12, 13}, 12, -3});
  c.push_back({"rolling-right", &a.enemies, {12, 13}, 12, 3});
  c.push_back({"rolling-pause", &a.enemies, {26, 27}, 30});
  c.push_back({"appearing", &a.enemies, {28, 29}, 20});
  c.push_back({"dead", &a.enemies, {20, 21}, 9});
  c.push_back({"jumper-climb", &a.enemies, {18, 19}, 10, 0, -3});
  // A hop as the game plays it: 18 steps, one every third tick; frames 15/16 until step 13.
  {
    Cycle hop{"jumper-hop-right", &a.enemies, {}, 3};
    // Frame 16 fills steps 0 to 13, or 42 ticks, and frame 17 the last four steps, or 12 ticks.
    // With no speed set, the floor stands still.
    for (int s = 0; s < 18; ++s) hop.frames.push_back(s < 14 ? 16 : 17);
    c.push_back(hop);
    Cycle left{"jumper-hop-left", &a.enemies, {}, 3};
    for (int s = 0; s < 18; ++s) left.frames.push_back(s < 14 ? 15 : 14);
    c.push_back(left);
  }
  for (int k = 0; k < 7; ++k) {
    const char* const names[7] = {"knife",   "boomerang", "drill", "hammer",
                                  "pickaxe", "scoop",     "gold"};
    Cycle item{std::string("item-") + names[k], &a.items, {}, 8};
    for (int f = 0; f < 8; ++f) item.frames.push_back(k * 8 + f);
    c.push_back(item);
  }
  c.push_back({"knife-flying", &a.items, {56, 57, 58}, 6, 9});
  c.push_back({"boomerang-flying", &a.items, {59, 60, 61}, 6, 9});
  {
    Cycle leave{"exit-leaving", &a.xdoor, {}, 25};
    for (int f = 17; f <= 30; ++f) leave.frames.push_back(f);
    c.push_back(leave);
    Cycle gold{"exit-gold", &a.xdoor, {}, 20};
    // Runs downwards so that the count of gold still to collect falls from 16 to 0.
    for (int f = 16; f >= 0; --f) gold.frames.push_back(f);
    c.push_back(gold);
  }
  for (int len = 3; len <= 5; ++len) {
    // Four frames per door length. The two-way doors take 0 to 11 and the one-way doors follow
    // from 12: length 4 gives 4 to 7 and 16 to 19.
    const int two = 4 * (len - 3), one = 4 * len;
    c.push_back(
        {"door2-len" + std::to_string(len), &a.doors, {two, two + 1, two + 2, two + 3}, 10});
    c.push_back(
        {"door1-len" + std::to_string(len), &a.doors, {one, one + 1, one + 2, one + 3, one}, 10});
  }
  c.push_back({"coffin-stupid", &a.doors, {24, 25, 26, 24}, 80});
  c.push_back({"coffin-smart", &a.doors, {27, 28, 29, 27}, 80});
  {
    Cycle arrow{"menu-arrow", &a.arrow, {}, 6};
    for (int f = 0; f < 10; ++f) arrow.frames.push_back(f);
    c.push_back(arrow);
  }
  return c;
}

// ---- Sounds: decoded back from the Ogg files, measured and drawn.

struct Decoded {
  int rate = 0, channels = 0;
  // Since just one channel is kept, the number of samples divided by the rate is the duration for
  // stereo files too.
  std::vector<float> samples;  // first channel
};

// The read position in a buffer it does not own; the buffer must stay alive until decoding ends.
struct MemoryFile {
  const Bytes* bytes;
  std::size_t pos = 0;
};

// Follows the contract of fread: copies at most what is left and returns the number of whole
// items. At the end of the buffer it returns 0, which the decoder takes as end of file.
std::size_t readMem(void* out, std::size_t size, std::size_t n, void* src) {
  auto* m = static_cast<MemoryFile*>(src);
  const std::size_t want = size * n, left = m->bytes->size() - m->pos;
  const std::size_t got = std::min(want, left);
  std::memcpy(out, m->bytes->data() + m->pos, got);
  m->pos += got;
  // Avoids a division by zero for items of size 0.
  return size ? got / size : 0;
}

Decoded decodeOgg(const Bytes& b) {
  MemoryFile mem{&b};
  OggVorbis_File vf;
  // With no seek function the decoder treats the source as a plain stream read from front to back.
  // With no close function ov_clear() leaves the buffer alone.
  const ov_callbacks cb{readMem, nullptr, nullptr, nullptr};
  if (ov_open_callbacks(&mem, &vf, nullptr, 0, cb) != 0) throw std::runtime_error("not Ogg Vorbis");
  Decoded d;
  const vorbis_info* vi = ov_info(&vf, -1);
  d.rate = static_cast<int>(vi->rate);
  d.channels = vi->channels;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // Returns samples per channel, 0 at the end and a negative number on an error. Both of the
    // latter stop the loop, keeping what was decoded so far.
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n <= 0) break;
    // The decoder owns the pcm buffers and reuses them on the next call, so the samples are copied
    // at once.
    d.samples.insert(d.samples.end(), pcm[0], pcm[0] + n);
  }
  ov_clear(&vf);
  return d;
}

// Maps 0..1 through black, purple, orange and pale yellow; values outside are clamped first. At
// 0.5 the second band is used with a weight of 0.17 / 0.33 * 256 = 131. The last band is 0.34 wide
// so that it ends at 1.
Rgb heat(double v) {
  v = std::clamp(v, 0.0, 1.0);
  if (v < 0.33) return mix(rgb(0, 0, 0), rgb(90, 20, 140), static_cast<int>(v / 0.33 * 256));
  if (v < 0.66)
    return mix(rgb(90, 20, 140), rgb(240, 120, 30), static_cast<int>((v - 0.33) / 0.33 * 256));
  return mix(rgb(240, 120, 30), rgb(255, 250, 200), static_cast<int>((v - 0.66) / 0.34 * 256));
}

// Waveform over a spectrogram (0..rate/2 upwards, 20 ms columns).
Picture soundPicture(const Atlas& a, const std::string& name, const Decoded& d) {
  // One column stands for a hundredth of a second: 44100 samples at 44100 Hz give 100 columns. At
  // least one remains for an empty sound.
  const int cols = std::max(1, static_cast<int>(d.samples.size() / (d.rate / 100)));
  // Sounds longer than 14 seconds are squeezed into 1400 columns, so their time scale differs from
  // the others.
  const int w = std::min(cols, 1400), h = 260;
  Picture p(w, h + 20, rgb(16, 14, 20));
  label(p, a, name, 4, 2, rgb(255, 255, 255));
  // The added 1 makes the columns reach past the last sample despite the rounded division: 100
  // columns of 442 cover 44200 of 44100 samples. The loops below therefore check the end
  // themselves.
  const std::size_t per = d.samples.size() / static_cast<std::size_t>(w) + 1;
  constexpr int kBins = 64, kWindow = 256;
  for (int x = 0; x < w; ++x) {
    const std::size_t s0 = static_cast<std::size_t>(x) * per;
    // Starting both at 0 makes the drawn line touch the zero level even if a column's samples all
    // have one sign.
    float lo = 0, hi = 0;
    for (std::size_t i = s0; i < s0 + per && i < d.samples.size(); ++i) {
      lo = std::min(lo, d.samples[i]);
      hi = std::max(hi, d.samples[i]);
    }
    // A small DFT at the column's start gives the spectrum.
    for (int k = 0; k < kBins; ++k) {
      double re = 0, im = 0;
      // Frequency in cycles per sample, taken at the middle of the band and staying below 0.5,
      // half the sample rate. At 44100 Hz a band is about 345 Hz wide.
      const double f = (k + 0.5) / kBins * 0.5;
      for (int i = 0; i < kWindow && s0 + static_cast<std::size_t>(i) < d.samples.size(); ++i) {
        // A Hann window fades the ends of the excerpt, which would otherwise smear energy over the
        // neighbouring bands.
        const double win = 0.5 - 0.5 * std::cos(6.2831853 * i / kWindow);
        const double v = d.samples[s0 + static_cast<std::size_t>(i)] * win;
        re += v * std::cos(6.2831853 * f * i);
        im -= v * std::sin(6.2831853 * f * i);
      }
      // Logarithmic brightness. The small constant keeps silence away from log of 0: it gives -4 /
      // 2 + 1 = -1, which heat() clamps to black. A magnitude of 1 gives about 1, drawn as heat
      // 0.8.
      const double mag = std::log10(1e-4 + std::hypot(re, im)) / 2.0 + 1.0;
      // Low bands lie at the bottom: band 0 starts at row 139 and band 63 at row 20. Bands are
      // 1.875 rows apart on average, so a height of 2 leaves no gaps.
      p.fillRect(x, 20 + 120 - (k + 1) * 120 / kBins, 1, 120 / kBins + 1, heat(mag * 0.8));
    }
    // The wave is centred on row 210, and full scale reaches 60 rows either way, clear of the
    // spectrogram above and inside the 280 rows of the picture.
    const int mid = 20 + 120 + 70;
    p.line(x, mid - static_cast<int>(hi * 60), x, mid - static_cast<int>(lo * 60),
           rgb(120, 230, 180));
  }
  return p;
}

}  // namespace

// files must contain the pictures the mock screens ask for by name, or the map lookup throws
// std::out_of_range after the earlier folders have been written.
void writeReview(const fs::path& dir, const Atlas& a, const std::vector<OutFile>& files) {
  fs::create_directories(dir / "strips");
  fs::create_directories(dir / "pictures");
  fs::create_directories(dir / "screens");
  fs::create_directories(dir / "cycles");
  fs::create_directories(dir / "sounds");
  struct Sheet {
    const char* name;
    const Frames* frames;
    int columns, zoom;
  };
  // Column counts follow the strip layouts where they can: 8 puts one item on each row, and 12
  // puts the two-way doors on the first row and the one-way doors on the second.
  const Sheet sheets[] = {
      {"fsfont", &a.fsfont, 19, 3},  {"fsarrows", &a.fsarrows, 2, 4}, {"Back", &a.back, 4, 1},
      {"optAlpha", &a.font0, 15, 3}, {"optAlpha2", &a.font1, 15, 3},  {"Items", &a.items, 8, 2},
      {"map", &a.map, 6, 3},         {"map2", &a.map2, 2, 3},         {"Player", &a.player, 10, 2},
      {"Bricks", &a.bricks, 3, 4},   {"Enemies", &a.enemies, 6, 3},   {"HDigBlok", &a.hdig, 6, 4},
      {"VDigBlok", &a.vdig, 3, 4},   {"XDoor", &a.xdoor, 8, 2},       {"Doors", &a.doors, 12, 2},
      {"status", &a.status, 6, 2},   {"arrow", &a.arrow, 10, 3},      {"buttons", &a.buttons, 3, 2},
  };
  for (const Sheet& s : sheets)
    writeBytes(dir / "strips" / (std::string(s.name) + ".png"),
               encodePng(contactSheet(a, *s.frames, s.columns, s.zoom)));

  // Every picture file as the game decodes it (JPEG losses included).
  std::map<std::string, Picture> decoded;
  std::ostringstream report;
  std::vector<Picture> effectPictures;
  for (const OutFile& f : files) {
    // The map key has no folder, so of two pictures with the same file name the later one replaces
    // the earlier.
    const std::string name = fs::path(f.path).filename().string();
    const std::string ext = fs::path(f.path).extension().string();
    if (ext == ".png" || ext == ".jpg" || ext == ".bmp") {
      decoded[name] = decodeImage(f.bytes);
      // The old extension stays in the name, giving Title.jpg.png, so a .jpg and a .bmp with one
      // base name do not collide.
      writeBytes(dir / "pictures" / (name + ".png"), encodePng(decoded[name]));
    } else if (ext == ".ogg") {
      const Decoded d = decodeOgg(f.bytes);
      // jump is the largest step between neighbouring samples. A high value can point to a click,
      // as can first or last values far from zero.
      double peak = 0, sum = 0, jump = 0;
      for (std::size_t i = 0; i < d.samples.size(); ++i) {
        peak = std::max(peak, static_cast<double>(std::fabs(d.samples[i])));
        sum += static_cast<double>(d.samples[i]) * d.samples[i];
        if (i > 0)
          jump = std::max(jump, static_cast<double>(std::fabs(d.samples[i] - d.samples[i - 1])));
      }
      const double rms =
          d.samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(d.samples.size()));
      const double first = d.samples.empty() ? 0 : std::fabs(d.samples.front());
      const double last = d.samples.empty() ? 0 : std::fabs(d.samples.back());
      char line[256];
      // The size limit cuts an overlong line short instead of writing past the buffer.
      std::snprintf(line, sizeof line,
                    "%-16s %7.2f s  %5d Hz  peak %.2f  rms %.3f  first %.4f  last %.4f  "
                    "largest step %.3f\n",
                    name.c_str(), static_cast<double>(d.samples.size()) / d.rate, d.rate, peak, rms,
                    first, last, jump);
      report << line;
      const Picture pic = soundPicture(a, name, d);
      writeBytes(dir / "sounds" / (name + ".png"), encodePng(pic));
      // Searching backwards from position 0 can match only at the start, so this tests for the
      // prefix "pak/". Other sounds get their own picture but stay off the shared sheet.
      if (f.path.rfind("pak/", 0) == 0) effectPictures.push_back(pic);
    }
  }
  {
    // All the effects on one sheet, at one time scale, to compare them side by side.
    constexpr int kCols = 4, kCellW = 330, kCellH = 282;
    const int rows = (static_cast<int>(effectPictures.size()) + kCols - 1) / kCols;
    Picture all(kCols * kCellW, rows * kCellH, rgb(40, 40, 48));
    for (std::size_t i = 0; i < effectPictures.size(); ++i) {
      // Cropped rather than scaled, so a pixel means the same time in each cell. A cell shows up
      // to 326 columns, about 3.3 seconds, and leaves 4 pixels as a gap.
      all.blit(effectPictures[i].crop(0, 0, std::min(kCellW - 4, effectPictures[i].width()), 280),
               static_cast<int>(i % kCols) * kCellW, static_cast<int>(i / kCols) * kCellH, false);
    }
    writeBytes(dir / "sounds" / "effects.png", encodePng(all));
  }
  const std::string text = report.str();
  writeBytes(dir / "sounds" / "report.txt", Bytes(text.begin(), text.end()));

  for (int bg = 0; bg < 12; ++bg) {
    // Glow runs from 20 to 251 over the twelve rooms, within a byte, and the ticks differ so that
    // the rooms show different animation frames.
    writeBytes(dir / "screens" / ("room-" + std::to_string(bg) + ".png"),
               encodePng(mockRoom(a, decoded.at("ScoreBar.png"), bg, 20 + bg * 21, bg * 7)));
  }
  const Picture& title = decoded.at("Title.jpg");
  writeBytes(dir / "screens" / "menu.png", encodePng(titleMock(a, title, decoded.at("Options1.jpg"),
                                                               decoded.at("Options2.jpg"), 2, 4)));
  writeBytes(dir / "screens" / "options.png", encodePng(optionsMock(a)));
  writeBytes(dir / "screens" / "legend.png", encodePng(legendMock(a)));
  writeBytes(dir / "screens" / "level-title.png", encodePng(levelTitleMock(a)));
  writeBytes(dir / "screens" / "chooser.png", encodePng(chooserMock(a)));
  writeBytes(dir / "screens" / "editor.png",
             encodePng(editorMock(a, decoded.at("ScoreBar.png"), decoded.at("Editor.png"),
                                  decoded.at("Editor2.png"), decoded.at("F1-Edit.png"))));
  {
    Picture help = mockRoom(a, decoded.at("ScoreBar.png"), 6, 200, 3);
    help.blit(decoded.at("F1.png"), 316, 175);
    writeBytes(dir / "screens" / "help.png", encodePng(help));
    Picture q = mockRoom(a, decoded.at("ScoreBar.png"), 8, 60, 5);
    q.blit(decoded.at("quit.png"), 316, 280);
    writeBytes(dir / "screens" / "quit.png", encodePng(q));
  }

  // The animations take longest to encode; they are made side by side.
  const std::vector<Cycle> all = cycles(a);
  std::vector<std::future<std::pair<Bytes, Bytes>>> made;
  for (const Cycle& c : all) {
    // c refers to the element of the list, not to a loop variable that goes away, so the list must
    // stay in place until the tasks are done. The tasks only read the atlas and the list.
    made.push_back(std::async(std::launch::async, [&a, &c] {
      return std::make_pair(cycleAnimation(a, c, 0), encodePng(cycleStrip(a, c)));
    }));
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    // get() waits for the task and rethrows its exception here. Files are written on this thread
    // in list order. If something throws, the remaining futures are destroyed before the list, and
    // their destructors wait for the running tasks.
    auto [animation, frames] = made[i].get();
    writeBytes(dir / "cycles" / (all[i].name + ".png"), animation);
    writeBytes(dir / "cycles" / (all[i].name + "-frames.png"), frames);
  }
}

}  // namespace assetgen
