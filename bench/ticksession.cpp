/*
 * Boots a headless game in a temporary copy of the game folder and plays one stage in it, tick by
 * tick. The constructor stops at the first failure, leaving ready_ false and the reason in why_,
 * so callers must check ready() before game() or tick(), which dereference hg_.
 */
#include "ticksession.h"

#include "game/codes.h"
#include "play/gameloop.h"
#include "shell/startup.h"

namespace bench {

namespace {
constexpr const char* kStageName = "BENCH";
}  // namespace

std::vector<std::uint8_t> fixtureStage(const std::string& name) {
  return testing_support::readBytes(std::filesystem::path(SANDKEEP_BENCH_STAGES) /
                                    (name + ".stage"));
}

TickSession::TickSession(const std::vector<std::uint8_t>& stage, bool drawing, int ticksPerStart)
    : ticksPerStart_(ticksPerStart) {
  // An empty vector is also how bigLevel() reports failure; hg_ is still null on this return.
  if (stage.empty()) {
    why_ = "the benchmark's stage was not built";
    return;
  }
  testing_support::copyGameFolder(dir_.path());
  std::filesystem::create_directories(dir_.path() / "PlayerLevels");
  testing_support::writeBytes(dir_.path() / "PlayerLevels" / kStageName, stage);
  hg_ = std::make_unique<testing_support::HeadlessGame>(dir_.str());
  game::Game& g = *hg_->game;
  if (!shell::startup(g, why_)) return;
  g.rt.canvas().setDrawingEnabled(drawing);
  start();
  // A stage without enemies counts as not loaded.
  ready_ = g.game.state == game::kStatePlay && !g.world.enemylist.empty();
  if (!ready_) why_ = "the benchmark's stage did not load: " + g.world.msg;
}

void TickSession::start() {
  testing_support::startPlayerLevel(*hg_->game, kStageName);
  sinceStart_ = 0;
}

void TickSession::tick(benchmark::State& state) {
  game::Game& g = *hg_->game;
  // With ticksPerStart_ 800, the 801st call restarts first, then plays tick 1 of the new run.
  if (sinceStart_ == ticksPerStart_) {
    state.PauseTiming();
    start();
    state.ResumeTiming();
  }
  ++sinceStart_;
  // Read before the update, so a tick whose own update ends play still counts as played.
  const bool play = g.game.state == game::kStatePlay && g.player.state != game::kDying;
  ++(play ? played_ : notPlay_);
  play::updategame(g);
  play::rendergame(g);
}

void TickSession::report(benchmark::State& state) const {
  state.SetItemsProcessed(played_);
  state.counters["ticks_played"] = static_cast<double>(played_);
  if (notPlay_ > 0)
    state.SkipWithError(("the player died or the level ended in " + std::to_string(notPlay_) +
                         " ticks: the figure is not of play")
                            .c_str());
}

}  // namespace bench
