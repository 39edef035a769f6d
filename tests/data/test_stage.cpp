// Stage files: the byte layout both ways, and loading and saving through a headless game with real
// files in a temporary folder (user levels) and real paks written by the project's packer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "build_config.h"
#include "data/pak.h"
#include "data/stagecodec.h"
#include "game/game.h"
#include "game/stage.h"
#include "support/testgame.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using data::StageFile;
using testing_support::readBytes;
using testing_support::writeBytes;

// A room with its border walls and a ladder; `mark` tells rooms apart.
data::StageRoom walledroom(int col, int row, int mark) {
  // The cell of column tx, row ty sits at ty * 32 + tx, so a room is 24 rows of 32 bytes, 768 in
  // all. The two nested loops visit every cell, which leaves the border at 1 and the inside at 0
  // before single cells are set.
  data::StageRoom r;
  r.col = col;
  r.row = row;
  for (int ty = 0; ty < data::kRoomRows; ++ty)
    for (int tx = 0; tx < data::kRoomCols; ++tx) {
      const bool edge =
          tx == 0 || ty == 0 || tx == data::kRoomCols - 1 || ty == data::kRoomRows - 1;
      r.tiles[static_cast<std::size_t>(ty * data::kRoomCols + tx)] = edge ? 1 : 0;
    }
  // These land inside the walls at (7,5) and (8,5), and the mark at (3,10). Later tests look for
  // the 99 and the mark at fixed places, so moving them here breaks those checks.
  r.tiles[5 * 32 + 7] = 3;
  r.tiles[5 * 32 + 8] = 99;
  r.tiles[10 * 32 + 3] = static_cast<std::uint8_t>(mark);
  return r;
}

// One room and two of every record, each field different.
StageFile sample() {
  // The records share room (2,1), the one room listed. The values feed the expected bytes and
  // pixel positions further down, so a change here has to be carried into those tests. Record
  // order is x, y, kind, frame, then the room; a trap has its length before the room, and
  // decorations have no frame.
  StageFile s;
  s.rooms = {walledroom(2, 1, 40)};
  s.enemies = {{10, 20, 0, 22, 2, 1}, {4, 6, 3, 14, 2, 1}};
  s.traps = {{7, 5, 0, 23, 3, 2, 1}, {12, 9, 4, 0, 3, 2, 1}};
  s.items = {{3, 3, 6, 48, 2, 1}, {9, 19, 2, 16, 2, 1}};
  s.player = {3, 4, 2, 1};
  s.exit = {20, 16, 1, 2, 1};
  s.worldtheme = 3;
  s.background = 7;
  s.decorations = {{1, 2, 0, 2, 1}, {15, 2, 1, 2, 1}};
  return s;
}

// A refused stage is recorded as a test failure with the codec's reason, but the helper still
// returns, since a fatal ASSERT cannot be used in a function that returns a value. Callers then go
// on with whatever bytes there are.
Bytes encoded(const StageFile& s) {
  Bytes b;
  std::string why;
  EXPECT_TRUE(data::encodestage(s, b, why)) << why;
  return b;
}

// ---- The byte layout ----

TEST(StageCodec, AFileIsTwentyBytesAnd770PerRoomAndItsRecords) {
  struct Case {
    int rooms, enemies, traps, items, decorations;
  };
  // The list covers one record of each sort alone, a mixture, a stage with no rooms at all (20
  // bytes), and the largest stage: all 36 grid places and 255 of each record, the most a one-byte
  // count can hold.
  for (const Case& c : std::vector<Case>{{1, 0, 0, 0, 0},
                                         {1, 1, 0, 0, 0},
                                         {1, 0, 1, 0, 0},
                                         {1, 0, 0, 1, 0},
                                         {1, 0, 0, 0, 1},
                                         {3, 2, 5, 7, 4},
                                         {0, 0, 0, 0, 0},
                                         {36, 255, 255, 255, 255}}) {
    StageFile s;
    // i % 6 and i / 6 walk the six by six grid row by row, so no room is listed twice, which the
    // encoder would refuse. Room 35 lands at (5,5).
    for (int i = 0; i < c.rooms; ++i) s.rooms.push_back(walledroom(i % 6, i / 6, 7));
    s.enemies.resize(static_cast<std::size_t>(c.enemies));
    s.traps.resize(static_cast<std::size_t>(c.traps));
    s.items.resize(static_cast<std::size_t>(c.items));
    s.decorations.resize(static_cast<std::size_t>(c.decorations));
    // The 15 is three count bytes for enemies, traps and items, four for the player, five for the
    // door, theme, background, and the decoration count. With the header and room count that makes
    // 20. The case 3, 2, 5, 7, 4 gives 20 + 2310 + 12 + 35 + 42 + 20 = 2439.
    const std::size_t want = 4 + 1 + 2 * c.rooms + 768 * c.rooms + 15 + 6 * c.enemies +
                             7 * c.traps + 6 * c.items + 5 * c.decorations;
    EXPECT_EQ(encoded(s).size(), want) << c.rooms << " rooms, " << c.enemies << " enemies";
    EXPECT_EQ(data::stagesize(s), want);
  }
}

// The offset p is walked section by section, so each step below must equal the size of the section
// just checked.
TEST(StageCodec, WritesEverySectionInItsPlace) {
  const Bytes b = encoded(sample());
  ASSERT_EQ(b.size(), 20u + 770 + 12 + 14 + 12 + 10);
  // Four header bytes, the room count 1, then column 2 and row 1 of that room. The tiles therefore
  // start at byte 7.
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 7), (Bytes{4, 7, 9, 1, 1, 2, 1}));
  EXPECT_EQ(b[7 + 10 * 32 + 3], 40);  // the room's mark
  // Byte 775 is the enemy count, straight after the 768 tiles.
  std::size_t p = 7 + 768;
  EXPECT_EQ(Bytes(b.begin() + p, b.begin() + p + 13),
            (Bytes{2, 10, 20, 0, 22, 2, 1, 4, 6, 3, 14, 2, 1}));
  // One count byte and two enemies of six bytes each.
  p += 13;
  EXPECT_EQ(Bytes(b.begin() + p, b.begin() + p + 8), (Bytes{2, 7, 5, 0, 23, 3, 2, 1}));
  // Only the first trap is compared; the step of 15 passes the count and both seven-byte traps.
  p += 15;
  EXPECT_EQ(Bytes(b.begin() + p, b.begin() + p + 7), (Bytes{2, 3, 3, 6, 48, 2, 1}));
  p += 13;
  // From byte 816 to the end: player (3,4) in room (2,1), door (20,16) with state 1 in room (2,1),
  // theme 3, background 7, then the decoration count and two records of five bytes.
  EXPECT_EQ(Bytes(b.begin() + p, b.end()),
            (Bytes{3, 4, 2, 1, 20, 16, 1, 2, 1, 3, 7, 2, 1, 2, 0, 2, 1, 15, 2, 1, 2, 1}));
}

// The whole structure is compared, so a field added to the stage but left out of the codec shows
// up here once sample() gives it a value other than its default.
TEST(StageCodec, DecodesWhatItEncodes) {
  StageFile back;
  std::string why;
  ASSERT_TRUE(data::decodestage(encoded(sample()), back, why)) << why;
  EXPECT_EQ(back, sample());
}

// A field out of range is cut down, not refused: 300 is 256 + 44 and comes back as 44, and -1
// comes back as 255. Counts are treated differently and are refused when they do not fit.
TEST(StageCodec, FieldsAreWrittenAsTheirLowEightBits) {
  StageFile s = sample();
  s.enemies[0].x = 300;
  s.enemies[0].y = -1;
  StageFile back;
  std::string why;
  ASSERT_TRUE(data::decodestage(encoded(s), back, why));
  EXPECT_EQ(back.enemies[0].x, 44);
  EXPECT_EQ(back.enemies[0].y, 255);
}

TEST(StageCodec, TileBlocksFollowTheRoomsRowByRowWhateverTheOrderOfTheList) {
  // The list names room (1,0) first, but the tiles of (0,0) come first in the file.
  Bytes b{4, 7, 9, 1, 2, 1, 0, 0, 0};
  b.insert(b.end(), 768, 5);  // room (0,0)
  b.insert(b.end(), 768, 6);  // room (1,0)
  // Fifteen zeros make an empty tail: no enemies, traps or items, a zeroed player, door, theme and
  // background, and no decorations.
  b.insert(b.end(), 15, 0);
  StageFile s;
  std::string why;
  ASSERT_TRUE(data::decodestage(b, s, why)) << why;
  // The decoder keeps rooms in the order of the list and matches each with its tile block by grid
  // position. Room (1,0) comes first in the list yet gets the second block, the one of sixes.
  // Encoding must give the same bytes, so the encoder keeps the list order too.
  ASSERT_EQ(s.rooms.size(), 2u);
  EXPECT_EQ(s.rooms[0].col, 1);
  EXPECT_EQ(s.rooms[0].tile(0, 0), 6);
  EXPECT_EQ(s.rooms[1].col, 0);
  EXPECT_EQ(s.rooms[1].tile(31, 23), 5);
  EXPECT_EQ(encoded(s), b);
}

TEST(StageCodec, HeadersSummingTo21AreAcceptedAndNoOthers) {
  struct Case {
    std::array<std::uint8_t, 4> header;
    bool ok;
  };
  // The sum is taken in full, not modulo 256: 255 + 255 + 22 + 1 is 533, which would wrap to 21 in
  // a byte, and that header must be refused.
  for (const Case& c : std::vector<Case>{{{4, 7, 9, 1}, true},
                                         {{1, 2, 3, 15}, true},
                                         {{0, 0, 0, 21}, true},
                                         {{4, 7, 9, 2}, false},
                                         {{0, 0, 0, 0}, false},
                                         {{255, 255, 22, 1}, false}}) {
    // The rest of the file is a good stage, so a refusal can come from the header alone.
    Bytes b = encoded(sample());
    std::copy(c.header.begin(), c.header.end(), b.begin());
    StageFile s;
    std::string why;
    EXPECT_EQ(data::decodestage(b, s, why), c.ok) << int(c.header[3]);
    if (c.ok) {
      // An accepted header is kept as read, not replaced by the default 4, 7, 9, 1.
      EXPECT_EQ(s.header, c.header);
    } else {
      EXPECT_NE(why.find("header"), std::string::npos) << why;
    }
  }
}

TEST(StageCodec, AFileShorterThanItsCountsIsRefusedWithoutTouchingTheResult) {
  // The sample is 838 bytes. Its counts for enemies, traps and items are at 775, 788 and 803, the
  // player starts at 816 and the decoration count is at 827. Keeping 775 thus loses the enemy
  // count itself, while keeping 776 leaves a count of 2 with no enemy after it.
  const Bytes whole = encoded(sample());
  const std::size_t n = whole.size();
  // Kept lengths: nothing, inside the header, the room list, the tiles, each record section, the
  // player and door, the decoration count and the last decoration.
  for (std::size_t keep :
       {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{5}, std::size_t{6},
        std::size_t{100}, std::size_t{775}, std::size_t{776}, std::size_t{788}, std::size_t{790},
        std::size_t{803}, n - 22, n - 12, n - 11, n - 6, n - 1}) {
    StageFile s;
    // A value no decode of this file would give, so it shows whether a refused file wrote into the
    // result. The decoder must fill the caller's stage only once the whole file has proved good.
    s.worldtheme = 99;
    std::string why;
    EXPECT_FALSE(
        data::decodestage(Bytes(whole.begin(), whole.begin() + static_cast<long>(keep)), s, why))
        << keep;
    EXPECT_NE(why.find("ends"), std::string::npos) << why;
    EXPECT_EQ(s.worldtheme, 99);
    EXPECT_TRUE(s.rooms.empty());
  }
  // A count that promises more records than follow.
  Bytes b = whole;
  // Byte 775 is the enemy count. 200 enemies need 1200 bytes and 62 follow it, so the decoder has
  // to check the length before it reads the records, and the reason names the section that ran
  // short.
  b[7 + 768] = 200;
  StageFile s;
  std::string why;
  EXPECT_FALSE(data::decodestage(b, s, why));
  EXPECT_NE(why.find("enemies"), std::string::npos) << why;
}

TEST(StageCodec, BytesAfterTheLastDecorationAreNeverRead) {
  Bytes b = encoded(sample());
  // The stage is complete without this byte, so it is ignored. stagesize works from the counts and
  // so stays one short of the file.
  b.push_back(77);
  StageFile s;
  std::string why;
  ASSERT_TRUE(data::decodestage(b, s, why)) << why;
  EXPECT_EQ(s, sample());
  EXPECT_EQ(data::stagesize(s), b.size() - 1);
}

TEST(StageCodec, RoomsOutsideTheGridOrListedTwiceAreRefusedBothWays) {
  // The first two are one past the last column and the last row, which are both 5. The third is
  // the place sample() already uses.
  for (auto [col, row] : std::vector<std::pair<int, int>>{{6, 0}, {0, 6}, {2, 1}}) {
    StageFile s = sample();
    s.rooms.push_back(walledroom(col, row, 1));
    // The single 9 shows that a refused encode leaves the caller's buffer as it was.
    Bytes out{9};
    std::string why;
    EXPECT_FALSE(data::encodestage(s, out, why)) << col << "," << row;
    EXPECT_EQ(out, Bytes{9});
    EXPECT_NE(why.find("room"), std::string::npos);
    // The same room list written by hand.
    Bytes b{4, 7, 9, 1, 2, 2, 1, static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
    // Tiles for two rooms and an empty tail make the file long enough, so the refusal is for the
    // room list and not for a missing end.
    b.insert(b.end(), 768 * 2 + 15, 0);
    StageFile back;
    EXPECT_FALSE(data::decodestage(b, back, why)) << col << "," << row;
  }
}

TEST(StageCodec, RefusesCountsThatDoNotFitAByteAndHeadersThatDoNotSumTo21) {
  struct Case {
    const char* what;
    // A lambda without captures converts to this plain function pointer, so each case can carry
    // its own change.
    void (*grow)(StageFile&);
  };
  // 255 is the most a count byte can say, so 256 is the first number refused. The header case
  // gives 5 + 7 + 9 + 1 = 22. Each label is also the text the reason must contain, so rewording a
  // message means changing it here.
  const std::vector<Case> cases{
      {"256 enemies", [](StageFile& s) { s.enemies.resize(256); }},
      {"256 traps", [](StageFile& s) { s.traps.resize(256); }},
      {"256 items", [](StageFile& s) { s.items.resize(256); }},
      {"256 decorations", [](StageFile& s) { s.decorations.resize(256); }},
      {"header bytes sum to 22", [](StageFile& s) { s.header[0] = 5; }},
  };
  for (const Case& c : cases) {
    StageFile s = sample();
    // Each case starts from a fresh sample with one thing wrong, because the reason is expected to
    // name that one thing.
    c.grow(s);
    Bytes out;
    std::string why;
    EXPECT_FALSE(data::encodestage(s, out, why)) << c.what;
    EXPECT_NE(why.find(c.what), std::string::npos) << why;
    EXPECT_TRUE(out.empty());
  }
}

// ---- Loading and saving in a game ----

// Everything a stage load may change, so a test can tell that nothing changed.
std::string fingerprint(const game::Game& g) {
  // Records go in as raw bytes in list order, so a reordered list counts as a change. The bars
  // mark where a list ends. The stage name and message are left out, because a failed load does
  // change those and the tests check them separately.
  std::string f;
  auto add = [&](const void* p, std::size_t n) { f.append(static_cast<const char*>(p), n); };
  const data::World& w = g.world;
  add(w.stagecells.data(), w.stagecells.size() * sizeof(int));
  add(w.rooms.data(), sizeof w.rooms);
  w.enemylist.each([&](const data::enemies& r) { add(&r, sizeof r); });
  f += '|';
  w.traplist.each([&](const data::traps& r) { add(&r, sizeof r); });
  f += '|';
  w.itemlist.each([&](const data::items& r) { add(&r, sizeof r); });
  f += '|';
  w.statuslist.each([&](const data::statuses& r) { add(&r, sizeof r); });
  f += '|';
  w.weaponlist.each([&](const data::weapons& r) { add(&r, sizeof r); });
  add(&g.player, sizeof g.player);
  add(&g.exitdoor, sizeof g.exitdoor);
  // These counts and positions are single members of the world, so they are added one at a time. A
  // new member that a load sets must be added here, or a change in it goes unnoticed.
  for (int v : {w.numofrooms, w.roomx, w.roomy, w.numofenemies, w.numoftraps, w.numofitems,
                w.numofstatus, w.numofgold, w.worldtheme, w.background, w.playerx, w.playery})
    add(&v, sizeof v);
  return f;
}

// Each test gets its own temporary folder and headless game, with a "levels" folder inside for
// user levels. Tests choose where and how a stage is read through editor() and play(), write files
// with put(), and use fillworld() when leftovers of an earlier level matter.
class StageTest : public ::testing::Test {
 protected:
  StageTest() : hg(dir.str()), g(*hg.game) {
    fs::create_directory(folder());
    // The name is joined on directly, so CurrentDir() has to end in a separator, and the result
    // must name the same place as folder().
    g.shell.filepath = g.rt.CurrentDir() + "levels\\";
  }

  fs::path folder() const { return dir / "levels"; }
  void put(const std::string& name, const Bytes& b) { writeBytes(folder() / name, b); }

  // The state code and the edit flag are set together; tests that load as the editor does expect
  // positions to stay in tiles.
  void editor() {
    g.game.state = game::kStateEditor;
    g.world.editmode = 1;
  }
  // Play of a user level, read from the user-level folder.
  void play() {
    g.game.state = game::kStateNextLevel;
    g.world.editmode = 0;
    g.run.user = 1;
    g.run.tutorial = 0;
  }

  // A level already in the world, different from sample() everywhere.
  void fillworld() {
    // This leaves the game in editor mode and a file "old" in the folder. Tests that call it and
    // then load do so as the editor, and tests that count files must count this one.
    editor();
    put("old", encoded([] {
          StageFile s;
          s.rooms = {walledroom(0, 0, 2), walledroom(5, 5, 2)};
          s.enemies = {{1, 1, 1, 24, 0, 0}};
          s.traps = {{2, 2, 2, 25, 0, 0, 0}};
          s.items = {{4, 4, 0, 0, 0, 0}};
          s.player = {5, 5, 5, 5};
          s.exit = {6, 6, 0, 0, 0};
          s.worldtheme = 1;
          s.background = 2;
          return s;
        }()));
    game::loadstage(g, "old");
    // A failure here leaves only this helper, not the test that called it.
    ASSERT_EQ(g.world.msg, "Stage Loaded Successfully");
    g.world.weaponlist.create().x = 77;  // a knife in flight
    g.world.setstage(194, 145, 8);       // something in the margin
  }

  // The order matters: members are built as declared, the game needs the folder's path, and g
  // refers to the game that hg holds. Destruction runs the other way, so the game goes before its
  // folder.
  testing_support::TempDir dir;
  testing_support::HeadlessGame hg;
  game::Game& g;
};

TEST_F(StageTest, LoadingInPlayTurnsTilesIntoPixels) {
  put("lvl", encoded(sample()));
  play();
  game::loadstage(g, "lvl");
  const data::World& w = g.world;
  ASSERT_EQ(w.msg, "Stage Loaded Successfully");
  EXPECT_EQ(w.sn, "lvl");

  ASSERT_EQ(w.enemylist.size(), 2u);
  const data::enemies& e = *w.enemylist.at(0);
  EXPECT_EQ(e.number, 1);
  // A tile is 24 pixels and a room 768 by 576, and the room offset is added: 10 * 24 + 2 * 768 =
  // 1776, and 20 * 24 + 1 * 576 = 1056. The home position stays relative to its room and one tile
  // higher: 20 * 24 - 24 = 456.
  EXPECT_EQ(e.x, 1776);
  EXPECT_EQ(e.y, 1056);
  EXPECT_EQ(e.homex, 240);
  EXPECT_EQ(e.homey, 456);
  EXPECT_EQ(e.roomx, 2);
  EXPECT_EQ(e.roomy, 1);
  EXPECT_EQ(e.homeroomx, 2);
  EXPECT_EQ(e.kind, 0);
  EXPECT_EQ(e.frame, 22);
  EXPECT_EQ(e.state + e.dx + e.dy + e.visible + e.facing + e.statetimer, 0);
  const data::enemies& e2 = *w.enemylist.at(1);
  EXPECT_EQ(e2.number, 2);
  EXPECT_EQ(e2.x, 4 * 24 + 2 * 768);
  EXPECT_EQ(e2.homey, 6 * 24 - 24);

  // Only a trap wall moves down by its length; other kinds keep their row.
  EXPECT_EQ(w.traplist.at(0)->y, 8);
  // The first trap is of kind 0 and stood at row 5, so 5 + 3 puts it at row 8. The second also has
  // length 3 but kind 4, and its row 9 stands. Trap positions stay in tiles even in play.
  EXPECT_EQ(w.traplist.at(0)->length, 3);
  EXPECT_EQ(w.traplist.at(1)->y, 9);
  EXPECT_EQ(w.traplist.at(1)->x, 12);

  // Unlike an enemy, the player gets no room offset: 3 * 24 = 72 and 4 * 24 = 96. The tile
  // position is kept beside it in playerx and playery, and the world's current room becomes the
  // player's room.
  EXPECT_EQ(g.player.x, 72);
  EXPECT_EQ(g.player.y, 96);
  EXPECT_EQ(g.player.placed, 1);
  EXPECT_EQ(g.player.frame, 6);
  EXPECT_EQ(w.playerx, 3);
  EXPECT_EQ(w.playery, 4);
  EXPECT_EQ(w.roomx, 2);
  EXPECT_EQ(w.roomy, 1);

  EXPECT_EQ(g.exitdoor.x, 20);
  EXPECT_EQ(g.exitdoor.doorstate, 1);
  // Gold is not stored in the file; the loader counts the items of kind 6, and one of the two in
  // sample() is of that kind.
  EXPECT_EQ(w.numofgold, 1);
  EXPECT_EQ(w.worldtheme, 3);
  EXPECT_EQ(w.background, 7);
  EXPECT_EQ(w.numofrooms, 1);
  EXPECT_EQ(w.numofenemies, 2);
  EXPECT_EQ(w.numoftraps, 2);
  EXPECT_EQ(w.numofitems, 2);
  EXPECT_EQ(w.numofstatus, 2);
  EXPECT_EQ(w.itemlist.at(0)->frame, 48);
  EXPECT_EQ(w.statuslist.at(1)->x, 15);
}

TEST_F(StageTest, LoadingInTheEditorKeepsEveryPositionInTiles) {
  put("lvl", encoded(sample()));
  editor();
  g.run.user = 0;  // the editor reads its folder whatever the run
  game::loadstage(g, "lvl");
  const data::World& w = g.world;
  ASSERT_EQ(w.msg, "Stage Loaded Successfully");
  EXPECT_EQ(w.enemylist.at(0)->x, 10);
  EXPECT_EQ(w.enemylist.at(0)->y, 20);
  // The home position is in pixels even here, as in play. Code that saves or moves an enemy in the
  // editor must not take it for tiles.
  EXPECT_EQ(w.enemylist.at(0)->homex, 240);
  EXPECT_EQ(w.enemylist.at(0)->homey, 456);
  // The trap wall keeps row 5 in the editor. Were its length added here too, each save and load
  // would push it further down.
  EXPECT_EQ(w.traplist.at(0)->y, 5);
  EXPECT_EQ(g.player.x, 3);
  EXPECT_EQ(g.player.y, 4);
  EXPECT_EQ(w.roomx, 2);
  EXPECT_EQ(w.roomy, 1);
}

TEST_F(StageTest, LoadingRewritesAllRoomsAndReplacesEveryRecord) {
  fillworld();
  // Every cell, the margin included, starts at 7, so a zero found afterwards was written by the
  // load and a 7 was left alone.
  for (int& cell : g.world.stagecells) cell = 7;
  put("lvl", encoded(sample()));
  game::loadstage(g, "lvl");
  const data::World& w = g.world;
  ASSERT_EQ(w.msg, "Stage Loaded Successfully");
  for (int ry = 0; ry < 6; ++ry)
    for (int rx = 0; rx < 6; ++rx) {
      EXPECT_EQ(w.room(rx, ry), rx == 2 && ry == 1 ? 1 : 0);
      if (rx == 2 && ry == 1) continue;
      int nonzero = 0;
      for (int ty = 0; ty < 24; ++ty)
        for (int tx = 0; tx < 32; ++tx) nonzero += w.stage(rx * 32 + tx, ry * 24 + ty) != 0;
      EXPECT_EQ(nonzero, 0) << "room " << rx << "," << ry;
    }
  // Room (2,1) starts at cell (64,24), so its mark at (3,10) is found at (67,34).
  EXPECT_EQ(w.stage(2 * 32 + 3, 24 + 10), 40);
  EXPECT_EQ(w.stage(2 * 32 + 8, 24 + 5), 99);
  // The margin belongs to no room: a load leaves it alone.
  EXPECT_EQ(w.stage(192, 0), 7);
  EXPECT_EQ(w.stage(0, 144), 7);
  EXPECT_EQ(w.stage(196, 146), 7);
  EXPECT_EQ(w.enemylist.size(), 2u);
  EXPECT_EQ(w.traplist.size(), 2u);
  EXPECT_EQ(w.itemlist.size(), 2u);
  EXPECT_EQ(w.statuslist.size(), 2u);
  // Weapons in flight are not part of a stage file, but the load must clear them or they would
  // carry over into the new level.
  EXPECT_TRUE(w.weaponlist.empty());
}

TEST_F(StageTest, AFileThatIsNotAWholeStageChangesNothing) {
  const Bytes whole = encoded(sample());
  std::vector<std::pair<std::string, Bytes>> bad;
  for (std::size_t keep :
       {std::size_t{0}, std::size_t{2}, std::size_t{4}, std::size_t{6}, std::size_t{500},
        std::size_t{775}, std::size_t{790}, whole.size() - 11, whole.size() - 1})
    bad.push_back({"cut to " + std::to_string(keep),
                   Bytes(whole.begin(), whole.begin() + static_cast<long>(keep))});
  Bytes header = whole;
  // 4 + 7 + 9 + 2 is 22, one too many.
  header[3] = 2;
  bad.push_back({"a header summing to 22", header});
  Bytes count = whole;
  // 40 enemies need 240 bytes, and 62 follow the count.
  count[7 + 768] = 40;
  bad.push_back({"an enemy count beyond the file", count});

  for (const auto& [what, bytes] : bad) {
    // The world is rebuilt for each bad file, and name and message are set to known values, so the
    // checks see what this load did and not the one before.
    fillworld();
    g.world.sn = "old";
    g.world.msg = "";
    const std::string before = fingerprint(g);
    put("bad", bytes);
    game::loadstage(g, "bad");
    EXPECT_EQ(g.world.msg, "Corrupt data") << what;
    EXPECT_EQ(g.world.sn, "") << what;
    // The strings are compared inside EXPECT_TRUE, so a failure prints the case and not pages of
    // raw bytes.
    EXPECT_TRUE(fingerprint(g) == before) << what;
  }
}

// The reader takes no more of a file than a stage can use, so a file with a huge tail (here a
// sparse 64 GiB one) loads as its stage at once instead of being taken into memory whole.
TEST_F(StageTest, AFileWithAHugeTailLoadsAsItsStage) {
  fillworld();
  put("lvl", encoded(sample()));
  game::loadstage(g, "lvl");
  ASSERT_EQ(g.world.msg, "Stage Loaded Successfully");
  const std::string loaded = fingerprint(g);
  // A different level goes in between the two loads; otherwise the second could do nothing and
  // still match.
  fillworld();
  put("tail", encoded(sample()));
  // Growing the file fills it with zeros past the stage's end. The cast comes first because 64 <<
  // 30 does not fit an int.
  fs::resize_file(folder() / "tail", std::uintmax_t{64} << 30);
  game::loadstage(g, "tail");
  EXPECT_EQ(g.world.msg, "Stage Loaded Successfully");
  g.world.sn = "lvl";
  EXPECT_TRUE(fingerprint(g) == loaded);
}

TEST_F(StageTest, AFileThatCannotBeOpenedChangesNothing) {
  fillworld();
  const std::string before = fingerprint(g);
  fs::create_directory(folder() / "afolder");
  // One fingerprint serves all the names, since each failed load must leave the world as it found
  // it.
  for (const std::string name : {"missing", "afolder", ""}) {
    game::loadstage(g, name);
    EXPECT_EQ(g.world.msg, "Corrupt data") << name;
    EXPECT_EQ(g.world.sn, "") << name;
    EXPECT_TRUE(fingerprint(g) == before) << name;
  }
}

TEST_F(StageTest, EveryLoadEndsWithTheLoadingBarStepOfTheCleanUp) {
  put("lvl", encoded(sample()));
  editor();
  // The bar moves by 2 per load, from 10 to 12 and then to 14. The second load fails and must
  // still take its step, so an early return must not skip the clean-up.
  g.shell.load = 10;
  game::loadstage(g, "lvl");
  EXPECT_EQ(g.shell.load, 12);
  game::loadstage(g, "missing");
  EXPECT_EQ(g.shell.load, 14);
}

// A level built in the world the way the editor holds it: tiles everywhere, records in an order
// that is not sorted, and the fields the loader derives already set as it sets them.
void buildlevel(game::Game& g) {
  data::World& w = g.world;
  w.editmode = 1;
  // The rooms are out of row order on purpose of the check on the saved room list: (4,0) is in row
  // 0, two are in row 2 and (5,5) is the last place of the grid.
  for (auto [rx, ry] : std::vector<std::pair<int, int>>{{4, 0}, {0, 2}, {1, 2}, {5, 5}}) {
    w.setroom(rx, ry, 1);
    for (int ty = 0; ty < 24; ++ty)
      for (int tx = 0; tx < 32; ++tx)
        w.setstage(rx * 32 + tx, ry * 24 + ty, (tx * 7 + ty * 3 + rx + ry * 11) % 5);
  }
  // This is cell (191,143), the last one inside the rooms, and the next line sets the first cell
  // of room (0,2). A slip by one at a room's edge would lose one of them.
  w.setstage(5 * 32 + 31, 5 * 24 + 23, 88);
  w.setstage(0, 2 * 24, 99);
  w.numofrooms = 4;
  const int enemyat[][5] = {{9, 3, 2, 26, 5}, {1, 20, 0, 22, 0}, {30, 1, 3, 14, 4}};
  int number = 0;
  for (const auto& a : enemyat) {
    data::enemies& e = w.enemylist.create();
    // The file holds no number, and the loader counts from 1 in list order. The numbers given here
    // must follow the same rule or the reloaded level would not match.
    e.number = ++number;
    e.x = a[0];
    e.y = a[1];
    e.kind = a[2];
    e.frame = a[3];
    // The last column of the table is the room's column; the row is 0 for column 4 and 5
    // otherwise. The three enemies end up in rooms (5,5), (0,5) and (4,0).
    e.homeroomx = e.roomx = a[4];
    e.homeroomy = e.roomy = a[4] == 4 ? 0 : 5;
    // The same sums the loader uses, in pixels: the first enemy at (9,3) gets 216 and 48.
    e.homex = e.x * 24;
    e.homey = e.y * 24 - 24;
  }
  // Counting down puts the traps in falling order of kind and x, so a save that sorted them would
  // be caught. Kinds run from 7 to 0 and lengths from 1 to 4.
  for (int k = 7; k >= 0; --k) {
    data::traps& t = w.traplist.create();
    t.x = 3 * k;
    t.y = 20 - k;
    t.kind = k;
    t.frame = k + 23;
    t.length = k % 4 + 1;
    t.roomx = 1;
    t.roomy = 2;
  }
  for (int k = 0; k < 7; ++k) {
    data::items& i = w.itemlist.create();
    i.x = 30 - 4 * k;
    i.y = k + 2;
    // Kinds run from 6 down to 0, so exactly one item is gold, which is why numofgold is set to 1
    // below.
    i.kind = 6 - k;
    i.frame = i.kind * 8;
    i.roomx = 0;
    i.roomy = 2;
  }
  for (int k = 0; k < 3; ++k) {
    data::statuses& st = w.statuslist.create();
    st.x = 20 - k;
    st.y = 3;
    st.kind = k % 2;
    st.roomx = 4;
    st.roomy = 0;
  }
  // Creating records in the lists does not keep these counts here, so they are set by hand to the
  // list sizes, as a load would leave them.
  w.numofenemies = 3;
  w.numoftraps = 8;
  w.numofitems = 7;
  w.numofstatus = 3;
  g.player.x = 6;
  g.player.y = 7;
  g.player.roomx = 1;
  g.player.roomy = 2;
  g.player.placed = 1;
  g.player.frame = 6;
  w.playerx = 6;
  w.playery = 7;
  w.roomx = 1;
  w.roomy = 2;
  g.exitdoor = {25, 10, 1, 1, 5, 5, 0, 0};
  w.numofgold = 1;
  w.worldtheme = 5;
  w.background = 11;
}

TEST_F(StageTest, SavingAndLoadingInTheEditorGivesBackTheSameLevel) {
  editor();
  buildlevel(g);
  // Taken before the save, so the final comparison also shows that saving did not disturb the
  // world.
  const std::string saved = fingerprint(g);
  game::savestage(g, "abc");
  EXPECT_EQ(g.world.msg, "Stage Saved Successfully");
  EXPECT_EQ(g.world.sn, "abc");

  const Bytes file = readBytes(folder() / "abc");
  // 20 + 3080 for four rooms + 18 + 56 + 42 + 15 = 3231 bytes.
  ASSERT_EQ(file.size(), 20u + 770 * 4 + 6 * 3 + 7 * 8 + 6 * 7 + 5 * 3);
  // Rooms row by row: (4,0), then (0,2), (1,2), then (5,5).
  EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 13), (Bytes{4, 4, 0, 0, 2, 1, 2, 5, 5}));

  // Puts another level in the world, so the match at the end can come only from what the file
  // holds.
  fillworld();
  game::loadstage(g, "abc");
  EXPECT_EQ(g.world.msg, "Stage Loaded Successfully");
  EXPECT_EQ(g.world.sn, "abc");
  // The margin is not part of the level; clear what fillworld put there before comparing.
  g.world.setstage(194, 145, 0);
  EXPECT_TRUE(fingerprint(g) == saved);
}

TEST_F(StageTest, SavingWritesTheRecordsThereAreWhateverTheCountsSay) {
  editor();
  buildlevel(g);
  g.world.numofitems = 2;  // out of step with the list: the file must still hold what it counts
  game::savestage(g, "abc");
  StageFile s;
  std::string why;
  ASSERT_TRUE(data::decodestage(readBytes(folder() / "abc"), s, why)) << why;
  // The count written comes from the list's 7 records, not from the 2 in numofitems. With a count
  // of 2 before seven records, a reader would take the remaining items for the player and door.
  EXPECT_EQ(s.items.size(), 7u);
  EXPECT_EQ(data::stagesize(s), readBytes(folder() / "abc").size());
}

TEST_F(StageTest, AnEmptyNameSavesNothing) {
  editor();
  buildlevel(g);
  g.world.sn = "before";
  g.world.msg = "untouched";
  game::savestage(g, "");
  EXPECT_EQ(g.world.sn, "before");
  EXPECT_EQ(g.world.msg, "untouched");
  // An empty name returns before anything happens: no file, no message and no change of the
  // current name.
  EXPECT_TRUE(fs::is_empty(folder()));
}

TEST_F(StageTest, ALevelWithMoreRecordsThanAByteCountsIsNotSaved) {
  struct Case {
    const char* what;
    void (*grow)(data::World&);
  };
  const std::vector<Case> cases{
      {"256 items",
       [](data::World& w) {
         while (w.itemlist.size() < 256) w.itemlist.create();
       }},
      {"256 enemies",
       [](data::World& w) {
         while (w.enemylist.size() < 256) w.enemylist.create();
       }},
      {"256 traps",
       [](data::World& w) {
         while (w.traplist.size() < 256) w.traplist.create();
       }},
      {"256 decorations",
       [](data::World& w) {
         while (w.statuslist.size() < 256) w.statuslist.create();
       }},
  };
  // Three bytes that are no stage, so any write to the file would show.
  put("abc", Bytes{1, 2, 3});
  for (const Case& c : cases) {
    editor();
    buildlevel(g);
    c.grow(g.world);
    g.world.sn = "before";
    game::savestage(g, "abc");
    // rfind with position 0 matches at the very start, so this tests for the prefix; the reason
    // from the codec must follow it.
    EXPECT_EQ(g.world.msg.rfind("Could not save abc: ", 0), 0u) << g.world.msg;
    EXPECT_NE(g.world.msg.find(c.what), std::string::npos) << g.world.msg;
    EXPECT_EQ(g.world.sn, "before");
    EXPECT_EQ(readBytes(folder() / "abc"), (Bytes{1, 2, 3})) << c.what;
    // Loading "old" cuts every list back to one record. Without it the 256 items of the first case
    // would still be there, and the next refusal could name items instead of enemies.
    fillworld();
  }
  // Just "abc" and the "old" of fillworld(): a refused save leaves no extra file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 2);
}

TEST_F(StageTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  editor();
  buildlevel(g);
  put("abc", Bytes{1, 2, 3});
  g.world.sn = "before";
  const std::pair<platform::WriteError, const char*> cases[] = {
      {platform::WriteError::DiskFull, "Could not save abc: the disk is full"},
      {platform::WriteError::NotWritable, "Could not save abc: the folder cannot be written"},
      {platform::WriteError::NameTooLong, "Could not save abc: the name is too long"},
  };
  for (const auto& [error, message] : cases) {
    SCOPED_TRACE(message);
    g.rt.files().failWritesAfter(100, error);
    // The caller learns of the failure from the return value, and the player from the message.
    // Name and old file stay, so the level can be saved again.
    EXPECT_FALSE(game::savestage(g, "abc"));
    EXPECT_EQ(g.world.msg, message);
    EXPECT_EQ(g.world.sn, "before");
    EXPECT_EQ(readBytes(folder() / "abc"), (Bytes{1, 2, 3}));
    // One entry, "abc" itself: a write that broke off must not leave a partial file in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1);
  }

  // Clears the injected error. The save that follows shows that the failed attempts left the level
  // in the world whole.
  g.rt.files().failWritesAfter(std::nullopt);
  game::savestage(g, "abc");
  EXPECT_EQ(g.world.msg, "Stage Saved Successfully");
  EXPECT_EQ(readBytes(folder() / "abc").size(), 20u + 770 * 4 + 6 * 3 + 7 * 8 + 6 * 7 + 5 * 3);
}

TEST_F(StageTest, AFolderInThePlaceOfTheFileIsReported) {
  editor();
  buildlevel(g);
  fs::create_directory(folder() / "abc");
  game::savestage(g, "abc");
  EXPECT_EQ(g.world.msg, "Could not save abc: a folder of that name is in the way");
  EXPECT_TRUE(fs::is_directory(folder() / "abc"));
  EXPECT_EQ(g.world.sn, "");

  // A missing folder gets the same message as one that cannot be written, and saving does not
  // create it.
  g.shell.filepath = g.rt.CurrentDir() + "nowhere\\";
  game::savestage(g, "abc");
  EXPECT_EQ(g.world.msg, "Could not save abc: the folder cannot be written");
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

// ---- Where a stage is found ----

class StagePakTest : public StageTest {
 protected:
  // LEVELS.BIN in the game's folder, holding `entries` (name -> file) packed by the packer, and
  // opened as the game opens it.
  void makepak(const std::vector<std::pair<std::string, Bytes>>& entries) {
    // A failed ASSERT here ends only makepak, not the test; the test would then go on without an
    // open archive.
    ASSERT_TRUE(testing_support::packArchive(dir / "LEVELS.BIN", entries, dir / "src"));
    ASSERT_TRUE(data::openpak(g.rt.files(), g.pak, "LEVELS.BIN"));
  }

  // The theme is the one difference between these stages, so after a load it tells which copy was
  // read.
  static Bytes themed(int theme) {
    StageFile s = sample();
    s.worldtheme = theme;
    return encoded(s);
  }

  bool extractedcopiesgone() const {
    // Entries are extracted to files whose names start with TMP before they are read, and each
    // load must delete its copy, whether it succeeded or not.
    return testing_support::filesStartingWith(dir.path(), "TMP").empty();
  }
};

TEST_F(StagePakTest, ShippedLevelsAndTutorialsComeFromThePakUserLevelsFromTheirFolder) {
  // Each name exists in both places: themes 1 to 3 are in the archive and 4 to 6 in the folder.
  // Reading from the wrong place still succeeds, and the theme gives it away.
  makepak({{"LEVEL 1", themed(1)}, {"Tut1", themed(2)}, {"mine", themed(3)}});
  put("LEVEL 1", themed(4));
  put("Tut1", themed(5));
  put("mine", themed(6));
  struct Case {
    const char* what;
    int state, user, tutorial;
    const char* name;
    int theme;
  };
  // A tutorial has both user and tutorial set, so tutorial must be tested ahead of user, and the
  // editor state ahead of both. The TUT1 case shows that archive names match whatever their letter
  // case, while the stage name stays as it was asked for.
  const std::vector<Case> cases{
      {"a shipped level", game::kStateNextLevel, 0, 0, "LEVEL 1", 1},
      {"a tutorial", game::kStateNextLevel, 1, 1, "Tut1", 2},
      {"a tutorial, name in other letters", game::kStateNextLevel, 1, 1, "TUT1", 2},
      {"a user level", game::kStateNextLevel, 1, 0, "mine", 6},
      {"the editor", game::kStateEditor, 0, 0, "LEVEL 1", 4},
      {"the editor during a tutorial run", game::kStateEditor, 1, 1, "Tut1", 5},
  };
  for (const Case& c : cases) {
    g.game.state = c.state;
    g.run.user = c.user;
    g.run.tutorial = c.tutorial;
    g.world.editmode = c.state == game::kStateEditor ? 1 : 0;
    // Cleared so that the theme of the case before cannot pass for this one's.
    g.world.worldtheme = 0;
    game::loadstage(g, c.name);
    EXPECT_EQ(g.world.msg, "Stage Loaded Successfully") << c.what;
    EXPECT_EQ(g.world.sn, c.name) << c.what;
    EXPECT_EQ(g.world.worldtheme, c.theme) << c.what;
    EXPECT_TRUE(extractedcopiesgone()) << c.what;
  }
}

TEST_F(StagePakTest, ANameThePakLacksIsReadAsALooseFileOrReportedCorrupt) {
  makepak({{"LEVEL 1", themed(1)}});
  g.game.state = game::kStateNextLevel;
  // This goes into the game's own folder, not the user-level folder, as that is where a name
  // missing from the archive is looked for.
  writeBytes(dir / "LEVEL 2", themed(3));
  game::loadstage(g, "LEVEL 2");
  EXPECT_EQ(g.world.msg, "Stage Loaded Successfully");
  EXPECT_EQ(g.world.worldtheme, 3);
  game::loadstage(g, "LEVEL 3");
  EXPECT_EQ(g.world.msg, "Corrupt data");
  EXPECT_EQ(g.world.sn, "");
  // Still the 3 from LEVEL 2, because the failed load changed nothing.
  EXPECT_EQ(g.world.worldtheme, 3);
  EXPECT_TRUE(extractedcopiesgone());
}

TEST_F(StagePakTest, ABrokenEntryChangesNothingAndItsCopyIsCleanedUp) {
  const Bytes whole = themed(2);
  // Dropping three bytes cuts into the last five-byte decoration. The archive takes the entry as
  // it is, so it is the stage reader that has to refuse it, after the copy was extracted.
  const Bytes cut(whole.begin(), whole.end() - 3);
  makepak({{"LEVEL 1", themed(1)}, {"LEVEL 2", cut}});
  g.game.state = game::kStateNextLevel;
  game::loadstage(g, "LEVEL 1");
  ASSERT_EQ(g.world.worldtheme, 1);
  const std::string before = fingerprint(g);
  game::loadstage(g, "LEVEL 2");
  EXPECT_EQ(g.world.msg, "Corrupt data");
  EXPECT_TRUE(fingerprint(g) == before);
  EXPECT_TRUE(extractedcopiesgone());
}

TEST(ShippedLevels, EveryShippedStageLoadsFromTheBuiltLevelPak) {
  testing_support::TempDir dir;
  testing_support::copyGameFolder(dir.path());
  testing_support::HeadlessGame hg(dir.str());
  game::Game& g = *hg.game;
  ASSERT_TRUE(data::openpak(g.rt.files(), g.pak, "LEVELS.BIN"));
  g.game.state = game::kStateNextLevel;
  for (const std::string name : {"LEVEL 1", "LEVEL 2", "LEVEL 3", "Tut1"}) {
    // Tutorials run with both flags set and shipped levels with neither; setting both on each turn
    // keeps one stage's mode from reaching the next.
    g.run.user = g.run.tutorial = name == "Tut1" ? 1 : 0;
    game::loadstage(g, name);
    EXPECT_EQ(g.world.msg, "Stage Loaded Successfully") << name;
    EXPECT_GE(g.world.numofrooms, 1) << name;
    // The player has to start in a room that the stage really has.
    EXPECT_EQ(g.world.room(g.player.roomx, g.player.roomy), 1) << name;
    int gold = 0;
    // Kind 6 is gold. Counting the list afresh checks the loader's own count, and the check below
    // requires at least one in each stage.
    g.world.itemlist.each([&](const data::items& i) { gold += i.kind == 6; });
    EXPECT_EQ(g.world.numofgold, gold) << name;
    EXPECT_GT(gold, 0) << name;
    EXPECT_TRUE(testing_support::filesStartingWith(dir.path(), "TMP").empty()) << name;
  }
}

}  // namespace
