// The recording and replay counters of the action table.
#pragma once

namespace replay {

struct ReplayState {
  int actiontype = 0;        // this tick's action
  int lastactiontype = 0;    // the run being counted
  int actionno = 0;          // recording: repeats in the run; replay: ticks spent in the entry
  int actioncount = 0;       // index of the current entry
  int totalactioncount = 0;  // entries in a loaded solution
};

}  // namespace replay
