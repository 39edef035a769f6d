// The progress file "Played.Bin": one byte per shipped level, non-zero once it is completed.
#pragma once

#include "game/codes.h"
#include "platform/safewrite.h"

namespace game {
struct Game;

// Reads the entries the file holds into played(1) onwards; a missing file leaves all at 0.
void readprogress(Game& g);
// Writes all 70 entries (level k at byte k - 1, each its low byte), beside the old file and
// renamed over it. A write that fails says why; the progress stays in memory.
platform::WriteResult writeprogress(Game& g);

}  // namespace game
