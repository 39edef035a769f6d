// The recording and replay counters of the action table.
#pragma once

namespace game {

struct ReplayState {
  int actiontype = 0;        // this tick's action
  int lastactiontype = 0;    // the run being counted
  int actionno = 0;          // recording: repeats in the run; replay: ticks spent in the entry
  int actioncount = 0;       // index of the current entry
  int totalactioncount = 0;  // entries in a loaded solution

  // Live play puts exactly one code into the table for every tick, so that a replay, which
  // reads one code per tick, keeps step with the run it was recorded from.
  int tickrecorded = 0;  // this tick's code has gone in
  int tickfiller = 0;    // the code that stands for a tick in which nothing was recorded
};

}  // namespace game
