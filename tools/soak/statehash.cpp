/*
 * Feeds the game's moving state, and separately its grid of tiles, into one running hash. Each
 * value is mixed into the result of those before it, so changing the order or the set of fields
 * changes the fingerprints.
 */
#include "statehash.h"

#include <cstring>

#include "game/game.h"

namespace soak {
namespace {

// The records are plain runs of 32-bit fields; each one is folded in field by field.
template <class T>
void addRecord(StateHash& h, const T& r) {
  static_assert(sizeof(T) % sizeof(std::int32_t) == 0, "records are made of 32-bit fields");
  std::int32_t fields[sizeof(T) / sizeof(std::int32_t)];
  std::memcpy(fields, &r, sizeof(T));
  for (std::int32_t f : fields) h.add(f);
}

template <class T>
void addList(StateHash& h, const data::RecordList<T>& list) {
  // The length goes in first, so a record at the end of one list is told apart from the same
  // record at the start of the next.
  h.add(static_cast<std::int64_t>(list.size()));
  list.each([&h](const T& r) { addRecord(h, r); });
}

}  // namespace

void StateHash::addTick(const game::Game& g) {
  add(g.game.state);
  add(g.game.levelno);
  add(g.run.demomode);
  add(g.world.roomx);
  add(g.world.roomy);
  addRecord(*this, g.player);
  addRecord(*this, g.exitdoor);
  addList(*this, g.world.itemlist);
  addList(*this, g.world.enemylist);
  addList(*this, g.world.traplist);
  addList(*this, g.world.weaponlist);
  add(g.replay.actiontype);
  add(g.replay.actionno);
  add(g.replay.actioncount);
  add(g.play.jcounter);
  add(g.play.digingcounter);
}

void StateHash::addCells(const game::Game& g) {
  for (int cell : g.world.stagecells) add(cell);
}

}  // namespace soak
