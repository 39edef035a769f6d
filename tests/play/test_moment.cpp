// The moment of play as one list of fields: the fingerprint of what decides the next ticks leaves
// out what only draws or counts, the soak's fingerprint folds the records whole, and a listing
// names the first field in which two moments differ.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/codes.h"
#include "game/momentcheck.h"
#include "game/momentfields.h"
#include "game/snapshot.h"
#include "playfixture.h"

namespace {

using playtest::PlayTest;

class MomentTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    floor();
    game().world.markgrid();
    place(100, playtest::kStandY);
    data::enemies& e = game().world.enemylist.create();
    e.kind = game::kStupidMummy;
    e.x = 400;
    e.y = playtest::kStandY;
    e.state = game::kEnemyMoving;
  }
  data::enemies& mummy() { return *game().world.enemylist.at(0); }
};

TEST_F(MomentTest, WhatDecidesThePlayLeavesOutTheDrawingAndTheScoreButNotThePlay) {
  game::Game& g = game();
  struct Case {
    const char* what;
    std::function<void()> change;
    bool decides;  // the fingerprint of what decides the next ticks sees it
    bool inTick;   // the soak's fingerprint of a tick sees it
  };
  const std::vector<Case> cases{
      {"the player's x", [&] { player().x += 3; }, true, true},
      {"the mummy's pause timer", [&] { mummy().movetick += 1; }, true, true},
      {"a cell dug", [&] { cell(5, playtest::kFloorRow, game::kEmpty); }, true, false},
      {"the jump step", [&] { g.play.jcounter = 4; }, true, true},
      {"the walking picture", [&] { player().animframe = 2; }, false, true},
      {"the score", [&] { player().score += 500; }, false, true},
      {"the mummy's walking picture", [&] { mummy().animframe = 1; }, false, true},
      {"the items' animation", [&] { g.look.itemframecounter = 3; }, false, false},
      {"the panel's flash", [&] { g.play.flashcounter = 40; }, false, false},
      {"the recording's place", [&] { g.replay.actioncount = 9; }, false, true},
  };
  for (const Case& c : cases) {
    const std::uint64_t decides = game::hashmoment(g, game::kDecides);
    const std::uint64_t inTick = game::hashmoment(g, game::kInTick);
    c.change();
    EXPECT_EQ(game::hashmoment(g, game::kDecides) != decides, c.decides) << c.what;
    EXPECT_EQ(game::hashmoment(g, game::kInTick) != inTick, c.inTick) << c.what;
  }
}

TEST_F(MomentTest, AStupidMummysWalkingTimeDecidesOnlyAtTheHardDifficulty) {
  game::Game& g = game();
  for (const int difficulty : {game::kNormal, game::kHard}) {
    g.shell.difficulity = difficulty;
    const std::uint64_t before = game::hashmoment(g, game::decidingroles(g));
    mummy().walktime += 1;
    EXPECT_EQ(game::hashmoment(g, game::decidingroles(g)) != before, difficulty == game::kHard)
        << difficulty;
  }
}

TEST_F(MomentTest, TheFirstDifferenceBetweenTwoMomentsIsNamed) {
  game::Game& g = game();
  const game::PlaySnapshot start = game::takesnapshot(g);
  const std::vector<game::MomentEntry> before = game::listmoment(g, game::kDecides);
  EXPECT_EQ(game::firstdifference(before, before), "");
  struct Case {
    std::function<void()> change;
    std::string named;
  };
  const std::vector<Case> cases{
      {[&] { mummy().x = 418; }, "enemies 0 x 418 instead of 400"},
      {[&] { player().tool = game::kScoop; }, "player tool 6 instead of 0"},
      {[&] { g.world.roomx = 1; }, "roomx 1 instead of 0"},
      // A list that has grown is named where the other ends.
      {[&] { g.world.itemlist.create().kind = game::kItemGold; }, "items count 1 instead of 0"},
      {[&] { cell(7, playtest::kFloorRow, game::kEmpty); },
       "cells 3947 code 0 where the other has rectjump 0"},
  };
  for (const Case& c : cases) {
    game::restoresnapshot(g, start);
    c.change();
    EXPECT_EQ(game::firstdifference(game::listmoment(g, game::kDecides), before), c.named);
  }
}

}  // namespace
