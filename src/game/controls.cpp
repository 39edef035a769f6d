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
  // With the joystick chosen the keyboard still works: its keys count while the stick rests.
  if (direction == kDirNone) {
    direction = kDirLeft * rt.KeyDown(k.leftarrow) + kDirRight * rt.KeyDown(k.rightarrow) +
                kDirDown * rt.KeyDown(k.downarrow) + kDirUp * rt.KeyDown(k.uparrow);
  }
  return direction;
}

int firehit(Game& g) {
  platform::Runtime& rt = g.rt;
  if (g.shell.control == 0) return rt.KeyHit(g.keys.spacebar) > 0 ? 1 : 0;
  // The joystick's button or the keyboard's action key; both are read, so neither hit is left
  // over for a later look.
  const int button = rt.JoyHit(1);
  const int key = rt.KeyHit(g.keys.spacebar);
  return (button | key) > 0 ? 1 : 0;
}

}  // namespace game
