/*
 * Copies play state out of the Game and back again, so both functions must cover the same fields.
 */
#include "game/snapshot.h"

namespace game {

PlaySnapshot takesnapshot(const Game& g) {
  const data::World& w = g.world;
  // Values are matched by position, so they must follow PlaySnapshot's declaration order; swapped
  // ints would still compile.
  return PlaySnapshot{g.moment,    g.run.demomode, w.roomx,      w.roomy,        w.itemlist,
                      w.enemylist, w.traplist,     w.weaponlist, w.gridchanges()};
}

void restoresnapshot(Game& g, const PlaySnapshot& s) {
  data::World& w = g.world;
  g.moment = s.moment;
  g.run.demomode = s.demomode;
  w.roomx = s.roomx;
  w.roomy = s.roomy;
  w.itemlist = s.itemlist;
  w.enemylist = s.enemylist;
  w.traplist = s.traplist;
  w.weaponlist = s.weaponlist;
  w.resetgrid(s.cells);
}

}  // namespace game
