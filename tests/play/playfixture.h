// A started headless game with a small level built in the test: one room or a few, tiles set
// cell by cell, the player placed in room pixels, ready for ticks of play.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/game.h"
#include "play/gameloop.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace playtest {

constexpr int kFloorRow = 20;     // the floor the tests' player stands on
constexpr int kStandY = 18 * 24;  // his y on that floor
constexpr int kLeft = 203, kRight = 205, kUp = 200, kDown = 208, kSpace = 57;

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::copyGameFolder(dir.path());
    hg = std::make_unique<testing_support::HeadlessGame>(dir.str());
    std::string fatal;
    ASSERT_TRUE(shell::startup(*hg->game, fatal)) << fatal;
    game::Game& g = game();
    g.world.editmode = 0;
    addroom(0, 0);
    g.world.roomx = g.world.roomy = 0;
    g.player.xspeed = g.player.climbspeed = 3;
    g.player.lives = 2;
    g.shell.difficulity = 1;
    g.run.sng = "Song1.ogg";
    g.exitdoor = {};
    play::resetall(g);
    g.rt.SetBuffer(g.rt.ImageBuffer(g.assets.bufferimg));
    g.rt.Viewport(16, 0, 768, 600);
    g.rt.Origin(16, 0);
    // Most cases read the simulation only; those that look at the picture turn drawing back on.
    g.rt.canvas().setDrawingEnabled(false);
  }

  game::Game& game() { return *hg->game; }
  data::players& player() { return hg->game->player; }
  platform::InputState& input() { return hg->game->rt.input(); }

  void addroom(int rx, int ry) {
    game().world.setroom(rx, ry, 1);
    game().world.numofrooms += 1;
  }
  // Cell (c, r) of room (rx, ry).
  void cell(int c, int r, int code, int rx = 0, int ry = 0) {
    game().world.setstage(rx * 32 + c, ry * 24 + r, code);
  }
  int at(int c, int r, int rx = 0, int ry = 0) {
    return game().world.stage(rx * 32 + c, ry * 24 + r);
  }
  void row(int r, int c0, int c1, int code, int rx = 0, int ry = 0) {
    for (int c = c0; c <= c1; ++c) cell(c, r, code, rx, ry);
  }
  void column(int c, int r0, int r1, int code, int rx = 0, int ry = 0) {
    for (int r = r0; r <= r1; ++r) cell(c, r, code, rx, ry);
  }
  // A floor across the whole room at the tests' floor row.
  void floor(int code = 1, int rx = 0, int ry = 0) { row(kFloorRow, 0, 31, code, rx, ry); }
  void ladder(int c, int r0, int r1, int rx = 0, int ry = 0) {
    column(c, r0, r1, 3, rx, ry);
    column(c + 1, r0, r1, 99, rx, ry);
  }
  void place(int x, int y, int facing = 1) {
    player().x = x;
    player().y = y;
    player().facing = player().lastfacing = facing;
    player().frame = player().tool * 12 + facing * 4;
  }

  void hold(int k) { input().keyDown(k); }
  void release(int k) { input().keyUp(k); }
  // A press that is over by the next tick: the hit stays counted until read.
  void hit(int k) {
    input().keyDown(k);
    input().keyUp(k);
  }
  void tick() {
    play::updategame(game());
    play::rendergame(game());
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) tick();
  }
  // Schedules input `after` frames from now (for loops inside a tick that wait for a key).
  void later(int after, platform::MovieEvent::Kind kind, int a, int b = 0) {
    platform::MovieEvent e;
    e.frame = static_cast<int>(hg->backend->frames()) + after;
    e.kind = kind;
    e.a = a;
    e.b = b;
    hg->backend->schedule(e);
  }
  void laterhit(int after, int k) {
    later(after, platform::MovieEvent::Kind::KeyDown, k);
    later(after + 1, platform::MovieEvent::Kind::KeyUp, k);
  }

  testing_support::TempDir dir;
  std::unique_ptr<testing_support::HeadlessGame> hg;
};

}  // namespace playtest
