// The tutorials in the real game: Tutorials on the main menu, the first one chosen, and every
// title screen passed with Space: the eleven play themselves to their exits, one after another,
// and the game is back on the main menu.
#include <gtest/gtest.h>

#include <string>

#include "game/codes.h"
#include "game/game.h"
#include "shell/statemachine.h"
#include "support/testgame.h"

namespace {

TEST(Tutorials, FromTheMenuAllElevenPlayToTheirExitsAndTheMenuComesBack) {
  testing_support::TempDir dir;
  testing_support::copyGameFolder(dir.path());
  // The eleven take about 8,600 frames with their title screens; after the last one the menu has
  // time to show, with nothing pressed.
  std::string movie = "3 hit down\n6 hit down\n9 hit space\n15 mouse 66 70\n18 click 1\n";
  for (int f = 40; f < 8700; f += 50) movie += std::to_string(f) + " hit space\n";
  const auto hg = testing_support::startedGame(dir.str(), "", 1 + 9300);
  game::Game& g = *hg->game;
  hg->runtime->canvas().setDrawingEnabled(false);  // play does not read the picture
  std::string why;
  ASSERT_TRUE(testing_support::scheduleMovie(*hg, movie, why)) << why;
  g.game.state = game::kStateMainMenu;
  try {
    shell::runstates(g);
    ADD_FAILURE() << "the program ended by itself";
  } catch (const platform::EndProgram& e) {
    ASSERT_EQ(e.reason, "frame limit");
  }
  // A tutorial whose replay did not reach its exit would still be playing, or playing again.
  EXPECT_EQ(g.game.state, game::kStateMainMenu);
  EXPECT_EQ(g.run.tutno, game::kTutorials);
  EXPECT_EQ(g.run.tutorial, 0);
}

}  // namespace
