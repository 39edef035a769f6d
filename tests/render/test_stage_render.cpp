// Drawing a room, checked pixel by pixel against the game's own picture strips: a started
// headless game, a small world built here, and the expected picture composed from the strips'
// frames the way the masked draws put them on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/canvas.h"
#include "render/stage.h"
#include "render/text.h"
#include "shell/startup.h"
#include "support/testgame.h"

namespace {
using platform::Surface;
using testing_support::HeadlessGame;
using testing_support::TempDir;

constexpr int kPlayX = 16;  // the play frame's origin on screen

// Tests compare two pictures. still() runs the game's draw calls and returns what they left, while
// backonly() supplies the plain background on which overlay() and fill() build the expected
// picture by hand; expectsame() then counts the differing pixels. The helpers share the runtime's
// current origin, so the same tile coordinates serve the play frame and the editor frame.
class StageRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::copyGameFolder(dir.path());
    hg = std::make_unique<HeadlessGame>(dir.str());
    std::string fatal;
    ASSERT_TRUE(shell::startup(*hg->game, fatal)) << fatal;
    // Room (1, 0) is on show, so anything measured from the wrong room's origin shows up.
    data::World& w = game().world;
    w.setroom(0, 0, 1);
    w.setroom(1, 0, 1);
    w.setroom(1, 1, 1);
    w.numofrooms = 3;
    w.roomx = 1;
    w.roomy = 0;
    w.worldtheme = 0;
    w.background = 0;
    playframe();
  }

  game::Game& game() { return *hg->game; }
  platform::Runtime& rt() { return hg->game->rt; }
  platform::Canvas& canvas() { return hg->game->rt.canvas(); }

  // The play strip covers screen columns 16 to 783. Drawing outside it is clipped, while x 0 in
  // draw calls means column 16.
  void playframe() {
    rt().Origin(kPlayX, 0);
    rt().Viewport(kPlayX, 0, 768, 600);
  }
  // The editor uses the whole screen with no shift. The helpers ask originx() each time, so they
  // follow this change without help.
  void editorframe() {
    rt().Origin(0, 0);
    rt().Viewport(0, 0, 800, 600);
  }
  int originx() const { return hg->runtime->canvas().originX(); }

  // Follows the current draw buffer, so after a SetBuffer the reads go to the new target.
  Surface& screen() { return *canvas().surfaceOf(canvas().buffer()); }
  // A pixel in the current frame.
  std::uint32_t pixel(int x, int y) { return screen().at(x + originx(), y); }
  const Surface& frameof(platform::Image img, int frame) {
    return canvas().image(img)->frames.at(static_cast<std::size_t>(frame));
  }

  // Draws with `draw` and returns the picture, leaving the colour cycles and the item animation
  // as they were, so two pictures of one tick can be compared.
  Surface still(const std::function<void()>& draw) {
    const game::Look kept = game().look;
    rt().Cls();
    draw();
    game().look = kept;
    return screen();
  }
  Surface backonly() {
    return still([&] { render::renderback(game()); });
  }

  // `frame` of `img` drawn masked at (x, y) of the current frame onto `s`, as DrawImage does.
  void overlay(Surface& s, platform::Image img, int frame, int x, int y) {
    const platform::ImageData& d = *canvas().image(img);
    const Surface& f = frameof(img, frame);
    for (int fy = 0; fy < f.h; ++fy)
      for (int fx = 0; fx < f.w; ++fx) {
        // The handle is taken off as DrawImage does, and the origin is added to x only, since both
        // frames have a y origin of 0. Clipping is against the surface's edges and not against the
        // viewport.
        const int sx = x - d.handleX + fx + originx(), sy = y - d.handleY + fy;
        if (s.contains(sx, sy) && f.at(fx, fy) != d.mask) s.at(sx, sy) = f.at(fx, fy);
      }
  }
  // Paints every pixel without a mask. A glow patch must therefore be filled before the picture
  // whose openings show it is overlaid.
  void fill(Surface& s, int x, int y, int w, int h, std::uint32_t colour) {
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x + originx(); xx < x + w + originx(); ++xx)
        if (s.contains(xx, yy)) s.at(xx, yy) = colour;
  }

  // Pixels that differ, with the first one named for the failure message.
  static int differences(const Surface& a, const Surface& b, std::string& first) {
    // The && stops at equal pixels, so n++ runs once per differing pixel, and only the first one
    // in row order, when n is still 0, is written to `first`. `b` must be at least as large as
    // `a`.
    int n = 0;
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x)
        if (a.at(x, y) != b.at(x, y) && n++ == 0)
          first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return n;
  }
  void expectsame(const Surface& actual, const Surface& expected) {
    std::string first;
    // The comparison is evaluated before the message is streamed, so `first` is already filled in
    // when a failure prints it.
    EXPECT_EQ(differences(actual, expected, first), 0) << "first difference at screen " << first;
  }
  // Takes screen coordinates, unlike pixel(), so callers add kPlayX to a play position.
  static Surface region(const Surface& s, int x, int y, int w, int h) {
    Surface r(w, h);
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) r.at(xx, yy) = s.at(x + xx, y + yy);
    return r;
  }

  // Stage cell (c, r) of the room on show.
  void cell(int c, int r, int code) {
    data::World& w = game().world;
    w.setstage(w.roomx * 32 + c, w.roomy * 24 + r, code);
  }
  void blocks() {
    const data::World& w = game().world;
    render::renderblocks(game(), w.roomx * 32, w.roomy * 24, w.worldtheme);
  }
  // Later calls paint over earlier ones, so the order decides what covers what: the background is
  // at the bottom, weapons and enemies on top.
  void playroom() {
    game::Game& g = game();
    render::renderback(g);
    render::renderdecoration(g);
    blocks();
    render::renderexitdoor(g);
    render::renderitems(g);
    render::rendertraps(g);
    render::renderweapons(g);
    render::renderenemiesg(g);
  }

  // Members are destroyed in reverse order, so the game goes before the folder object.
  TempDir dir;
  std::unique_ptr<HeadlessGame> hg;
};

TEST_F(StageRenderTest, BackgroundIsTheCycleColourThroughThePatternAndLeavesItSet) {
  game::Game& g = game();
  g.world.background = 3;
  rt().SetBuffer(rt().ImageBuffer(g.assets.bufferimg));
  rt().Origin(0, 0);
  rt().Viewport(0, 0, 800, 600);
  // An unusual clear colour marks untouched pixels. The viewport is the full screen for this Cls
  // so that the side margins get the mark too, and only then is it narrowed to the play strip.
  rt().ClsColor(1, 2, 3);
  rt().Cls();
  playframe();
  render::renderback(g);
  render::renderdecoration(g);  // no decoration in the room: the colour stays the background's
  // The cycle's first step takes red and green from 0 to 5; blue is a constant 100.
  const std::uint32_t glow = platform::rgb(5, 5, 100);
  EXPECT_EQ(rt().ColorRed(), 5);
  EXPECT_EQ(rt().ColorGreen(), 5);
  EXPECT_EQ(rt().ColorBlue(), 100);

  const platform::ImageData& back = *canvas().image(g.assets.back);
  const Surface& pattern = frameof(g.assets.back, 3);
  int holes = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 768; ++x) {
      // The pattern repeats every 192 by 96 pixels, so play x 200 must show pattern column 8.
      // Where the pattern has its mask colour, the glow filled in behind it must appear.
      const std::uint32_t p = pattern.at(x % 192, y % 96);
      const bool hole = p == back.mask;
      holes += hole;
      ASSERT_EQ(pixel(x, y), hole ? glow : p) << "at play (" << x << ", " << y << ")";
    }
  EXPECT_GT(holes, 0) << "the pattern has no openings for the glow";
  // Outside the play strip nothing is drawn.
  for (int y = 0; y < 600; y += 50) {
    EXPECT_EQ(screen().at(0, y), platform::rgb(1, 2, 3));
    EXPECT_EQ(screen().at(799, y), platform::rgb(1, 2, 3));
  }
}

TEST_F(StageRenderTest, ColourCyclesBounceBetweenZeroAnd255WithTheirPeriods) {
  // `tick` is the draw call that advances a cycle and `value` reads the field it moves, so one
  // loop can check every cycle.
  struct Case {
    const char* name;
    std::function<void(game::Game&)> tick;
    std::function<int(const game::Game&)> value;
    int step;
    int period;
  };
  const std::vector<Case> cases = {
      {"background red", render::renderback, [](const game::Game& g) { return g.look.redvalue; }, 5,
       102},
      {"background green", render::renderback,
       [](const game::Game& g) { return g.look.greenvalue; }, 5, 102},
      {"decoration glow", render::renderdecoration,
       [](const game::Game& g) { return g.look.statusred; }, 3, 170},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::Game& g = game();
    // The reset also clears the steps, and a cycle with a step of 0 would stand still, so they are
    // set again to 5, 5 and 3.
    g.look = {};
    g.look.reddisp = g.look.greendisp = 5;
    g.look.statusdisp = 3;
    std::vector<int> seen;
    // 255 / 5 is 51 ticks up and 51 down, a period of 102; 255 / 3 is 85 each way, 170. Three
    // periods leave two full ones to compare with the one after.
    for (int i = 0; i < 3 * c.period; ++i) {
      c.tick(g);
      seen.push_back(c.value(g));
    }
    EXPECT_EQ(seen[0], c.step);
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 0);
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 255);
    // The step has the same size at the turning points too, so the value never rests at 0 or 255
    // for a second tick.
    for (std::size_t i = 1; i < seen.size(); ++i)
      ASSERT_EQ(std::abs(seen[i] - seen[i - 1]), c.step) << "tick " << i;
    for (std::size_t i = 0; i + c.period < seen.size(); ++i)
      ASSERT_EQ(seen[i], seen[i + c.period]) << "tick " << i;
    // No shorter period: within one period every value but the turning points comes twice.
    const auto firstpeak = std::find(seen.begin(), seen.end(), 255) - seen.begin();
    const auto firstzero = std::find(seen.begin(), seen.end(), 0) - seen.begin();
    // The first sample is already one step above 0, so the first zero comes after the peak. For a
    // step of 5 the peak is at index 50 and the zero at 101, 51 apart.
    EXPECT_EQ(firstzero - firstpeak, c.period / 2);
  }
}

TEST_F(StageRenderTest, DecorationsGlowRedThroughTheirOpeningsAndLeaveTheRedSet) {
  game::Game& g = game();
  g.world.background = 5;
  g.look.statusred = 117;  // steps to 120
  // The references are used again after more entries are created, so the test relies on the list
  // keeping its elements in place as it grows. The values are x, y, kind, roomx and roomy, so
  // `elsewhere` is in room (0, 0).
  data::statuses& shrine = g.world.statuslist.create();
  shrine = {3, 4, 0, 1, 0};
  data::statuses& eye = g.world.statuslist.create();
  eye = {20, 10, 1, 1, 0};
  data::statuses& elsewhere = g.world.statuslist.create();
  elsewhere = {8, 8, 0, 0, 0};

  Surface expected = backonly();
  const Surface actual = still([&] {
    render::renderback(g);
    render::renderdecoration(g);
  });
  const std::uint32_t red = platform::rgb(120, 0, 0);
  for (const data::statuses* s : {&shrine, &eye}) {
    // The glow patch sits 21 right and 15 down from the decoration's corner: for the shrine at
    // cell (3, 4) that is (93, 111), 60 by 58 pixels. Each background has a pair of frames, so
    // background 5 uses frame 10 for kind 0 and 11 for kind 1.
    fill(expected, s->x * 24 + 21, s->y * 24 + 15, 60, 58, red);
    overlay(expected, g.assets.statusprite, 5 * 2 + s->kind, s->x * 24, s->y * 24);
  }
  expectsame(actual, expected);
  // Some of the glow shows through the shrine's opening.
  int glowing = 0;
  // pixel() reads the screen, which still holds `actual` because no picture was drawn after it.
  for (int y = 4 * 24 + 15; y < 4 * 24 + 73; ++y)
    for (int x = 3 * 24 + 21; x < 3 * 24 + 81; ++x) glowing += pixel(x, y) == red;
  EXPECT_GT(glowing, 0);
  // still() put statusred back to 117, but not the runtime's colour, which shows what the call
  // left set.
  EXPECT_EQ(rt().ColorRed(), 120);
  EXPECT_EQ(rt().ColorGreen(), 0);
  EXPECT_EQ(rt().ColorBlue(), 0);
}

TEST_F(StageRenderTest, GridCodesDrawTheirThemeFramesAndHiddenCodesNothing) {
  game::Game& g = game();
  // Every code once, plus tiles in the rooms left of, right of and below the room on show.
  cell(2, 2, data::kUnbreakable);
  cell(5, 2, data::kBreakable);
  cell(8, 2, data::kLadder);
  cell(9, 2, data::kLadderRight);
  cell(12, 2, data::kTwoPassLadder);
  cell(13, 2, data::kLadderRight);
  cell(16, 2, data::kHiddenSolid);
  cell(31, 23, data::kBreakable);
  // Room (1, 0) owns stage columns 32 to 63 and rows 0 to 23, so columns 31 and 64 and row 24 lie
  // just outside it. A loop that runs one cell too far would draw one of these.
  g.world.setstage(31, 5, data::kUnbreakable);
  g.world.setstage(64, 5, data::kUnbreakable);
  g.world.setstage(40, 24, data::kUnbreakable);
  for (int theme = 0; theme < 6; ++theme) {
    SCOPED_TRACE("theme " + std::to_string(theme));
    g.world.worldtheme = theme;
    Surface expected = backonly();
    const Surface actual = still([&] {
      render::renderback(g);
      blocks();
    });
    // Each theme has three frames in a row: unbreakable, breakable, ladder. Theme 2 uses 6, 7 and
    // 8, and frame 18, after all six themes, is the shared two-pass ladder. Ladder-right and
    // hidden-solid cells get no overlay here, because they must draw nothing themselves.
    overlay(expected, g.assets.bricks, theme * 3, 2 * 24, 48);
    overlay(expected, g.assets.bricks, theme * 3 + 1, 5 * 24, 48);
    overlay(expected, g.assets.bricks, theme * 3 + 2, 8 * 24, 48);
    overlay(expected, g.assets.bricks, 18, 12 * 24, 48);
    overlay(expected, g.assets.bricks, theme * 3 + 1, 31 * 24, 23 * 24);
    expectsame(actual, expected);
  }
}

TEST_F(StageRenderTest, TwoPassLadderLooksTheSameInEveryThemeANormalLadderDoesNot) {
  game::Game& g = game();
  cell(4, 6, data::kTwoPassLadder);
  cell(5, 6, data::kLadderRight);
  cell(10, 6, data::kLadder);
  cell(11, 6, data::kLadderRight);
  std::vector<Surface> twopass, normal;
  for (int theme = 0; theme < 6; ++theme) {
    g.world.worldtheme = theme;
    const Surface s = still([&] {
      render::renderback(g);
      blocks();
    });
    // A ladder picture spans its left cell and the ladder-right cell beside it, so the cut is 48
    // wide.
    twopass.push_back(region(s, kPlayX + 4 * 24, 6 * 24, 48, 24));
    normal.push_back(region(s, kPlayX + 10 * 24, 6 * 24, 48, 24));
  }
  for (int theme = 1; theme < 6; ++theme) {
    EXPECT_EQ(twopass[theme].px, twopass[0].px) << "theme " << theme;
    // Each normal ladder is compared with those of all earlier themes, so every pair is covered
    // once.
    for (int other = 0; other < theme; ++other)
      EXPECT_NE(normal[theme].px, normal[other].px) << "themes " << other << " and " << theme;
  }
}

TEST_F(StageRenderTest, StoneShowsTheLadderItsRightColumnCovers) {
  game::Game& g = game();
  g.world.worldtheme = 2;
  // A ladder in columns 6..7, rows 8..13, with a stone on columns 5..6 of rows 10..11: the
  // stone's cells are solid, the ladder's right column stays 99 beside it.
  for (int r = 8; r <= 13; ++r) {
    cell(6, r, data::kLadder);
    cell(7, r, data::kLadderRight);
  }
  for (int r = 10; r <= 11; ++r) {
    cell(5, r, data::kUnbreakable);
    cell(6, r, data::kUnbreakable);
  }
  data::traps& stone = g.world.traplist.create();
  stone.kind = 2;
  stone.x = 5;
  stone.y = 10;
  stone.roomx = 1;
  // The saved codes stand for what the stone's four cells replaced. Its right column, 6, is the
  // ladder's left column, whose cell is the one that draws a ladder. The top and bottom codes
  // differ, so mixing them up would show the wrong frame.
  stone.savedtr = data::kLadder;
  stone.savedbr = data::kTwoPassLadder;
  // A ladder hidden under the left column stays hidden.
  stone.savedtl = data::kLadder;
  stone.savedbl = data::kLadder;
  auto draw = [&] {
    render::renderback(g);
    blocks();
    render::rendertraps(g);
  };
  const Surface actual = still(draw);

  Surface expected = backonly();
  // The ladder pieces go first and the solid tiles after them, so the tiles cover column 6 and
  // just the ladder's right half in column 7 stays visible.
  overlay(expected, g.assets.bricks, 2 * 3 + 2, 6 * 24, 10 * 24);
  overlay(expected, g.assets.bricks, 18, 6 * 24, 11 * 24);
  for (int r : {8, 9, 12, 13}) overlay(expected, g.assets.bricks, 2 * 3 + 2, 6 * 24, r * 24);
  for (int r = 10; r <= 11; ++r)
    for (int c = 5; c <= 6; ++c) overlay(expected, g.assets.bricks, 2 * 3, c * 24, r * 24);
  overlay(expected, g.assets.itemsprite, 63, 5 * 24, 10 * 24);
  expectsame(actual, expected);

  // Without the saved cells the ladder breaks off beside the stone.
  stone.savedtr = stone.savedbr = 0;
  const Surface gap = still(draw);
  EXPECT_NE(region(gap, kPlayX + 7 * 24, 10 * 24, 24, 48).px,
            region(actual, kPlayX + 7 * 24, 10 * 24, 24, 48).px);
  // Column 7, rows 10 and 11, must then be bare background, since a ladder-right cell draws
  // nothing on its own.
  EXPECT_EQ(region(gap, kPlayX + 7 * 24, 10 * 24, 24, 48).px,
            region(backonly(), kPlayX + 7 * 24, 10 * 24, 24, 48).px);
}

TEST_F(StageRenderTest, RestingRollingMummyKeepsTheLadderAroundIt) {
  // A mummy gives its ladder back when three things hold together: kind 2, state 21 and the room
  // on show. Each of the other rows breaks just one of them.
  struct Case {
    const char* name;
    int kind, state, roomx, roomy;
    bool ladder;
  };
  const Case cases[] = {
      {"resting in the room on show", 2, 21, 1, 0, true},
      {"rolling", 2, 20, 1, 0, false},
      {"resting in another room", 2, 21, 0, 0, false},
      {"a jumping mummy in state 21", 3, 21, 1, 0, false},
  };
  game::Game& g = game();
  g.world.worldtheme = 4;
  // The cells under the mummy are hidden solids, which draw nothing, so any ladder seen there
  // comes from the mummy's saved codes.
  for (int r = 5; r <= 6; ++r) {
    cell(10, r, data::kHiddenSolid);
    cell(11, r, data::kHiddenSolid);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.world.enemylist.clear();
    data::enemies& e = g.world.enemylist.create();
    e.kind = c.kind;
    e.state = c.state;
    e.roomx = c.roomx;
    e.roomy = c.roomy;
    e.homeroomx = 1;
    // Enemy positions are world pixels, 768 by 576 to a room: in room (1, 0) cell 10 is 768 + 240
    // = 1008.
    e.x = c.roomx * 768 + 10 * 24;
    e.y = c.roomy * 576 + 5 * 24;
    e.savedtl = data::kLadder;
    e.savedtr = data::kLadderRight;
    e.savedbl = data::kTwoPassLadder;
    e.savedbr = data::kLadderRight;
    // The enemy pass is not called, so the ladder has to come from renderblocks, which looks at
    // the enemy list itself.
    const Surface actual = still([&] {
      render::renderback(g);
      blocks();
    });
    Surface expected = backonly();
    if (c.ladder) {
      // Theme 4 has its ladder at frame 4 * 3 + 2 = 14. The lower half was saved as a two-pass
      // ladder, so it takes frame 18.
      overlay(expected, g.assets.bricks, 4 * 3 + 2, 10 * 24, 5 * 24);
      overlay(expected, g.assets.bricks, 18, 10 * 24, 6 * 24);
    }
    expectsame(actual, expected);
  }
}

TEST_F(StageRenderTest, CoffinsStandAtTheirMummiesHomes) {
  game::Game& g = game();
  // The home is given in pixels within its room, so it is drawn at (hx, hy) with no room offset
  // taken off. The coffins come from blocks(), not from the enemy pass.
  auto mummy = [&](int kind, int homeroomx, int spawnstep, int hx, int hy) {
    data::enemies& e = g.world.enemylist.create();
    e.kind = kind;
    e.homeroomx = homeroomx;
    e.roomx = 1;  // wandering in the room on show, whatever its home
    e.homex = hx;
    e.homey = hy;
    e.spawnstep = spawnstep;
    return e;
  };
  mummy(0, 1, 0, 48, 96);
  mummy(1, 1, 2, 300, 120);
  mummy(0, 0, 1, 500, 300);  // home elsewhere: no coffin here
  mummy(2, 1, 0, 600, 300);  // rolling and jumping mummies have none
  mummy(3, 1, 0, 650, 100);
  const Surface actual = still([&] {
    render::renderback(g);
    blocks();
  });
  Surface expected = backonly();
  // Kind 0 at spawnstep 0 must show frame 24, and kind 1 at spawnstep 2 frame 29.
  overlay(expected, g.assets.doors, 24, 48, 96);
  overlay(expected, g.assets.doors, 29, 300, 120);
  expectsame(actual, expected);
}

TEST_F(StageRenderTest, ExitDoorShowsTheGoldLeftWhenItStandsInTheRoomOnShow) {
  struct Case {
    const char* name;
    int doorstate, goldleft, roomx;
    int frame;  // -1: not drawn
  };
  const Case cases[] = {
      {"sixteen seals", 1, 16, 1, 16}, {"open", 2, 0, 1, 0},          {"leaving", 3, 23, 1, 23},
      {"no door", 0, 5, 1, -1},        {"another room", 1, 5, 0, -1},
  };
  game::Game& g = game();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The door takes cell x and y, then goldleft before doorstate, the reverse of the order in
    // Case. When the door is drawn, in states 1 to 3, its frame is goldleft itself.
    g.exitdoor = {20, 12, c.goldleft, c.doorstate, c.roomx, 0, 0, 0};
    const Surface actual = still([&] {
      render::renderback(g);
      render::renderexitdoor(g);
    });
    Surface expected = backonly();
    if (c.frame >= 0) overlay(expected, g.assets.xdoor, c.frame, 20 * 24, 12 * 24);
    expectsame(actual, expected);
  }
  // The two ends of the seal count are different pictures.
  EXPECT_NE(frameof(g.assets.xdoor, 16).px, frameof(g.assets.xdoor, 0).px);
}

TEST_F(StageRenderTest, ItemsStepTogetherOneFrameEveryEightTicks) {
  game::Game& g = game();
  data::items& gold = g.world.itemlist.create();
  // An item holds its cell, first frame, kind and room. Each kind has eight frames, so kind 6
  // starts at 48.
  gold = {4, 5, 48, 6, 1, 0};
  data::items& knife = g.world.itemlist.create();
  knife = {10, 5, 0, 0, 1, 0};
  data::items& away = g.world.itemlist.create();
  away = {15, 5, 24, 3, 1, 1};
  rt().Cls();
  const Surface before = screen();
  // still() is not used here, because it would put the item counter back after each tick and the
  // animation would never move. 72 ticks are one full round of 8 * 8 = 64 and one step more, so
  // the wrap back to frame 0 is covered.
  for (int tick = 1; tick <= 72; ++tick) {
    rt().Cls();
    render::renderitems(g);
    // Tick 7 still shows step 0, tick 8 shows step 1, and tick 64 shows step 0 again.
    const int step = (tick / 8) % 8;
    ASSERT_EQ(g.look.itemframecounter, step) << "tick " << tick;
    // The counter is checked on every tick, the pixels on every fourth, which still looks at each
    // step twice.
    if (tick % 4 != 0) continue;
    Surface expected = before;
    overlay(expected, g.assets.itemsprite, 48 + step, 4 * 24, 5 * 24);
    overlay(expected, g.assets.itemsprite, 0 + step, 10 * 24, 5 * 24);
    SCOPED_TRACE("tick " + std::to_string(tick));
    expectsame(screen(), expected);
  }
}

TEST_F(StageRenderTest, TrapsDrawTheirKindsPictureAndTheEditorShowsTrapWalls) {
  struct Case {
    const char* name;
    int kind, frame, editmode;
    // A pointer to member lets each row name the strip its trap is drawn from; g.assets.*c.strip
    // finds the image. Kinds 0 to 3 have a fixed frame there whatever t.frame says, so the two
    // numbers differ, while the doors show t.frame.
    platform::Image game::Assets::*strip;
    int stripframe;
  };
  const Case cases[] = {
      {"trap wall in play", 0, 23, 0, &game::Assets::bricks, 19},
      {"trap wall in the editor", 0, 23, 1, &game::Assets::bricks, 19},
      {"two-pass floor", 1, 24, 0, &game::Assets::xdoor, 31},
      {"stone", 2, 25, 1, &game::Assets::itemsprite, 63},
      {"two-pass ladder", 3, 26, 0, &game::Assets::bricks, 18},
      {"two-way door", 4, 2, 0, &game::Assets::doors, 2},
      {"two-way door the other way", 5, 7, 1, &game::Assets::doors, 7},
      {"one-way door", 6, 16, 0, &game::Assets::doors, 16},
      {"one-way door the other way", 7, 23, 0, &game::Assets::doors, 23},
  };
  game::Game& g = game();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.world.traplist.clear();
    g.world.editmode = c.editmode;
    data::traps& t = g.world.traplist.create();
    t.kind = c.kind;
    t.frame = c.frame;
    t.x = 9;
    t.y = 7;
    t.length = 3;
    t.roomx = 1;
    // The same trap in the room below must not appear in the picture.
    data::traps& away = g.world.traplist.create();
    away = t;
    away.roomy = 1;
    const Surface actual = still([&] {
      render::renderback(g);
      render::rendertraps(g);
    });
    Surface expected = backonly();
    // In the editor a trap wall also shows its reach, a blue column of length * 24 + 48 pixels,
    // here 120. It is filled first because the brick picture lies on top of it. As a raw pixel 200
    // is pure blue, the low byte.
    if (c.kind == 0 && c.editmode == 1) fill(expected, 9 * 24, 7 * 24, 24, 3 * 24 + 48, 200);
    overlay(expected, g.assets.*c.strip, c.stripframe, 9 * 24, 7 * 24);
    expectsame(actual, expected);
  }
  g.world.editmode = 0;
}

TEST_F(StageRenderTest, WeaponsAndEnemiesAreDrawnFromWorldPixelsInTheRoomOnShow) {
  game::Game& g = game();
  g.world.roomx = 1;
  g.world.roomy = 1;
  // A weapon measures its room with a pitch of 767 x 575, an enemy with 768 x 576.
  data::weapons& knife = g.world.weaponlist.create();
  knife.roomx = knife.roomy = 1;
  // The weapon must land at play x 867 - 767 = 100; a pitch of 768 would put it at 99 and fail the
  // comparison. Room (1, 1) makes the pitch count on both axes.
  knife.x = 767 + 100;
  knife.y = 575 + 200;
  // The frame drawn is frame + animframe, so 56 + 2 gives the 58 expected below.
  knife.frame = 56;
  knife.animframe = 2;
  knife.state = 1;
  data::weapons& landed = g.world.weaponlist.create();
  landed = knife;
  landed.state = 0;
  // Moved aside, so that a landed weapon drawn by mistake would not be hidden behind the flying
  // one.
  landed.x += 200;
  data::weapons& away = g.world.weaponlist.create();
  away = knife;
  away.roomy = 0;
  away.y = 200;

  data::enemies& mummy = g.world.enemylist.create();
  mummy.roomx = mummy.roomy = 1;
  mummy.x = 768 + 400;
  mummy.y = 576 + 300;
  mummy.frame = 6;
  mummy.animframe = 1;
  mummy.visible = 1;
  mummy.kind = 2;  // no coffin in the picture
  data::enemies& hidden = g.world.enemylist.create();
  hidden = mummy;
  hidden.visible = 0;
  hidden.x += 100;
  data::enemies& next = g.world.enemylist.create();
  next = mummy;
  next.roomx = 0;
  // This is the same place within the neighbouring room, so it is the room test that has to keep
  // the mummy out.
  next.x = 400;

  const Surface actual = still([&] { playroom(); });
  Surface expected = backonly();
  overlay(expected, g.assets.itemsprite, 58, 100, 200);
  overlay(expected, g.assets.enemiesprite, 7, 400, 300);
  expectsame(actual, expected);
}

TEST_F(StageRenderTest, EditorDrawsEnemiesAndThePlayerStartAtTheirTiles) {
  game::Game& g = game();
  editorframe();
  g.world.editmode = 1;
  // In edit mode x and y are tiles, not world pixels, and homeroomx decides the room: the third
  // enemy has home room 0 and must not be drawn.
  auto placed = [&](int kind, int frame, int homeroomx, int x, int y) {
    data::enemies& e = g.world.enemylist.create();
    e.kind = kind;
    e.frame = frame;
    e.animframe = 1;  // not used in the editor
    e.homeroomx = homeroomx;
    e.x = x;
    e.y = y;
  };
  placed(2, 26, 1, 6, 6);
  placed(3, 14, 1, 12, 6);
  placed(0, 22, 0, 18, 6);
  g.player = {};
  g.player.placed = 1;
  g.player.roomx = 1;
  g.player.x = 20;
  g.player.y = 15;
  g.player.frame = 5;

  const Surface actual = still([&] {
    render::renderback(g);
    render::renderenemies(g);
    render::renderplayer(g);
  });
  Surface expected = backonly();
  overlay(expected, g.assets.enemiesprite, 26, 6 * 24, 6 * 24);
  overlay(expected, g.assets.enemiesprite, 14, 12 * 24, 6 * 24);
  // overlay() takes the strip's handle off, so the lift of the player's picture needs no number
  // here.
  overlay(expected, g.assets.playersprite, 5, 20 * 24, 15 * 24);  // hangs 24 px higher
  expectsame(actual, expected);

  // No start drawn until it is placed, nor in another room.
  for (auto change : std::vector<std::function<void()>>{[&] { g.player.placed = 0; },
                                                        [&] { g.player.roomx = 0; }}) {
    // Both conditions are restored before `change` breaks one of them, so each pass tests a single
    // reason for not drawing the start.
    g.player.placed = 1;
    g.player.roomx = 1;
    change();
    g.world.enemylist.clear();
    expectsame(still([&] {
                 render::renderback(g);
                 render::renderplayer(g);
               }),
               backonly());
  }
}

TEST_F(StageRenderTest, PanelInPlayShowsTheScoreOrTheTipAndLeavesTheColourAlone) {
  game::Game& g = game();
  // Any loaded picture can serve as the tip: the test needs something recognisable at (0, 576).
  g.assets.tip = rt().CopyImage(g.assets.drill);
  g.player.score = 12500;
  struct Case {
    const char* name;
    int showtip, demomode;
    bool scorebar;
  };
  const Case cases[] = {
      {"playing", 0, 0, true}, {"tool tip", 1, 0, false}, {"replay", 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.play.showtip = c.showtip;
    g.run.demomode = c.demomode;
    const Surface actual = still([&] {
      render::renderback(g);
      render::renderpanel(g);
      // Checked inside the draw, because still() puts redvalue back as soon as the draw returns.
      EXPECT_EQ(rt().ColorRed(), g.look.redvalue);
      EXPECT_EQ(rt().ColorBlue(), 100);
    });
    Surface expected = backonly();
    if (c.scorebar) {
      overlay(expected, g.assets.scorebar, 0, 0, 576);
      const std::string digits = "12500";
      // The strip starts at the space character, so a glyph's frame is its code minus 32: '1' is
      // 49 - 32 = 17. Digits are 16 apart, from x 360 to 424.
      for (std::size_t i = 0; i < digits.size(); ++i)
        overlay(expected, g.assets.optalpha, digits[i] - 32, 360 + 16 * static_cast<int>(i), 580);
    } else {
      overlay(expected, g.assets.tip, 0, 0, 576);
    }
    expectsame(actual, expected);
  }
}

TEST_F(StageRenderTest, PanelInTutorialsShowsTheLessonLine) {
  game::Game& g = game();
  g.assets.tip = rt().CopyImage(g.assets.hammer);
  g.run.tutorial = 1;
  g.run.tutno = 4;
  g.run.demomode = 1;  // tutorials play themselves; the line shows anyway
  for (int showtip : {0, 1}) {
    SCOPED_TRACE("showtip " + std::to_string(showtip));
    g.play.showtip = showtip;
    const Surface actual = still([&] {
      render::renderback(g);
      render::renderpanel(g);
    });
    if (showtip == 1) {
      // The tip must lie over the finished lesson panel, so the expected picture is the panel
      // without a tip, with the tip overlaid. The flag is set back to 1 before this draw ends.
      Surface expected = still([&] {
        render::renderback(g);
        g.play.showtip = 0;
        render::renderpanel(g);
        g.play.showtip = 1;
      });
      overlay(expected, g.assets.tip, 0, 0, 576);
      expectsame(actual, expected);
      continue;
    }
    auto at = [&](int x, int y) { return actual.at(x + kPlayX, y); };
    const std::uint32_t outline = platform::rgb(0, 200, 255);
    // The frame is 767 by 24 pixels, columns 0 to 766 and rows 576 to 599, all of its border in
    // one colour.
    for (int x = 0; x < 767; ++x) {
      ASSERT_EQ(at(x, 576), outline) << x;
      ASSERT_EQ(at(x, 599), outline) << x;
    }
    for (int y = 576; y < 600; ++y) {
      ASSERT_EQ(at(0, y), outline) << y;
      ASSERT_EQ(at(766, y), outline) << y;
    }
    // Inside: black, and the lesson in white, centred on x 384.
    int left = 768, right = -1, top = 600;
    for (int y = 577; y < 599; ++y)
      for (int x = 1; x < 766; ++x) {
        const std::uint32_t p = at(x, y);
        const int r = (p >> 16) & 255, gr = (p >> 8) & 255, b = p & 255;
        // White text on black gives only greys, even where edges are blended, so any tint means
        // something else was drawn inside the box.
        ASSERT_TRUE(r == gr && gr == b) << "not grey at (" << x << ", " << y << ")";
        if (p != 0) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
        }
      }
    ASSERT_GE(right, 0) << "no text";
    EXPECT_NEAR((left + right) / 2.0, 384.0, 3.0);
    EXPECT_GE(top, 580);
    // StringWidth measures in the current font, so the small font is selected first. The small
    // tolerance allows for blank columns at the ends of the text.
    rt().SetFont(g.assets.fntsmall);
    EXPECT_NEAR(right - left, rt().StringWidth(g.tables.tut[4]), 4);
    // "ESC * HELP" in the first bitmap font: the E's glyph at (19, 3).
    Surface glyphs = backonly();
    render::displaytext(g, "ESC * HELP", 3, 3, 0, 0);
    EXPECT_EQ(region(actual, kPlayX, 0, 768, 24).px, region(screen(), kPlayX, 0, 768, 24).px);
    // Letters start one step of 16 after the given x, so text at 3 has its E at 19. 'E' is 69 - 32
    // = frame 37.
    overlay(glyphs, g.assets.optalpha, 'E' - 32, 19, 3);
    EXPECT_EQ(region(actual, kPlayX + 19, 3, 16, 16).px, region(glyphs, kPlayX + 19, 3, 16, 16).px);
  }
}

// One room of every theme, drawn in play order with the panel: the themes must look different
// from each other. With SANDKEEP_RENDER_DUMP set to a folder the six pictures land there.
TEST_F(StageRenderTest, EveryThemeDrawsItsOwnRoom) {
  game::Game& g = game();
  data::World& w = g.world;
  for (int c = 0; c < 32; ++c) {
    cell(c, 23, data::kUnbreakable);
    cell(c, 0, data::kUnbreakable);
  }
  for (int r = 0; r < 24; ++r) {
    cell(0, r, data::kUnbreakable);
    cell(31, r, data::kUnbreakable);
  }
  for (int c = 1; c < 14; ++c) cell(c, 12, data::kBreakable);
  for (int c = 18; c < 31; ++c) cell(c, 16, c < 24 ? data::kBreakable : data::kUnbreakable);
  for (int r = 8; r < 23; ++r) {
    cell(14, r, data::kLadder);
    cell(15, r, data::kLadderRight);
  }
  for (int r = 12; r < 16; ++r) {
    cell(20, r, data::kTwoPassLadder);
    cell(21, r, data::kLadderRight);
  }
  data::statuses& deco = w.statuslist.create();
  deco = {3, 8, 0, 1, 0};
  data::statuses& deco2 = w.statuslist.create();
  deco2 = {9, 1, 1, 1, 0};
  g.exitdoor = {25, 12, 3, 1, 1, 0, 0, 0};
  // Seven kinds stand three cells apart, in columns 2 to 20, each with its first frame, kind * 8.
  for (int k = 0; k < 7; ++k) {
    data::items& it = w.itemlist.create();
    it = {2 + 3 * k, 21, k * 8, k, 1, 0};
  }
  data::enemies& coffin = w.enemylist.create();
  coffin.kind = 1;
  coffin.homeroomx = 1;
  coffin.homex = 5 * 24;
  coffin.homey = 9 * 24;
  data::enemies& walker = w.enemylist.create();
  walker = {};
  walker.kind = 0;
  walker.roomx = 1;
  // Its home is in another room, so this mummy adds no coffin to the picture.
  walker.homeroomx = 0;
  walker.x = 768 + 8 * 24;
  walker.y = 10 * 24;
  walker.frame = 2;
  walker.visible = 1;
  // A stone on the ladder's left column, and a rolling mummy resting on it further down.
  data::traps& stone = w.traplist.create();
  stone = {};
  stone.kind = 2;
  stone.x = 13;
  stone.y = 9;
  stone.roomx = 1;
  // The stone's right column, 14, is the ladder's left one, so the saved ladder codes go in the
  // two right-hand corners.
  stone.savedtr = stone.savedbr = data::kLadder;
  data::enemies& ball = w.enemylist.create();
  ball = {};
  ball.kind = 2;
  ball.state = 21;
  ball.roomx = 1;
  ball.x = 768 + 14 * 24;
  ball.y = 18 * 24;
  ball.frame = 26;
  ball.visible = 1;
  ball.savedtl = ball.savedbl = data::kLadder;
  ball.savedtr = ball.savedbr = data::kLadderRight;
  // This must follow the ladder loop above, since it overwrites some of those cells: the stone's
  // become solid and the mummy's hidden solid, which leaves the saved codes as the only record of
  // the ladder there.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      cell(13 + c, 9 + r, data::kUnbreakable);
      cell(14 + c, 18 + r, data::kHiddenSolid);
    }
  data::traps& floor = w.traplist.create();
  floor = {};
  floor.kind = 1;
  floor.x = 3;
  floor.y = 15;
  floor.roomx = 1;
  data::traps& door = w.traplist.create();
  door = {};
  door.kind = 6;
  door.x = 16;
  door.y = 19;
  door.frame = 16;
  door.length = 4;
  door.roomx = 1;
  g.player.score = 4500;

  const char* dump = std::getenv("SANDKEEP_RENDER_DUMP");
  std::vector<Surface> rooms;
  for (int theme = 0; theme < 6; ++theme) {
    w.worldtheme = theme;
    // Gives backgrounds 0, 3, 4, 7, 8 and 11, a different one for each theme.
    w.background = theme * 2 + (theme % 2);
    // Each picture at another point of the colour cycles.
    g.look.redvalue = g.look.greenvalue = 30 + 40 * theme;
    // The decoration glow falls from 255 to 55 over the six pictures, while the background's rises
    // from 30 to 230, so both stay within 0 to 255.
    g.look.statusred = 255 - 40 * theme;
    const Surface s = still([&] {
      playroom();
      render::renderpanel(g);
    });
    // The panel's rows and the side margins are left out, so a difference has to come from the
    // room itself. The dumped picture is the whole screen.
    rooms.push_back(region(s, kPlayX, 0, 768, 576));
    if (dump != nullptr) {
      const auto png = platform::encodePng(s);
      testing_support::writeBytes(
          std::filesystem::path(dump) / ("room-theme" + std::to_string(theme) + ".png"), png);
    }
  }
  // Compares each of the 15 pairs of themes once.
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < a; ++b) EXPECT_NE(rooms[a].px, rooms[b].px) << a << " " << b;
}

}  // namespace
