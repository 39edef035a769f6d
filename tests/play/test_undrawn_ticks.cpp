// Ticks with drawing off leave their draw calls out, and must keep everything else the drawing
// steps do: the colour cycles, the item animation, the panel flash, the colour and font they
// leave set, and of course the play itself. Two games play the same keys on the soak level (every
// actor, trap, item and decoration), one drawing and one not, and are compared after every tick.
#include <gtest/gtest.h>

#include <string>

#include "game/codes.h"
#include "game/stage.h"
#include "play/gameloop.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {

struct Player {
  testing_support::TempDir dir;
  std::unique_ptr<testing_support::HeadlessGame> hg;

  Player(bool drawing, const std::string& movie) {
    testing_support::copyGameFolder(dir.path());
    std::filesystem::create_directories(dir.path() / "PlayerLevels");
    const std::filesystem::path source =
        std::filesystem::path(SANDKEEP_SOURCE_DIR) / "tests/data-files/soak-many-rooms.txt";
    EXPECT_TRUE(testing_support::compileLevel(source, dir.path() / "PlayerLevels" / "SOAK"));
    hg = std::make_unique<testing_support::HeadlessGame>(dir.str());
    game::Game& g = *hg->game;
    std::string why;
    EXPECT_TRUE(shell::startup(g, why)) << why;
    g.rt.canvas().setDrawingEnabled(drawing);
    testing_support::startPlayerLevel(g, "SOAK");
    EXPECT_TRUE(testing_support::scheduleMovie(*hg, movie, why)) << why;
  }
  game::Game& game() { return *hg->game; }
};

std::string stateOf(game::Game& g) {
  const game::Look& l = g.look;
  const data::players& p = g.player;
  std::string s;
  for (int v : {l.reddisp,
                l.greendisp,
                l.bluedisp,
                l.statusdisp,
                l.rectjump,
                l.highlightstep,
                l.redvalue,
                l.greenvalue,
                l.statusred,
                l.itemframerate,
                l.itemframecounter,
                l.pausecounter,
                g.play.showtip,
                g.play.dooropened,
                g.play.flashcounter,
                g.rt.ColorRed(),
                g.rt.ColorGreen(),
                g.rt.ColorBlue(),
                g.rt.canvas().fonts().current(),
                p.x,
                p.y,
                p.frame,
                p.animframe,
                p.state,
                p.tool,
                p.score,
                p.lives,
                g.world.roomx,
                g.world.roomy,
                g.game.state,
                g.replay.actioncount,
                g.run.showgrid,
                static_cast<int>(g.world.itemlist.size()),
                static_cast<int>(g.world.enemylist.size())})
    s += std::to_string(v) + " ";
  g.world.enemylist.each([&](const data::enemies& e) {
    s += std::to_string(e.x) + "," + std::to_string(e.y) + "," + std::to_string(e.frame) + "," +
         std::to_string(e.animframe) + " ";
  });
  return s;
}

TEST(UndrawnTicks, KeepEverythingButThePixels) {
  // Walks both ways, climbs, jumps, uses what he holds, the rooms grid on and off.
  const std::string movie =
      "5 hit f4\n10 down right\n150 up right\n160 down up\n200 up up\n210 hit space\n"
      "230 down left\n400 up left\n405 hit f4\n420 down right\n700 up right\n710 hit space\n"
      "720 down down\n760 up down\n770 down left\n1100 up left\n";
  Player drawn(true, movie), undrawn(false, movie);
  for (int tick = 1; tick <= 1200; ++tick) {
    for (Player* r : {&drawn, &undrawn}) {
      game::Game& g = r->game();
      if (g.game.state != game::kStatePlay) {
        play::resetall(g);
        game::loadstage(g, "SOAK");
      }
      play::updategame(g);
      play::rendergame(g);
    }
    ASSERT_EQ(stateOf(drawn.game()), stateOf(undrawn.game())) << "tick " << tick;
  }
  EXPECT_EQ(drawn.hg->backend->frames(), undrawn.hg->backend->frames());
}

}  // namespace
