// Start-up in a copy of the built game folder, with the headless runtime.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/game.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {
namespace fs = std::filesystem;
using testing_support::HeadlessGame;
using testing_support::TempDir;

// Start-up reads its files from `dir`, so a test that wants a certain prefs.ini or key file writes
// it before calling start(). The result is kept in `ok` and the message in `fatal`; tests assert
// `ok` first, because the game's fields mean little after a failed start.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::copyGameFolder(dir.path()); }

  // Runs start-up and keeps the game for inspection.
  game::Game& start(platform::HeadlessOptions options = {}) {
    // Kept in a member so that the returned reference stays valid for the rest of the test.
    hg = std::make_unique<HeadlessGame>(dir.str(), std::move(options));
    ok = shell::startup(*hg->game, fatal);
    return *hg->game;
  }

  TempDir dir;
  std::unique_ptr<HeadlessGame> hg;
  std::string fatal;
  bool ok = false;
};

TEST_F(StartupTest, FreshFolderEndsInTheMainMenuStateWithEveryFileCleanedUp) {
  game::Game& g = start();
  ASSERT_TRUE(ok) << fatal;
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  EXPECT_EQ(hg->backend->displayMode(), platform::DisplayMode::FullScreen);
  EXPECT_EQ(g.shell.md, "FULL");
  EXPECT_EQ(testing_support::readBytes(dir / "prefs.ini"), std::vector<std::uint8_t>{0});
  EXPECT_TRUE(testing_support::filesStartingWith(dir.path(), "TMP").empty());
  EXPECT_TRUE(fs::is_directory(dir / "PlayerLevels"));
  // Folder names inside the game use backslashes and end in one, so a file name can be appended
  // directly; the runtime's file layer finds them on disk.
  EXPECT_EQ(g.shell.filepath, g.shell.apppath + "PlayerLevels\\");
  EXPECT_EQ(g.shell.apppath.back(), '\\');
  EXPECT_EQ(hg->backend->title(), "Sandkeep Ruzo");
  // The logo is freed; everything the game draws with later is loaded.
  EXPECT_EQ(g.assets.logo, 0);
  // A handle alone proves little, so each one is looked up, and a null result means that the image
  // was never loaded or is already freed.
  for (platform::Image img : {g.assets.playersprite, g.assets.title, g.assets.fselect, g.assets.tip,
                              g.assets.buttons, g.assets.esc_quit})
    EXPECT_NE(g.rt.canvas().image(img), nullptr);
  EXPECT_NE(g.assets.sndexiting, 0);
  EXPECT_EQ(g.rt.ImageWidth(g.assets.tip), 768);
  EXPECT_EQ(g.rt.ImageHeight(g.assets.tip), 24);
  // Start-up leaves drawing turned to the back picture, so the first screen can draw without
  // choosing a buffer.
  EXPECT_EQ(g.rt.GraphicsBuffer(), g.rt.ImageBuffer(g.assets.bufferimg));
}

TEST_F(StartupTest, SetsTheDefaultsAndTables) {
  game::Game& g = start();
  ASSERT_TRUE(ok) << fatal;
  EXPECT_EQ(g.shell.cont, "KEYBOARD");
  EXPECT_FLOAT_EQ(g.shell.musicvol, 1.0f);
  EXPECT_FLOAT_EQ(g.shell.sfxvol, 0.3f);
  EXPECT_EQ(g.shell.difficulity, 1);
  EXPECT_EQ(g.look.rectjump, 2);
  EXPECT_EQ(g.tables.playerjump[3], -12);
  EXPECT_EQ(g.tables.playerjump[17], 12);
  // The jump's steps end at index 17, where the fall reaches 12, and the entry after them is 0. In
  // the same way, itemname 27 lies just past the last name and is empty.
  EXPECT_EQ(g.tables.playerjump[18], 0);
  EXPECT_EQ(g.tables.playerjumpx[0], 0);
  EXPECT_EQ(g.tables.playerjumpx[17], 3);
  EXPECT_EQ(g.tables.bounce[9], 12);
  EXPECT_EQ(g.tables.w[11], 96);
  EXPECT_EQ(g.tables.h[11], 24);
  EXPECT_EQ(g.tables.itemname[10], "Ruzo");
  EXPECT_EQ(g.tables.itemname[26], "Decoration2");
  EXPECT_EQ(g.tables.itemname[27], "");
  EXPECT_EQ(g.tables.tut[9],
            "Doors - Hold down the arrow key in the direction of the door to pass through it.");
  EXPECT_EQ(g.shell.valchr.front(), ' ');
  EXPECT_EQ(g.demo.size(), 2u);
}

TEST_F(StartupTest, LoadingBarHasFortyEightStepsInTheirShades) {
  game::Game& g = start();
  ASSERT_TRUE(ok) << fatal;
  // 48 steps of 2 pixels each.
  EXPECT_EQ(g.shell.load, 96);
  // At the end of start-up the bar is still on the screen: full screen never flips while loading.
  const platform::Surface& screen = g.rt.canvas().front();
  // Step s covers columns 343 + 2s and 344 + 2s, with 4 less red each time. The last, step 47,
  // ends at column 438 with red 255 - 188 = 67.
  for (int step = 0; step < 48; ++step) {
    const std::uint32_t shade = platform::rgb(255 - 4 * step, 0, 255);
    for (int x : {343 + 2 * step, 344 + 2 * step})
      for (int y = 551; y <= 561; ++y) ASSERT_EQ(screen.at(x, y), shade) << "step " << step;
  }
  // Column 439 is the first past the bar, and red 63 is what a 49th step would have drawn there.
  // The next two checks do the same for the rows just above and below the bar, 550 and 562.
  EXPECT_NE(screen.at(439, 555), platform::rgb(63, 0, 255));
  EXPECT_NE(screen.at(343, 550), platform::rgb(255, 0, 255));
  EXPECT_NE(screen.at(343, 562), platform::rgb(255, 0, 255));
}

struct PrefsCase {
  const char* name;
  std::vector<std::uint8_t> file;  // empty vector: no file at all
  // Tells a missing file from an empty one, since both have an empty `file` vector.
  bool exists;
  platform::DisplayMode display;
  const char* label;
  int mode;
};

class PrefsTest : public StartupTest, public ::testing::WithParamInterface<PrefsCase> {};

TEST_P(PrefsTest, ScreenModeComesFromThePreferencesByte) {
  const PrefsCase& c = GetParam();
  if (c.exists) testing_support::writeBytes(dir / "prefs.ini", c.file);
  game::Game& g = start();
  ASSERT_TRUE(ok) << fatal;
  EXPECT_EQ(hg->backend->displayMode(), c.display);
  EXPECT_EQ(g.shell.md, c.label);
  EXPECT_EQ(g.shell.mode, c.mode);
  // An existing file is only read, never rewritten.
  if (c.exists) {
    // This includes the odd files: a byte of 7 and an empty file both act as mode 0, yet stay on
    // disk as they were. Only a missing file is created.
    EXPECT_EQ(testing_support::readBytes(dir / "prefs.ini"), c.file);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PrefsTest,
    ::testing::Values(
        PrefsCase{"NoFile", {}, false, platform::DisplayMode::FullScreen, "FULL", 0},
        PrefsCase{"Full", {0}, true, platform::DisplayMode::FullScreen, "FULL", 0},
        PrefsCase{"Window", {1}, true, platform::DisplayMode::Window, "WINDOWED", 1},
        PrefsCase{"Scaled", {2}, true, platform::DisplayMode::ScaledWindow, "STRETCHED", 2},
        PrefsCase{"UnknownByte", {7}, true, platform::DisplayMode::FullScreen, "FULL", 0},
        PrefsCase{"EmptyFile", {}, true, platform::DisplayMode::FullScreen, "FULL", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart in full screen is a single frame for the whole of start-up, so frame numbers in
// movies shift by 48 when the folder asks for a window.
TEST_F(StartupTest, WindowedModesFlipAtEveryLoadingStep) {
  testing_support::writeBytes(dir / "prefs.ini", {1});
  start();
  ASSERT_TRUE(ok) << fatal;
  // One flip clears the screen before the intro; each of the 48 clean-up runs shows its step.
  EXPECT_EQ(hg->backend->frames(), 1 + 48);
}

TEST_F(StartupTest, FullScreenWithoutAnEightHundredBySixHundredModeOpensAWindow) {
  platform::HeadlessOptions options;
  options.fullScreenModeExists = false;
  game::Game& g = start(std::move(options));
  ASSERT_TRUE(ok) << fatal;
  EXPECT_EQ(hg->backend->displayMode(), platform::DisplayMode::Window);
  // The stored setting and the display opened are separate here: the window is a fallback, and the
  // mode stays 0, so the player's choice is not changed by it.
  EXPECT_EQ(g.shell.mode, 0);
  EXPECT_EQ(hg->backend->frames(), 1);  // still mode 0: the bar does not flip
}

struct KeyFileCase {
  const char* label;
  const char* name;  // file name on disk, or "" for none
  std::vector<std::uint8_t> bytes;
  // The order matches the bytes of the file and the `got` array in the test. Without a usable file
  // the bindings are 205, 203, 200 and 208 for the arrows and 57 for space.
  std::array<int, 5> expected;  // right, left, up, down, action
};

class KeyFileTest : public StartupTest, public ::testing::WithParamInterface<KeyFileCase> {};

TEST_P(KeyFileTest, BindingsComeFromTheKeyFileWhenItIsWhole) {
  const KeyFileCase& c = GetParam();
  // An empty name means that no key file is written.
  if (*c.name) testing_support::writeBytes(dir / c.name, c.bytes);
  game::Game& g = start();
  ASSERT_TRUE(ok) << fatal;
  const std::array<int, 5> got = {g.keys.rightarrow, g.keys.leftarrow, g.keys.uparrow,
                                  g.keys.downarrow, g.keys.spacebar};
  EXPECT_EQ(got, c.expected);
}

// The file counts only as a whole: with two of the five bytes present, none is used, so there is
// no mix of new and default keys. A sixth byte is ignored, and the name is found in any mix of
// upper and lower case.
INSTANTIATE_TEST_SUITE_P(
    Files, KeyFileTest,
    ::testing::Values(
        KeyFileCase{"NoFile", "", {}, {205, 203, 200, 208, 57}},
        KeyFileCase{"Short", "dkeys.cfg", {32, 30}, {205, 203, 200, 208, 57}},
        KeyFileCase{"Whole", "dkeys.cfg", {32, 30, 17, 31, 28}, {32, 30, 17, 31, 28}},
        KeyFileCase{"OtherCase", "DKeys.CFG", {32, 30, 17, 31, 28}, {32, 30, 17, 31, 28}},
        KeyFileCase{"Longer", "dkeys.cfg", {32, 30, 17, 31, 28, 99}, {32, 30, 17, 31, 28}}),
    [](const auto& info) { return std::string(info.param.label); });

// Byte k of the file belongs to level k, counted from 1, and holds the value k here so that a
// shift by one would show. With 3 bytes, levels 1 to 3 read 1, 2, 3 and level 4 onwards read 0. A
// short or empty file is accepted, not refused as a short key file is.
TEST_F(StartupTest, ProgressFileFillsTheEntriesItHolds) {
  struct Case {
    int bytes;
  };
  for (const Case c : {Case{65}, Case{3}, Case{70}, Case{0}}) {
    // Each length gets a fresh folder and a fresh game, so that entries filled by the 65 byte file
    // cannot remain for the 3 byte one.
    TempDir d;
    testing_support::copyGameFolder(d.path());
    std::vector<std::uint8_t> file;
    for (int k = 1; k <= c.bytes; ++k) file.push_back(static_cast<std::uint8_t>(k));
    testing_support::writeBytes(d / "Played.Bin", file);
    HeadlessGame h(d.str());
    ASSERT_TRUE(shell::startup(*h.game, fatal)) << fatal;
    for (int k = 1; k <= 70; ++k)
      EXPECT_EQ(h.game->played[k], k <= c.bytes ? k : 0) << c.bytes << " bytes, level " << k;
  }
}

TEST_F(StartupTest, NoProgressFileLeavesEveryLevelNotCompleted) {
  game::Game& g = start();
  ASSERT_TRUE(ok) << fatal;
  for (int k = 0; k <= 70; ++k) EXPECT_EQ(g.played[k], 0);
  // Start-up does not create the progress file, unlike prefs.ini.
  EXPECT_FALSE(fs::exists(dir / "Played.Bin"));
}

TEST_F(StartupTest, FileSelectorPanelIsBuiltAsDrawn) {
  game::Game& g = start();
  ASSERT_TRUE(ok) << fatal;
  const platform::ImageData* tile = g.rt.canvas().image(g.assets.fstile);
  ASSERT_NE(tile, nullptr);
  const platform::Surface& t = tile->frames[0];
  // The tile is a raised 16 by 16 square: white along the top and left, dark along the right and
  // bottom, grey inside. At the two corners where white and dark meet, (0, 15) and (15, 0), white
  // wins.
  EXPECT_EQ(t.at(0, 0), platform::rgb(255, 255, 255));
  EXPECT_EQ(t.at(0, 15), platform::rgb(255, 255, 255));
  EXPECT_EQ(t.at(15, 0), platform::rgb(255, 255, 255));
  EXPECT_EQ(t.at(15, 15), platform::rgb(100, 100, 100));
  EXPECT_EQ(t.at(1, 15), platform::rgb(100, 100, 100));
  EXPECT_EQ(t.at(7, 7), platform::rgb(150, 150, 150));

  const platform::ImageData* panel = g.rt.canvas().image(g.assets.fselect);
  ASSERT_NE(panel, nullptr);
  const platform::Surface& p = panel->frames[0];
  ASSERT_EQ(p.w, 288);
  ASSERT_EQ(p.h, 248);
  struct Pixel {
    int x, y;
    std::uint32_t colour;
  };
  const std::uint32_t white = platform::rgb(255, 255, 255), black = 0,
                      grey = platform::rgb(150, 150, 150), dark = platform::rgb(100, 100, 100);
  // The panel's outline follows the tile's rule: the corners (287, 0) and (0, 247) are white, and
  // the dark edges begin one pixel further on. Most other points are taken in pairs on a frame's
  // edge and just inside it, so a shape that is off by one pixel fails.
  for (const Pixel& px : {Pixel{0, 0, white},     Pixel{287, 0, white},
                          Pixel{0, 247, white},   Pixel{287, 1, dark},
                          Pixel{287, 247, dark},  Pixel{1, 247, dark},
                          Pixel{3, 3, grey},      Pixel{6, 6, white},  // title frame outline
                          Pixel{7, 7, black},                          // title frame field
                          Pixel{279, 23, black},  Pixel{281, 25, white},
                          Pixel{8, 32, white},     // first drive button's lit edge
                          Pixel{23, 47, dark},     // its shaded corner
                          Pixel{100, 130, black},  // file list field
                          Pixel{264, 100, white}, Pixel{279, 100, white},
                          Pixel{216, 208, white}, Pixel{279, 223, dark},
                          Pixel{279, 239, dark},  Pixel{218, 226, grey}})
    EXPECT_EQ(p.at(px.x, px.y), px.colour) << px.x << "," << px.y;
  // Drive letters and the button captions are drawn in the 8 x 8 font: something other than
  // the button face shows inside the letter cells.
  auto inked = [&](int x0, int y0, int w, int h, std::uint32_t face) {
    // One pixel that differs from the face is enough. The check shows that something was drawn in
    // the cell, not which letter it is.
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (p.at(x, y) != face) return true;
    return false;
  };
  // Seventeen letters at a spacing of 16 pixels, from x 12 to x 268, each 8 pixels wide inside its
  // button.
  for (int i = 0; i <= 16; ++i) EXPECT_TRUE(inked(12 + 16 * i, 36, 8, 8, grey)) << "drive " << i;
  // Two letters are 16 by 8 pixels, so centring them on (248, 216) puts their corner at (240,
  // 212).
  EXPECT_TRUE(inked(240, 212, 16, 8, grey));  // "OK" centred on (248, 216)
  EXPECT_TRUE(inked(8, 224, 13 * 8, 8, grey));
}

// The archive is missed before anything else happens: no display is opened and no prefs.ini is
// written. The message is shown to the player exactly once, and it is the same text that the
// caller receives.
TEST(StartupFailure, MissingArchiveStopsWithAClearMessage) {
  TempDir dir;
  HeadlessGame hg(dir.str());
  std::string fatal;
  EXPECT_EQ(shell::runprogram(*hg.game, fatal), 1);
  EXPECT_NE(fatal.find("DATA.BIN"), std::string::npos) << fatal;
  ASSERT_EQ(hg.backend->errors().size(), 1u);
  EXPECT_EQ(hg.backend->errors()[0], fatal);
  EXPECT_FALSE(hg.backend->displayOpened());
  EXPECT_FALSE(fs::exists(dir / "prefs.ini"));
}

// On a file system that tells upper from lower case, the renamed archive is a different name, so
// it is found only if the lookup itself ignores case.
TEST(StartupFailure, LowerCaseArchiveNameIsFoundToo) {
  TempDir dir;
  testing_support::copyGameFolder(dir.path());
  fs::rename(dir / "DATA.BIN", dir / "Data.bin");
  HeadlessGame hg(dir.str());
  std::string fatal;
  EXPECT_TRUE(shell::startup(*hg.game, fatal)) << fatal;
}

TEST(StartupFailure, MissingFontStopsWithAMessageNamingIt) {
  TempDir dir;
  testing_support::copyGameFolder(dir.path());
  // Both fonts are taken away, and the message has to name the bold one.
  fs::remove(dir / platform::kSystemFontBold);
  fs::remove(dir / platform::kSystemFontRegular);
  HeadlessGame hg(dir.str());
  std::string fatal;
  EXPECT_FALSE(shell::startup(*hg.game, fatal));
  EXPECT_NE(fatal.find(platform::kSystemFontBold), std::string::npos) << fatal;
}

// This picture is a loose file in the Music folder and not part of the archive, so it fails after
// other files have already been unpacked. That makes it the case that shows the clean-up also runs
// when start-up gives up.
TEST(StartupFailure, MissingLooseLogoStopsWithAMessageNamingIt) {
  TempDir dir;
  testing_support::copyGameFolder(dir.path());
  fs::remove(dir / "Music" / "KRYLogo.jpg");
  HeadlessGame hg(dir.str());
  std::string fatal;
  EXPECT_FALSE(shell::startup(*hg.game, fatal));
  EXPECT_NE(fatal.find("KRYLogo.jpg"), std::string::npos) << fatal;
  // The copies extracted before the failure are not left behind.
  EXPECT_TRUE(testing_support::filesStartingWith(dir.path(), "TMP").empty());
}

}  // namespace

namespace {

// The widths depend on the font that start-up loads, so a full start comes first. The lines are
// numbered 1 to 11.
TEST(StartupFont, EveryTutorialLineFitsThePanel) {
  testing_support::TempDir dir;
  testing_support::copyGameFolder(dir.path());
  testing_support::HeadlessGame hg(dir.str());
  std::string fatal;
  ASSERT_TRUE(shell::startup(*hg.game, fatal)) << fatal;
  platform::Runtime& rt = *hg.runtime;
  // "Xg" has both a capital and a descender, so it stands for the full height of a line.
  EXPECT_LE(rt.StringHeight("Xg"), 14);
  // The tutorial panel's black field is 765 pixels wide.
  for (int i = 1; i <= 11; ++i)
    EXPECT_LT(rt.StringWidth(hg.game->tables.tut[i]), 765) << "tutorial " << i;
}

}  // namespace
