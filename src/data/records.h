// The record types of the world, field for field in their declared order. Every field is a 32-bit
// signed integer (the explosion fragments start with four floats); a new record is all zeros.
#pragma once

#include <cstdint>

namespace data {

using i32 = std::int32_t;

// The player: tiles in the stage file and the editor, room pixels of the body box in play.
struct players {
  i32 x, y, xspeed, climbspeed, frame, animframe, placed, jumpframe, falltime, score, lives,
      bonuspoints, lastfacing, facing, tool, stepcount, state, roomx, roomy, dietimer;
};

struct items {
  i32 x, y, frame, kind, roomx, roomy;
};

struct enemies {
  i32 number, x, y, dx, dy, frame, animframe, kind, homex, homey, spawnstep, statetimer, falltime,
      jumpstep, walktime, state, movetick, homeroomx, homeroomy, roomx, roomy, facing, turns,
      savedtl, savedtr, savedbl, savedbr, visible;
};

struct traps {
  i32 x, y, kind, frame, tick, step, touching, usecount, length, roomx, roomy, active, savedtl,
      savedtr, savedbl, savedbr;
};

struct statuses {
  i32 x, y, kind, roomx, roomy;
};

struct exitdoors {
  i32 x, y, goldleft, doorstate, roomx, roomy, exittimer, exitstep;
};

// A thrown knife or boomerang; fields 2, 3 and 12 carry nothing play reads.
struct weapons {
  i32 x, y, field2, field3, kind, frame, spintick, animframe, startx, starty, roomx, roomy, field12,
      state, direction, stucktime, soundplayed, age;
};

// A fragment of a firework burst.
struct frag {
  float x, y, dx, dy;
  i32 red, green, blue;
};

// The program's own record: the state code of the dispatch loop and the shipped level number.
struct games {
  i32 state, levelno;
};

}  // namespace data
