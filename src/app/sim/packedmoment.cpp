/*
 * Writes a moment of play as a bare run of numbers and reads it back. Packer and Unpacker are both
 * handed to game::visitmoment, whose walk over the game decides the order; the bytes hold no names
 * or tags, so both classes must take the same fields and counts in the same order.
 */
#include "app/sim/packedmoment.h"

#include "game/game.h"
#include "game/momentfields.h"

namespace sim {
namespace {

// Tested by both classes: a role taken by only one of them would shift every number after it.
constexpr unsigned kPacked = game::kPlays | game::kHardOnly | game::kRecords;

// Numbers as zigzag codes of seven bits a byte: small ones of either sign take one byte.
void put(std::vector<std::uint8_t>& out, std::int64_t v) {
  // 0, -1, 1, -2 become 0, 1, 2, 3; v >> 63 is all ones for a negative v and flips the doubled
  // bits.
  std::uint64_t z = (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
  while (z >= 0x80) {
    // The top bit says more bytes follow: 300 is 600 in zigzag and goes out as 0xD8, 0x04.
    out.push_back(static_cast<std::uint8_t>(z | 0x80));
    z >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(z));
}

// Leaves p just past the number. Nothing bounds the read, so p must stand where put() began one.
std::int64_t get(const std::uint8_t*& p) {
  std::uint64_t z = 0;
  for (int shift = 0;; shift += 7) {
    const std::uint8_t b = *p++;
    z |= std::uint64_t{b & 0x7fu} << shift;
    if (b < 0x80) break;
  }
  return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
}

class Packer {
 public:
  explicit Packer(std::vector<std::uint8_t>& out) : out_(out) {}
  void field(const char*, unsigned role, int v) {
    if (role & kPacked) put(out_, v);
  }
  template <class R>
  void record(const char*, unsigned, const R& r) {
    game::visitrecord(r, *this);
  }
  template <class R>
  void list(const char*, unsigned, const data::RecordList<R>& list) {
    put(out_, static_cast<std::int64_t>(list.size()));
    list.each([this](const R& r) { game::visitrecord(r, *this); });
  }
  void grid(const char*, unsigned, const data::World& w) {
    const std::vector<data::CellChange> changes = w.gridchanges();
    put(out_, static_cast<std::int64_t>(changes.size()));
    std::uint32_t last = 0;
    for (const data::CellChange& c : changes) {
      // Changes at 100 and 103 are stored as 100 and 3, which keeps most steps short.
      put(out_, c.index - last);  // in grid order, so each a step on from the one before
      put(out_, c.code);
      last = c.index;
    }
  }

 private:
  std::vector<std::uint8_t>& out_;
};

class Unpacker {
 public:
  explicit Unpacker(const std::uint8_t* p) : p_(p) {}
  void field(const char*, unsigned role, int& v) {
    if (role & kPacked) v = static_cast<int>(get(p_));
  }
  template <class R>
  void record(const char*, unsigned, R& r) {
    game::visitrecord(r, *this);
  }
  template <class R>
  void list(const char*, unsigned, data::RecordList<R>& list) {
    list.clear();
    for (std::int64_t n = get(p_); n > 0; --n) game::visitrecord(list.create(), *this);
  }
  void grid(const char*, unsigned, data::World& w) {
    changes_.clear();
    std::uint32_t at = 0;
    for (std::int64_t n = get(p_); n > 0; --n) {
      at += static_cast<std::uint32_t>(get(p_));
      changes_.push_back({at, static_cast<int>(get(p_))});
    }
    // The changes count from the level's start, so g must already hold the same level.
    w.resetgrid(changes_);
  }
  const std::uint8_t* end() const { return p_; }

 private:
  const std::uint8_t* p_;
  std::vector<data::CellChange> changes_;
};

}  // namespace

void packmoment(const game::Game& g, std::vector<std::uint8_t>& out) {
  Packer p(out);
  game::visitmoment(g, p);
}

std::size_t unpackmoment(game::Game& g, const std::uint8_t* bytes) {
  Unpacker u(bytes);
  game::visitmoment(g, u);
  // The length lets a caller step through moments packed one after another.
  return static_cast<std::size_t>(u.end() - bytes);
}

}  // namespace sim
