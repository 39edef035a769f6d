// The statistics and rooms map over a level, and the editor's counters: the counts where the
// labels say, the grid and its click, and the way back into play.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/game.h"
#include "play/gameloop.h"
#include "render/overlays.h"
#include "render/text.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {
using platform::Surface;

// Each test starts its own headless game from a copied game folder, in play mode with only rooms
// (0, 0) and (2, 1) set up here. Expected pictures are drawn with the game's own text and colour
// calls and read back from the same buffer, so a test states where something stands, not its pixel
// values.
class Overlays : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::copyGameFolder(dir.path());
    platform::HeadlessOptions options;
    options.frameLimit = 100000;  // a wait that never ends fails instead of hanging
    hg = std::make_unique<testing_support::HeadlessGame>(dir.str(), options);
    std::string fatal;
    ASSERT_TRUE(shell::startup(*hg->game, fatal)) << fatal;
    game::Game& g = game();
    g.world.editmode = 0;
    g.world.setroom(0, 0, 1);
    g.world.setroom(2, 1, 1);
    g.world.numofrooms = 2;
    g.run.sng = "Song1.ogg";
    play::resetall(g);
    // The helpers read bufferimg, so drawing has to go there. Origin 16 puts play x 0 at buffer x
    // 16, which is the 16 that pixel() adds.
    g.rt.SetBuffer(g.rt.ImageBuffer(g.assets.bufferimg));
    g.rt.Viewport(16, 0, 768, 600);
    g.rt.Origin(16, 0);
  }
  game::Game& game() { return *hg->game; }
  // This is the live frame, not a copy: a later draw changes it. Keep a picture with region()
  // before drawing again.
  const Surface& buffer() {
    return game().rt.canvas().image(game().assets.bufferimg)->frames.at(0);
  }
  // A pixel of the buffer at a play-frame position.
  std::uint32_t pixel(int x, int y) { return buffer().at(x + 16, y); }
  // Draws one filled pixel and reads it back, which gives the colour in the buffer's own format.
  // It overwrites play (0, 0) and leaves the colour set.
  std::uint32_t colour(int r, int g, int b) {
    game().rt.Color(r, g, b);
    game().rt.Rect(0, 0, 1, 1, 1);
    return pixel(0, 0);
  }
  // The buffer's picture of `text` drawn alone on black at (x, y) in font 1.
  Surface textalone(const std::string& text, int x, int y) {
    game().rt.Color(0, 0, 0);
    // With the origin at 16, x -16 is buffer x 0, so the fill starts at the buffer's left edge.
    game().rt.Rect(-16, 0, 800, 600, 1);
    render::displaytext(game(), text, x, y, 0, 1);
    return region(x + 16, y, 16 * static_cast<int>(text.size()), 16);  // letters start one step in
  }
  Surface region(int x, int y, int w, int h) {
    Surface r(w, h);
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) r.at(xx, yy) = pixel(x + xx, y + yy);
    return r;
  }
  // Walks the size of `a` only, so `b` must be at least as large.
  static bool same(const Surface& a, const Surface& b) {
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x)
        if (a.at(x, y) != b.at(x, y)) return false;
    return true;
  }
  // Press and release are both over before the map is drawn, so the map has to notice a finished
  // click and not a held button.
  void click(int x, int y) {
    game().rt.input().mouseMove(x, y);
    game().rt.input().mouseDown(1);
    game().rt.input().mouseUp(1);
  }

  // Declared before hg, so the game is destroyed before the folder object it runs from.
  testing_support::TempDir dir;
  std::unique_ptr<testing_support::HeadlessGame> hg;
};

TEST_F(Overlays, TheGridShowsTheRoomsAndTheRoomOnShow) {
  game::Game& g = game();
  g.play.roomxx = 0;
  g.play.roomyy = 0;
  render::drawmap(g);
  const std::uint32_t red = colour(255, 0, 0), green = colour(0, 255, 0),
                      white = colour(255, 255, 255);
  // Sampling the colours drew over the buffer, so the map is drawn again before its pixels are
  // read.
  render::drawmap(g);
  // Cells are 40 pixels wide from (520, 250), so +20 is a cell's middle. The room on show is red,
  // the other existing room green.
  EXPECT_EQ(pixel(520 + 20, 250 + 20), red);
  EXPECT_EQ(pixel(2 * 40 + 520 + 20, 40 + 250 + 20), green);
  EXPECT_EQ(pixel(40 + 520, 250), white);  // an absent room's outline
  EXPECT_NE(pixel(40 + 520 + 20, 250 + 20), white);
}

TEST_F(Overlays, AClickPicksAnExistingRoomOnly) {
  // The mouse position is measured from (520, 250) without the origin: (610, 300) gives column 90
  // / 40 = 2 and row 50 / 40 = 1. At x 760 the column is 6 and at y 495 the row is 6, both past
  // the last index, 5.
  const struct {
    int x, y;
    int roomxx, roomyy;
  } cases[] = {
      {2 * 40 + 530, 40 + 260, 2, 1},  // room (2, 1)
      {40 + 530, 260, 0, 0},           // absent room (1, 0)
      {760, 260, 0, 0},                // beyond the sixth column
      {530, 495, 0, 0},                // below the grid
  };
  for (const auto& c : cases) {
    game().play.roomxx = game().play.roomyy = 0;
    click(c.x, c.y);
    render::drawmap(game());
    EXPECT_EQ(game().play.roomxx, c.roomxx) << c.x << "," << c.y;
    EXPECT_EQ(game().play.roomyy, c.roomyy) << c.x << "," << c.y;
  }
}

TEST_F(Overlays, RemainingGoldIsTheDoorsCountAndTheTotalStaysTheLevels) {
  game::Game& g = game();
  g.world.numofgold = 7;
  g.exitdoor.goldleft = 3;
  g.game.levelno = 12;
  // The references are made before drawmap because textalone blackens the buffer. Unequal counts,
  // 7 and 3, expose a swap of the two sources.
  const Surface total = textalone("7", 270, 160), left = textalone("3", 660, 160),
                level = textalone("12", 385, 65), user = textalone("USER LEVEL", 385, 65);
  render::drawmap(g);
  EXPECT_TRUE(same(region(286, 160, 16, 16), total));
  EXPECT_TRUE(same(region(676, 160, 16, 16), left));
  EXPECT_TRUE(same(region(401, 65, 32, 16), level));
  g.run.user = 1;
  render::drawmap(g);
  EXPECT_TRUE(same(region(401, 65, 160, 16), user));
  EXPECT_FALSE(same(region(401, 65, 32, 16), level));
}

TEST_F(Overlays, F3OpensTheMapAndEscLeavesItWithoutTheQuitPrompt) {
  game::Game& g = game();
  g.world.roomx = 2;
  g.world.roomy = 1;
  g.player.x = 100;
  g.player.y = 100;
  g.rt.input().keyDown(61);
  g.rt.input().keyUp(61);
  platform::MovieEvent down, up;
  // The map waits in a loop of its own, so Esc cannot be sent after the call: it is scheduled four
  // frames ahead, with its release one frame later.
  down.frame = static_cast<int>(hg->backend->frames()) + 4;
  down.a = 1;
  up = down;
  up.frame += 1;
  up.kind = platform::MovieEvent::Kind::KeyUp;
  hg->backend->schedule(down);
  hg->backend->schedule(up);
  const auto before = hg->backend->frames();
  play::updategame(g);
  play::rendergame(g);
  EXPECT_GE(hg->backend->frames() - before, 4);
  EXPECT_EQ(g.play.roomxx, 2);
  EXPECT_EQ(g.play.roomyy, 1);
  EXPECT_EQ(g.game.state, game::kStatePlay);
}

TEST_F(Overlays, DisplaystatsPrintsTheSixCountersInAColumn) {
  game::Game& g = game();
  data::World& w = g.world;
  w.numofrooms = 2;
  w.numofenemies = 3;
  w.numofitems = 4;
  w.numofstatus = 5;
  w.numoftraps = 6;
  w.numofgold = 7;
  const char* lines[] = {"ROOMS:2", "ENEM.:3", "ITEMS:4", "DECO.:5", "TRAPS:6", "DOZO :7"};
  Surface expected(112, 120);
  for (int i = 0; i < 6; ++i) {
    const Surface line = textalone(lines[i], 650, 10 + 20 * i);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 112; ++x) expected.at(x, y + 20 * i) = line.at(x, y);
  }
  g.rt.Color(0, 0, 0);
  g.rt.Rect(-16, 0, 800, 600, 1);
  render::displaystats(g, 650);
  for (int i = 0; i < 6; ++i) {
    Surface got = region(666, 10 + 20 * i, 112, 16), want(112, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 112; ++x) want.at(x, y) = expected.at(x, y + 20 * i);
    EXPECT_TRUE(same(got, want)) << lines[i];
  }
}

}  // namespace
