/*
 * Paints the level map, one pass per call with the repeating left to the caller, and separately
 * the editor's column of counters. The room on show is held in g.play.roomxx and roomyy: the grid
 * marks it red, a click changes it and the miniature reads it. The grid is drawn before the click
 * is read, so after a click the miniature changes at once and the red mark one pass later.
 */
#include "render/overlays.h"

#include <string>

#include "game/codes.h"
#include "game/game.h"
#include "game/screen.h"
#include "render/stage.h"
#include "render/text.h"

namespace render {

using namespace game::codes;

namespace {

// A room of 32 x 24 tiles takes 512 x 384 pixels here, from y = 185 to 569. The black bars in
// drawmap are cut to that window, so a change of size or top edge must be made there too.
constexpr int kMapTile = 16;  // pixels per tile in the miniature
constexpr int kMapTop = 185;  // the miniature's top edge
constexpr int kGridLeft = 520;
constexpr int kGridTop = 250;
constexpr int kGridPitch = 40;

// map.png frames.
constexpr int kMapTwoPassLadder = 18;
constexpr int kMapDoors = 15;  // + the door's trap kind
constexpr int kMapEnemies = 23;
// Item kinds 0 to 6 fit before the stone's frame; a kind 7 would show the stone.
constexpr int kMapItems = 27;
constexpr int kMapStone = 34;
constexpr int kMapPlayer = 35;
// map2.png frames.
constexpr int kMapExitDoor = 0;
constexpr int kMapTrapFloor = 1;

std::string num(int n) {
  return std::to_string(n);
}

void texts(game::Game& g) {
  const data::World& w = g.world;
  displaytext(g, "% LEVEL STATISTICS %", 0, 10, 1, 0);
  displaytext(g, "&&&&&&&&&&&&&&&&&&&&", 0, 30, 1, 1);
  displaytext(g, "LEVEL :", 270, 65, 0, 0);
  displaytext(g, g.run.user == 1 ? "USER LEVEL" : num(g.game.levelno), 385, 65, 0, 1);
  const struct {
    const char* label;
    int value, x, y;
  } rows[] = {
      {"NUM. OF ROOMS  :", w.numofrooms, 10, 100},
      {"NUM. OF ITEMS  :", w.numofitems, 400, 100},
      {"NUM. OF ENEMIES:", w.numofenemies, 10, 130},
      {"NUM. OF TRAPS  :", w.numoftraps, 400, 130},
      {"NUM. OF DOZO   :", w.numofgold, 10, 160},
      {"REMAINING DOZO :", g.exitdoor.goldleft, 400, 160},
  };
  for (const auto& r : rows) {
    displaytext(g, r.label, r.x, r.y, 0, 0);
    displaytext(g, num(r.value), r.x + 260, r.y, 0, 1);
  }
  displaytext(g, "ROOMS GRID", 540, 230, 0, 0);
  displaytext(g, "CLICK A ROOM", 530, 505, 0, 1);
  displaytext(g, "TO SEE IT", 555, 530, 0, 1);
  displaytext(g, "F3/ESC TO RETURN TO GAME", 0, 578, 1, 0);
}

void grid(game::Game& g) {
  platform::Runtime& rt = g.rt;
  const data::World& w = g.world;
  for (int c = 0; c < kRoomsAcross; ++c)
    for (int r = 0; r < kRoomsDown; ++r) {
      const bool there = w.room(c, r) != 0;
      if (there)
        rt.Color(0, 255, 0);
      else
        rt.Color(255, 255, 255);
      rt.Rect(c * kGridPitch + kGridLeft, r * kGridPitch + kGridTop, 39, 39, there ? 1 : 0);
    }
  rt.Color(255, 0, 0);
  rt.Rect(g.play.roomxx * kGridPitch + kGridLeft, g.play.roomyy * kGridPitch + kGridTop, 39, 39, 1);
}

void click(game::Game& g) {
  platform::Runtime& rt = g.rt;
  if (!rt.MouseHit(1)) return;
  const int x = rt.MouseX(), y = rt.MouseY();
  // 490 is 250 + 6 * 40, which keeps r within 0 to 5. A click at (610, 335) gives c = 90 / 40 = 2
  // and r = 85 / 40 = 2.
  if (x > kGridLeft && y > kGridTop && y < 490) {
    const int c = (x - kGridLeft) / kGridPitch, r = (y - kGridTop) / kGridPitch;
    if (g.world.room(c, r)) {
      g.play.roomxx = c;
      g.play.roomyy = r;
    }
  }
}

void miniature(game::Game& g) {
  platform::Runtime& rt = g.rt;
  const data::World& w = g.world;
  const int rx = g.play.roomxx, ry = g.play.roomyy;
  const int col0 = rx * kRoomCols, row0 = ry * kRoomRows;
  for (int j = 0; j < kRoomRows; ++j)
    for (int i = 0; i < kRoomCols; ++i) {
      // The stage is addressed in cells of the whole level: in room (2, 1), i = 5 and j = 3 read
      // stage(69, 27) and draw at (80, 233).
      const int code = w.stage(col0 + i, row0 + j);
      const int x = i * kMapTile, y = j * kMapTile + kMapTop;
      if (code >= kUnbreakable && code <= kLadder) {
        // Each theme has three frames in a row, as in renderblocks: code 2 in theme 1 gives frame
        // 4.
        rt.DrawImage(g.assets.mappy, x, y, code - 1 + w.worldtheme * 3);
      } else if (code == kTwoPassLadder) {
        rt.DrawImage(g.assets.mappy, x, y, kMapTwoPassLadder);
      } else if (code == kLadderRight && g.run.cantfly == 0) {
        // A ladder's right column without its left one: a fault of the level worth seeing.
        const int left = w.stage(col0 + i - 1, row0 + j);
        // In a room's first column, with rx above 0, the cell compared is the last column of the
        // room to the left, so a ladder split over that border is not marked.
        if (left != kLadder && left != kTwoPassLadder) {
          rt.Color(255, 0, 0);
          rt.Rect(x, y, kMapTile, kMapTile, 1);
        }
      }
    }

  w.itemlist.each([&](const data::items& it) {
    if (it.roomx == rx && it.roomy == ry)
      rt.DrawImage(g.assets.mappy, it.x * kMapTile, it.y * kMapTile + kMapTop, it.kind + kMapItems);
  });
  w.traplist.each([&](const data::traps& t) {
    if (t.roomx != rx || t.roomy != ry) return;
    const int x = t.x * kMapTile, y = t.y * kMapTile + kMapTop;
    switch (t.kind) {
      case kTrapWall:
        if (g.run.cantfly == 0) {
          rt.Color(0, 0, 255);
          // The column reaches up from the trap by its length and ends two tiles below the trap's
          // top edge: with length 3 and y = 345 it starts at 297 and is 80 high, down to 377.
          rt.Rect(x, y - t.length * kMapTile, kMapTile, t.length * kMapTile + 32, 1);
        }
        break;
      case kTrapFloor:
        rt.DrawImage(g.assets.mappy2, x, y, kMapTrapFloor);
        break;
      case kTrapStone:
        rt.DrawImage(g.assets.mappy, x, y, kMapStone);
        break;
      case kTrapLadder:
        rt.DrawImage(g.assets.mappy, x, y, kMapTwoPassLadder);
        break;
      default:
        // The door's picture is stacked length - 1 times, so length 4 draws three tiles and length
        // 1 draws none.
        for (int k = 0; k < t.length - 1; ++k)
          rt.DrawImage(g.assets.mappy, x, y + k * kMapTile, t.kind + kMapDoors);
        break;
    }
  });
  const data::exitdoors& d = g.exitdoor;
  if (d.roomx == rx && d.roomy == ry)
    rt.DrawImage(g.assets.mappy2, d.x * kMapTile, d.y * kMapTile + kMapTop, kMapExitDoor);
  // g.player supplies only the room. Its x and y are pixels during play, as catchweapon uses them,
  // so the tile comes from the world's playerx and playery.
  if (g.player.roomx == rx && g.player.roomy == ry)
    rt.DrawImage(g.assets.mappy, w.playerx * kMapTile, w.playery * kMapTile + kMapTop, kMapPlayer);
  // Enemies where the level placed them: one tile under the coffin's top.
  w.enemylist.each([&](const data::enemies& e) {
    // The home room is tested, not the current one, so an enemy that has wandered off still shows
    // here. homex and homey are pixels, and dividing first snaps them to a whole tile before
    // scaling.
    if (e.homeroomx == rx && e.homeroomy == ry)
      rt.DrawImage(g.assets.mappy, (e.homex / kTile) * kMapTile,
                   (e.homey / kTile) * kMapTile + kMapTop + kMapTile, e.kind + kMapEnemies);
  });
}

}  // namespace

void drawmap(game::Game& g) {
  platform::Runtime& rt = g.rt;
  renderback(g);
  rt.Color(0, 0, 0);
  rt.Rect(0, 0, 800, 185, 1);
  rt.Rect(512, 0, 300, 600, 1);
  rt.Rect(0, 569, 800, 40, 1);
  texts(g);
  grid(g);
  click(g);
  miniature(g);
  // The pointer is drawn last so that nothing on the map covers it.
  rt.DrawImage(g.assets.itemsprite, rt.MouseX(), rt.MouseY(), 62);
  game::showbuffer(g);
}

// Rows are 20 pixels apart from y = 10, so the sixth is at 110. Unlike drawmap this does not flip
// the buffer; the caller has to finish the frame.
void displaystats(game::Game& g, int x) {
  const data::World& w = g.world;
  const struct {
    const char* label;
    int value;
  } rows[] = {{"ROOMS:", w.numofrooms},  {"ENEM.:", w.numofenemies}, {"ITEMS:", w.numofitems},
              {"DECO.:", w.numofstatus}, {"TRAPS:", w.numoftraps},   {"DOZO :", w.numofgold}};
  int y = 10;
  for (const auto& r : rows) {
    displaytext(g, r.label + std::to_string(r.value), x, y, 0, 1);
    y += 20;
  }
}

}  // namespace render
