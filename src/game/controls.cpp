#include "game/controls.h"

#include "game/codes.h"
#include "game/game.h"

namespace game {

int directioncode(Game& g) {
  platform::Runtime& rt = g.rt;
  const Keys& k = g.keys;
  if (g.shell.control == 0) {
    return kDirLeft * rt.KeyDown(k.leftarrow) + kDirRight * rt.KeyDown(k.rightarrow) +
           kDirDown * rt.KeyDown(k.downarrow) + kDirUp * rt.KeyDown(k.uparrow);
  }
  // Each later test overrides the earlier: up beats down beats right beats left.
  int direction = rt.JoyXDir() == -1 ? kDirLeft : kDirNone;
  if (rt.JoyXDir() == 1) direction = kDirRight;
  if (rt.JoyYDir() == 1) direction = kDirDown;
  if (rt.JoyYDir() == -1) direction = kDirUp;
  return direction;
}

int firehit(Game& g) {
  platform::Runtime& rt = g.rt;
  const int hits = g.shell.control == 0 ? rt.KeyHit(g.keys.spacebar) : rt.JoyHit(1);
  return hits > 0 ? 1 : 0;
}

}  // namespace game
