// A level played tick by tick for a benchmark: the game started headless in a copy of the game
// folder, a stage of the benchmark's own put in as a user level, and ticks of the real update
// and drawing. The level starts again, outside the timed part, before its player could come to
// harm, so every timed tick is a tick of play.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/testgame.h"

namespace bench {

class TickSession {
 public:
  // `stage` is the compiled stage file; `ticksPerStart` how many ticks are played before the
  // level starts again (fewer than its player lives through standing still).
  TickSession(const std::vector<std::uint8_t>& stage, bool drawing, int ticksPerStart);
  bool ready() const { return ready_; }
  const std::string& why() const { return why_; }
  game::Game& game() { return *hg_->game; }

  // One tick: the game's update, then its drawing and flip. Starting the level again, when it
  // is due, is not timed.
  void tick(benchmark::State& state);
  // Ticks played and ticks that were not play (the level left, the player dying): the latter
  // must stay 0 for the figure to mean what it says.
  std::int64_t played() const { return played_; }
  std::int64_t notPlay() const { return notPlay_; }
  // Reports the tick counts and fails the benchmark when a tick was not play.
  void report(benchmark::State& state) const;

 private:
  void start();

  testing_support::TempDir dir_;
  std::unique_ptr<testing_support::HeadlessGame> hg_;
  bool ready_ = false;
  std::string why_;
  int ticksPerStart_;
  int sinceStart_ = 0;
  std::int64_t played_ = 0;
  std::int64_t notPlay_ = 0;
};

// The compiled stage of a benchmark's fixture (bench/data/NAME.txt, compiled by the build).
std::vector<std::uint8_t> fixtureStage(const std::string& name);

}  // namespace bench
