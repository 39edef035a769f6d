// The player's actions as a run-length table, and the solution files that keep them. While a
// level is played live every tick's action is counted into g.demo; finishing a user level writes
// the table out; a replay reads a solution back and feeds its codes to the player tick by tick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/safewrite.h"

namespace game {
struct Game;
}

namespace replay {

// The table holds this many entries (indices 0..kTableSize-1).
inline constexpr int kTableSize = 5001;

// The most bytes a solution's reader can use: the count, then every entry of the table (a code
// byte and a 32-bit run each): 25,009. A file may hold more after the last entry it uses; those
// bytes are never read.
inline constexpr std::size_t kSolutionFileBytes = 4 + 5 * static_cast<std::size_t>(kTableSize);

// Counts g.replay.actiontype into the run in progress, or stores the finished run and starts a
// new one. Once the table is full further runs are no longer stored. Never called in a replay.
// The counters a level starts with (code 0, no repeats) make its start one tick of standing
// already counted, so the first stored run holds a tick before play's first.
void recordaction(game::Game& g);

// Writes the table as the solution of the level being played: g.shell.filepath +
// g.run.replayname + ".SOL", created or overwritten in one piece. A write that fails says why
// (a full disk, a folder that cannot be written); an older solution then stays as it was. A
// table with nothing to keep writes nothing.
platform::WriteResult savereplay(game::Game& g);

// The table as a solution file holds it: N = actioncount, then entries 0..N (the code as one byte,
// the run length minus 1 as a 32-bit word). Empty when the count lies outside the table.
std::vector<std::uint8_t> solutionbytes(const game::Game& g);

// Fills the table from a solution file's bytes and sets totalactioncount. A count below 1 or
// beyond the table, or fewer bytes than the count needs, refuses the file: false, table untouched.
// A recording's first run of standing counts one tick more than play had (the level's start):
// the replay is set to begin past it, at the live play's first tick.
bool readsolution(game::Game& g, const std::vector<std::uint8_t>& bytes);

// Reads the solution of the level about to be played into the table: a user level's from its
// folder, a shipped level's or a tutorial's from the open level pak. Without a usable file the
// level is played live (g.run.demomode = 0).
void loadreplay(game::Game& g);

// The drawing-time step of a replay: the flashing "% REPLAY MODE %" line (not in the tutorials),
// then one more tick spent in the current entry, moving on to the next entry when its run is over.
void replaystep(game::Game& g);

// The action code the replay stands at this tick: g.demo[0][actioncount], or idle once the replay
// has reached the slot of the exit, past the runs its solution holds.
int replaycode(game::Game& g);

}  // namespace replay
