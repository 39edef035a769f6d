#include "replay/replay.h"

#include <array>
#include <cstdint>
#include <vector>

#include "data/pak.h"
#include "game/codes.h"
#include "game/game.h"
#include "platform/strings.h"
#include "render/text.h"

namespace replay {
namespace {

// Bytes of the count in front of the entries, and of one entry (code byte, 32-bit count).
constexpr int kHeaderBytes = 4;
constexpr int kEntryBytes = 5;

bool tableReady(const game::Game& g) {
  return g.demo.size() >= 2;
}

std::int32_t wordAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  const std::uint32_t v = std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 |
                          std::uint32_t{b[at + 2]} << 16 | std::uint32_t{b[at + 3]} << 24;
  return static_cast<std::int32_t>(v);
}

void putWord(std::vector<std::uint8_t>& b, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

// A file whose count is outside the table, or that is shorter than its count says, would leave the
// replay reading runs that were never recorded, so it is refused as a whole.
bool readsolution(game::Game& g, const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < static_cast<std::size_t>(kHeaderBytes)) return false;
  const std::int32_t n = wordAt(bytes, 0);
  if (n < 1 || n > kTableSize - 1) return false;
  const std::size_t need = kHeaderBytes + static_cast<std::size_t>(kEntryBytes) * (n + 1);
  if (bytes.size() < need) return false;
  std::array<int, kTableSize>& codes = g.demo[0];
  std::array<int, kTableSize>& runs = g.demo[1];
  for (int k = 0; k <= n; ++k) {
    const std::size_t at = kHeaderBytes + static_cast<std::size_t>(kEntryBytes) * k;
    codes[k] = bytes[at];
    runs[k] = static_cast<int>(static_cast<std::int64_t>(wordAt(bytes, at + 1)) + 1);
  }
  // The last entry is the slot after the finished runs, which the recording never completed.
  codes[n] = codes[n - 1];
  runs[n] = runs[n - 1];
  g.replay.totalactioncount = n;
  // The first run was counted from the level's start as if that had been a tick of standing,
  // which play never had: the replay begins past it, so that its first tick is the live play's
  // first tick and the player keeps step with the mummies, which move from that tick on.
  if (codes[0] == game::kActionIdle) {
    const bool more = runs[0] > 1;
    g.replay.actioncount = more ? 0 : 1;
    g.replay.actionno = more ? 1 : 0;
  }
  return true;
}

std::vector<std::uint8_t> solutionbytes(const game::Game& g) {
  std::vector<std::uint8_t> bytes;
  const int n = g.replay.actioncount;
  if (!tableReady(g) || n < 0 || n > kTableSize - 1) return bytes;
  bytes.reserve(kHeaderBytes + static_cast<std::size_t>(kEntryBytes) * (n + 1));
  putWord(bytes, n);
  for (int k = 0; k <= n; ++k) {
    bytes.push_back(static_cast<std::uint8_t>(g.demo[0][k]));
    putWord(bytes, g.demo[1][k]);
  }
  return bytes;
}

void recordaction(game::Game& g) {
  game::ReplayState& r = g.replay;
  if (r.actiontype == r.lastactiontype) {
    r.actionno += 1;
    return;
  }
  // The last slot stays free for the run in progress, which a saved solution carries after the
  // finished ones; runs beyond that are no longer stored, so the table is never overrun.
  if (tableReady(g) && r.actioncount >= 0 && r.actioncount < kTableSize - 1) {
    g.demo[0][r.actioncount] = r.lastactiontype;
    g.demo[1][r.actioncount] = r.actionno;
    r.actioncount += 1;
  }
  r.lastactiontype = r.actiontype;
  r.actionno = 0;
}

platform::WriteResult savereplay(game::Game& g) {
  const std::vector<std::uint8_t> bytes = solutionbytes(g);
  // Nothing recorded to keep (no table to hold it): no write the player could be told of.
  if (bytes.empty()) return {};
  return g.rt.files().writeAllSafely(g.shell.filepath + g.run.replayname + ".SOL", bytes);
}

void loadreplay(game::Game& g) {
  platform::FileSystem& fs = g.rt.files();
  const std::string name = g.run.replayname + ".SOL";
  std::vector<std::uint8_t> bytes;
  bool opened = false;
  if (g.run.user == 1 && g.run.tutorial == 0) {
    opened = fs.readAll(g.shell.filepath + name, bytes, kSolutionFileBytes);
  } else {
    const std::string copy = data::pak(fs, g.pak, name);
    opened = fs.readAll(copy, bytes, kSolutionFileBytes);
    // Only a copy made from the pak goes; a loose file of the same name is the player's own.
    if (copy != name) data::pakclean(fs, g.pak);
  }
  if (!opened || !tableReady(g) || !readsolution(g, bytes)) g.run.demomode = 0;
}

void replaystep(game::Game& g) {
  game::Look& look = g.look;
  look.pausecounter = (look.pausecounter + 1) % 80;
  if (look.pausecounter > 40 && g.run.tutorial == 0)
    render::displaytext(g, "% REPLAY MODE %", 3, 3, 0, 0);
  game::ReplayState& r = g.replay;
  r.actionno += 1;
  if (!tableReady(g) || r.actioncount < 0 || r.actioncount >= kTableSize) return;
  // A replay that runs past its last entry goes on through the table as it stands, up to its end.
  if (r.actionno >= g.demo[1][r.actioncount] && r.actioncount < kTableSize - 1) {
    r.actioncount += 1;
    r.actionno = 0;
  }
}

int replaycode(game::Game& g) {
  const int k = g.replay.actioncount;
  if (!tableReady(g) || k < 0 || k >= kTableSize) return game::kActionIdle;
  // From the slot of the exit on, the table holds no more of this solution: a copy of the last
  // run, then whatever earlier recordings left there. The player walking out through the door
  // (or standing where the solution ran out) does nothing more, as he did when it was recorded.
  if (k >= g.replay.totalactioncount) return game::kActionIdle;
  return g.demo[0][k];
}

}  // namespace replay
