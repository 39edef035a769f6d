/*
 * Turns the bytes of a stage file into a StageFile and back, and gathers a StageFile from the
 * level in memory. Decoding moves one Cursor through the bytes in file order and asks it before
 * each section whether the bytes are there; encoding checks the stage first and then appends the
 * sections in the same order. That order and the record widths stand in the decoder, the encoder
 * and stagesize, so a change to the layout has to be made in all three. Both directions build a
 * local result and move it out at the end, which leaves the caller's data alone on failure.
 */
#include "data/stagecodec.h"

#include <initializer_list>

namespace data {
namespace {

// The default header gives 4 + 7 + 9 + 1 = 21. Nothing but the sum is tested, so four other bytes
// with that sum pass too and are kept as they were read.
constexpr int kHeaderSum = 21;

// Reads bytes in order and knows, before each section, whether the file still holds it.
class Cursor {
 public:
  // Holds a reference and no copy, so the bytes must outlive the cursor.
  explicit Cursor(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  // True when `n` more bytes are there; otherwise `why` tells which section the file ends in.
  bool has(std::size_t n, const char* section, std::string& why) const {
    // pos_ never passes the size as long as each read was granted here first, so the unsigned
    // subtraction cannot wrap round.
    if (bytes_.size() - pos_ >= n) return true;
    why = "the file ends in the " + std::string(section) + ": " + std::to_string(bytes_.size()) +
          " bytes, the counts need at least " + std::to_string(pos_ + n);
    return false;
  }
  // Does no check of its own: a read not covered by an earlier has() would run past the end of the
  // vector.
  int next() { return bytes_[pos_++]; }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t pos_ = 0;
};

// A record section: a count byte, then `width` bytes per record. `read` fills one record.
template <class T, class F>
bool section(Cursor& c, std::vector<T>& out, std::size_t width, const char* name, std::string& why,
             F read) {
  if (!c.has(1, name, why)) return false;
  const int count = c.next();
  // Asks for all records at once, so `read` needs no checks: 3 traps of 7 bytes need 21 more
  // bytes. `read` must take exactly `width` bytes per record, or the sections after it are read
  // from the wrong place.
  if (!c.has(width * static_cast<std::size_t>(count), name, why)) return false;
  out.resize(static_cast<std::size_t>(count));
  for (T& r : out) read(r);
  return true;
}

// Keeps the low 8 bits of each value without complaint: 256 is written as 0 and -1 as 255.
void put(std::vector<std::uint8_t>& out, std::initializer_list<int> values) {
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

// A count of 256 would be written as 0 and its records then read as the next section, so it is
// refused here.
bool countfits(std::size_t n, const char* what, std::string& why) {
  if (n <= static_cast<std::size_t>(kMaxStageCount)) return true;
  why =
      std::to_string(n) + " " + what + ", a stage holds at most " + std::to_string(kMaxStageCount);
  return false;
}

// Rooms outside the 6 x 6 grid have no tiles in the file and a room listed twice would be
// counted twice, so neither may be written or read.
bool roomsvalid(const std::vector<StageRoom>& rooms, std::string& why) {
  std::array<std::array<bool, kRoomsDown>, kRoomsAcross> seen{};
  for (const StageRoom& r : rooms) {
    // The range test has to come before the lookup in `seen`, which has no place for a room
    // outside the grid.
    if (r.col < 0 || r.row < 0 || r.col >= kRoomsAcross || r.row >= kRoomsDown) {
      why = "room (" + std::to_string(r.col) + ", " + std::to_string(r.row) +
            ") lies outside the 6 x 6 grid";
      return false;
    }
    if (seen[r.col][r.row]) {
      why = "room (" + std::to_string(r.col) + ", " + std::to_string(r.row) + ") is listed twice";
      return false;
    }
    seen[r.col][r.row] = true;
  }
  return true;
}

// The tile blocks follow the rooms row by row, whatever the order of the room list.
template <class Rooms, class F>
void eachroominfileorder(Rooms& rooms, F f) {
  // Goes over the grid and picks the matching room for each place. With rooms (3, 0) and (1, 0)
  // listed in that order, the tiles of (1, 0) come first. A room outside the grid would be skipped
  // and its tiles lost, hence roomsvalid runs before this in both directions.
  for (int ry = 0; ry < kRoomsDown; ++ry)
    for (int rx = 0; rx < kRoomsAcross; ++rx)
      for (auto& r : rooms)
        if (r.col == rx && r.row == ry) f(r);
}

}  // namespace

std::size_t stagesize(const StageFile& s) {
  // The fixed 20 bytes are 4 for the header, 5 count bytes, 4 for the player, 5 for the exit and 2
  // for theme and background. A room takes 2 + 768 bytes. One room with two enemies and a trap
  // makes 20 + 770 + 12 + 7 = 809.
  return 20 + 770 * s.rooms.size() + 6 * s.enemies.size() + 7 * s.traps.size() +
         6 * s.items.size() + 5 * s.decorations.size();
}

bool decodestage(const std::vector<std::uint8_t>& bytes, StageFile& out, std::string& why) {
  Cursor c(bytes);
  StageFile s;
  if (!c.has(4, "header", why)) return false;
  int sum = 0;
  for (std::uint8_t& h : s.header) {
    h = static_cast<std::uint8_t>(c.next());
    sum += h;
  }
  if (sum != kHeaderSum) {
    why = "the header bytes sum to " + std::to_string(sum) + ", not 21";
    return false;
  }

  if (!c.has(1, "room list", why)) return false;
  const int roomcount = c.next();
  if (!c.has(2 * static_cast<std::size_t>(roomcount), "room list", why)) return false;
  s.rooms.resize(static_cast<std::size_t>(roomcount));
  for (StageRoom& r : s.rooms) {
    r.col = c.next();
    r.row = c.next();
  }
  // Done before the tiles are asked for: it limits the list to 36 different rooms, and each tile
  // block then belongs to exactly one of them.
  if (!roomsvalid(s.rooms, why)) return false;
  if (!c.has(static_cast<std::size_t>(kRoomTiles) * s.rooms.size(), "room tiles", why))
    return false;
  eachroominfileorder(s.rooms, [&](StageRoom& r) {
    for (std::uint8_t& t : r.tiles) t = static_cast<std::uint8_t>(c.next());
  });

  // The && chain fixes the reading order and stops at the first section that fails, so `why` keeps
  // the message of that section.
  const bool records = section(c, s.enemies, 6, "enemies", why,
                               [&](StageEnemy& e) {
                                 e.x = c.next();
                                 e.y = c.next();
                                 e.kind = c.next();
                                 e.frame = c.next();
                                 e.homeroomx = c.next();
                                 e.homeroomy = c.next();
                               }) &&
                       section(c, s.traps, 7, "traps", why,
                               [&](StageTrap& t) {
                                 t.x = c.next();
                                 t.y = c.next();
                                 t.kind = c.next();
                                 t.frame = c.next();
                                 t.length = c.next();
                                 t.roomx = c.next();
                                 t.roomy = c.next();
                               }) &&
                       section(c, s.items, 6, "items", why, [&](StageItem& i) {
                         i.x = c.next();
                         i.y = c.next();
                         i.kind = c.next();
                         i.frame = c.next();
                         i.roomx = c.next();
                         i.roomy = c.next();
                       });
  if (!records) return false;

  if (!c.has(4 + 5 + 2, "player, exit door and theme", why)) return false;
  s.player.x = c.next();
  s.player.y = c.next();
  s.player.roomx = c.next();
  s.player.roomy = c.next();
  s.exit.x = c.next();
  s.exit.y = c.next();
  s.exit.goldleft = c.next();
  s.exit.roomx = c.next();
  s.exit.roomy = c.next();
  s.worldtheme = c.next();
  s.background = c.next();

  if (!section(c, s.decorations, 5, "decorations", why, [&](StageDecoration& d) {
        d.x = c.next();
        d.y = c.next();
        d.kind = c.next();
        d.roomx = c.next();
        d.roomy = c.next();
      }))
    return false;

  out = std::move(s);
  return true;
}

bool encodestage(const StageFile& s, std::vector<std::uint8_t>& out, std::string& why) {
  int sum = 0;
  for (std::uint8_t h : s.header) sum += h;
  if (sum != kHeaderSum) {
    why = "the header bytes sum to " + std::to_string(sum) + ", not 21";
    return false;
  }
  // Everything that can be refused is refused before the first byte is put together.
  if (!countfits(s.rooms.size(), "rooms", why) || !roomsvalid(s.rooms, why) ||
      !countfits(s.enemies.size(), "enemies", why) || !countfits(s.traps.size(), "traps", why) ||
      !countfits(s.items.size(), "items", why) ||
      !countfits(s.decorations.size(), "decorations", why))
    return false;

  std::vector<std::uint8_t> b;
  b.reserve(stagesize(s));
  b.insert(b.end(), s.header.begin(), s.header.end());
  // The cast is needed because a size_t may not narrow to int inside a braced list.
  put(b, {static_cast<int>(s.rooms.size())});
  for (const StageRoom& r : s.rooms) put(b, {r.col, r.row});
  eachroominfileorder(
      s.rooms, [&](const StageRoom& r) { b.insert(b.end(), r.tiles.begin(), r.tiles.end()); });

  put(b, {static_cast<int>(s.enemies.size())});
  for (const StageEnemy& e : s.enemies)
    put(b, {e.x, e.y, e.kind, e.frame, e.homeroomx, e.homeroomy});
  put(b, {static_cast<int>(s.traps.size())});
  for (const StageTrap& t : s.traps)
    put(b, {t.x, t.y, t.kind, t.frame, t.length, t.roomx, t.roomy});
  put(b, {static_cast<int>(s.items.size())});
  for (const StageItem& i : s.items) put(b, {i.x, i.y, i.kind, i.frame, i.roomx, i.roomy});
  put(b, {s.player.x, s.player.y, s.player.roomx, s.player.roomy});
  put(b, {s.exit.x, s.exit.y, s.exit.goldleft, s.exit.roomx, s.exit.roomy});
  // The decoration count is written along with the theme and background; its records follow
  // directly.
  put(b, {s.worldtheme, s.background, static_cast<int>(s.decorations.size())});
  for (const StageDecoration& d : s.decorations) put(b, {d.x, d.y, d.kind, d.roomx, d.roomy});

  out = std::move(b);
  return true;
}

StageFile stagefromworld(const World& w, const players& player, const exitdoors& exitdoor) {
  StageFile s;
  for (int ry = 0; ry < kRoomsDown; ++ry) {
    for (int rx = 0; rx < kRoomsAcross; ++rx) {
      // The header keeps its default, so a stage made here passes the encoder's sum check. Rooms
      // are gathered row by row, which is already the order of the tile blocks.
      if (w.room(rx, ry) != 1) continue;
      StageRoom& r = s.rooms.emplace_back();
      r.col = rx;
      r.row = ry;
      // Room (2, 1), tile (5, 3) is read from stage column 2 * 32 + 5 = 69 and row 1 * 24 + 3 =
      // 27, and stored at index 3 * 32 + 5 = 101.
      for (int ty = 0; ty < kRoomRows; ++ty)
        for (int tx = 0; tx < kRoomCols; ++tx)
          r.tiles[static_cast<std::size_t>(ty * kRoomCols + tx)] =
              static_cast<std::uint8_t>(w.stage(rx * kRoomCols + tx, ry * kRoomRows + ty) & 0xFF);
    }
  }
  // The counts written are the records there are, so the file always holds what it promises.
  w.enemylist.each([&](const enemies& e) {
    // An enemy is saved with its home room, not with roomx and roomy, which the editor leaves at
    // 0.
    s.enemies.push_back({e.x, e.y, e.kind, e.frame, e.homeroomx, e.homeroomy});
  });
  w.traplist.each([&](const traps& t) {
    s.traps.push_back({t.x, t.y, t.kind, t.frame, t.length, t.roomx, t.roomy});
  });
  w.itemlist.each([&](const items& i) {
    s.items.push_back({i.x, i.y, i.kind, i.frame, i.roomx, i.roomy});
  });
  s.player = {player.x, player.y, player.roomx, player.roomy};
  s.exit = {exitdoor.x, exitdoor.y, exitdoor.goldleft, exitdoor.roomx, exitdoor.roomy};
  s.worldtheme = w.worldtheme;
  s.background = w.background;
  w.statuslist.each([&](const statuses& d) {
    s.decorations.push_back({d.x, d.y, d.kind, d.roomx, d.roomy});
  });
  return s;
}

}  // namespace data
