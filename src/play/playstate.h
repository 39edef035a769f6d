// What the play loop, the player and his tools keep from tick to tick.
#pragma once

namespace play {

// Play-loop switches that the shell and the panel read.
struct PlayState {
  int showtip = 0;
  int help = 0;
  int dooropened = 0;
  int flashcounter = 0;
};

}  // namespace play
