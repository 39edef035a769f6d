/*
 * Copies play state out and back; both functions must cover the same fields, or a restore mixes
 * two moments.
 */
#include "game/snapshot.h"

namespace game {

PlaySnapshot takesnapshot(const Game& g) {
  PlaySnapshot s;
  s.world = g.world;
  s.player = g.player;
  s.exitdoor = g.exitdoor;
  s.game = g.game;
  s.play = g.play;
  s.replay = g.replay;
  s.look = g.look;
  s.run = g.run;
  s.demo = g.demo;
  s.sfx = g.shell.sfx;
  s.song = g.shell.song;
  return s;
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
  // Only these two shell fields return; volumes and settings keep their current values.
  g.shell.sfx = s.sfx;
  g.shell.song = s.song;
}

}  // namespace game
