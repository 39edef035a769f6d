// The canvas and SDL's blitter draw the same picture: every image, tile and fill draw of real
// ticks of play (the soak level: every actor kind, trap and item on show in turn), replayed by
// the canvas and by SDL_BlitSurface with a colour key and run-length encoding (and without a key,
// and SDL_FillRect), must give the same bytes. The benchmark of the canvas against SDL times
// these very replays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/codes.h"
#include "play/gameloop.h"
#include "shell/startup.h"
#include "support/drawreplay.h"
#include "support/testgame.h"

namespace {

using testing_support::ReplayPart;

TEST(SdlBlitMatch, ReplaysOfRealTicksGiveSDLsBytes) {
  testing_support::TempDir dir;
  testing_support::copyGameFolder(dir.path());
  std::filesystem::create_directories(dir.path() / "PlayerLevels");
  const std::filesystem::path source =
      std::filesystem::path(SANDKEEP_SOURCE_DIR) / "tests/data-files/soak-many-rooms.txt";
  ASSERT_TRUE(testing_support::compileLevel(source, dir.path() / "PlayerLevels" / "SOAK"));
  testing_support::HeadlessGame hg(dir.str());
  game::Game& g = *hg.game;
  std::string why;
  ASSERT_TRUE(shell::startup(g, why)) << why;
  testing_support::startPlayerLevel(g, "SOAK");
  ASSERT_EQ(g.game.state, game::kStatePlay) << g.world.msg;

  int checked = 0;
  // Each room on show in turn, a few ticks apart, so the mummies, traps and doors move.
  for (int room = 0; room < 36; ++room) {
    if (g.world.room(room % 6, room / 6) == 0) continue;
    g.world.roomx = room % 6;
    g.world.roomy = room / 6;
    for (int t = 0; t < 3; ++t) play::updategame(g), play::rendergame(g);
    const std::vector<platform::DrawRecord> draws = testing_support::drawsOfATick(g);
    ASSERT_FALSE(draws.empty());
    for (ReplayPart part : {ReplayPart::AsDrawn, ReplayPart::Unmasked, ReplayPart::Fills}) {
      testing_support::CanvasReplay canvas(g.rt.canvas(), draws, 800, 600);
      testing_support::SdlReplay sdl(g.rt.canvas(), draws, 800, 600);
      canvas.run(part);
      sdl.run(part);
      ASSERT_EQ(canvas.pixels(), sdl.pixels())
          << "room " << room % 6 << "," << room / 6 << " part " << static_cast<int>(part);
      ++checked;
    }
  }
  EXPECT_GE(checked, 3 * 4) << "too few rooms on show to say much";
}

}  // namespace
