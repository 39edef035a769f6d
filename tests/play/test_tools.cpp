// Tools at work: throws, breaking walls and digging floors, cell by cell and tick by tick.
#include <gtest/gtest.h>

#include "play/player.h"
#include "play/tools.h"
#include "playfixture.h"

namespace {
using namespace playtest;

using Tools = PlayTest;

// Standing 3 px into column 8 from the left: the body's right edge has entered the wall.
constexpr int kPressedRight = 8 * 24 - 48 + 3;

// Tile code 1 can't be broken, so the press must neither use up the hammer nor start any work: the
// tool keeps its plain value, without kAtWork added to it.
TEST_F(Tools, AHammerAgainstAnUnbreakableWallDoesNothing) {
  floor();
  column(8, 18, 19, 1);
  player().tool = game::kHammer;
  place(kPressedRight, kStandY);
  hit(kSpace);
  tick();
  EXPECT_EQ(player().tool, game::kHammer);
  EXPECT_EQ(player().state, game::kStanding);
}

TEST_F(Tools, WallToolsBreakOneOrTwoColumnsAndStepIntoTheOpening) {
  const struct {
    const char* name;
    int tool, backing;  // the tile in column 9 behind the breakable column 8
    // `ticks` runs from the press to standing again, 45 for each column opened. `x` is where the
    // player ends: from 147 to 171, which puts the right edge at 219, again 3 px into a column,
    // now column 9. Opening two columns still moves the player by only one.
    int frame, ticks, x;
    int column9;
  } cases[] = {
      {"hammer", game::kHammer, 2, 96, 45, kPressedRight + 24, 2},
      {"drill, breakable backed by unbreakable", game::kDrill, 1, 88, 45, kPressedRight + 24, 1},
      {"drill through two columns", game::kDrill, 2, 88, 90, kPressedRight + 24, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game::Game& g = game();
    // The cases share one world, so the walls opened by the case before are built again, and the
    // tool and state are set back.
    floor();
    column(8, 18, 19, 2);
    column(9, 18, 19, c.backing);
    player().tool = c.tool;
    player().state = 0;
    // Raised here so that the check after the tick can see the work clear it.
    g.play.showtip = 1;
    place(kPressedRight, kStandY);
    hit(kSpace);
    tick();
    EXPECT_EQ(player().state, game::kBreaking);
    EXPECT_EQ(player().frame, c.frame);
    EXPECT_EQ(player().tool, c.tool + game::kAtWork);
    EXPECT_EQ(g.play.showtip, 0);
    EXPECT_EQ(at(8, 18), 0);  // cleared from the first tick
    EXPECT_EQ(at(8, 19), 0);
    EXPECT_EQ(g.replay.lastactiontype, 9);  // the tick the work starts records it
    // With the tick before and the one after, this makes exactly `ticks`: for 45 it is 1 + 43 + 1,
    // so the player is still at work after 44.
    ticks(c.ticks - 2);
    EXPECT_EQ(player().state, game::kBreaking);
    tick();
    EXPECT_EQ(player().state, game::kStanding);
    EXPECT_EQ(player().tool, 0);
    EXPECT_EQ(player().x, c.x);
    EXPECT_EQ(player().frame, 4);
    EXPECT_EQ(at(9, 18), c.column9);
    EXPECT_EQ(at(9, 19), c.column9);
  }
}

// At x 96 the 48 px body covers columns 4 and 5. Facing right, the dug columns 6 and 7 are clear
// of it; facing left they are 3 and 4, so column 5 alone is left under the player.
TEST_F(Tools, FloorToolsOpenTheTwoCellsBesideTheFeetAndThePlayerKeepsStanding) {
  const struct {
    const char* name;
    int tool, facing, x;
    int first;  // the left one of the two columns dug
    int frame, ticks, rows;
  } cases[] = {
      {"scoop right, column aligned", game::kScoop, 1, 96, 6, 112, 45, 1},
      {"scoop left", game::kScoop, 0, 96, 3, 108, 45, 1},
      {"pickaxe right, two rows", game::kPickaxe, 1, 96, 6, 104, 90, 2},
      {"pickaxe left, two rows", game::kPickaxe, 0, 96, 3, 100, 90, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both rows are breakable and filled again for each case; the lower one tells the scoop, which
    // digs one row, from the pickaxe, which digs two.
    row(20, 0, 31, 2);
    row(21, 0, 31, 2);
    player().tool = c.tool;
    player().state = 0;
    place(c.x, kStandY, c.facing);
    hit(kSpace);
    tick();
    EXPECT_EQ(player().state, game::kDigging);
    EXPECT_EQ(player().frame, c.frame);
    ticks(c.ticks - 1);
    EXPECT_EQ(player().state, game::kStanding);
    EXPECT_EQ(player().tool, 0);
    EXPECT_EQ(player().x, c.x);
    EXPECT_EQ(player().y, kStandY);
    // The whole width is checked, so a cell dug anywhere else fails too.
    for (int col = 0; col < 32; ++col) {
      const bool dug = col == c.first || col == c.first + 1;
      EXPECT_EQ(at(col, 20), dug ? 0 : 2) << col;
      EXPECT_EQ(at(col, 21), dug && c.rows == 2 ? 0 : 2) << col;
    }
  }
}

TEST_F(Tools, AThrowMakesAWeaponAndTheNextPressJumps) {
  const struct {
    int tool, kind, frame;
  } cases[] = {{game::kKnife, 0, 56}, {game::kBoomerang, 1, 59}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    game::Game& g = game();
    g.world.weaponlist.clear();
    addroom(1, 0);
    g.world.roomx = 1;
    floor(1, 1, 0);
    player().tool = c.tool;
    player().state = 0;
    place(100, kStandY, 0);
    hit(kSpace);
    tick();
    ASSERT_EQ(g.world.weaponlist.size(), 1u);
    const data::weapons& w = *g.world.weaponlist.at(0);
    EXPECT_EQ(w.kind, c.kind);
    EXPECT_EQ(w.frame, c.frame);
    EXPECT_EQ(w.state, 1);
    EXPECT_EQ(w.direction, 0);
    EXPECT_EQ(w.roomx, 1);
    // A weapon's x counts across rooms: a room is 32 cells of 24 px, so 100 in room 1 becomes 868.
    EXPECT_EQ(w.x, 100 + 768);
    EXPECT_EQ(w.y, kStandY);
    EXPECT_EQ(w.startx, c.tool == game::kKnife ? 100 : 0);
    EXPECT_EQ(player().tool, 0);
    EXPECT_EQ(player().frame, 0);
    EXPECT_EQ(g.replay.lastactiontype, 8);
    hit(kSpace);
    tick();
    EXPECT_EQ(player().state, game::kJumping);
    ticks(40);
  }
}

}  // namespace

// A knife can be thrown in any state but one: walking out through the exit, where nothing more
// goes into the solution.
TEST_F(Tools, NoThrowWhileWalkingOutThroughTheExit) {
  game::Game& g = game();
  g.world.weaponlist.clear();
  floor();
  player().tool = game::kKnife;
  // Set directly, so the room needs no exit.
  player().state = game::kLeaving;
  place(100, kStandY, 0);
  hit(kSpace);
  tick();
  EXPECT_EQ(g.world.weaponlist.size(), 0u);
  // A refused throw must not use up the knife.
  EXPECT_EQ(player().tool, game::kKnife);
}
