// A moment of play (momentfields.h) packed into bytes for the route search, which keeps millions:
// the fields play reads, the keys' and the recording's fields, and the grid's changes since the
// level's start, each number a variable-length code of a few bytes at most. The drawing's fields
// and the score are left out; unpacking leaves them as they are.
#pragma once

#include <cstdint>
#include <vector>

namespace game {
struct Game;
}

namespace sim {

// Appends the moment of `g` to `out`.
void packmoment(const game::Game& g, std::vector<std::uint8_t>& out);
// Puts the moment packed at `bytes` back into `g`; returns the bytes read.
std::size_t unpackmoment(game::Game& g, const std::uint8_t* bytes);

}  // namespace sim
