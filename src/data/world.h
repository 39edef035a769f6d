// The world model: the level in memory. One continuous grid of tile codes covering 6 x 6 rooms of
// 32 x 24 tiles plus a margin, the rooms that exist, and the lists of everything that is not a
// plain tile. Play and the editor read and change it in place; a stage file is its saved form.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/recordlist.h"
#include "data/records.h"

namespace data {

// Tile codes; game/codes.h names them again for the layers above, with the game's other codes.
inline constexpr int kEmpty = 0;
inline constexpr int kUnbreakable = 1;
inline constexpr int kBreakable = 2;
inline constexpr int kLadder = 3;
inline constexpr int kTwoPassLadder = 4;
inline constexpr int kHiddenSolid = 88;
inline constexpr int kLadderRight = 99;

inline constexpr int kRoomCols = 32;  // tiles across a room
inline constexpr int kRoomRows = 24;  // tiles down a room
inline constexpr int kRoomsAcross = 6;
inline constexpr int kRoomsDown = 6;
inline constexpr int kStageCols = 197;  // 192 room columns and a margin of 5
inline constexpr int kStageRows = 147;  // 144 room rows and a margin of 3

// A cell of the grid that holds another code than at the grid's mark (see World::markgrid).
struct CellChange {
  std::uint32_t index;  // row * kStageCols + column
  int code;
  bool operator==(const CellChange&) const = default;
};

struct World {
  World()
      : stagecells(static_cast<std::size_t>(kStageCols) * kStageRows, kEmpty),
        written_(stagecells.size(), 0) {}

  // The tile at stage (column, row); empty outside the grid.
  int stage(int col, int row) const {
    if (col < 0 || row < 0 || col >= kStageCols || row >= kStageRows) return kEmpty;
    return stagecells[static_cast<std::size_t>(row) * kStageCols + col];
  }
  // Writes a tile; a write outside the grid changes nothing.
  void setstage(int col, int row, int code) {
    if (col < 0 || row < 0 || col >= kStageCols || row >= kStageRows) return;
    const std::size_t i = static_cast<std::size_t>(row) * kStageCols + col;
    if (!written_[i]) {
      written_[i] = 1;
      overwritten_.push_back({static_cast<std::uint32_t>(i), stagecells[i]});
    }
    stagecells[i] = code;
  }

  // The grid's changes are counted from a mark: the level as loaded. Every write goes through
  // setstage, which keeps what each cell held at the mark the first time it is written after it,
  // so the changes are found without looking at the whole grid.
  void markgrid() {
    for (const CellChange& c : overwritten_) written_[c.index] = 0;
    overwritten_.clear();
  }
  // The cells that differ from the mark, in grid order.
  std::vector<CellChange> gridchanges() const {
    std::vector<CellChange> out;
    for (const CellChange& c : overwritten_)
      if (stagecells[c.index] != c.code) out.push_back({c.index, stagecells[c.index]});
    std::sort(out.begin(), out.end(),
              [](const CellChange& a, const CellChange& b) { return a.index < b.index; });
    return out;
  }
  // Puts the grid back as it was at the mark, then makes `changes` (from gridchanges).
  void resetgrid(const std::vector<CellChange>& changes) {
    for (const CellChange& c : overwritten_) stagecells[c.index] = c.code;
    markgrid();
    for (const CellChange& c : changes) {
      written_[c.index] = 1;
      overwritten_.push_back({c.index, stagecells[c.index]});
      stagecells[c.index] = c.code;
    }
  }
  int room(int rx, int ry) const {
    return (rx < 0 || ry < 0 || rx > 6 || ry > 6) ? 0 : rooms[rx][ry];
  }
  void setroom(int rx, int ry, int present) {
    if (rx >= 0 && ry >= 0 && rx <= 6 && ry <= 6) rooms[rx][ry] = present;
  }
  // The room entered by leaving room `from` of a row (`alongrow`, the row `fixed`) or of a
  // column (the column `fixed`) one step to `step` (-1 left or up, +1 right or down): the
  // neighbour when there is one, else round to the first room from the far end of the row or
  // column, which at the latest is the room itself. The player, mummies, stones and weapons all
  // go round the rooms grid this way.
  int roombeyond(bool alongrow, int from, int fixed, int step) const {
    const auto present = [&](int i) { return (alongrow ? room(i, fixed) : room(fixed, i)) != 0; };
    const int next = from + step;
    const int last = (alongrow ? kRoomsAcross : kRoomsDown) - 1;
    if (next >= 0 && next <= last && present(next)) return next;
    for (int i = 0; i <= last; ++i) {
      const int n = step < 0 ? last - i : i;
      if (present(n)) return n;
    }
    return from;
  }

  std::vector<int> stagecells;                // column varies fastest
  std::array<std::array<int, 7>, 7> rooms{};  // rooms[column][row], 0..5 used

  RecordList<items> itemlist;
  RecordList<enemies> enemylist;
  RecordList<traps> traplist;
  RecordList<weapons> weaponlist;
  RecordList<statuses> statuslist;
  RecordList<frag> fraglist;

  int numofrooms = 0;
  int roomx = 0, roomy = 0;  // the room on show in play, or being edited
  int numofenemies = 0, numoftraps = 0, numofitems = 0, numofstatus = 0;
  int numofgold = 0;
  int worldtheme = 0;
  int background = 0;
  int editmode = 0;  // 1 in the editor (positions in tiles), 0 in play (pixels)
  int playerx = 0, playery = 0;
  std::string sn;   // name of the current stage file, "" for none
  std::string msg;  // last message of the stage reader or writer

 private:
  std::vector<std::uint8_t> written_;    // 1 for a cell written since the mark
  std::vector<CellChange> overwritten_;  // those cells, with their codes at the mark
};

}  // namespace data
