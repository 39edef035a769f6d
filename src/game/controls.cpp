#include "game/controls.h"

#include "game/game.h"

namespace game {

int directioncode(Game& g) {
  platform::Runtime& rt = g.rt;
  const Keys& k = g.keys;
  if (g.shell.control == 0) {
    return 1 * rt.KeyDown(k.leftarrow) + 2 * rt.KeyDown(k.rightarrow) +
           3 * rt.KeyDown(k.downarrow) + 4 * rt.KeyDown(k.uparrow);
  }
  // Each later test overrides the earlier: up beats down beats right beats left.
  int direction = rt.JoyXDir() == -1 ? 1 : 0;
  if (rt.JoyXDir() == 1) direction = 2;
  if (rt.JoyYDir() == 1) direction = 3;
  if (rt.JoyYDir() == -1) direction = 4;
  return direction;
}

int firehit(Game& g) {
  platform::Runtime& rt = g.rt;
  const int hits = g.shell.control == 0 ? rt.KeyHit(g.keys.spacebar) : rt.JoyHit(1);
  return hits > 0 ? 1 : 0;
}

}  // namespace game
