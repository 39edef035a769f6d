// A tick of a full level: 36 rooms, 36 mummies of every kind and 72 traps, built by repeating the
// rooms of the soak level (every actor kind) over the whole 6 x 6 grid.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "data/stagecodec.h"
#include "game/stage.h"
#include "play/gameloop.h"
#include "shell/startup.h"
#include "support/testgame.h"
#include "ticksession.h"

namespace {
namespace fs = std::filesystem;

// The soak level's rooms laid over all 36 places, each with the actors of the room it copies;
// extra trap ladders fill the trap count up to the editor's limit.
bool buildbiglevel(const fs::path& folder, std::string& why) {
  const fs::path source = fs::path(SANDKEEP_SOURCE_DIR) / "tests/data-files/soak.txt";
  const fs::path compiled = folder / "soak.stage";
  if (!testing_support::compileLevel(source, compiled)) {
    why = "cannot compile the soak level";
    return false;
  }
  data::StageFile soak, big;
  if (!data::decodestage(testing_support::readBytes(compiled), soak, why)) return false;
  big = soak;
  big.rooms.clear();
  big.enemies.clear();
  big.traps.clear();
  big.items.clear();
  big.decorations.clear();
  for (int i = 0; i < 36; ++i) {
    const data::StageRoom& from = soak.rooms[static_cast<std::size_t>(i) % soak.rooms.size()];
    data::StageRoom to = from;
    to.col = i % 6;
    to.row = i / 6;
    big.rooms.push_back(to);
    auto here = [&](int rx, int ry) { return rx == from.col && ry == from.row; };
    for (const data::StageEnemy& e : soak.enemies)
      if (here(e.homeroomx, e.homeroomy) && big.enemies.size() < 36) {
        data::StageEnemy c = e;
        c.homeroomx = to.col;
        c.homeroomy = to.row;
        big.enemies.push_back(c);
      }
    for (const data::StageTrap& t : soak.traps)
      if (here(t.roomx, t.roomy) && big.traps.size() < 72) {
        data::StageTrap c = t;
        c.roomx = to.col;
        c.roomy = to.row;
        big.traps.push_back(c);
      }
    for (const data::StageItem& it : soak.items)
      if (here(it.roomx, it.roomy)) {
        data::StageItem c = it;
        c.roomx = to.col;
        c.roomy = to.row;
        big.items.push_back(c);
      }
  }
  for (int i = 0; big.traps.size() < 72; ++i)
    big.traps.push_back({1 + (i % 28), 1, 3, 26, 2, (i / 28) % 6, (i / 28) / 6});
  int gold = 0;
  for (const data::StageItem& it : big.items) gold += it.kind == 6;
  big.exit.goldleft = gold;
  std::vector<std::uint8_t> bytes;
  if (!data::encodestage(big, bytes, why)) return false;
  fs::create_directories(folder / "PlayerLevels");
  testing_support::writeBytes(folder / "PlayerLevels" / "BIG", bytes);
  return true;
}

std::vector<std::uint8_t> bigLevel(std::string& why) {
  testing_support::TempDir dir;
  if (!buildbiglevel(dir.path(), why)) return {};
  return testing_support::readBytes(dir.path() / "PlayerLevels" / "BIG");
}

// The level starts again (untimed) this often, before a mummy reaches the player standing still.
constexpr int kTicksPerStart = 200;

void run(benchmark::State& state, bool drawing) {
  std::string why;
  bench::TickSession s(bigLevel(why), drawing, kTicksPerStart);
  if (!s.ready()) return state.SkipWithError((why.empty() ? s.why() : why).c_str());
  game::Game& g = s.game();
  if (g.world.enemylist.size() != 36 || g.world.traplist.size() != 72)
    return state.SkipWithError("the level did not load whole");
  for (auto _ : state) s.tick(state);
  s.report(state);
}

void BM_FullLevelTickWithoutDrawing(benchmark::State& state) {
  run(state, false);
}
BENCHMARK(BM_FullLevelTickWithoutDrawing)->Unit(benchmark::kMicrosecond);

void BM_FullLevelDrawnTick(benchmark::State& state) {
  run(state, true);
}
BENCHMARK(BM_FullLevelDrawnTick)->Unit(benchmark::kMicrosecond);

}  // namespace
