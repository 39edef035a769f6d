// Two uses of the moment's fields (momentfields.h): a fingerprint folded from the fields of some
// roles, and a listing of them by name that says where two moments first differ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"

namespace game {

// A fold of every field whose role is among `roles`: equal moments give equal values, and a
// moment that differs in one such field gives another. The grid goes in as its changes since the
// level's start. A record or list of the role kInTick goes in whole when kInTick is asked for.
// The fold goes on from `h`, so several moments can go into one value.
inline constexpr std::uint64_t kHashStart = 1469598103934665603ull;
std::uint64_t hashmoment(const Game& g, unsigned roles, std::uint64_t h = kHashStart);

// The fields of the roles asked for, by name, in the visiting order.
struct MomentEntry {
  const char* group;  // "player", "enemies", "cells", ... or "" for a field of its own
  int index;          // the record's place in its list, the cell's index in the grid, or -1
  const char* name;   // "" for a cell
  int value;
};
std::vector<MomentEntry> listmoment(const Game& g, unsigned roles);

// Where `a` first differs from `b` ("enemies 0 x 120 instead of 118", or where one holds a field
// the other does not: "cells 3947 code 0 where the other has rectjump 0"), or "" when it
// does not.
std::string firstdifference(const std::vector<MomentEntry>& a, const std::vector<MomentEntry>& b);

}  // namespace game
