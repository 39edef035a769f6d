// Thrown knives and boomerangs, tick by tick: flight, sticking, dropping, landing as an item,
// catching, hits on mummies and crossing into other rooms.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "play/player.h"
#include "play/tools.h"
#include "play/weapons.h"
#include "playfixture.h"

namespace {
using namespace playtest;

// Weapons and items store these kinds. The tool in the player's hand is numbered one higher, knife
// 1 and boomerang 2, which leaves 0 for empty hands.
constexpr int kKnife = 0, kBoomerang = 1;
// Used both for a weapon's direction and for the player's facing.
constexpr int kLeftward = 0, kRightward = 1;
constexpr int kMummyFrames[] = {22, 24, 26, 14};  // Enemies.png, by kind

// Puts weapons and mummies straight into the world's lists, then steps them with update(), which
// runs the weapon code alone, or with the base fixture's ticks where keys, throwing or picking up
// matter. The helpers return references to the stored records, so a test can watch one change in
// place, but only while it stays in its list. After an update that may catch or land a weapon,
// check the list before reading through the reference.
class Weapons : public PlayTest {
 protected:
  // A weapon at world pixels (x, y), in the room those pixels fall in at the full room size.
  data::weapons& weapon(int x, int y, int direction, int state = game::kWeaponFlying,
                        int kind = kKnife) {
    data::weapons& w = game().world.weaponlist.create();
    w.x = x;
    w.y = y;
    // A room is 32 by 24 tiles of 24 px, so world x 1068 falls in room column 1, 300 px from its
    // left edge.
    w.roomx = x / 768;
    w.roomy = y / 576;
    w.direction = direction;
    w.state = state;
    w.kind = kind;
    w.frame = kind == kKnife ? 56 : 59;
    w.soundplayed = 1;  // as if its first step were over
    return w;
  }
  // The kind also indexes kMummyFrames, so it must be 0 to 3. In the cases below 0 is the stupid
  // mummy, 1 the smart, 2 the rolling and 3 the jumping one.
  data::enemies& mummy(int kind, int state, int x, int y) {
    data::enemies& e = game().world.enemylist.create();
    e.kind = kind;
    e.frame = kMummyFrames[kind];
    e.state = state;
    e.x = x;
    e.y = y;
    e.roomx = x / 768;
    e.roomy = y / 576;
    e.visible = 1;
    return e;
  }
  // Compares the pictures where both stand now. A weapon moves before its hits are tested, so a
  // test that needs the exact moment has to shift the weapon first.
  bool touching(const data::enemies& e, const data::weapons& w) {
    game::Game& g = game();
    return g.rt.ImagesCollide(g.assets.enemiesprite, e.x, e.y, e.frame, g.assets.itemsprite, w.x,
                              w.y, w.frame);
  }
  // Runs no player or mummy step, so whatever else should move must be moved by the test.
  void update(int n = 1) {
    for (int i = 0; i < n; ++i) play::updateweapons(game());
  }
  data::weapons* first() { return game().world.weaponlist.at(0); }
  // How many of the sounds started since the last look were made from `file`.
  int started(const std::string& file) {
    // Taking the list also empties it, so two calls in a row count separate stretches of play.
    const std::vector<std::string> all = game().rt.takeStartedSounds();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const std::string& s) {
      // Matches the end of the name, so a folder in front does not matter. The size test must come
      // first: with a shorter name the unsigned subtraction would wrap and compare() would throw.
      return s.size() >= file.size() && s.compare(s.size() - file.size(), file.size(), file) == 0;
    }));
  }
};

// Follows one weapon from the hand to the wall, the floor and back to the hand. The cells are
// probed before the step, so the knife at 144, just short of the wall at x 192, still moves to 153
// on its first update. On the second its right side is in column 8 and it is put back to 153 / 24
// * 24 = 144. The boomerang mirrors this: 96, 87, then up to the next tile edge, 96.
TEST_F(Weapons, AThrowBesideAWallSticksOnItsSecondUpdateDropsAndLandsAsAnItemToTakeAgain) {
  const struct {
    const char* name;
    int tool, kind, facing, wallcolumn, playerx;
    int firststep;  // x after the first update
    int stuckx;     // snapped beside the wall
    const char* sound;
  } cases[] = {
      {"knife to the right", game::kKnife, kKnife, kRightward, 8, 144, 153, 144, "Knife.ogg"},
      {"boomerang to the left", game::kBoomerang, kBoomerang, kLeftward, 3, 96, 87, 96,
       "Boome.ogg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game::Game& g = game();
    g.world.itemlist.clear();
    // The cases share one room, so the wall of the case before has to go before this one is built.
    for (int col = 0; col < 32; ++col) column(col, 0, 19, 0);
    floor();
    column(c.wallcolumn, 18, 19, 1);
    player().tool = c.tool;
    player().state = 0;
    place(c.playerx, kStandY, c.facing);
    g.rt.logStartedSounds(true);

    hit(kSpace);
    tick();  // the throw comes last in the tick; the weapon has not moved yet
    ASSERT_EQ(g.world.weaponlist.size(), 1u);
    // Good until the landing: from then on the weapon is out of the list and only the item may be
    // read.
    const data::weapons& w = *first();
    EXPECT_EQ(w.x, c.playerx);
    EXPECT_EQ(player().tool, 0);
    // The throw itself is silent; the sound starts with the weapon's first update.
    EXPECT_EQ(started(c.sound), 0);

    tick();
    EXPECT_EQ(w.state, game::kWeaponFlying);
    EXPECT_EQ(w.x, c.firststep);
    EXPECT_EQ(w.soundplayed, 1);
    EXPECT_EQ(started(c.sound), 1);

    // Out of the way, or he would catch it as it drops past him.
    place(400, kStandY, c.facing);
    tick();
    EXPECT_EQ(w.state, game::kWeaponStuck);
    EXPECT_EQ(w.x, c.stuckx);
    EXPECT_EQ(w.y, kStandY);
    EXPECT_EQ(started(c.sound), 0);

    // The update that sticks it leaves the count at 0. Forty more bring it to 40, and the one
    // after that lets the weapon fall and sets the count back to 0.
    ticks(40);
    EXPECT_EQ(w.state, game::kWeaponStuck);
    EXPECT_EQ(w.stucktime, 40);
    tick();
    EXPECT_EQ(w.state, game::kWeaponFalling);
    EXPECT_EQ(w.stucktime, 0);
    EXPECT_EQ(w.x, c.stuckx);

    // Already on the floor: it lands on its first falling update.
    tick();
    EXPECT_TRUE(g.world.weaponlist.empty());
    ASSERT_EQ(g.world.itemlist.size(), 1u);
    const data::items& it = *g.world.itemlist.at(0);
    EXPECT_EQ(it.kind, c.kind);
    EXPECT_EQ(it.frame, c.kind * 8);
    // Items are placed in tiles, not pixels: 144 becomes column 6 and 96 becomes column 4.
    EXPECT_EQ(it.x, c.stuckx / 24);
    EXPECT_EQ(it.y, kStandY / 24);
    EXPECT_EQ(it.roomx, 0);
    EXPECT_EQ(it.roomy, 0);

    // His hands have been empty since the throw, so standing on the item is enough to take it,
    // with no key pressed.
    place(c.stuckx, kStandY, c.facing);
    tick();
    EXPECT_EQ(player().tool, c.tool);
    EXPECT_TRUE(g.world.itemlist.empty());
    g.rt.logStartedSounds(false);
  }
}

// Probes of a weapon at (245, 240): top-left and bottom-left in column 10, top-right and
// bottom-right in column 12; rows 10 and 11.
TEST_F(Weapons, FlightStopsOnTheProbesOfItsDirection) {
  // The two directions do not mirror each other: flying right stops on the bottom-right or
  // top-left probe only, flying left on any of the four. A stop lines x up with the tiles, from
  // 245 down to 240 going right and up to 264 going left. A column of -1 sets no cell.
  const struct {
    const char* name;
    int direction, column, row;
    bool stops;
    int x;  // after the update
  } cases[] = {
      {"right, bottom-right", kRightward, 12, 11, true, 240},
      {"right, top-left", kRightward, 10, 10, true, 240},
      {"right, top-right only", kRightward, 12, 10, false, 254},
      {"right, bottom-left only", kRightward, 10, 11, false, 254},
      {"right, open", kRightward, -1, -1, false, 254},
      {"left, bottom-left", kLeftward, 10, 11, true, 264},
      {"left, top-left", kLeftward, 10, 10, true, 264},
      {"left, bottom-right", kLeftward, 12, 11, true, 264},
      {"left, top-right", kLeftward, 12, 10, true, 264},
      {"left, open", kLeftward, -1, -1, false, 236},
  };
  // Only unbreakable and breakable cells stop a flight; ladders and hidden cells do not.
  for (const int code : {1, 2, 3, 4, 88, 99}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " code " + std::to_string(code));
      game().world.weaponlist.clear();
      if (c.column >= 0) cell(c.column, c.row, code);
      const data::weapons& w = weapon(245, 240, c.direction);
      update();
      const bool stops = c.stops && code <= 2;
      EXPECT_EQ(w.state, stops ? game::kWeaponStuck : game::kWeaponFlying);
      // A cell that should stop this direction but has a code above 2 is flown through, so the
      // table's x gives way to a plain 9 px step, 254 or 236. The rows that never stop already
      // hold that value.
      EXPECT_EQ(w.x, stops || !c.stops ? c.x : 245 + (c.direction == kRightward ? 9 : -9));
      EXPECT_EQ(w.y, 240);
      // The next case must meet only its own cell.
      if (c.column >= 0) cell(c.column, c.row, 0);
    }
  }
}

TEST_F(Weapons, TheThrowSoundPlaysOnceEvenWhenTheWeaponSticksAtOnce) {
  game::Game& g = game();
  g.rt.logStartedSounds(true);
  cell(12, 11, 1);
  data::weapons& w = weapon(245, 240, kRightward, game::kWeaponFlying, kBoomerang);
  // Undoes the helper's setting, so that this update counts as the weapon's first.
  w.soundplayed = 0;
  update();
  EXPECT_EQ(w.state, game::kWeaponStuck);
  EXPECT_EQ(started("Boome.ogg"), 1);
  // Long enough to outlast the 40 updates in the wall, so dropping out must not start the sound
  // again either.
  update(50);
  EXPECT_EQ(started("Boome.ogg"), 0);
  g.rt.logStartedSounds(false);
}

// The steps add up on the same two weapons. spintick counts to 5, and the sixth update sets it to
// 0 and moves animframe on, which runs 0, 1, 2 and back to 0. The 21 updates in all are too few
// for the stuck weapon to drop.
TEST_F(Weapons, ThePictureSpinsOneFrameEverySixTicksInEveryState) {
  const data::weapons& stuck = weapon(300, 240, kRightward, game::kWeaponStuck);
  const data::weapons& flying = weapon(100, 100, kRightward, game::kWeaponFlying);
  const struct {
    int updates, animframe, spintick;
  } steps[] = {{5, 0, 5}, {1, 1, 0}, {6, 2, 0}, {6, 0, 0}, {3, 0, 3}};
  for (const auto& s : steps) {
    update(s.updates);
    EXPECT_EQ(stuck.animframe, s.animframe);
    EXPECT_EQ(stuck.spintick, s.spintick);
    EXPECT_EQ(flying.animframe, s.animframe);
  }
}

TEST_F(Weapons, ThePlayerCatchesOnlyAfterEightTicksWithEmptyHandsAndNeverWhileItIsStuck) {
  const struct {
    const char* name;
    int state, kind, age;  // age before the update
    int tool, playerstate;
    bool caught;
  } cases[] = {
      {"flying, ninth tick", game::kWeaponFlying, kKnife, 8, 0, game::kStanding, true},
      {"flying, eighth tick", game::kWeaponFlying, kKnife, 7, 0, game::kStanding, false},
      {"falling boomerang", game::kWeaponFalling, kBoomerang, 40, 0, game::kStanding, true},
      {"stuck", game::kWeaponStuck, kKnife, 40, 0, game::kStanding, false},
      {"hand full", game::kWeaponFlying, kKnife, 20, game::kHammer, game::kStanding, false},
      {"player jumping", game::kWeaponFlying, kKnife, 20, 0, game::kJumping, false},
      {"player on a ladder", game::kWeaponFalling, kKnife, 20, 0, game::kClimbing, false},
  };
  for (const int facing : {0, 1}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " facing " + std::to_string(facing));
      game::Game& g = game();
      g.world.weaponlist.clear();
      player().tool = c.tool;
      player().state = c.playerstate;
      place(300, kStandY, facing);
      // Kept from before the update, since a weapon that is not caught must leave his picture
      // alone too.
      const int frame = player().frame;
      // Laid exactly over the player, so a refusal comes from the state, the age or the hand and
      // not from a miss.
      data::weapons& w = weapon(300, kStandY, facing, c.state, c.kind);
      w.age = c.age;
      update();
      if (c.caught) {
        EXPECT_TRUE(g.world.weaponlist.empty());
        EXPECT_EQ(player().tool, c.kind + 1);
        // Twelve pictures to a tool and four to a facing: a knife caught facing right gives 1 * 12
        // + 4 = 16.
        EXPECT_EQ(player().frame, (c.kind + 1) * 12 + facing * 4);
      } else {
        ASSERT_EQ(g.world.weaponlist.size(), 1u);
        EXPECT_EQ(w.state, c.state);
        EXPECT_EQ(player().tool, c.tool);
        EXPECT_EQ(player().frame, frame);
      }
    }
  }
}

// Catching comes before the hit test. The mummy overlaps the weapon too and would die if the order
// were turned round.
TEST_F(Weapons, ACaughtWeaponHitsNothingInTheTickItIsCaught) {
  place(300, kStandY, kRightward);
  data::weapons& w = weapon(300, kStandY, kRightward);
  w.age = 20;
  const data::enemies& e = mummy(0, 1, 300, kStandY);
  ASSERT_TRUE(touching(e, w));
  update();
  EXPECT_TRUE(game().world.weaponlist.empty());
  EXPECT_EQ(player().tool, 1);
  EXPECT_EQ(e.state, 1);
}

// The age limit is what protects the throw: for eight updates the weapon cannot be caught, and by
// then it is 72 px ahead of him.
TEST_F(Weapons, AThrowNeverReturnsToTheHandAtOnce) {
  floor();
  player().tool = game::kKnife;
  place(300, kStandY, kRightward);
  hit(kSpace);
  tick();
  ASSERT_EQ(game().world.weaponlist.size(), 1u);
  // The first updates overlap the thrower's picture.
  ticks(8);
  EXPECT_EQ(player().tool, 0);
  ASSERT_EQ(game().world.weaponlist.size(), 1u);
  EXPECT_EQ(first()->x, 300 + 8 * 9);
}

// A weapon in room (1, 1), away from the room on show: hits reach every room.
TEST_F(Weapons, HitsKillMummiesAndStopOnlyARollingOne) {
  constexpr int kX = 768 + 300, kY = 576 + 300;
  // The offsets dx and dy are from the weapon's start, while the hit is judged after its move. So
  // a dx of 9 means exactly level with a flying weapon, and the falling one with dy 20 is only 8
  // px away after dropping 12. A walking mummy is hit up to 10 px above or below and missed at 11,
  // though the pictures still touch; a rolling one is hit at 14.
  const struct {
    const char* name;
    int weaponstate;
    int kind, state, dx, dy;
    bool hit;
  } cases[] = {
      {"stupid, 10 below", game::kWeaponFlying, 0, 1, 9, 10, true},
      {"stupid, 10 above", game::kWeaponFlying, 0, 1, 9, -10, true},
      {"stupid, 11 below", game::kWeaponFlying, 0, 1, 9, 11, false},
      {"stupid, 11 above", game::kWeaponFlying, 0, 1, 9, -11, false},
      {"smart, falling", game::kWeaponFlying, 1, 14, 20, 0, true},
      {"jumping, climbing", game::kWeaponFlying, 3, 15, 20, 0, true},
      {"jumping, turning", game::kWeaponFlying, 3, 19, 20, 0, true},
      {"stupid, in its coffin", game::kWeaponFlying, 0, 0, 9, 0, false},
      {"stupid, dead", game::kWeaponFlying, 0, 16, 9, 0, false},
      {"stuck weapon", game::kWeaponStuck, 0, 1, 10, 0, true},
      {"falling weapon", game::kWeaponFalling, 1, 1, 0, 20, true},
      {"rolling, rolling", game::kWeaponFlying, 2, 20, 30, 0, true},
      {"rolling, rolling, far below", game::kWeaponFlying, 2, 20, 15, 14, true},
      {"rolling, resting", game::kWeaponFlying, 2, 21, 30, 0, false},
      {"rolling, bouncing", game::kWeaponFlying, 2, 18, 30, 0, false},
      {"rolling, falling", game::kWeaponFlying, 2, 14, 30, 0, false},
      {"rolling, pausing", game::kWeaponFlying, 2, 19, 30, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game::Game& g = game();
    g.world.weaponlist.clear();
    g.world.enemylist.clear();
    data::weapons& w = weapon(kX, kY, kRightward, c.weaponstate);
    // Nonzero starting values here and in the mummy's fields below, so that a reset can be told
    // from a field left alone.
    w.stucktime = 5;
    data::enemies& e = mummy(c.kind, c.state, kX + c.dx, kY + c.dy);
    e.animframe = 1;
    e.turns = 3;
    // Where the weapon will be when the hits are tested: the pictures touch in every case.
    const int step = c.weaponstate == game::kWeaponFlying ? 9 : 0;
    const int fall = c.weaponstate == game::kWeaponFalling ? 12 : 0;
    w.x += step;
    w.y += fall;
    // Without this a case that expects no hit could pass simply because the two were apart.
    ASSERT_TRUE(touching(e, w));
    w.x -= step;
    w.y -= fall;
    // A copy, not a reference, as the update changes the mummy in place.
    const data::enemies before = e;
    update();
    ASSERT_EQ(g.world.weaponlist.size(), 1u);
    if (!c.hit) {
      EXPECT_EQ(w.state, c.weaponstate);
      EXPECT_EQ(e.state, before.state);
      EXPECT_EQ(e.x, before.x);
      EXPECT_EQ(e.animframe, before.animframe);
      EXPECT_EQ(e.turns, before.turns);
      continue;
    }
    EXPECT_EQ(w.state, game::kWeaponStuck);
    // Sticking through a hit does not restart the count; the 6 is only the ordinary step of a
    // weapon that was stuck already.
    EXPECT_EQ(w.stucktime, c.weaponstate == game::kWeaponStuck ? 6 : 5);
    // A rolling mummy survives: it goes to its resting state, counts one more turn and is set back
    // to a tile edge, for instance from 1098 to 1080. The other kinds die and have their animation
    // and turns cleared.
    if (c.kind == 2) {
      EXPECT_EQ(e.state, 21);
      EXPECT_EQ(e.x, before.x / 24 * 24);
      EXPECT_EQ(e.turns, before.turns + 1);
      EXPECT_EQ(e.animframe, before.animframe);
    } else {
      EXPECT_EQ(e.state, 16);
      EXPECT_EQ(e.x, before.x);
      EXPECT_EQ(e.animframe, 0);
      EXPECT_EQ(e.turns, 0);
    }
    EXPECT_EQ(e.y, before.y);
  }
}

// The first hit makes the weapon stick, and that must not end the search through the mummies.
TEST_F(Weapons, OneWeaponHitsEveryMummyItTouchesInTheSameTick) {
  const data::weapons& w = weapon(300, 300, kRightward);
  const data::enemies& a = mummy(0, 1, 310, 300);
  const data::enemies& b = mummy(1, 1, 320, 305);
  const data::enemies& far = mummy(0, 1, 600, 300);
  update();
  EXPECT_EQ(a.state, 16);
  EXPECT_EQ(b.state, 16);
  EXPECT_EQ(far.state, 1);
  EXPECT_EQ(w.state, game::kWeaponStuck);
}

TEST_F(Weapons, AWeaponStuckInAWallKillsAMummyThatWalksIntoIt) {
  floor();
  column(8, 18, 19, 1);
  const data::weapons& w = weapon(144, kStandY, kRightward, game::kWeaponStuck);
  // Close enough to reach it well before the weapon drops out of the wall.
  data::enemies& e = mummy(0, 1, 240, kStandY);
  int updates = 0;
  // Only the weapons are updated, so the mummy is walked by hand, 3 px at a time. The test on x
  // ends the loop if it is never hit.
  while (e.state != 16 && e.x > 0) {
    e.x -= 3;
    update();
    ++updates;
  }
  EXPECT_EQ(e.state, 16);
  EXPECT_GT(e.x, 144);  // on touching its picture, not after walking through it
  EXPECT_LT(e.x, 144 + 48);
  EXPECT_EQ(w.state, game::kWeaponStuck);
  EXPECT_EQ(w.x, 144);
  EXPECT_EQ(w.stucktime, updates);  // a second hit does not make it stick longer
}

// A weapon at x 245 reads under-left in column 10 and under-right in column 11, at row 12.
TEST_F(Weapons, AFallingWeaponLandsOnSolidCellsOrRightLadderColumnsAndFallsThroughTheRest) {
  // One cell of code 1 or 2 under either side is enough to land on, but 99 carries the weapon only
  // when it lies under both. The cells are read 48 px below the top, before the 12 px drop, so a
  // weapon at 240 that finds nothing ends at 252.
  const struct {
    int left, right;
    bool lands;
  } cases[] = {
      {1, 0, true},   {0, 2, true},   {2, 1, true},   {99, 99, true},
      {99, 1, true},  {3, 99, false}, {4, 99, false}, {88, 88, false},
      {99, 0, false}, {0, 99, false}, {0, 0, false},  {3, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.right));
    game::Game& g = game();
    g.world.weaponlist.clear();
    g.world.itemlist.clear();
    cell(10, 12, c.left);
    cell(11, 12, c.right);
    const data::weapons& w = weapon(245, 240, kLeftward, game::kWeaponFalling, kBoomerang);
    update();
    if (c.lands) {
      EXPECT_TRUE(g.world.weaponlist.empty());
      ASSERT_EQ(g.world.itemlist.size(), 1u);
      const data::items& it = *g.world.itemlist.at(0);
      EXPECT_EQ(it.kind, kBoomerang);
      EXPECT_EQ(it.frame, 8);
      EXPECT_EQ(it.x, 10);
      EXPECT_EQ(it.y, 10);
    } else {
      ASSERT_EQ(g.world.weaponlist.size(), 1u);
      EXPECT_EQ(w.state, game::kWeaponFalling);
      EXPECT_EQ(w.y, 252);
      EXPECT_EQ(w.x, 245);
      EXPECT_TRUE(g.world.itemlist.empty());
    }
  }
}

TEST_F(Weapons, ALandedWeaponBecomesAnItemOnTheTileOfItsOwnRoomAndHitsNothingMore) {
  game::Game& g = game();
  addroom(1, 1);
  // 239 and 23 pixels into room (1, 1) at the full room size: tile (9, 0).
  row(2, 0, 31, 1, 1, 1);
  // 239 and 23 are the last pixels of their tiles, so rounding up would show as tile (10, 1). The
  // item's tile counts from its own room, not from the world's corner.
  const data::weapons& w = weapon(768 + 239, 576 + 23, kRightward, game::kWeaponFalling);
  const data::enemies& e = mummy(0, 1, w.x, w.y);
  ASSERT_TRUE(touching(e, w));
  update();
  EXPECT_TRUE(g.world.weaponlist.empty());
  ASSERT_EQ(g.world.itemlist.size(), 1u);
  const data::items& it = *g.world.itemlist.at(0);
  EXPECT_EQ(it.kind, kKnife);
  EXPECT_EQ(it.frame, 0);
  EXPECT_EQ(it.roomx, 1);
  EXPECT_EQ(it.roomy, 1);
  EXPECT_EQ(it.x, 9);
  EXPECT_EQ(it.y, 0);
  // Landing takes the weapon away before the hits are tested.
  EXPECT_EQ(e.state, 1);
}

TEST_F(Weapons, AFallOverAnOpenFloorCarriesOnDownTheColumnUntilItLands) {
  game::Game& g = game();
  addroom(0, 1);
  row(10, 0, 31, 1, 0, 1);
  weapon(300, 540, kRightward, game::kWeaponFalling);
  int updates = 0;
  // Rooms wrap round, so a weapon that missed the floor would fall for ever; the limit ends the
  // test instead.
  while (!g.world.weaponlist.empty() && updates < 100) {
    update();
    ++updates;
  }
  ASSERT_EQ(g.world.itemlist.size(), 1u);
  const data::items& it = *g.world.itemlist.at(0);
  EXPECT_EQ(it.roomx, 0);
  EXPECT_EQ(it.roomy, 1);
  EXPECT_EQ(it.y, 8);  // the tile its top was in when it met the floor at row 10
}

// Crossing sets the weapon at an entry position instead of adding a step: from 750, three steps of
// 9 would give 777, but it arrives at 780. With no room next door it goes to the far end of the
// row or column, past any gap, as from room 0 to room 2 with room 1 absent. Alone in its row or
// column it comes back into the same room.
TEST_F(Weapons, AWeaponCrossesIntoTheNextRoomOrWrapsToTheFarEndOfTheRowOrColumn) {
  struct Room {
    int x, y;
  };
  const struct {
    const char* name;
    std::vector<Room> rooms;  // besides (0, 0)
    int x, y, direction, state, updates;
    int roomx, roomy, endx, endy;
  } cases[] = {
      {"right into the next room",
       {{1, 0}},
       750,
       100,
       kRightward,
       game::kWeaponFlying,
       3,
       1,
       0,
       780,
       100},
      {"right round to the leftmost room",
       {{3, 0}},
       3 * 768 + 750,
       100,
       kRightward,
       game::kWeaponFlying,
       3,
       0,
       0,
       13,
       100},
      // At 3069 the trigger fires but the weapon is still inside its room at the full width.
      {"right, a trigger that moves nothing",
       {{3, 0}},
       3 * 768 + 747,
       100,
       kRightward,
       game::kWeaponFlying,
       3,
       3,
       0,
       3078,
       100},
      {"right, then round",
       {{3, 0}},
       3 * 768 + 747,
       100,
       kRightward,
       game::kWeaponFlying,
       4,
       0,
       0,
       13,
       100},
      {"left into the previous room",
       {{1, 0}},
       768 + 20,
       100,
       kLeftward,
       game::kWeaponFlying,
       3,
       0,
       0,
       757,
       100},
      {"left round to the rightmost room",
       {{2, 0}},
       20,
       100,
       kLeftward,
       game::kWeaponFlying,
       3,
       2,
       0,
       2291,
       100},
      {"left, alone in its row", {}, 20, 100, kLeftward, game::kWeaponFlying, 3, 0, 0, 757, 100},
      {"down into the room below",
       {{0, 1}},
       300,
       560,
       kRightward,
       game::kWeaponFalling,
       3,
       0,
       1,
       300,
       591},
      {"down round to the top of the column",
       {{0, 2}},
       300,
       2 * 576 + 560,
       kRightward,
       game::kWeaponFalling,
       3,
       0,
       0,
       300,
       16},
      {"down, alone in its column",
       {},
       300,
       560,
       kRightward,
       game::kWeaponFalling,
       3,
       0,
       0,
       300,
       16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game::Game& g = game();
    g.world.weaponlist.clear();
    // Rooms left from the case before would change where the row or column ends.
    for (int rx = 0; rx < 6; ++rx)
      for (int ry = 0; ry < 6; ++ry) g.world.setroom(rx, ry, rx == 0 && ry == 0);
    for (const Room& r : c.rooms) g.world.setroom(r.x, r.y, 1);
    const data::weapons& w = weapon(c.x, c.y, c.direction, c.state);
    update(c.updates);
    ASSERT_EQ(g.world.weaponlist.size(), 1u);
    EXPECT_EQ(w.roomx, c.roomx);
    EXPECT_EQ(w.roomy, c.roomy);
    EXPECT_EQ(w.x, c.endx);
    EXPECT_EQ(w.y, c.endy);
    EXPECT_EQ(w.state, c.state);
  }
}

TEST_F(Weapons, AThrowFliesOnIntoTheNextRoomAndSticksInAWallThere) {
  addroom(1, 0);
  floor();
  floor(1, 1, 0);
  column(20, 16, 19, 1, 1, 0);
  player().tool = game::kKnife;
  place(600, kStandY, kRightward);
  hit(kSpace);
  tick();
  // 19 updates of 9 px take it past the edge; the 20th carries it over.
  ticks(19);
  const data::weapons& w = *first();
  // Already beyond 768, yet still counted in room 0: the room changes only in the update that
  // crosses, not with the pixel position.
  EXPECT_EQ(w.roomx, 0);
  EXPECT_EQ(w.x, 771);
  tick();
  EXPECT_EQ(w.roomx, 1);
  EXPECT_EQ(w.x, 780);
  EXPECT_EQ(w.state, game::kWeaponFlying);
  // The wall at column 20 of room (1, 0) stops it there, its picture over columns 18 and 19.
  ticks(60);
  EXPECT_EQ(w.state, game::kWeaponStuck);
  EXPECT_EQ(w.x, (32 + 18) * 24);
}

}  // namespace
