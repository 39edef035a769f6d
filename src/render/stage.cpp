#include "render/stage.h"

#include "game/codes.h"
#include "game/game.h"
#include "platform/strings.h"
#include "render/text.h"

namespace render {

using namespace game::codes;

namespace {

constexpr int kTwoPassLadderFrame = 18;  // Bricks.png, the same rope ladder in every theme
constexpr int kTrapWallFrame = 19;       // Bricks.png
constexpr int kTrapFloorFrame = 31;      // XDoor.png
constexpr int kStoneFrame = 63;          // Items.png
constexpr int kCoffinFrame = 24;         // Doors.png, first coffin frame of the stupid mummy

// One step of a colour cycle: the value bounces between 0 and 255 by its step.
void cycle(int& value, int& step) {
  value += step;
  if (value > 254 || value < 1) step = -step;
}

bool onshow(const data::World& w, int roomx, int roomy) {
  return roomx == w.roomx && roomy == w.roomy;
}

// A ladder cell that something lying over it has saved; empty and solid cells show nothing.
void savedladder(game::Game& g, int code, int x, int y, int theme) {
  if (code == kLadder)
    g.rt.DrawImage(g.assets.bricks, x, y, theme * 3 + 2);
  else if (code == kTwoPassLadder)
    g.rt.DrawImage(g.assets.bricks, x, y, kTwoPassLadderFrame);
}

}  // namespace

void renderback(game::Game& g) {
  game::Look& l = g.look;
  cycle(l.redvalue, l.reddisp);
  cycle(l.greenvalue, l.greendisp);
  g.rt.Color(l.redvalue, l.greenvalue, 100);
  if (!g.rt.DrawingOn()) return;
  g.rt.RectAndTileImage(0, 0, g.rt.GraphicsWidth(), g.rt.GraphicsHeight(), g.assets.back, 0, 0,
                        g.world.background);
}

void renderdecoration(game::Game& g) {
  game::Look& l = g.look;
  cycle(l.statusred, l.statusdisp);
  const data::World& w = g.world;
  w.statuslist.each([&](const data::statuses& s) {
    if (!onshow(w, s.roomx, s.roomy)) return;
    const int x = s.x * kTile, y = s.y * kTile;
    // The glow sits behind the picture's openings.
    g.rt.Color(l.statusred, 0, 0);
    g.rt.Rect(x + 21, y + 15, 60, 58, 1);
    g.rt.DrawImage(g.assets.statusprite, x, y, w.background * 2 + s.kind);
  });
}

void renderblocks(game::Game& g, int firstcol, int firstrow, int theme) {
  // Nothing here but draws.
  if (!g.rt.DrawingOn()) return;
  const data::World& w = g.world;

  // A stone's cells are solid, so a ladder it stands on would vanish; its right column keeps
  // the ladder cells it covers and shows them. The ladder's picture is two cells wide, so the
  // part beside the stone stays visible.
  w.traplist.each([&](const data::traps& t) {
    if (t.kind != kTrapStone || !onshow(w, t.roomx, t.roomy)) return;
    const int x = t.x * kTile + kTile, y = t.y * kTile;
    savedladder(g, t.savedtr, x, y, theme);
    savedladder(g, t.savedbr, x, y + kTile, theme);
  });

  w.enemylist.each([&](const data::enemies& e) {
    if (e.kind == kStupidMummy || e.kind == kSmartMummy) {
      if (onshow(w, e.homeroomx, e.homeroomy))
        g.rt.DrawImage(g.assets.doors, e.homex, e.homey, e.spawnstep + kCoffinFrame + e.kind * 3);
    } else if (e.kind == kRollingMummy && e.state == kEnemyResting && onshow(w, e.roomx, e.roomy)) {
      // A resting rolling mummy turns its cells into hidden solid ones; the ladder it lies on
      // stays drawn around it.
      const int x = e.x - e.roomx * kRoomWidth, y = e.y - e.roomy * kRoomHeight;
      savedladder(g, e.savedtl, x, y, theme);
      savedladder(g, e.savedbl, x, y + kTile, theme);
      savedladder(g, e.savedtr, x + kTile, y, theme);
      savedladder(g, e.savedbr, x + kTile, y + kTile, theme);
    }
  });

  const platform::Image bricks = g.assets.bricks;
  for (int row = 0; row < kRoomRows; ++row) {
    for (int col = 0; col < kRoomCols; ++col) {
      const int code = w.stage(firstcol + col, firstrow + row);
      if (code >= kUnbreakable && code <= kLadder)
        g.rt.DrawImage(bricks, col * kTile, row * kTile, code + theme * 3 - 1);
      else if (code == kTwoPassLadder)
        g.rt.DrawImage(bricks, col * kTile, row * kTile, kTwoPassLadderFrame);
    }
  }
}

void renderexitdoor(game::Game& g) {
  const data::exitdoors& d = g.exitdoor;
  if (d.doorstate > kExitNone && onshow(g.world, d.roomx, d.roomy))
    g.rt.DrawImage(g.assets.xdoor, d.x * kTile, d.y * kTile, d.goldleft);
}

void renderitems(game::Game& g) {
  game::Look& l = g.look;
  if (++l.itemframerate >= 8) {
    l.itemframerate = 0;
    l.itemframecounter = (l.itemframecounter + 1) % 8;
  }
  if (!g.rt.DrawingOn()) return;
  const data::World& w = g.world;
  w.itemlist.each([&](const data::items& it) {
    if (onshow(w, it.roomx, it.roomy))
      g.rt.DrawImage(g.assets.itemsprite, it.x * kTile, it.y * kTile,
                     it.frame + l.itemframecounter);
  });
}

void rendertraps(game::Game& g) {
  const data::World& w = g.world;
  // Only the editor's trap walls set anything but pixels (the colour).
  if (!g.rt.DrawingOn() && w.editmode != 1) return;
  w.traplist.each([&](const data::traps& t) {
    if (!onshow(w, t.roomx, t.roomy)) return;
    const int x = t.x * kTile, y = t.y * kTile;
    switch (t.kind) {
      case kTrapWall:
        // A trap wall is all but invisible; the editor shows the column it will fill.
        if (w.editmode == 1) {
          g.rt.Color(0, 0, 200);
          g.rt.Rect(x, y, kTile, t.length * kTile + 48, 1);
        }
        g.rt.DrawImage(g.assets.bricks, x, y, kTrapWallFrame);
        break;
      case kTrapFloor:
        g.rt.DrawImage(g.assets.xdoor, x, y, kTrapFloorFrame);
        break;
      case kTrapStone:
        g.rt.DrawImage(g.assets.itemsprite, x, y, kStoneFrame);
        break;
      case kTrapLadder:
        g.rt.DrawImage(g.assets.bricks, x, y, kTwoPassLadderFrame);
        break;
      case kDoorTwoWayLeft:
      case kDoorTwoWayRight:
      case kDoorOneWayLeft:
      case kDoorOneWayRight:
        g.rt.DrawImage(g.assets.doors, x, y, t.frame);
        break;
      default:
        break;
    }
  });
}

void renderweapons(game::Game& g) {
  if (!g.rt.DrawingOn()) return;
  const data::World& w = g.world;
  w.weaponlist.each([&](const data::weapons& wp) {
    if (wp.state == kWeaponFinished || !onshow(w, wp.roomx, wp.roomy)) return;
    // Thrown weapons measure their room one pixel short each way; their drawing does the same, so
    // a weapon shows where its room-change test thinks it is.
    g.rt.DrawImage(g.assets.itemsprite, wp.x - wp.roomx * kShortPitchX,
                   wp.y - wp.roomy * kShortPitchY, wp.frame + wp.animframe);
  });
}

void renderenemiesg(game::Game& g) {
  if (!g.rt.DrawingOn()) return;
  const data::World& w = g.world;
  w.enemylist.each([&](const data::enemies& e) {
    if (e.visible != 1 || !onshow(w, e.roomx, e.roomy)) return;
    g.rt.DrawImage(g.assets.enemiesprite, e.x - e.roomx * kRoomWidth, e.y - e.roomy * kRoomHeight,
                   e.frame + e.animframe);
  });
}

void renderenemies(game::Game& g) {
  const data::World& w = g.world;
  w.enemylist.each([&](const data::enemies& e) {
    if (onshow(w, e.homeroomx, e.homeroomy))
      g.rt.DrawImage(g.assets.enemiesprite, e.x * kTile, e.y * kTile, e.frame);
  });
}

void renderplayer(game::Game& g) {
  const data::players& p = g.player;
  if (p.placed == 1 && onshow(g.world, p.roomx, p.roomy))
    g.rt.DrawImage(g.assets.playersprite, p.x * kTile, p.y * kTile, p.frame);
}

void renderpanel(game::Game& g) {
  platform::Runtime& rt = g.rt;
  if (g.run.tutorial == 0) {
    // Play leaves the colour alone here: the panel flash after it fills with the colour the
    // room left set.
    if (!rt.DrawingOn()) return;
    if (g.play.showtip == 0 && g.run.demomode == 0) {
      rt.DrawImage(g.assets.scorebar, 0, 576);
      displaytext(g, platform::Str(g.player.score), 344, 580, 0, 0);
    } else {
      rt.DrawImage(g.assets.tip, 0, 576);
    }
    return;
  }
  rt.Color(0, 200, 255);
  rt.Rect(0, 576, 767, 24, 0);
  rt.Color(0, 0, 0);
  rt.Rect(1, 577, 765, 22, 1);
  rt.Color(255, 255, 255);
  rt.SetFont(g.assets.fntsmall);
  const int tutno = g.run.tutno;
  if (tutno >= 0 && tutno < static_cast<int>(g.tables.tut.size()))
    rt.Text(384, 580, g.tables.tut[static_cast<std::size_t>(tutno)], 1, 0);
  displaytext(g, "ESC * HELP", 3, 3, 0, 0);
  if (g.play.showtip != 0) rt.DrawImage(g.assets.tip, 0, 576);
}

}  // namespace render
