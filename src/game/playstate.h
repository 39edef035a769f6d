// What the play loop, the player and his tools keep from tick to tick.
#pragma once

namespace game {

struct PlayState {
  // The loop and the panel.
  int showtip = 0;       // 1 while the panel shows the picture of the tool just taken
  int help = 0;          // 1 while the help picture is up
  int dooropened = 0;    // 1 from the last gold until the panel flash ends
  int flashcounter = 0;  // ticks of the panel flash, 0..150

  // The tile codes around the player's body, sampled at the start of his update and read again
  // by his animation later in the same tick.
  int tl = 0, tr = 0, bl = 0, br = 0, bld = 0, brd = 0;
  int jltb = 0, jrtb = 0, jlt = 0, jrt = 0, ml = 0, mr = 0;
  int flt = 0, frt = 0, flb = 0, frb = 0;
  int mup1 = 0, mup2 = 0, mdown1 = 0, mdown2 = 0, fall = 0;

  int fire = 0;           // the action key was hit since the last tick
  int tickdirection = 0;  // the direction code of the keys this tick (live play)
  int dx = 0;        // -12 after a step left, +12 after a step right: how far pushes look ahead
  int jcounter = 0;  // jump step 0..17, 30 after a ledge hop

  // Breaking a wall or digging a floor.
  int deep = 0;           // layers to remove, 1 or 2
  int digingtimer = 0;    // ticks within a step, 0..14
  int digingcounter = 0;  // steps done, 0..6
  int digframe = 0;       // crumbling picture 0..2

  // The room shown by the statistics map.
  int roomxx = 0, roomyy = 0;
};

}  // namespace game
