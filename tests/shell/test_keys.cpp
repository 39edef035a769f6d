// Key names, the key redefinition dialogue, and the direction code and fire flag play reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "build_config.h"
#include "data/pak.h"
#include "game/controls.h"
#include "game/game.h"
#include "platform/headless/movie.h"
#include "shell/keys.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {
namespace fs = std::filesystem;
using testing_support::HeadlessGame;
using testing_support::TempDir;
using Bytes = std::vector<std::uint8_t>;

// Runs the key code against a started game in a private copy of the game folder. A test calls
// start() first, since redefine(), openlevels(), keyfile() and bindings() all reach through hg,
// which is null until then. Tests that need a particular key file write it before start(), because
// start-up reads the bindings from it.
class KeysTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::copyGameFolder(dir.path()); }

  // Starts up with `movie`; frame numbers count from the program's start, start-up ends with 1.
  game::Game& start(const std::string& movie = "") {
    // Replacing hg destroys the game of an earlier start(), so references taken from that one must
    // not be used afterwards. The folder stays, which lets a second start() see what the first run
    // saved.
    hg = testing_support::startedGame(dir.str(), movie, 500);
    EXPECT_EQ(hg->backend->frames(), 1);
    return *hg->game;
  }

  // The dialogue as the options screen opens it.
  void redefine() {
    // The reset has to come first: the dialogue counts its taken keys in rkey and is finished at
    // five.
    game::Game& g = *hg->game;
    shell::resetredefinition(g);
    shell::redfinekeys(g);
  }

  // Makes the level archive the open one in place of the data archive, which takes the key-name
  // table out of reach. The ASSERT leaves only this helper, not the test that called it.
  void openlevels() {
    game::Game& g = *hg->game;
    ASSERT_TRUE(data::openpak(g.rt.files(), g.pak, "LEVELS.BIN"));
  }

  // The key file, found as the game finds it, whatever the letters of its name.
  Bytes keyfile() const {
    Bytes bytes;
    hg->game->rt.files().readAll("dkeys.cfg", bytes);
    return bytes;
  }

  // Right, left, up, down, action: the order in which the dialogue asks and in which the key file
  // stores its five bytes, so that one list can be compared with kno, the bindings and the file.
  std::vector<int> bindings() const {
    const game::Keys& k = hg->game->keys;
    return {k.rightarrow, k.leftarrow, k.uparrow, k.downarrow, k.spacebar};
  }

  // Declared before hg, so the game is destroyed while its folder still exists.
  TempDir dir;
  std::unique_ptr<HeadlessGame> hg;
};

// ---- The key-name table ----

TEST_F(KeysTest, NamesComeFromTheTableInTheDataArchive) {
  game::Game& g = start();
  shell::fnloadkeymapdata(g);
  // The last four codes have no name and must give an empty string: 0 and -1 below the table's
  // codes, 84 in a gap and 212 just past the last one.
  const std::pair<int, const char*> names[] = {{1, "ESC"},
                                               {30, "A"},
                                               {57, "SPACE"},
                                               {156, "KEYPAD ENTER"},
                                               {205, "CURSOR RIGHT"},
                                               {211, "DELETE"},
                                               {0, ""},
                                               {84, ""},
                                               {212, ""},
                                               {-1, ""}};
  for (const auto& [code, name] : names) EXPECT_EQ(shell::fnfindkey(g, code), name) << code;
  // Rows count from 1 and row 0 stays empty. Column 0 holds the scancode as text and column 1 the
  // name; row 100 is the last one filled.
  EXPECT_EQ(g.keys.arrkeymap[0][0], "");
  EXPECT_EQ(g.keys.arrkeymap[1][0], "1");
  EXPECT_EQ(g.keys.arrkeymap[1][1], "ESC");
  EXPECT_EQ(g.keys.arrkeymap[100][0], "211");
  // The extracted copy stays until the next clean-up.
  EXPECT_FALSE(testing_support::filesStartingWith(dir.path(), "TMPkeys").empty());
}

TEST_F(KeysTest, ALooseTableIsReadUpToItsHundredthLine) {
  game::Game& g = start();
  openlevels();  // an archive without a key table: the loose file is used
  {
    std::ofstream out(dir / "keys.cfg", std::ios::binary);
    // The blank after the comma and the carriage return must not get into the code, which is read
    // back below as plain "7".
    out << "FIRST, 7\r\n";
    for (int i = 2; i <= 103; ++i) out << "K" << i << "," << 100 + i << "\n";
  }
  shell::fnloadkeymapdata(g);
  EXPECT_EQ(shell::fnfindkey(g, 7), "FIRST");
  EXPECT_EQ(g.keys.arrkeymap[1][0], "7");
  EXPECT_EQ(shell::fnfindkey(g, 102), "K2");
  EXPECT_EQ(shell::fnfindkey(g, 200), "K100");
  EXPECT_EQ(shell::fnfindkey(g, 201), "");
}

// The second load finds neither an archive entry nor a loose file. It must still empty the table,
// or code 30 would go on being called A.
TEST_F(KeysTest, ReloadingForgetsNamesOfTheTableBefore) {
  game::Game& g = start();
  shell::fnloadkeymapdata(g);
  ASSERT_EQ(shell::fnfindkey(g, 30), "A");
  openlevels();
  shell::fnloadkeymapdata(g);  // no table anywhere now
  EXPECT_EQ(shell::fnfindkey(g, 30), "");
}

// ---- The dialogue ----

struct DialogueCase {
  // One run of the dialogue. Movie frames count from the program's start; in these cases the
  // dialogue ends one frame after the last key it needed, so a fifth key hit at frame 11 gives 12
  // frames.
  const char* name;
  const char* movie;
  std::vector<int> taken;  // kno after the dialogue
  bool saved;              // the taken keys became the bindings and the file
  const char* lastprompt;
  int frames;  // frames shown when the dialogue ends
};

// Inherits the started game from KeysTest and takes its cases through WithParamInterface, because
// TestWithParam would bring in a second Test base.
class DialogueTest : public KeysTest, public ::testing::WithParamInterface<DialogueCase> {};

TEST_P(DialogueTest, TakesFiveKeysAndKeepsThemUnlessEscWasHit) {
  const DialogueCase& c = GetParam();
  // Written before start(), so these are the bindings in force when the dialogue opens and the
  // ones a cancelled dialogue must leave in place.
  const Bytes old{205, 203, 200, 208, 57};
  testing_support::writeBytes(dir / "dkeys.cfg", old);
  game::Game& g = start(c.movie);
  redefine();
  const game::Keys& k = g.keys;
  // kno and rkey are filled even when Esc was hit: Esc does not end the dialogue, it only keeps
  // the five keys from being bound and saved.
  EXPECT_EQ(std::vector<int>(k.kno.begin(), k.kno.end()), c.taken);
  EXPECT_EQ(k.rkey, 5);
  EXPECT_EQ(k.kn[4], c.lastprompt);
  EXPECT_EQ(g.shell.quit, 0);
  EXPECT_EQ(hg->backend->frames(), c.frames);
  const std::vector<int> expected = c.saved ? c.taken : std::vector<int>{205, 203, 200, 208, 57};
  EXPECT_EQ(bindings(), expected);
  EXPECT_EQ(keyfile(), Bytes(expected.begin(), expected.end()));
  // One file, whatever the letters of its name.
  EXPECT_EQ(testing_support::filesStartingWith(dir.path(), "dkeys").size(), 1u);
}

// Keys are scanned in rising scancode order within a frame. A (30) therefore binds before D (32)
// even if D went down first; and if A is bound already, meeting it ends that frame's scan, so D is
// passed over and the dialogue needs another key, here G (34).
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogueTest,
    ::testing::Values(
        DialogueCase{"FiveKeys",
                     "3 hit d\n5 hit a\n7 hit w\n9 hit s\n11 hit f\n",
                     {32, 30, 17, 31, 33},
                     true,
                     "PRESS A KEY FOR ACTION: F",
                     12},
        DialogueCase{"SameKeyTwiceBindsOnce",
                     "3 hit d\n5 hit d\n7 hit a\n9 hit d\n11 hit w\n13 hit s\n15 hit f\n",
                     {32, 30, 17, 31, 33},
                     true,
                     "PRESS A KEY FOR ACTION: F",
                     16},
        DialogueCase{"TwoNewKeysInOneFrameBindInScancodeOrder",
                     "3 down d\n3 down a\n4 up d\n4 up a\n7 hit w\n9 hit s\n11 hit f\n",
                     {30, 32, 17, 31, 33},
                     true,
                     "PRESS A KEY FOR ACTION: F",
                     12},
        DialogueCase{"AKeyBoundAlreadyRefusesTheNewOnesAfterItInThatFrame",
                     "3 hit a\n5 down a\n5 down d\n6 up a\n6 up d\n7 hit w\n9 hit s\n11 hit f\n"
                     "13 hit g\n",
                     {30, 17, 31, 33, 34},
                     true,
                     "PRESS A KEY FOR ACTION: G",
                     14},
        DialogueCase{"CursorAndKeypadKeys",
                     "3 hit right\n5 hit left\n7 hit up\n9 hit down\n11 hit kpenter\n",
                     {205, 203, 200, 208, 156},
                     true,
                     "PRESS A KEY FOR ACTION: KEYPAD ENTER",
                     12},
        DialogueCase{"EscThenFiveKeysKeepsTheOldBindingsAndFile",
                     "3 hit esc\n5 hit d\n7 hit a\n9 hit w\n11 hit s\n13 hit f\n",
                     {32, 30, 17, 31, 33},
                     false,
                     "PRESS A KEY FOR ACTION: F",
                     14},
        DialogueCase{"EscWithTheLastKeyStillCancels",
                     "3 hit d\n5 hit a\n7 hit w\n9 hit s\n11 hit f\n11 hit esc\n",
                     {32, 30, 17, 31, 33},
                     false,
                     "PRESS A KEY FOR ACTION: F",
                     12}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the round trip through the file: the second start() builds a new game in the same folder,
// and bindings() then reads that game. The reference g belongs to the first one and is not used
// after it.
TEST_F(KeysTest, ACompletedDialogueIsWhatTheNextStartUses) {
  game::Game& g = start("3 hit j\n5 hit l\n7 hit i\n9 hit k\n11 hit enter\n");
  redefine();
  EXPECT_EQ(g.keys.kn[0], "PRESS A KEY FOR RIGHT : J");
  EXPECT_EQ(keyfile(), (Bytes{36, 38, 23, 37, 28}));
  start();
  EXPECT_EQ(bindings(), (std::vector<int>{36, 38, 23, 37, 28}));
}

// Binding goes by scancode, and the name is needed only for the prompt. With the level archive
// open there is no name table, so the prompt ends after its colon while all five keys are still
// taken.
TEST_F(KeysTest, KeysMissingFromTheTableAreStillBoundWithoutAName) {
  game::Game& g = start("3 hit d\n5 hit a\n7 hit w\n9 hit s\n11 hit f\n");
  openlevels();
  redefine();
  EXPECT_EQ(g.keys.kn[0], "PRESS A KEY FOR RIGHT : ");
  EXPECT_EQ(bindings(), (std::vector<int>{32, 30, 17, 31, 33}));
}

TEST_F(KeysTest, AFailedSaveKeepsTheOldFileButTheNewKeysHoldForThisRun) {
  testing_support::writeBytes(dir / "dkeys.cfg", {205, 203, 200, 208, 57});
  game::Game& g = start("3 hit d\n5 hit a\n7 hit w\n9 hit s\n11 hit f\n");
  // Set after start-up, so that the write refused is the dialogue's own and the old file was
  // already in place and read.
  g.rt.files().failWritesAfter(0, platform::WriteError::NotWritable);
  redefine();
  EXPECT_EQ(bindings(), (std::vector<int>{32, 30, 17, 31, 33}));
  EXPECT_EQ(keyfile(), (Bytes{205, 203, 200, 208, 57}));
  // Said on the options screen, in its help line.
  EXPECT_EQ(g.shell.writenote, "Your keys could not be saved: the folder cannot be written.");
}

TEST_F(KeysTest, TheDialogueWaitsAFifthOfASecondAfterTheLastKey) {
  game::Game& g = start("3 hit d\n5 hit a\n7 hit w\n9 hit s\n11 hit f\n");
  // Read after start(), so start-up time is not counted. Ten frames last 166.7 ms and eleven 183.3
  // ms; with the wait of 200 ms the whole lies between about 367 and 384.
  const int before = g.rt.Millisecs();
  redefine();
  // Eleven frames of the dialogue take between ten and eleven sixtieths of a second from a time
  // between two frames; the wait comes on top.
  const int spent = g.rt.Millisecs() - before;
  EXPECT_GT(spent, 166 + 200);
  EXPECT_LE(spent, 184 + 200);
}

// ---- Direction code and fire flag ----

class ControlTest : public ::testing::Test {
 protected:
  // Uses a game that has not been through start-up, so the bindings are set by hand. The members
  // are initialised in the order of their declaration: the folder, the game in it, then the
  // reference to that game.
  ControlTest() : hg(dir.str()), g(*hg.game) {
    g.keys.rightarrow = 205;
    g.keys.leftarrow = 203;
    g.keys.uparrow = 200;
    g.keys.downarrow = 208;
    g.keys.spacebar = 57;
  }
  TempDir dir;
  HeadlessGame hg;
  game::Game& g;
};

// Left counts 1, right 2, down 3 and up 4, and the code is the sum over the held keys. Sums can
// coincide with single directions: left and right give 3, the same as down alone, and left and
// down give 4, the same as up.
struct HeldCase {
  std::vector<int> held;
  int code;
};

class KeyboardDirectionTest : public ControlTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(KeyboardDirectionTest, HeldKeysAddUp) {
  for (int k : GetParam().held) g.rt.input().keyDown(k);
  EXPECT_EQ(game::directioncode(g), GetParam().code);
  // The joystick is not read while the keyboard controls.
  g.rt.input().joyAxis(1, -1);
  EXPECT_EQ(game::directioncode(g), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyboardDirectionTest,
                         ::testing::Values(HeldCase{{}, 0}, HeldCase{{203}, 1}, HeldCase{{205}, 2},
                                           HeldCase{{208}, 3}, HeldCase{{200}, 4},
                                           HeldCase{{203, 205}, 3}, HeldCase{{203, 208}, 4},
                                           HeldCase{{200, 208}, 7},
                                           HeldCase{{200, 203, 205, 208}, 10},
                                           HeldCase{{57, 30}, 0}));

// Once left is bound to A, the cursor key must count for nothing, and the code must fall back to 0
// as soon as A is released.
TEST_F(ControlTest, KeyboardDirectionsFollowTheBindings) {
  g.keys.leftarrow = 30;  // A
  g.rt.input().keyDown(203);
  EXPECT_EQ(game::directioncode(g), 0);
  g.rt.input().keyDown(30);
  EXPECT_EQ(game::directioncode(g), 1);
  g.rt.input().keyUp(30);
  EXPECT_EQ(game::directioncode(g), 0);
}

// A stick gives one direction, not a sum: y is looked at after x and replaces its result. Left and
// down together, (-1, 1), give 3, where the two keys would give 4.
struct StickCase {
  int x, y, code;
};

class JoystickDirectionTest : public ControlTest,
                              public ::testing::WithParamInterface<StickCase> {};

TEST_P(JoystickDirectionTest, LaterAxesOverrideEarlierOnes) {
  g.shell.control = 1;
  g.rt.input().joyAxis(GetParam().x, GetParam().y);
  EXPECT_EQ(game::directioncode(g), GetParam().code);
  // The keyboard keeps working while the joystick controls, but a stick pushed wins over it.
  g.rt.input().keyDown(203);
  // Only a centred stick lets the held left key through as 1; a pushed one keeps its own code,
  // without the key's 1 being added.
  const bool resting = GetParam().x == 0 && GetParam().y == 0;
  EXPECT_EQ(game::directioncode(g), resting ? 1 : GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Table, JoystickDirectionTest,
                         ::testing::Values(StickCase{0, 0, 0}, StickCase{-1, 0, 1},
                                           StickCase{1, 0, 2}, StickCase{0, 1, 3},
                                           StickCase{0, -1, 4}, StickCase{-1, 1, 3},
                                           StickCase{1, 1, 3}, StickCase{-1, -1, 4},
                                           StickCase{1, -1, 4}));

TEST_F(ControlTest, FireIsAHitOfTheActionKeyOnTheKeyboard) {
  g.rt.input().keyDown(57);
  // Reading the hit uses it up, so the key must go up and down again before it fires a second
  // time.
  EXPECT_EQ(game::firehit(g), 1);
  EXPECT_EQ(game::firehit(g), 0);  // held, but not hit again
  g.rt.input().keyUp(57);
  g.rt.input().keyDown(57);
  g.rt.input().joyButtonDown(1);
  EXPECT_EQ(game::firehit(g), 1);
  // With the action key moved to 29, a new press of 57 is no fire, and the joystick button pressed
  // above does not count while the keyboard controls.
  g.keys.spacebar = 29;
  g.rt.input().keyUp(57);
  g.rt.input().keyDown(57);
  EXPECT_EQ(game::firehit(g), 0);
}

TEST_F(ControlTest, FireIsAHitOfButtonOneOnTheJoystick) {
  g.shell.control = 1;
  g.rt.input().joyButtonDown(2);
  EXPECT_EQ(game::firehit(g), 0);
  g.rt.input().joyButtonDown(1);
  EXPECT_EQ(game::firehit(g), 1);
  EXPECT_EQ(game::firehit(g), 0);
  // The keyboard's action key fires too while the joystick controls; a press of both at once
  // is one shot, and neither hit is left over.
  g.rt.input().keyDown(57);
  EXPECT_EQ(game::firehit(g), 1);
  g.rt.input().keyUp(57);
  g.rt.input().keyDown(57);
  g.rt.input().joyButtonDown(1);
  EXPECT_EQ(game::firehit(g), 1);
  // Both sources have to be read on the call before, even when the first already fired; otherwise
  // the second hit would come out here as an extra shot.
  EXPECT_EQ(game::firehit(g), 0);
}

}  // namespace
