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

struct Level {
  testing_support::TempDir dir;
  std::unique_ptr<testing_support::HeadlessGame> hg;
  bool ready = false;
  std::string why;

  explicit Level(bool drawing) {
    testing_support::copyGameFolder(dir.path());
    if (!buildbiglevel(dir.path(), why)) return;
    hg = std::make_unique<testing_support::HeadlessGame>(dir.str());
    game::Game& g = *hg->game;
    if (!shell::startup(g, why)) return;
    g.rt.canvas().setDrawingEnabled(drawing);
    g.player.lives = 2;
    g.player.xspeed = g.player.climbspeed = 3;
    g.world.editmode = 0;
    g.run.user = 1;
    g.run.sng = "Song1.ogg";
    g.rt.Viewport(16, 0, 768, 600);
    g.rt.Origin(16, 0);
    play::resetall(g);
    game::loadstage(g, "BIG");
    ready = g.world.enemylist.size() == 36 && g.world.traplist.size() == 72;
    if (!ready) why = "the level did not load whole: " + g.world.msg;
  }
  void tick() {
    game::Game& g = *hg->game;
    if (g.game.state != game::kStatePlay) {
      g.game.state = game::kStatePlay;
      play::resetall(g);
      game::loadstage(g, "BIG");
    }
    play::updategame(g);
    play::rendergame(g);
  }
};

void BM_FullLevelTickWithoutDrawing(benchmark::State& state) {
  Level level(false);
  if (!level.ready) return state.SkipWithError(level.why.c_str());
  for (auto _ : state) level.tick();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullLevelTickWithoutDrawing)->Unit(benchmark::kMicrosecond);

void BM_FullLevelDrawnTick(benchmark::State& state) {
  Level level(true);
  if (!level.ready) return state.SkipWithError(level.why.c_str());
  for (auto _ : state) level.tick();
}
BENCHMARK(BM_FullLevelDrawnTick)->Unit(benchmark::kMicrosecond);

}  // namespace
