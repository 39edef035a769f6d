// What the controls say this tick, read through the five game keys or the joystick (with the
// keyboard still working): the direction code and the fire flag. Play reads them, and the menus
// through the same keys. A game controller works as those keys too (platform/input.h).
#pragma once

namespace game {

struct Game;

// The direction code (kDirNone to kDirUp); held keyboard keys add up (left + right gives 3).
int directioncode(Game& g);
// 1 when the action key (or joystick button 1) has been hit since the last look.
int firehit(Game& g);

}  // namespace game
