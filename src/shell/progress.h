// The progress file "Played.Bin": one byte per shipped level, non-zero once it is completed.
#pragma once

namespace shell {
struct Game;

inline constexpr int kShippedLevels = 70;

// Reads the entries the file holds into played(1) onwards; a missing file leaves all at 0.
void readprogress(Game& g);

}  // namespace shell
