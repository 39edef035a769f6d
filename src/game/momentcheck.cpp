/*
 * Flattens a moment of play into a stream of named integers, then folds that stream into one
 * number or collects it as a list. Both uses go through pick, where visitmoment drives a Picker
 * that passes on just the fields of the wanted roles. Because they share this walk, two lists
 * taken with the roles of two differing fingerprints show which value set them apart.
 */
#include "game/momentcheck.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "game/momentfields.h"

namespace game {
namespace {

// Walks the fields and hands each one whose role is wanted to `take(group, index, name, value)`.
// Inside a record or a list the container's kInTick holds for all its fields.
template <class Take>
class Picker {
 public:
  Picker(unsigned roles, Take take) : roles_(roles), take_(take) {}

  void field(const char* name, unsigned role, int value) {
    // Only kInTick comes down from the container: asked for kInTick, the player's animframe
    // (kShows) is taken; asked for kPlays, it is not.
    if (wanted(role | inherited_)) take_(group_, index_, name, value);
  }
  template <class R>
  void record(const char* name, unsigned role, const R& r) {
    enter(name, role, -1);
    visitrecord(r, *this);
    leave();
  }
  template <class R>
  void list(const char* name, unsigned role, const data::RecordList<R>& list) {
    if (!wanted(role)) return;
    // The count precedes the records, so a list that grew or shrank differs here first.
    take_(name, -1, "count", static_cast<int>(list.size()));
    int i = 0;
    list.each([&](const R& r) {
      enter(name, role, i++);
      visitrecord(r, *this);
      leave();
    });
  }
  void grid(const char* name, unsigned role, const data::World& w) {
    if (!wanted(role)) return;
    for (const data::CellChange& c : w.gridchanges())
      take_(name, static_cast<int>(c.index), "", c.code);
  }

 private:
  bool wanted(unsigned role) const { return (role & roles_) != 0; }
  void enter(const char* group, unsigned role, int index) {
    group_ = group;
    index_ = index;
    inherited_ = role & kInTick;
  }
  void leave() {
    // Resets to the top level instead of restoring an outer group, so records must not nest.
    group_ = "";
    index_ = -1;
    inherited_ = 0;
  }

  unsigned roles_;
  Take take_;
  const char* group_ = "";
  int index_ = -1;
  unsigned inherited_ = 0;
};

template <class Take>
void pick(const Game& g, unsigned roles, Take take) {
  Picker<Take> p(roles, take);
  visitmoment(g, p);
}

}  // namespace

std::uint64_t hashmoment(const Game& g, unsigned roles, std::uint64_t h) {
  auto add = [&h](std::int64_t v) {
    // Sign extension makes -1 all ones; the unsigned multiplication wraps by definition, and makes
    // the order of values matter.
    h ^= static_cast<std::uint64_t>(v);
    h *= 1099511628211ull;
  };
  pick(g, roles, [&](const char*, int index, const char* name, int value) {
    // A cell goes in with its place; a field's place is the visiting order.
    if (*name == '\0') add(index);
    add(value);
  });
  return h;
}

std::vector<MomentEntry> listmoment(const Game& g, unsigned roles) {
  std::vector<MomentEntry> out;
  out.reserve(256);
  pick(g, roles, [&](const char* group, int index, const char* name, int value) {
    // Entries keep the bare pointers, which stay valid because the visitor passes string literals.
    out.push_back({group, index, name, value});
  });
  return out;
}

std::string firstdifference(const std::vector<MomentEntry>& a, const std::vector<MomentEntry>& b) {
  auto where = [](const MomentEntry& e) {
    std::ostringstream out;
    if (*e.group) out << e.group << " ";
    if (e.index >= 0) out << e.index << " ";
    out << (*e.name ? e.name : "code") << " " << e.value;
    return out.str();
  };
  auto same = [](const MomentEntry& x, const MomentEntry& y) {
    // Compares text, since equal literals need not share an address.
    return x.index == y.index && std::strcmp(x.group, y.group) == 0 &&
           std::strcmp(x.name, y.name) == 0;
  };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Identity is tested before value, as values of different fields can't be compared. With two
    // enemies against three, the result is "enemies count 2 instead of 3".
    if (!same(a[i], b[i])) return where(a[i]) + " where the other has " + where(b[i]);
    if (a[i].value != b[i].value) return where(a[i]) + " instead of " + std::to_string(b[i].value);
  }
  if (a.size() > n) return where(a[n]) + " beyond the other's end";
  if (b.size() > n) return "nothing where the other has " + where(b[n]);
  return "";
}

}  // namespace game
