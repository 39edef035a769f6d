#include "play/traps.h"

#include "game/codes.h"
#include "game/game.h"
#include "play/gameloop.h"
#include "play/player.h"
#include "replay/replay.h"

namespace play {

using namespace game::codes;

namespace {

constexpr int kWallTicks = 40;  // a trap wall adds a cell when its tick count passes this
constexpr int kPushTicks = 29;  // a stone moves when the leaning count passes this
constexpr int kDoorTicks = 39;  // a door opens when the pushing count passes this
constexpr int kPassing = 2;     // a door's `active` while the player goes through it
constexpr int kSwingTicks = 9;  // a door's frame steps when the passage's tick passes this
constexpr int kSwingSteps = 3;  // frames a door swings through in one passage

// The player's picture hangs a tile above his y: 48 x 72 from (x, y - 24).
constexpr int kPlayerW = 48, kPlayerH = 72, kPlayerHang = 24;

bool wall(int code) {
  return code == kUnbreakable || code == kBreakable;
}

// Rectangles meet only when they share pixels; edges that touch do not count.
bool overlap(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
  return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}
bool playeroverlaps(const data::players& p, int shift, int bx, int by, int bw, int bh) {
  return overlap(p.x + shift, p.y - kPlayerHang, kPlayerW, kPlayerH, bx, by, bw, bh);
}

bool inplayersroom(const game::Game& g, const data::traps& t) {
  return t.roomx == g.world.roomx && t.roomy == g.world.roomy;
}

// Cell (c, r) of the trap's room; the grid runs on into the neighbours and the margin.
int cell(const game::Game& g, const data::traps& t, int c, int r) {
  return g.world.stage(t.roomx * kRoomCols + c, t.roomy * kRoomRows + r);
}
void setcell(game::Game& g, const data::traps& t, int c, int r, int code) {
  g.world.setstage(t.roomx * kRoomCols + c, t.roomy * kRoomRows + r, code);
}

// A direction the player pushes with: its key held, or in a replay the replayed action.
bool pushing(game::Game& g, int direction) {
  const int key = direction == kDirLeft ? g.keys.leftarrow : g.keys.rightarrow;
  return g.rt.KeyDown(key) || replayheld(g, direction);
}
// Only one of the two directions: a door ignores a player holding both.
bool pushingonly(game::Game& g, int direction) {
  const int other = direction == kDirLeft ? g.keys.rightarrow : g.keys.leftarrow;
  const int key = direction == kDirLeft ? g.keys.leftarrow : g.keys.rightarrow;
  return (g.rt.KeyDown(key) && !g.rt.KeyDown(other)) || replayheld(g, direction);
}

void trapwall(game::Game& g, data::traps& t) {
  const data::players& p = g.player;
  const int x = t.x * kTile, y = t.y * kTile;
  if (t.active == 0 && inplayersroom(g, t) && p.state == kStanding &&
      playeroverlaps(p, 0, x, y, 48, 24) && p.x - x < 9 && x - p.x < 9)
    t.active = 1;
  if (t.active != 1) return;
  t.tick += 1;
  if (t.tick == 2) playsound(g, g.assets.sndcreatewall);
  if (t.tick > kWallTicks) {
    t.tick = 0;
    t.step += 1;
  }
  if (t.step == t.length + 2) {
    // Built down to the row under the trigger; the cells stay.
    t.step = 0;
    g.world.traplist.erase(t);
    return;
  }
  setcell(g, t, t.x, t.y - t.length + t.step, kBreakable);
}

void trapfloor(game::Game& g, data::traps& t) {
  const data::players& p = g.player;
  if (!inplayersroom(g, t) || t.touching != 0 ||
      !playeroverlaps(p, 0, t.x * kTile, t.y * kTile, 96, 96))
    return;
  t.touching = 1;
  // Only a player walking onto the floor counts a pass; one dropping into its box does not.
  if (p.y == t.y * kTile - kTile) t.usecount += 1;
}

void trapladder(game::Game& g, data::traps& t) {
  if (!inplayersroom(g, t) || t.touching != 0 ||
      !playeroverlaps(g.player, 0, t.x * kTile, t.y * kTile, 48, 24))
    return;
  t.touching = 1;
  t.usecount += 1;
}

void stone(game::Game& g, data::traps& t) {
  data::players& p = g.player;

  // Falling needs a gap under both columns.
  if (cell(g, t, t.x, t.y + 2) == kEmpty && cell(g, t, t.x + 1, t.y + 2) == kEmpty) {
    t.active = 1;
    setcell(g, t, t.x, t.y, kEmpty);
    setcell(g, t, t.x + 1, t.y, kEmpty);
    t.y += 1;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) setcell(g, t, t.x + c, t.y + r, kUnbreakable);
    if (t.y > kRoomRows) findtraproom(g, t);
  } else {
    if (cell(g, t, t.x, t.y) == kEmpty && cell(g, t, t.x + 1, t.y) == kEmpty &&
        inplayersroom(g, t)) {
      setcell(g, t, t.x, t.y, kUnbreakable);
      setcell(g, t, t.x + 1, t.y, kUnbreakable);
    }
    if (t.active == 1) {
      playsound(g, g.assets.sndclosecoffine);
      t.active = 0;
    }
  }

  // Leaning: the player presses against the stone from beside it, at its height or above.
  const bool leaning =
      t.active == 1 || (playeroverlaps(p, g.play.dx, t.x * kTile, t.y * kTile, 48, 48) &&
                        inplayersroom(g, t) && p.state == kStanding && p.y <= t.y * kTile);
  if (!leaning) {
    t.usecount = 0;
  } else if ((p.lastfacing == 0 && pushing(g, kDirLeft)) ||
             (p.lastfacing == 1 && pushing(g, kDirRight))) {
    p.y = p.y / kTile * kTile;
    t.usecount += 1;
    p.stepcount += 1;
  }

  if (t.usecount <= kPushTicks || t.active != 0) return;
  t.usecount = 0;
  if (t.x < 1 || t.x > 29) findtraproom(g, t);
  // The cells the stone leaves get back what they held before it came.
  if (p.lastfacing == 0 && !wall(cell(g, t, t.x - 1, t.y)) && !wall(cell(g, t, t.x - 1, t.y + 1))) {
    playsound(g, g.assets.sndpushstone);
    setcell(g, t, t.x + 1, t.y, t.savedtr);
    setcell(g, t, t.x + 1, t.y + 1, t.savedbr);
    t.savedtr = t.savedtl;
    t.savedbr = t.savedbl;
    t.savedtl = cell(g, t, t.x - 1, t.y);
    t.savedbl = cell(g, t, t.x - 1, t.y + 1);
    setcell(g, t, t.x - 1, t.y, kUnbreakable);
    setcell(g, t, t.x - 1, t.y + 1, kUnbreakable);
    t.x -= 1;
  } else if (p.lastfacing == 1 && !wall(cell(g, t, t.x + 2, t.y)) &&
             !wall(cell(g, t, t.x + 2, t.y + 1))) {
    playsound(g, g.assets.sndpushstone);
    setcell(g, t, t.x, t.y, t.savedtl);
    setcell(g, t, t.x, t.y + 1, t.savedbl);
    t.savedtl = t.savedtr;
    t.savedbl = t.savedbr;
    t.savedtr = cell(g, t, t.x + 2, t.y);
    t.savedbr = cell(g, t, t.x + 2, t.y + 1);
    setcell(g, t, t.x + 2, t.y, kUnbreakable);
    setcell(g, t, t.x + 2, t.y + 1, kUnbreakable);
    t.x += 1;
  }
}

void door(game::Game& g, data::traps& t) {
  data::players& p = g.player;
  if (!inplayersroom(g, t) || p.state != kStanding ||
      !g.rt.ImagesCollide(g.assets.playersprite, p.x + g.play.dx, p.y, p.frame, g.assets.doors,
                          t.x * kTile, t.y * kTile, t.frame))
    return;
  if (pushing(g, kDirLeft) || pushing(g, kDirRight)) {
    t.usecount += 1;
    p.stepcount += 1;
  } else {
    t.usecount = 0;
  }
  if (t.usecount <= kDoorTicks) return;
  // Pushing against the door's way only starts the count over.
  t.usecount = 0;
  const int last = t.y + t.length - 2;
  switch (t.kind) {
    case kDoorTwoWayLeft:
      if (!pushingonly(g, kDirLeft)) break;
      playsound(g, g.assets.snddoor);
      t.active = kPassing;
      t.kind = kDoorTwoWayRight;
      p.state = kPassingTwoWayLeft;
      for (int r = t.y; r <= last; ++r) setcell(g, t, t.x + 1, r, kEmpty);
      break;
    case kDoorTwoWayRight:
      if (!pushingonly(g, kDirRight)) break;
      playsound(g, g.assets.snddoor);
      t.active = kPassing;
      t.kind = kDoorTwoWayLeft;
      p.state = kPassingTwoWayRight;
      for (int r = t.y; r <= last; ++r) setcell(g, t, t.x, r, kEmpty);
      break;
    case kDoorOneWayLeft:
      if (!pushingonly(g, kDirLeft)) break;
      t.active = kPassing;
      p.state = kPassingOneWayLeft;
      playsound(g, g.assets.snddoor);
      break;
    case kDoorOneWayRight:
      if (!pushingonly(g, kDirRight)) break;
      t.active = kPassing;
      p.state = kPassingOneWayRight;
      playsound(g, g.assets.snddoor);
      break;
    default:
      break;
  }
}

}  // namespace

void updatetraps(game::Game& g) {
  g.world.traplist.each([&](data::traps& t) {
    switch (t.kind) {
      case kTrapWall:
        trapwall(g, t);
        break;
      case kTrapFloor:
        trapfloor(g, t);
        break;
      case kTrapStone:
        stone(g, t);
        break;
      case kTrapLadder:
        trapladder(g, t);
        break;
      default:
        door(g, t);
        break;
    }
  });
}

void activatetrap(game::Game& g) {
  const data::players& p = g.player;
  g.world.traplist.each([&](data::traps& t) {
    if (t.kind == kTrapFloor) {
      // Room pixels are compared as they are, whatever room the floor lies in.
      if (playeroverlaps(p, 0, t.x * kTile, t.y * kTile, 96, 96)) return;
      t.touching = 0;
      if (t.usecount < 2) return;
      playsound(g, g.assets.sndfloor);
      for (int c = t.x; c < t.x + 4; ++c) setcell(g, t, c, t.y + 1, kEmpty);
      g.world.traplist.erase(t);
    } else if (t.kind == kTrapLadder) {
      t.touching = 0;
      if (t.usecount < 2) return;
      // The rungs go; the top row turns into a breakable ledge.
      playsound(g, g.assets.sndladder);
      for (int r = 1; r < t.length; ++r) {
        setcell(g, t, t.x, t.y + r, kEmpty);
        setcell(g, t, t.x + 1, t.y + r, kEmpty);
      }
      setcell(g, t, t.x, t.y, kBreakable);
      setcell(g, t, t.x + 1, t.y, kBreakable);
      g.world.traplist.erase(t);
    }
  });
}

void doorpassage(game::Game& g) {
  data::players& p = g.player;
  g.world.traplist.each([&](data::traps& t) {
    if (t.active != kPassing) return;
    record(g, heldcode(g));
    t.tick += 1;
    const int state = p.state;
    const int target = t.x * kTile + (state == kPassingTwoWayLeft    ? -48
                                      : state == kPassingTwoWayRight ? 48
                                      : state == kPassingOneWayLeft  ? -24
                                                                     : 24);
    if (p.x - target > 1 || target - p.x > 1) {
      p.x += p.x < target ? 3 : -3;
      if (t.tick % 5 == 0) p.stepcount += 1;
    }
    if (t.tick > kSwingTicks) {
      t.tick = 0;
      t.step += 1;
      t.frame += (state == kPassingTwoWayLeft || state == kPassingOneWayLeft) ? 1 : -1;
    }
    if (t.step != kSwingSteps) return;
    t.step = 0;
    t.active = 0;
    t.usecount = 0;
    p.state = kStanding;
    const int last = t.y + t.length - 2;
    switch (state) {
      case kPassingTwoWayLeft:
        // A two-way door now blocks with its other column, ready to be passed back.
        for (int r = t.y; r <= last; ++r) setcell(g, t, t.x, r, kUnbreakable);
        break;
      case kPassingTwoWayRight:
        for (int r = t.y; r <= last; ++r) setcell(g, t, t.x + 1, r, kUnbreakable);
        break;
      case kPassingOneWayLeft:
        // A one-way door swings back shut.
        t.frame -= kSwingSteps;
        playsound(g, g.assets.sndclosecoffine);
        break;
      case kPassingOneWayRight:
        t.frame += kSwingSteps;
        playsound(g, g.assets.sndclosecoffine);
        break;
      default:
        break;
    }
  });
}

void findtraproom(game::Game& g, data::traps& t) {
  const data::World& w = g.world;
  setcell(g, t, t.x, t.y, t.savedtl);
  setcell(g, t, t.x + 1, t.y, t.savedtr);
  setcell(g, t, t.x, t.y + 1, t.savedbl);
  setcell(g, t, t.x + 1, t.y + 1, t.savedbr);
  if (t.x < 1) {
    t.x = 28;
    t.roomx = w.roombeyond(true, t.roomx, t.roomy, -1);
  } else if (t.x > 28) {
    t.x = 1;
    t.roomx = w.roombeyond(true, t.roomx, t.roomy, 1);
  }
  if (t.y + 1 > kRoomRows - 1) {
    // Down into the room below, or round to the top of the column.
    t.y = 1;
    t.roomy = w.roombeyond(false, t.roomy, t.roomx, 1);
  }
  t.savedtl = cell(g, t, t.x, t.y);
  t.savedtr = cell(g, t, t.x + 1, t.y);
  t.savedbl = cell(g, t, t.x, t.y + 1);
  t.savedbr = cell(g, t, t.x + 1, t.y + 1);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) setcell(g, t, t.x + c, t.y + r, kUnbreakable);
}

}  // namespace play
