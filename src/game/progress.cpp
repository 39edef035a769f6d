#include "game/progress.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/game.h"
#include "game/playerfiles.h"

namespace game {

void readprogress(Game& g) {
  platform::Runtime& rt = g.rt;
  const std::string path = playerfiletoread(g, "Played.Bin");
  const platform::File f = rt.ReadFile(path);
  if (f == 0) return;
  // Older files hold 65 entries, newer ones all 70; a shorter file fills only the first entries.
  const int entries = std::min(rt.FileSize(path), kShippedLevels);
  for (int level = 1; level <= entries; ++level) g.played[level] = rt.ReadByte(f);
  rt.CloseFile(f);
}

}  // namespace game

namespace game {

platform::WriteResult writeprogress(Game& g) {
  std::vector<std::uint8_t> bytes(kShippedLevels);
  for (int level = 1; level <= kShippedLevels; ++level)
    bytes[level - 1] = static_cast<std::uint8_t>(g.played[level] & 255);
  return g.rt.files().writeAllSafely(playerfile(g, "Played.Bin"), bytes);
}

}  // namespace game
