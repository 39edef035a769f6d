// The main menu and the options screen, driven by movies on the headless runtime after a real
// start-up in a copy of the game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "build_config.h"
#include "data/pak.h"
#include "game/game.h"
#include "platform/audio_virtual.h"
#include "platform/canvas.h"
#include "platform/headless/movie.h"
#include "platform/strings.h"
#include "render/text.h"
#include "shell/mainmenu.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {
namespace fs = std::filesystem;
using testing_support::HeadlessGame;
using testing_support::TempDir;

// Runs one screen at a time on a started game. A test calls start() with its movie, changes the
// state it needs, calls run() with the screen and then looks at what is left in the game. Values
// set between start() and run() replace those of start-up, and the movie's events from frame 2 on
// reach the screen under test.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::copyGameFolder(dir.path()); }

  // Starts up with `movie` (frame numbers count from the program's start; start-up ends with
  // frame 1) and a frame limit that ends whatever screen is still running. The menu state's entry
  // steps are the state machine's; what the menu relies on from them is done here.
  game::Game& start(const std::string& movie, int frameLimit = 2000) {
    // A second start() destroys the game before it, so references to that one end here; the folder
    // with its files is kept.
    hg = testing_support::startedGame(dir.str(), movie, frameLimit);
    game::Game& g = *hg->game;
    EXPECT_EQ(hg->backend->frames(), 1);
    g.rt.Viewport(0, 0, 800, 600);
    g.rt.Origin(0, 0);
    g.shell.song = g.rt.PlayMusic("Music\\Title.ogg");
    // Every click after this one takes the next channel handle, so handles count the clicks.
    probe = g.rt.PlaySound(g.assets.sndoptions);
    return g;
  }

  // Runs a screen until it returns (true) or the program ends (false, with the reason kept).
  bool run(const std::function<void(game::Game&)>& screen) {
    // A screen either returns or is ended by EndProgram, thrown when the frame limit is reached
    // ("frame limit") or when the game quits ("End"). Screens that do not leave by themselves need
    // the limit, or the test would not finish.
    try {
      screen(*hg->game);
      return true;
    } catch (const platform::EndProgram& e) {
      ended = e.reason;
      return false;
    }
  }

  int clicks() const {
    // The difference of two channel handles: with probe at 7 and the last click on 9, two clicks
    // were made. A handle not above probe means that no click has replaced it, which counts as 0.
    const platform::Channel last = hg->game->shell.sfx;
    return last > probe ? last - probe : 0;
  }
  float channelvolume(platform::Channel c) {
    return dynamic_cast<platform::VirtualAudio&>(hg->backend->audio()).volume(c);
  }
  // Reads the front surface, the frame last shown, and not what is being drawn for the next one.
  std::uint32_t shown(int x, int y) const { return hg->game->rt.canvas().front().at(x, y); }

  // Must stay before hg: members are destroyed in reverse, so the game goes before its folder.
  TempDir dir;
  std::unique_ptr<HeadlessGame> hg;
  platform::Channel probe = 0;
  std::string ended;
};

// ---- Main menu ----

struct MoveCase {
  // Expected state after the key hits. The entries are 44 pixels apart from 327, so pos is 327 +
  // 44 * selection: entry 2 is at 415 and Quit, entry 5, at 547.
  const char* name;
  const char* movie;
  int selection, pos, clicks;
};

class MenuMoveTest : public MenuTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MenuMoveTest, KeysMoveTheSelectionWrappingAtBothEndsAndClickOncePerMove) {
  const MoveCase& c = GetParam();
  // The menu does not return on moves alone, so the limit ends it; 14 leaves time for the last hit
  // of the longest movie, at frame 12.
  game::Game& g = start(c.movie, 14);
  EXPECT_FALSE(run(shell::mainmenu));
  EXPECT_EQ(ended, "frame limit");
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  EXPECT_EQ(g.menu.selection, c.selection);
  EXPECT_EQ(g.menu.pos, c.pos);
  EXPECT_EQ(clicks(), c.clicks);
  if (c.clicks > 0) {
    EXPECT_FLOAT_EQ(channelvolume(g.shell.sfx), g.shell.sfxvol);
  }
  // The pointer follows the highlighted line.
  EXPECT_EQ(g.rt.MouseX(), 405);
  // A move puts the pointer 20 below the entry's pos, while the menu's opening position is 28
  // below it: 355 on Play at the start, but 347 when Play is reached again by keys.
  EXPECT_EQ(g.rt.MouseY(), c.pos + (c.clicks > 0 ? 20 : 28));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MenuMoveTest,
    ::testing::Values(MoveCase{"Nothing", "", 0, 327, 0},
                      MoveCase{"UpOnPlaySelectsQuit", "3 hit up\n", 5, 547, 1},
                      MoveCase{"DownOnQuitSelectsPlay", "3 hit up\n6 hit down\n", 0, 327, 2},
                      MoveCase{"DownTwice", "3 hit down\n6 hit down\n", 2, 415, 2},
                      MoveCase{"UpTwice", "3 hit up\n6 hit up\n", 4, 503, 2},
                      MoveCase{"SixDownsComeRound",
                               "2 hit down\n4 hit down\n6 hit down\n8 hit down\n10 hit down\n"
                               "12 hit down\n",
                               0, 327, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, MenuReadsTheBoundKeysNotTheCursorKeys) {
  game::Game& g = start("3 hit up\n5 hit w\n7 hit s\n9 hit s\n", 14);
  // Rebound after start-up, which sets the bindings itself. The cursor key at frame 3 must do
  // nothing; W then wraps from Play to Quit, and S twice gives 0 and then 1, three clicks in all.
  g.keys.uparrow = 17;    // W
  g.keys.downarrow = 31;  // S
  run(shell::mainmenu);
  EXPECT_EQ(g.menu.selection, 1);
  EXPECT_EQ(clicks(), 3);
}

TEST_F(MenuTest, HoverSelectsWhatIsUnderThePointerClickingOncePerChange) {
  // Entry 1 begins at 371 and entry 3 at 459. Moving within entry 1 makes no click, and leaving
  // the panel at the end keeps entry 3 selected, so only two changes are heard.
  game::Game& g = start(
      "3 mouse 400 400\n"  // entry 1
      "6 mouse 400 410\n"  // still entry 1
      "9 mouse 300 480\n"  // entry 3
      "12 mouse 100 100\n",
      20);
  run(shell::mainmenu);
  EXPECT_EQ(g.menu.selection, 3);
  EXPECT_EQ(g.menu.pos, 459);
  EXPECT_EQ(clicks(), 2);
}

struct HoverCase {
  int x, y;
  int selection;  // after Quit was selected with the up key
};

class MenuHoverEdgeTest : public MenuTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(MenuHoverEdgeTest, OnlyTheInsideOfThePanelSelects) {
  const HoverCase& c = GetParam();
  // Quit is selected first so that a pointer outside the panel, which changes nothing, shows as 5
  // and not as the starting entry 0. The up key makes one click and a hover onto another entry the
  // second.
  game::Game& g =
      start("3 hit up\n5 mouse " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n", 10);
  run(shell::mainmenu);
  EXPECT_EQ(g.menu.selection, c.selection);
  EXPECT_EQ(clicks(), c.selection == 5 ? 1 : 2);
}

// The panel takes x from 261 to 534, and y from 328. Entry 0 ends at 370, and 371 already belongs
// to entry 1.
INSTANTIATE_TEST_SUITE_P(Edges, MenuHoverEdgeTest,
                         ::testing::Values(HoverCase{400, 328, 0}, HoverCase{400, 327, 5},
                                           HoverCase{261, 400, 1}, HoverCase{260, 400, 5},
                                           HoverCase{534, 400, 1}, HoverCase{535, 400, 5},
                                           HoverCase{400, 370, 0}, HoverCase{400, 371, 1},
                                           HoverCase{400, 589, 5}, HoverCase{400, 590, 5}));

TEST_F(MenuTest, F10ClearsCantflyAndFillsThatFrameWithTheDrawingColour) {
  // The fill lasts a single frame, so the limit stops the run right after the hit at frame 3 has
  // been acted on; a later frame would show the title again.
  game::Game& g = start("3 hit f10\n", 4);
  EXPECT_EQ(g.run.cantfly, 1);
  run(shell::mainmenu);
  EXPECT_EQ(g.run.cantfly, 0);
  // The title's night sky is covered in the menu's white for this frame.
  EXPECT_EQ(shown(100, 100), platform::rgb(255, 255, 255));
}

// The counterpart to the F10 case: it shows that the pixel compared there is not white to begin
// with and that cantfly is not cleared by the menu itself.
TEST_F(MenuTest, WithoutF10TheTitleShowsAndCantflyStays) {
  game::Game& g = start("", 4);
  run(shell::mainmenu);
  EXPECT_EQ(g.run.cantfly, 1);
  EXPECT_NE(shown(100, 100), platform::rgb(255, 255, 255));
}

class MenuChooseTest : public MenuTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuChooseTest, EveryWayOfChoosingStartsPlayFromLevelOne) {
  game::Game& g = start(GetParam());
  // Values left over from an earlier game or the editor. Each differs from what a new game needs,
  // so the checks below fail if one is not reset.
  g.game.levelno = 12;
  g.player.score = 900;
  g.player.lives = 0;
  g.world.editmode = 1;
  g.play.dooropened = 1;
  // Makes sure the music is running beforehand, so that its silence afterwards means the menu
  // stopped it.
  ASSERT_TRUE(g.rt.ChannelPlaying(g.shell.song));
  ASSERT_TRUE(run(shell::mainmenu));
  EXPECT_EQ(g.game.state, game::kStateNextLevel);
  EXPECT_EQ(g.game.levelno, 0);
  EXPECT_EQ(g.player.score, 0);
  EXPECT_EQ(g.player.lives, 2);
  EXPECT_EQ(g.player.xspeed, 3);
  EXPECT_EQ(g.player.climbspeed, 3);
  EXPECT_EQ(g.player.frame, 6);
  EXPECT_EQ(g.world.editmode, 0);
  EXPECT_EQ(g.play.dooropened, 0);
  EXPECT_EQ(g.run.tutorial, 0);
  EXPECT_FALSE(g.rt.ChannelPlaying(g.shell.song));
  const platform::Canvas& c = g.rt.canvas();
  // Leaving for play moves drawing to the play frame: 16 pixels off at each side of the 800 wide
  // screen leave 768.
  EXPECT_EQ(c.originX(), 16);
  EXPECT_EQ(c.originY(), 0);
  EXPECT_EQ(c.viewportX(), 16);
  EXPECT_EQ(c.viewportWidth(), 768);
  EXPECT_EQ(c.viewportHeight(), 600);
  // The picture the level's title screen slides away is all black.
  const platform::Surface& buffer = g.rt.canvas().image(g.assets.bufferimg)->frames[0];
  // Samples corners, edges and the middle. The mask drops the top byte, so only the colour is
  // compared.
  for (int y : {0, 300, 599})
    for (int x : {0, 400, 799}) EXPECT_EQ(buffer.at(x, y) & 0xFFFFFFu, platform::rgb(0, 0, 0));
}

// The click needs no mouse line, because the menu opens with its pointer at (405, 355), inside the
// Play entry.
INSTANTIATE_TEST_SUITE_P(Ways, MenuChooseTest,
                         ::testing::Values("3 hit space\n", "3 hit enter\n", "3 hit kpenter\n",
                                           "3 click 1\n"));

TEST_F(MenuTest, TheBoundActionKeyChoosesAndSpaceThenDoesNot) {
  // If the space bar still chose, the menu would leave at the hit at frame 3 and the frame count
  // below would be lower than 6.
  game::Game& g = start("3 hit space\n6 hit a\n");
  g.keys.spacebar = 30;  // A
  ASSERT_TRUE(run(shell::mainmenu));
  // Chosen in the frame after the hit, which leaves without a flip of its own.
  EXPECT_EQ(hg->backend->frames(), 6);
  EXPECT_EQ(g.game.state, game::kStateNextLevel);
}

TEST_F(MenuTest, TutorialsSaveTheVolumesSilenceThemAndStartPlay) {
  game::Game& g = start("3 hit down\n5 hit down\n7 hit enter\n");
  // Values unlike the defaults, so that the saved copies can be told from volumes that were merely
  // set again. They are plain copies, hence the exact comparison.
  g.shell.musicvol = 0.7f;
  g.shell.sfxvol = 0.2f;
  ASSERT_TRUE(run(shell::mainmenu));
  EXPECT_EQ(g.game.state, game::kStateNextLevel);
  EXPECT_EQ(g.game.levelno, 0);
  EXPECT_EQ(g.run.tutorial, 1);
  EXPECT_EQ(g.run.tutno, 0);
  EXPECT_EQ(g.run.demomode, 1);
  EXPECT_EQ(g.run.user, 1);
  EXPECT_EQ(g.menu.selection, 0);
  EXPECT_EQ(g.shell.tmpmusicvol, 0.7f);
  EXPECT_EQ(g.shell.tmpsfxvol, 0.2f);
  EXPECT_EQ(g.shell.musicvol, 0.0f);
  EXPECT_EQ(g.shell.sfxvol, 0.0f);
  EXPECT_EQ(g.player.lives, 2);
}

TEST_F(MenuTest, AClickActsOnTheEntryUnderThePointer) {
  // y 470 lies in entry 3, which starts at 459. Hovering selects it and the click then acts on
  // that selection.
  game::Game& g = start("3 mouse 400 470\n5 click 1\n");
  ASSERT_TRUE(run(shell::mainmenu));
  EXPECT_EQ(g.game.state, game::kStateEditor);
  EXPECT_EQ(g.menu.selection, 3);
  EXPECT_EQ(g.player.frame, 6);
  // The editor starts from the menu's picture: nothing here changes the frame.
  EXPECT_EQ(g.rt.canvas().originX(), 0);
}

TEST_F(MenuTest, InstructionsReturnToTheMenuWhichGoesOn) {
  // The first down selects the instructions, entry 1. The last one comes after Esc has closed them
  // and takes the selection to 2, which shows that the menu resumed where it was and reads keys
  // again.
  game::Game& g = start("3 hit down\n5 hit enter\n8 hit space\n10 hit esc\n14 hit down\n", 18);
  EXPECT_FALSE(run(shell::mainmenu));
  EXPECT_EQ(ended, "frame limit");
  EXPECT_EQ(g.tables.txt[0], "GAME INSTRUCTIONS");
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  EXPECT_EQ(g.menu.selection, 2);
}

TEST_F(MenuTest, OptionsReturnToTheMenuWithTheTitleMusicStillPlaying) {
  // Up twice from Play gives 5 and then 4, the options. After Esc the last up moves on to 3, so
  // the selection survived the visit.
  game::Game& g = start("3 hit up\n5 hit up\n7 hit enter\n12 hit esc\n16 hit up\n", 20);
  g.shell.musicvol = 0.4f;
  EXPECT_FALSE(run(shell::mainmenu));
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  EXPECT_EQ(g.shell.tmpmusicvol, 0.4f);  // saved as the options screen closed
  EXPECT_EQ(g.menu.selection, 3);
  EXPECT_TRUE(g.rt.ChannelPlaying(g.shell.song));
}

TEST_F(MenuTest, EscAnsweredNoKeepsTheMenu) {
  // The down key after the answer proves that the menu is running again: the selection goes from 0
  // to 1.
  game::Game& g = start("3 hit esc\n6 hit n\n9 hit down\n", 12);
  EXPECT_FALSE(run(shell::mainmenu));
  EXPECT_EQ(ended, "frame limit");
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  EXPECT_EQ(g.shell.quit, 0);
  EXPECT_EQ(g.menu.selection, 1);
}

TEST_F(MenuTest, TheQuitEntryAnsweredYesEndsTheProgram) {
  // The limit of 40 is only a guard; stopping there would give the reason "frame limit", not
  // "End". Temporary files must be gone by the time the program ends.
  start("3 hit up\n5 hit enter\n8 hit y\n", 40);
  EXPECT_FALSE(run(shell::mainmenu));
  EXPECT_EQ(ended, "End");
  EXPECT_TRUE(testing_support::filesStartingWith(dir.path(), "TMP").empty());
}

// ---- Options screen ----

// The mouse line that selects an options row by hovering.
std::string row(int frame, int r) {
  // Rows are 40 pixels apart: row(3, 5) gives "3 mouse 300 430" and selects the screen mode.
  return std::to_string(frame) + " mouse 300 " + std::to_string(230 + 40 * r) + "\n";
}

TEST_F(MenuTest, OptionsFillTheirTexts) {
  game::Game& g = start("3 hit esc\n");
  ASSERT_TRUE(run(shell::optionsscreen));
  // The table has two halves: 0 to 6 are the row names, and the help line of row r is at 8 + r, so
  // 13 explains the screen mode and 14 the exit.
  EXPECT_EQ(g.tables.option[0], "DIFFICULTY");
  EXPECT_EQ(g.tables.option[5], "SCREEN MODE");
  EXPECT_EQ(g.tables.option[6], "EXIT");
  EXPECT_EQ(g.tables.option[7], "");
  EXPECT_EQ(g.tables.option[8],
            "Setting difficulity to hard makes mummies harder and disables rooms grid.");
  EXPECT_EQ(g.tables.option[13],
            "You need to quit and restart the game for changes to take effect");
  EXPECT_EQ(g.tables.option[14], "Return to main menu.");
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
}

// The mode starts at 0 and steps 1, 2, 0, so the third press comes back to full screen. The number
// written is also the whole content of the preferences file.
struct ModeCase {
  int presses;
  std::uint8_t written;
  const char* label;
};

class ScreenModeTest : public MenuTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ScreenModeTest, EachChoiceWritesTheNextModeAtOnceAndLeavesTheDisplay) {
  const ModeCase& c = GetParam();
  std::string movie = row(3, 5);
  // Presses fall on frames 5, 7 and 9, well before the Esc at 20 that lets the screen return.
  for (int i = 0; i < c.presses; ++i) movie += std::to_string(5 + 2 * i) + " hit enter\n";
  movie += "20 hit esc\n";
  game::Game& g = start(movie);
  ASSERT_TRUE(run(shell::optionsscreen));
  EXPECT_EQ(g.shell.mode, c.written);
  EXPECT_EQ(g.shell.md, c.label);
  EXPECT_EQ(testing_support::readBytes(dir / "prefs.ini"), std::vector<std::uint8_t>{c.written});
  // The display must not follow the choice now, since the new mode is for the next start.
  EXPECT_EQ(hg->backend->displayMode(), platform::DisplayMode::FullScreen);
}

INSTANTIATE_TEST_SUITE_P(Presses, ScreenModeTest,
                         ::testing::Values(ModeCase{1, 1, "WINDOWED"}, ModeCase{2, 2, "STRETCHED"},
                                           ModeCase{3, 0, "FULL"}));

// Width of the help line's dark-yellow plate at y 150 on the frame on show (its bottom row, below
// the text).
int helpplate(game::Game& g) {
  const platform::Surface& f = g.rt.canvas().front();
  int n = 0;
  // The plate is as wide as the text plus 10 pixels, so counting its coloured pixels in one row
  // tells which text is on show without reading glyphs.
  for (int x = 0; x < f.w; ++x) n += f.at(x, 168) == platform::rgb(100, 100, 0) ? 1 : 0;
  return n;
}

// The mode holds for the screen, and the help line says why it is not kept (until another row is
// chosen).
TEST_F(MenuTest, AScreenModeThatCannotBeWrittenStillHoldsForTheScreen) {
  const std::string note = "Your screen mode could not be saved: the disk is full.";
  game::Game& g = start(row(3, 5) + "5 hit enter\n8 hit esc\n");
  // Refused only after start-up, so that the preferences file already holds its 0 and can be seen
  // to stay unchanged.
  g.rt.files().failWritesAfter(0);
  ASSERT_TRUE(run(shell::optionsscreen));
  EXPECT_EQ(g.shell.md, "WINDOWED");
  EXPECT_EQ(testing_support::readBytes(dir / "prefs.ini"), std::vector<std::uint8_t>{0});
  // StringWidth measures with the font that is set, so the help line's small font has to be chosen
  // before comparing.
  g.rt.SetFont(g.assets.fntsmall);
  EXPECT_EQ(helpplate(g), g.rt.StringWidth(note) + 10);
  // With this variable set, the frame is also saved as a picture in the folder it names, to be
  // looked at by eye.
  if (const char* out = std::getenv("SANDKEEP_TEST_DUMP"))
    testing_support::writeBytes(std::filesystem::path(out) / "options-note.png",
                                platform::encodePng(g.rt.canvas().front()));

  // The same failure again, then one row up. Row 4 is now selected, so its own help text, at 4 +
  // 8, must replace the note. From here on g refers to a destroyed game; h is the one in use.
  game::Game& h = start(row(3, 5) + "5 hit enter\n7 hit up\n10 hit esc\n");
  h.rt.files().failWritesAfter(0);
  ASSERT_TRUE(run(shell::optionsscreen));
  h.rt.SetFont(h.assets.fntsmall);
  EXPECT_EQ(helpplate(h), h.rt.StringWidth(h.tables.option[4 + 8]) + 10);
}

// The expected volumes are whole tenths, so they can be turned into floats by the same division
// the check uses and be compared exactly.
struct VolumeCase {
  const char* name;
  std::string movie;
  float music, effects;  // at the start
  int musictenths, effecttenths;
};

class VolumeTest : public MenuTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeTest, VolumesMoveInWholeTenthsBetweenZeroAndTen) {
  const VolumeCase& c = GetParam();
  // Frame 60 is later than the last hit of the longest case, which ends at 48, so Esc cannot cut
  // off a change.
  game::Game& g = start(c.movie + "60 hit esc\n");
  g.shell.musicvol = c.music;
  g.shell.sfxvol = c.effects;
  ASSERT_TRUE(run(shell::optionsscreen));
  // Exact on purpose: adding or taking away 0.1 step by step would gather rounding errors, and
  // twelve steps down and ten up would not land on 1.0.
  EXPECT_EQ(g.shell.musicvol, static_cast<float>(c.musictenths) / 10.0f);
  EXPECT_EQ(g.shell.sfxvol, static_cast<float>(c.effecttenths) / 10.0f);
  EXPECT_EQ(g.shell.tmpmusicvol, g.shell.musicvol);
  EXPECT_EQ(g.shell.tmpsfxvol, g.shell.sfxvol);
  // A change goes to the playing music at once; untouched music keeps the runtime's volume.
  if (c.musictenths != platform::RoundToInt(c.music * 10.0)) {
    EXPECT_FLOAT_EQ(channelvolume(g.shell.song), g.shell.musicvol);
  }
}

std::string hits(const char* key, int from, int count) {
  std::string movie;
  // One hit every second frame: hits("minus", 5, 2) presses at frames 5 and 7. Callers must start
  // the next group after from + 2 * (count - 1).
  for (int i = 0; i < count; ++i) movie += std::to_string(from + 2 * i) + " hit " + key + "\n";
  return movie;
}

// Cases press on beyond the ends to show the limits: effects at 3 tenths take five lowering hits
// and stay at 0. In MusicBoxes the first two clicks give 8, the one at x 540, between the boxes,
// changes nothing, and just one of the last two counts, which leaves 7.
INSTANTIATE_TEST_SUITE_P(
    Steps, VolumeTest,
    ::testing::Values(
        VolumeCase{"EffectsDownToZeroAndNoFurther",
                   row(3, 4) + hits("minus", 5, 2) + hits("kpminus", 9, 3), 1.0f, 0.3f, 10, 0},
        VolumeCase{"MusicUpToTenAndNoFurther",
                   row(3, 3) + hits("equals", 5, 2) + hits("kpplus", 9, 3), 0.7f, 0.3f, 10, 3},
        VolumeCase{"MusicDownFromTen", row(3, 3) + hits("kpminus", 5, 4), 1.0f, 0.3f, 6, 3},
        VolumeCase{"EffectsUp", row(3, 4) + hits("kpplus", 5, 2), 1.0f, 0.3f, 10, 5},
        VolumeCase{"OtherRowsIgnoreThem", row(3, 2) + hits("minus", 5, 2) + hits("equals", 9, 1),
                   1.0f, 0.3f, 10, 3},
        VolumeCase{"TenStepsDownAndUpLandExactly",
                   row(3, 4) + hits("minus", 5, 12) + hits("equals", 30, 10), 1.0f, 0.3f, 10, 10},
        // The two boxes beside each volume: left lowers, right raises, between does nothing.
        VolumeCase{"MusicBoxes",
                   "3 mouse 520 350\n5 click 1\n8 click 1\n11 mouse 540 350\n13 click 1\n"
                   "16 mouse 520 340\n18 click 1\n21 mouse 520 359\n23 click 1\n",
                   1.0f, 0.3f, 7, 3},
        VolumeCase{"MusicRightBoxStopsAtTen",
                   "3 mouse 550 350\n5 click 1\n8 mouse 568 350\n10 click 1\n", 0.9f, 0.3f, 10, 3},
        VolumeCase{"EffectBoxes",
                   "3 mouse 560 390\n5 click 1\n8 mouse 530 396\n10 click 1\n13 click 1\n"
                   "16 mouse 520 397\n18 click 1\n21 mouse 569 390\n23 click 1\n",
                   1.0f, 0.3f, 10, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, TheEffectVolumeShowsZeroAtTheBottomNeverANegativeNumber) {
  // Six hits from 3 tenths, three more than are needed to reach 0. There is no Esc, so the limit
  // ends the run with the options still on show.
  game::Game& g = start(row(3, 4) + hits("minus", 5, 6), 20);
  EXPECT_FALSE(run(shell::optionsscreen));
  // What the value's place (left of the minus box) holds with "0" in it: the background and
  // that one glyph.
  platform::Runtime& rt = g.rt;
  const platform::Image expected = rt.CreateImage(800, 600);
  // Draws the wanted picture into an image and not onto the screen, so the front surface read by
  // shown() stays as the run left it.
  rt.SetBuffer(rt.ImageBuffer(expected));
  rt.TileImage(g.assets.back, 0, 0, 0);
  render::displaytext(g, "0", 460, 380, 0, 1);
  const platform::Surface& want = rt.canvas().image(expected)->frames[0];
  int differing = 0;
  // Compares only the value's own area, up to the minus box. A leftover sign or second digit would
  // differ from the bare background there.
  for (int y = 380; y < 396; ++y)
    for (int x = 461; x < 514; ++x)
      differing += (shown(x, y) & 0xFFFFFFu) != (want.at(x, y) & 0xFFFFFFu);
  EXPECT_EQ(differing, 0);
}

TEST_F(MenuTest, EscKeepsEveryChangeAndHardHidesTheRoomsGrid) {
  // Three changes on three rows, made with different keys: Enter on the difficulty, space on the
  // controls and minus on the effects, whose volume goes from 0.3 to 0.2. Esc then leaves without
  // undoing them.
  game::Game& g = start(row(3, 0) + "5 hit enter\n" + row(8, 1) + "10 hit space\n" + row(13, 4) +
                        "15 hit minus\n20 hit esc\n");
  ASSERT_TRUE(run(shell::optionsscreen));
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  EXPECT_EQ(g.shell.difficulity, 2);
  EXPECT_EQ(g.run.showgrid, 0);
  EXPECT_EQ(g.shell.control, 1);
  EXPECT_EQ(g.shell.cont, "JOYSTICK");
  EXPECT_EQ(g.shell.sfxvol, 0.2f);
  EXPECT_EQ(g.shell.tmpsfxvol, 0.2f);
  EXPECT_EQ(g.shell.tmpmusicvol, 1.0f);
  EXPECT_EQ(clicks(), 2);  // two rows hovered onto; the first was selected already
}

TEST_F(MenuTest, DifficultyAndControlsToggleBack) {
  game::Game& g = start(row(3, 0) + "5 hit enter\n7 hit enter\n" + row(9, 1) +
                        "11 hit enter\n13 hit enter\n20 hit esc\n");
  // Set to 0 beforehand, so the 1 checked below must come from switching the difficulty back.
  g.run.showgrid = 0;
  ASSERT_TRUE(run(shell::optionsscreen));
  EXPECT_EQ(g.shell.difficulity, 1);
  EXPECT_EQ(g.run.showgrid, 1);
  EXPECT_EQ(g.shell.control, 0);
  EXPECT_EQ(g.shell.cont, "KEYBOARD");
}

TEST_F(MenuTest, UpFromTheFirstRowReachesExitWhichLeaves) {
  game::Game& g = start("3 hit up\n5 hit enter\n");
  ASSERT_TRUE(run(shell::optionsscreen));
  // The hit at frame 5 is acted on by frame 6, so Exit leaves at once. The unchanged difficulty
  // shows that Enter did not act on the first row.
  EXPECT_EQ(hg->backend->frames(), 6);
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  EXPECT_EQ(g.rt.MouseY(), 228 + 40 * 6);
  EXPECT_EQ(g.shell.difficulity, 1);
}

TEST_F(MenuTest, DownFromExitComesRoundToDifficulty) {
  // Up wraps from row 0 to row 6 and down wraps back, two moves and two clicks. The difficulty
  // changing to 2 proves that row 0 is really the one selected.
  game::Game& g = start("3 hit up\n5 hit down\n7 hit kpenter\n10 hit esc\n");
  ASSERT_TRUE(run(shell::optionsscreen));
  EXPECT_EQ(g.shell.difficulity, 2);
  EXPECT_EQ(clicks(), 2);
}

TEST_F(MenuTest, RedefineKeysReopensTheDataArchiveForTheKeyNames) {
  game::Game& g = start(row(3, 2) + "5 hit enter\n8 hit d\n10 hit a\n12 hit w\n14 hit s\n" +
                        "16 hit f\n30 hit esc\n");
  // Leaves the wrong archive open, as after a level was loaded. Without a reopening of the data
  // archive the prompts checked below would end without a key name.
  ASSERT_TRUE(data::openpak(g.rt.files(), g.pak, "LEVELS.BIN"));
  ASSERT_TRUE(run(shell::optionsscreen));
  EXPECT_EQ(g.pak.packname, "DATA.BIN");
  EXPECT_EQ(g.keys.kn[0], "PRESS A KEY FOR RIGHT : D");
  EXPECT_EQ(g.keys.kn[4], "PRESS A KEY FOR ACTION: F");
  EXPECT_EQ(g.keys.rightarrow, 32);
  EXPECT_EQ(g.keys.spacebar, 33);
  std::vector<std::uint8_t> saved;
  ASSERT_TRUE(g.rt.files().readAll("dkeys.cfg", saved));
  EXPECT_EQ(saved, (std::vector<std::uint8_t>{32, 30, 17, 31, 33}));
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
}

}  // namespace
