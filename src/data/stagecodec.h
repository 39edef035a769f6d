// The byte layout of a stage file, both ways, kept in one place for the game and the level
// compiler. Pure functions: no game, no files.
//
// A stage file is a run of single bytes: the header (four bytes summing to 21), the room count and
// the rooms' (column, row) pairs, 768 tile bytes per room (rooms row by row, whatever the order of
// the pairs), then the enemies, traps and items with their counts, the player's start, the exit
// door, the theme, the background, and the decorations with their count. Positions are tiles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/records.h"
#include "data/world.h"

namespace data {

inline constexpr int kRoomTiles = kRoomCols * kRoomRows;  // 768 tile bytes per room
inline constexpr int kMaxStageCount = 255;                // every count is one byte

struct StageRoom {
  int col = 0, row = 0;
  std::array<std::uint8_t, kRoomTiles> tiles{};  // tile row 0 first, column 0 first in each row
  int tile(int tx, int ty) const { return tiles[static_cast<std::size_t>(ty * kRoomCols + tx)]; }
  bool operator==(const StageRoom&) const = default;
};

struct StageEnemy {
  int x = 0, y = 0, kind = 0, frame = 0, homeroomx = 0, homeroomy = 0;
  bool operator==(const StageEnemy&) const = default;
};
struct StageTrap {
  int x = 0, y = 0, kind = 0, frame = 0, length = 0, roomx = 0, roomy = 0;
  bool operator==(const StageTrap&) const = default;
};
struct StageItem {
  int x = 0, y = 0, kind = 0, frame = 0, roomx = 0, roomy = 0;
  bool operator==(const StageItem&) const = default;
};
struct StagePlayer {
  int x = 0, y = 0, roomx = 0, roomy = 0;
  bool operator==(const StagePlayer&) const = default;
};
struct StageExit {
  int x = 0, y = 0, goldleft = 0, roomx = 0, roomy = 0;
  bool operator==(const StageExit&) const = default;
};
struct StageDecoration {
  int x = 0, y = 0, kind = 0, roomx = 0, roomy = 0;
  bool operator==(const StageDecoration&) const = default;
};

// A stage file's contents, field for field. Numbers are what the bytes hold; the encoder writes
// the low 8 bits of each field.
struct StageFile {
  std::array<std::uint8_t, 4> header{4, 7, 9, 1};
  std::vector<StageRoom> rooms;  // in the order of the file's room list
  std::vector<StageEnemy> enemies;
  std::vector<StageTrap> traps;
  std::vector<StageItem> items;
  StagePlayer player;
  StageExit exit;
  int worldtheme = 0;
  int background = 0;
  std::vector<StageDecoration> decorations;

  bool operator==(const StageFile&) const = default;
};

// The number of bytes the stage takes in a file: 20 + 770 per room + 6 per enemy, 7 per trap,
// 6 per item and 5 per decoration.
std::size_t stagesize(const StageFile& s);

// The most bytes a stage's reader can use: every room of the grid and every count at its largest
// (33,860). Whatever a file holds beyond them is never read.
inline constexpr std::size_t kMaxStageBytes =
    20 + 770 * static_cast<std::size_t>(kRoomsAcross * kRoomsDown) +
    (6 + 7 + 6 + 5) * static_cast<std::size_t>(kMaxStageCount);

// Reads a whole stage from `bytes`, checking everything before `out` is touched: the header sum,
// the rooms (inside the 6 x 6 grid, none listed twice) and that every count's records are there.
// Bytes after the last decoration are never read, as the game never reads them. On failure `why`
// says what is wrong and `out` keeps its contents.
bool decodestage(const std::vector<std::uint8_t>& bytes, StageFile& out, std::string& why);

// Writes `s` as a stage file. Refuses, with `why`, anything a reader would refuse (a header that
// does not sum to 21, rooms outside the grid or listed twice) and a count that does not fit its
// byte; `out` is then left as it was.
bool encodestage(const StageFile& s, std::vector<std::uint8_t>& out, std::string& why);

// The level held by the world model as a stage file: the existing rooms row by row, the records
// in list order, every field as it is (in the editor all positions are tiles).
StageFile stagefromworld(const World& w, const players& player, const exitdoors& exitdoor);

}  // namespace data
