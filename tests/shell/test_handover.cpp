// Input that ends one screen never acts on the next: the game is started up headless, put in a
// state, and run through its dispatch loop with a movie; each case presses or clicks something
// the screen on show does not take (or takes as its last input) and looks at what the following
// screen made of it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "game/game.h"
#include "platform/headless/movie.h"
#include "shell/startup.h"
#include "shell/statemachine.h"
#include "support/testgame.h"

namespace {
using testing_support::HeadlessGame;
using testing_support::TempDir;

// Frame numbers count from the end of start-up: an event at frame F is seen after the F-th frame
// of the state the case starts in.
struct HandoverCase {
  const char* name;
  int state;
  const char* movie;
  int frames;
  std::function<void(const game::Game&)> check;
};

// The menu's entries are picked with the down key from Play; the choosers' pointer is in
// play-frame coordinates (screen x - 16), (50, 70) on their first button, and (700, 80) is the
// editor palette's cell of item 4.
void nothingStarted(const game::Game& g) {
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  EXPECT_EQ(g.world.editmode, 1) << "play was started from the menu";
  EXPECT_EQ(g.run.tutorial, 0);
  EXPECT_EQ(g.game.levelno, 0);
}

// A level or tutorial that was chosen and whose title screen is up, still waiting for its key:
// the title screen names the stage to come (the chooser names none), and none is loaded yet.
std::function<void(const game::Game&)> titleScreenUp(int levelno, int tutno,
                                                     const std::string& replayname) {
  return [=](const game::Game& g) {
    EXPECT_EQ(g.game.levelno, levelno);
    EXPECT_EQ(g.run.tutno, tutno);
    EXPECT_EQ(g.run.replayname, replayname) << "no title screen was shown";
    EXPECT_EQ(g.world.sn, "") << "the title screen was passed without its key";
  };
}

// Test names carry the case's name; the list of cases prints it too.
void PrintTo(const HandoverCase& c, std::ostream* os) {
  *os << c.name;
}

const HandoverCase kCases[] = {
    {"AClickOnGameOverIsNoChoiceOnTheMenu", game::kStateGameOver,
     "3 mouse 405 355\n3 click 1\n8 hit space\n", 40, nothingStarted},
    {"AOneFrameClickOnGameOverIsNoChoiceEither", game::kStateGameOver,
     "3 mouse 405 355\n3 mousedown 1\n3 mouseup 1\n8 hit esc\n", 40, nothingStarted},
    {"AClickWhileTheMenuAsksToQuitIsNoChoiceAfterN", game::kStateMainMenu,
     "3 hit esc\n6 click 1\n9 hit n\n", 40, nothingStarted},
    {"KeypadEnterOnTheTutorialChooserLeavesItsTitleScreenUp", game::kStateMainMenu,
     "3 hit down\n6 hit down\n9 hit space\n15 mouse 50 70\n18 hit kpenter\n22 click 1\n", 60,
     titleScreenUp(0, 1, "TUT1")},
    {"TheTutorialTitleScreenThenGoesOnWithItsOwnKey", game::kStateMainMenu,
     "3 hit down\n6 hit down\n9 hit space\n15 mouse 50 70\n18 hit kpenter\n22 click 1\n"
     "40 hit kpenter\n",
     60,
     [](const game::Game& g) {
       EXPECT_EQ(g.game.state, game::kStatePlay);
       EXPECT_EQ(g.world.sn, "Tut1");
     }},
    {"KeypadEnterOnTheLevelChooserLeavesItsTitleScreenUp", game::kStateMainMenu,
     "3 hit space\n8 mouse 50 80\n10 hit kpenter\n14 click 1\n", 40,
     titleScreenUp(0, 0, "LEVEL 1")},
    {"EnterOnTheInstructionsDoesNotOpenThemAgain", game::kStateMainMenu,
     "3 hit down\n6 hit space\n10 hit enter\n14 hit esc\n20 hit down\n", 30,
     [](const game::Game& g) {
       EXPECT_EQ(g.game.state, game::kStateMainMenu);
       EXPECT_EQ(g.menu.selection, 2) << "the menu did not take the key after the instructions";
     }},
    {"AClickWithEscOnTheOptionsDoesNotOpenThemAgain", game::kStateMainMenu,
     "3 hit down\n5 hit down\n7 hit down\n9 hit down\n12 hit space\n20 click 1\n20 hit esc\n"
     "28 hit down\n",
     40,
     [](const game::Game& g) {
       EXPECT_EQ(g.game.state, game::kStateMainMenu);
       EXPECT_EQ(g.menu.selection, 5) << "the menu did not take the key after the options";
     }},
    {"AClickWhileTheKeysAreRedefinedDoesNotStartItAgain", game::kStateMainMenu,
     "3 hit down\n5 hit down\n7 hit down\n9 hit down\n12 hit space\n15 hit down\n18 hit down\n"
     "21 hit space\n25 hit a\n28 hit s\n30 click 1\n31 hit d\n34 hit f\n37 hit g\n"
     "45 hit h\n48 hit j\n51 hit k\n54 hit l\n57 hit z\n",
     70,
     [](const game::Game& g) {
       // Right, left, up, down and action: A S D F G, and the later keys bound nothing.
       EXPECT_EQ(g.keys.rightarrow, 30);
       EXPECT_EQ(g.keys.leftarrow, 31);
       EXPECT_EQ(g.keys.uparrow, 32);
       EXPECT_EQ(g.keys.downarrow, 33);
       EXPECT_EQ(g.keys.spacebar, 34);
     }},
    {"AClickDuringARoomPromptPlacesOrPicksNothing", game::kStateEditor,
     "3 hit space\n6 hit f3\n9 mouse 700 80\n9 click 1\n12 type n\\n\n", 30,
     [](const game::Game& g) {
       EXPECT_EQ(g.game.state, game::kStateEditor);
       EXPECT_EQ(g.editor.item, 1) << "the click on the palette made during the prompt was taken";
       EXPECT_EQ(g.world.numofrooms, 1);
     }},
    {"AClickWhileTheEditorAsksToQuitIsNotTakenAfterN", game::kStateEditor,
     "3 hit space\n6 hit esc\n9 mouse 700 80\n9 click 1\n12 hit n\n", 30,
     [](const game::Game& g) {
       EXPECT_EQ(g.game.state, game::kStateEditor);
       EXPECT_EQ(g.shell.quit, 0);
       EXPECT_EQ(g.editor.item, 1) << "the click on the palette made during the prompt was taken";
     }},
    // Saved as abc through the file selector's name field, then Enter and F8 in the editor.
    {"EnterInTheEditorLeavesThePlayedLevelsTitleScreenUp", game::kStateEditor,
     "3 hit f7\n8 mouse 306 387\n8 click 1\n11 type abc\\n\n16 hit enter\n19 hit f8\n", 40,
     [](const game::Game& g) {
       EXPECT_EQ(g.run.user, 1);
       EXPECT_EQ(g.run.replayname, "ABC") << "no title screen was shown";
       EXPECT_EQ(g.world.msg, "") << "the title screen was passed without its key";
     }},
    // Level 2 from the chooser, a click in play (which reads none), then F5: the retry's title
    // screen waits for its own key. (The level's reset comes before its title screen, so the
    // state reads play there; no tick of it has been recorded yet.)
    {"AClickInPlayDoesNotPassTheRetrysTitleScreen", game::kStateMainMenu,
     "3 hit space\n8 mouse 125 80\n10 click 1\n20 hit space\n30 click 1\n35 hit f5\n", 260,
     [](const game::Game& g) {
       EXPECT_EQ(g.game.levelno, 1) << "the retry did not come";
       EXPECT_EQ(g.run.replayname, "LEVEL 2");
       EXPECT_EQ(g.replay.actionno, 0) << "the title screen was passed";
       EXPECT_EQ(g.replay.actioncount, 0) << "the title screen was passed";
     }},
    {"TheSpaceBarTypedIntoARoomPromptDoesNotToggleTheItemList", game::kStateEditor,
     "3 hit space\n6 hit f3\n9 hit space\n12 type n\\n\n", 30,
     [](const game::Game& g) {
       EXPECT_EQ(g.editor.show, 1) << "the space typed into the prompt hid the item list";
     }},
};

class HandoverTest : public ::testing::TestWithParam<HandoverCase> {
 protected:
  void SetUp() override { testing_support::copyGameFolder(dir.path()); }

  TempDir dir;
};

TEST_P(HandoverTest, TheNextScreenSeesNothingOfIt) {
  const HandoverCase& c = GetParam();
  // Start-up ends with frame 1; the case's frames count from there.
  const auto hg = testing_support::startedGame(dir.str(), "", 1 + c.frames);
  game::Game& g = *hg->game;
  std::string why;
  ASSERT_TRUE(testing_support::scheduleMovie(*hg, c.movie, why)) << why;
  g.game.state = c.state;
  try {
    shell::runstates(g);
    ADD_FAILURE() << "the program ended by itself";
  } catch (const platform::EndProgram& e) {
    ASSERT_EQ(e.reason, "frame limit");
  }
  c.check(g);
}

INSTANTIATE_TEST_SUITE_P(Screens, HandoverTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
