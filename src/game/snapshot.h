// A copy of the moment of play (momentfields.h lists it): the Game's moment, the room on show, the
// world's records and the grid's changes against the level as loaded. Taken between two ticks and
// put back later, it lets the same moment of a level be played on in several ways, as a route
// search does. It belongs to the level it was taken in: the grid's changes are counted from the
// level's start. The recording's table, the runtime (pictures, sounds, the keys) and the song are
// not part of it.
#pragma once

#include <vector>

#include "game/game.h"

namespace game {

struct PlaySnapshot {
  Moment moment;
  int demomode = 0;
  int roomx = 0, roomy = 0;
  data::RecordList<data::items> itemlist;
  data::RecordList<data::enemies> enemylist;
  data::RecordList<data::traps> traplist;
  data::RecordList<data::weapons> weaponlist;
  std::vector<data::CellChange> cells;
};

PlaySnapshot takesnapshot(const Game& g);
void restoresnapshot(Game& g, const PlaySnapshot& s);

}  // namespace game
