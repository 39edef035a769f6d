// The play loop's room flow, items, the exit door, dying and the play keys.
#include <gtest/gtest.h>

#include "play/player.h"
#include "playfixture.h"

namespace {
using namespace playtest;

using Loop = PlayTest;
using Kind = platform::MovieEvent::Kind;

constexpr int kF2 = 60, kF4 = 62, kF5 = 63, kF6 = 64, kF8 = 66, kF9 = 67, kEsc = 1, kN = 49;

// Puts an item on tile (tx, ty) of the room, not on a pixel: with 24-pixel tiles, (6, 18) is where
// a player placed at (144, kStandY) stands. Each kind has eight frames, so gold, kind 6, starts at
// frame 48.
data::items& item(game::Game& g, int kind, int tx, int ty) {
  data::items& it = g.world.itemlist.create();
  it.kind = kind;
  it.frame = kind * 8;
  it.x = tx;
  it.y = ty;
  return it;
}

// The two directions treat missing rooms differently. Going right with no room directly beside
// leads back to column 0, even when room 2 exists beyond the gap. Going left from column 0 leads
// to the furthest room of the row, here 4, across the missing ones between.
TEST_F(Loop, LeavingARoomSidewaysEntersTheNeighbourOrWrapsAroundTheRow) {
  const struct {
    const char* name;
    int otherroom;  // a second room in row 0, or -1
    int from, key;
    int roomx, x;
  } cases[] = {
      {"alone, left", -1, -2, kLeft, 0, 757},         {"alone, right", -1, 763, kRight, 0, 7},
      {"neighbour right", 1, 763, kRight, 1, 7},      {"gap to the right", 2, 763, kRight, 0, 7},
      {"wraps to the far end", 4, -2, kLeft, 4, 757},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game::Game& g = game();
    // The cases share one world, so the neighbour a former case added has to go first; room 0
    // stays throughout.
    for (int rx = 1; rx < 6; ++rx) g.world.setroom(rx, 0, 0);
    if (c.otherroom >= 0) g.world.setroom(c.otherroom, 0, 1);
    g.world.roomx = 0;
    // All six columns get a floor, so he has ground under him whichever room he arrives in.
    for (int rx = 0; rx < 6; ++rx) floor(1, rx, 0);
    place(c.from, kStandY, c.key == kLeft ? 0 : 1);
    hold(c.key);
    tick();
    release(c.key);
    EXPECT_EQ(g.world.roomx, c.roomx);
    EXPECT_EQ(player().x, c.x);
  }
}

// Being past the edge is not enough to change rooms: x stays at -2 until the key towards that side
// is held.
TEST_F(Loop, WithoutTheKeyHeldThePlayerStaysOutsideTheRoom) {
  floor();
  place(-2, kStandY, 0);
  ticks(5);
  EXPECT_EQ(player().x, -2);
  EXPECT_EQ(game().world.roomx, 0);
}

TEST_F(Loop, FallingOutOfTheBottomEntersTheTopmostRoomOfTheColumn) {
  game::Game& g = game();
  // SetUp has already made room (0, 0), which would otherwise be the topmost of the column.
  // Without it the column holds rows 1 and 3, and the fall from 3 has to come in at 1.
  g.world.setroom(0, 0, 0);
  addroom(0, 1);
  addroom(0, 3);
  g.world.roomy = 3;
  place(100, 580);
  player().state = game::kFalling;
  tick();
  EXPECT_EQ(g.world.roomy, 1);
  EXPECT_EQ(player().y, 16);  // in at y 4, then the fall goes on
}

TEST_F(Loop, ClimbingOutOfTheTopOfTheOnlyRoomComesBackAtItsBottom) {
  // The ladder fills the full height of the room, so there is still one to climb where he comes
  // back in at the bottom.
  ladder(4, 0, 23);
  place(96, -1);
  player().state = game::kClimbing;
  hold(kUp);
  play::updateplayer(game());
  EXPECT_EQ(player().y, 568);  // in at 571, then one step of the climb
  EXPECT_EQ(game().world.roomy, 0);
}

TEST_F(Loop, GoldScoresAndTheLastPieceOpensTheDoorAndFlashesThePanel) {
  game::Game& g = game();
  floor();
  g.exitdoor.goldleft = 2;
  g.exitdoor.doorstate = 1;
  // Each piece is worth 500, to the score and to the bonus points alike, so the pair gives 1000
  // and takes goldleft from 2 to 0.
  item(g, 6, 6, 18);
  item(g, 6, 6, 18);  // two at one place are taken in the same tick
  place(144, kStandY);
  tick();
  EXPECT_EQ(player().score, 1000);
  EXPECT_EQ(player().bonuspoints, 1000);
  EXPECT_EQ(g.exitdoor.goldleft, 0);
  EXPECT_EQ(g.exitdoor.doorstate, 2);
  EXPECT_TRUE(g.world.itemlist.empty());
  EXPECT_EQ(g.play.dooropened, 1);
  EXPECT_EQ(g.play.flashcounter, 1);

  // On even counts the panel strip is one colour; on odd ones the score bar shows.
  g.rt.canvas().setDrawingEnabled(true);
  // Tells whether pixel row 590 has one colour across the 768 pixels of the viewport, which starts
  // at x 16. The row lies below the room, whose 24 rows of tiles end at 576.
  auto uniform = [&]() {
    // Looked at afresh after each tick: the canvas may have moved the frame's pixels.
    const platform::Surface& buf = g.rt.canvas().image(g.assets.bufferimg)->frames.at(0);
    bool same = true;
    for (int x = 16; x < 784; ++x) same = same && buf.at(x, 590) == buf.at(16, 590);
    return same;
  };
  tick();
  EXPECT_TRUE(uniform());
  tick();
  EXPECT_FALSE(uniform());
  // The tick that took the gold was count 1 and the two looks at the panel were 2 and 3, so 146
  // more reach 149 with the flash still on. The 150th tick ends it and clears the counter.
  ticks(146);
  EXPECT_EQ(g.play.dooropened, 1);
  tick();
  EXPECT_EQ(g.play.dooropened, 0);
  EXPECT_EQ(g.play.flashcounter, 0);
}

// A tool's number in the hand is its item kind plus one: the hammer, kind 3, becomes tool 4. The
// extra life is given on touching a tool once the bonus points stand at 5000, counting what that
// tool adds, and the points then return to 0. A full hand refuses the tool but not the life.
TEST_F(Loop, ToolsGoOnlyIntoAnEmptyHandAndTheBonusLifeWaitsForOne) {
  const struct {
    const char* name;
    int kind, toolinhand, bonus;
    int tool, score, lives, bonusafter;
    bool taken;
  } cases[] = {
      {"hammer scores", 3, 0, 0, 4, 100, 2, 100, true},
      {"knife scores nothing", 0, 0, 0, 1, 0, 2, 0, true},
      {"knife while holding a hammer", 0, 4, 0, 4, 0, 2, 0, false},
      {"the touch brings the life", 1, 0, 5000, 2, 0, 3, 0, true},
      {"even with the hand full", 2, 4, 5000, 4, 0, 3, 0, false},
      {"scoop reaching 5000", 5, 0, 4900, 6, 100, 3, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game::Game& g = game();
    // A refused tool stays in the list, so it has to be cleared before the next case counts what
    // is left.
    g.world.itemlist.clear();
    floor();
    player().tool = c.toolinhand;
    player().score = 0;
    player().lives = 2;
    player().bonuspoints = c.bonus;
    g.play.showtip = 0;
    item(g, c.kind, 6, 18);
    place(144, kStandY);
    play::pickitems(g);
    EXPECT_EQ(player().tool, c.tool);
    EXPECT_EQ(player().score, c.score);
    EXPECT_EQ(player().lives, c.lives);
    EXPECT_EQ(player().bonuspoints, c.bonusafter);
    EXPECT_EQ(g.world.itemlist.empty(), c.taken);
    EXPECT_EQ(g.play.showtip, c.taken ? 1 : 0);
    if (c.taken) {
      // The frame has to follow the new tool, twelve frames for each, plus 4 for facing right:
      // picking up the hammer gives 4 * 12 + 4 = 52.
      EXPECT_EQ(player().frame, c.tool * 12 + 4);
    }
  }
}

TEST_F(Loop, GoldAloneNeverAddsALife) {
  game::Game& g = game();
  floor();
  // With five pieces left, taking one does not open the door. The points go from 4900 to 5400,
  // past the 5000 for a life, yet none is given as no tool is touched.
  g.exitdoor.goldleft = 5;
  player().bonuspoints = 4900;
  item(g, 6, 6, 18);
  place(144, kStandY);
  tick();
  EXPECT_EQ(player().bonuspoints, 5400);
  EXPECT_EQ(player().lives, 2);
}

TEST_F(Loop, LeavingThroughTheDoorTakes326TicksAndSavesAUserLevelsSolution) {
  game::Game& g = game();
  floor();
  g.exitdoor.x = 10;
  g.exitdoor.y = 16;
  g.exitdoor.doorstate = 2;
  g.exitdoor.goldleft = 0;
  g.world.enemylist.create().kind = 0;
  g.run.user = 1;
  g.run.replayname = "PLAYTEST";
  g.game.levelno = 0;
  // The door's left edge is at 10 * 24 = 240, so x 264 is 24 pixels in, within the band that lets
  // him enter.
  place(264, kStandY);
  tick();
  EXPECT_EQ(player().state, game::kLeaving);
  // Once he is leaving, goldleft no longer counts gold but steps the exit along from 17 to 30. It
  // goes up once every 25 ticks: 18 on tick 26, 29 still on tick 325, and 30 on tick 326, when the
  // level ends.
  EXPECT_EQ(g.exitdoor.goldleft, 17);
  EXPECT_TRUE(g.world.enemylist.empty());
  EXPECT_EQ(g.replay.lastactiontype, 100);
  ticks(25);
  EXPECT_EQ(g.exitdoor.goldleft, 18);
  ticks(299);
  EXPECT_EQ(g.game.state, game::kStatePlay);
  EXPECT_EQ(g.exitdoor.goldleft, 29);
  tick();
  EXPECT_EQ(g.game.state, game::kStateNextLevel);
  EXPECT_EQ(g.exitdoor.goldleft, 30);
  EXPECT_EQ(g.exitdoor.exitstep, 0);
  EXPECT_GT(g.rt.FileSize(g.shell.filepath + "PLAYTEST.SOL"), 0);
}

// With the door at tile 10, pixel 240, he enters from 22 to 26 pixels in, both ends included. The
// cases stand on each limit and one pixel outside it.
TEST_F(Loop, TheDoorIsEnteredOnlyFromItsMiddle) {
  const struct {
    int x;
    bool enters;
  } cases[] = {{261, false}, {262, true}, {266, true}, {267, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    game::Game& g = game();
    // Entering changes both the door and the player's state, so both are set afresh for each case.
    g.exitdoor = {10, 16, 0, 2, 0, 0, 0, 0};
    player().state = 0;
    place(c.x, kStandY);
    play::testexitdoor(g);
    EXPECT_EQ(player().state == game::kLeaving, c.enters);
  }
}

// A retry goes through the next-level state with levelno one lower, 5 to 4. Both retries end with
// one life, whether F5 had left none or two; game over leaves none and also drops the user-level
// flag.
TEST_F(Loop, DyingEndsInARetryOrOnHardDifficultyWithoutLivesInGameOver) {
  const struct {
    int difficulity, lives;
    int state, livesafter;
  } cases[] = {
      {1, 1, game::kStateNextLevel, 1},
      {2, 1, game::kStateGameOver, 0},
      {2, 3, game::kStateNextLevel, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.difficulity * 10 + c.lives);
    game::Game& g = game();
    floor();
    place(100, kStandY);
    // The cases share one game, so what the last death left behind has to be reset before the next
    // one starts.
    play::resetall(g);
    g.shell.difficulity = c.difficulity;
    g.run.user = 1;
    g.game.levelno = 5;
    player().lives = c.lives;
    hit(kF5);
    tick();
    EXPECT_EQ(player().state, game::kDying);
    EXPECT_EQ(player().lives, c.lives - 1);
    // The tick of F5 and 150 more still show him dying, on frame 123; the next tick decides
    // between retry and game over.
    ticks(150);
    EXPECT_EQ(g.game.state, game::kStatePlay);
    EXPECT_EQ(player().frame, 123);
    tick();
    EXPECT_EQ(g.game.state, c.state);
    EXPECT_EQ(g.game.levelno, 4);
    EXPECT_EQ(player().lives, c.livesafter);
    EXPECT_EQ(g.run.user, c.state == game::kStateGameOver ? 0 : 1);
  }
}

TEST_F(Loop, F5WhileDyingTakesAnotherLife) {
  floor();
  place(100, kStandY);
  player().lives = 3;
  hit(kF5);
  ticks(10);
  hit(kF5);
  tick();
  EXPECT_EQ(player().lives, 1);
  // The second press takes a life but does not restart the dying: after eleven ticks the timer
  // reads 10.
  EXPECT_EQ(player().dietimer, 10);
}

TEST_F(Loop, FunctionKeys) {
  game::Game& g = game();
  floor();
  place(100, kStandY);

  hit(kF4);
  tick();
  EXPECT_EQ(g.run.showgrid, 0);
  g.shell.difficulity = 2;
  hit(kF4);
  tick();
  EXPECT_EQ(g.run.showgrid, 0);
  g.shell.difficulity = 1;

  hit(kF9);
  tick();
  EXPECT_EQ(player().tool, 0);  // debug keys off
  // F9 gives the next tool only while cantfly is 0. From an empty hand that is tool 1, and its
  // frame facing right is 12 + 4 = 16.
  g.run.cantfly = 0;
  hit(kF9);
  tick();
  EXPECT_EQ(player().tool, 1);
  EXPECT_EQ(player().frame, 16);

  g.shell.musicvol = 0.5f;
  g.shell.tmpmusicvol = 0;
  hit(kF6);
  tick();
  EXPECT_EQ(g.shell.musicvol, 0.0f);
  // The second press turns the music back on at 0.8, not at the 0.5 it had before the first.
  hit(kF6);
  tick();
  EXPECT_EQ(g.shell.musicvol, 0.8f);
}

TEST_F(Loop, PauseFreezesTheGameUntilF2AgainAndTheKeyDoesNothingElse) {
  game::Game& g = game();
  floor();
  place(100, kStandY);
  hold(kRight);
  const auto before = hg->backend->frames();
  hit(kF2);
  // The pause loops inside the tick until F2 comes again, so the second press must be scheduled
  // beforehand or tick() would not return.
  laterhit(5, kF2);
  tick();
  EXPECT_GE(hg->backend->frames() - before, 5);
  EXPECT_EQ(player().x, 103);  // one tick's step, none during the pause
  EXPECT_EQ(g.look.pausecounter, 0);
  EXPECT_EQ(g.game.state, game::kStatePlay);
}

TEST_F(Loop, EscAnsweredNoGoesOnPlaying) {
  floor();
  place(100, kStandY);
  hit(kEsc);
  // The question also waits inside the tick, so the answer has to be scheduled before it.
  laterhit(3, kN);
  tick();
  EXPECT_EQ(game().game.state, game::kStatePlay);
}

TEST_F(Loop, F8RestartsTheLevelAsAReplayButNotInTheTutorials) {
  game::Game& g = game();
  floor();
  place(100, kStandY);
  // The same key is tried twice: in a tutorial play simply goes on, while outside one it sets
  // demomode, lowers difficulity from 2 to 1 and takes levelno from 3 to 2 for the restart.
  g.run.tutorial = 1;
  g.run.demomode = 1;
  hit(kF8);
  tick();
  EXPECT_EQ(g.game.state, game::kStatePlay);
  g.run.tutorial = 0;
  g.run.demomode = 0;
  g.shell.difficulity = 2;
  g.game.levelno = 3;
  hit(kF8);
  tick();
  EXPECT_EQ(g.game.state, game::kStateNextLevel);
  EXPECT_EQ(g.run.demomode, 1);
  EXPECT_EQ(g.shell.difficulity, 1);
  EXPECT_EQ(g.game.levelno, 2);
}

TEST_F(Loop, TheMusicStartsAgainWhenItHasEnded) {
  game::Game& g = game();
  floor();
  place(100, kStandY);
  // Stopping the channel stands in for the song reaching its end; one tick has to notice and start
  // it again.
  g.rt.StopChannel(g.shell.song);
  tick();
  EXPECT_TRUE(g.rt.ChannelPlaying(g.shell.song));
}

}  // namespace

namespace {
using namespace playtest;

// A level start leaves nothing of the walk before it in the player: a solution recorded after a
// death, or replayed after one, then runs exactly as from a fresh start.
TEST_F(Loop, ALevelStartForgetsTheWalkBeforeIt) {
  floor();
  // Plays the same 60 ticks each time and returns x, y, frame and facing after every one. place()
  // sets only position, facing and frame, so whatever else an earlier walk left has to be cleared
  // by resetall for two runs to match.
  auto walk = [&] {
    place(200, kStandY);
    play::resetall(game());
    std::vector<int> seen;
    // A jump at once, whose steps come every second tick counted from the player's step count,
    // then walking both ways.
    hold(kRight);
    hit(kSpace);
    for (int t = 0; t < 60; ++t) {
      // By now the jump has landed and he has walked right for a few ticks. Right is let go before
      // left is pressed, as the two held together mean down.
      if (t == 43) release(kRight), hold(kLeft);
      tick();
      seen.insert(seen.end(), {player().x, player().y, player().frame, player().facing});
    }
    release(kLeft);
    return seen;
  };
  const std::vector<int> fresh = walk();
  // Some walking the other way, stopped half-way through a step, as a death would stop it.
  place(400, kStandY, 0);
  hold(kLeft);
  // Seven ticks is one short of the eight that step the walking frame, so a part-counted step is
  // left over for resetall to clear.
  ticks(7);
  release(kLeft);
  // Comparing the whole lists catches a difference on a single tick, even if both walks end at the
  // same place.
  EXPECT_EQ(walk(), fresh);
}

}  // namespace
