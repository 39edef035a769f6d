#include "game/snapshot.h"

namespace game {

PlaySnapshot takesnapshot(const Game& g) {
  // Built as a copy, field by field: a snapshot made empty and then assigned would first make a
  // world of its own with a whole empty grid, and keep that grid's memory even when the grid it
  // takes is empty (a route search keeps the cells apart and copies an empty grid, many thousand
  // times).
  return PlaySnapshot{g.world, g.player, g.exitdoor, g.game,      g.play,      g.replay,
                      g.look,  g.run,    g.demo,     g.shell.sfx, g.shell.song};
}

void restoresnapshot(Game& g, const PlaySnapshot& s) {
  g.world = s.world;
  g.player = s.player;
  g.exitdoor = s.exitdoor;
  g.game = s.game;
  g.play = s.play;
  g.replay = s.replay;
  g.look = s.look;
  g.run = s.run;
  g.demo = s.demo;
  g.shell.sfx = s.sfx;
  g.shell.song = s.song;
}

}  // namespace game
