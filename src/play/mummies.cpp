#include "play/mummies.h"

#include <cstdlib>

#include "game/codes.h"
#include "game/game.h"
#include "play/gameloop.h"
#include "play/jumping.h"
#include "play/rolling.h"

namespace play {

using namespace game::codes;

namespace {

// Enemies change rooms and touch the player on a room pitch one pixel short of a room each way
// (kShortPitchX, kShortPitchY); steering toward the player and rising from the coffin use the
// full room.

constexpr int kCoffinStepTicks = 80;  // each of the coffin's three steps
constexpr int kPauseStepTicks = 20;   // a pause is four of these
constexpr int kPauseSteps = 4;
constexpr int kAnimTicks = 10;        // walking and climbing pictures alternate this often
constexpr int kWalkBeforeClimb = 20;  // a mummy walks this long before it takes a ladder
constexpr int kMostTurns = 14;        // one turn more and the mummy collapses
constexpr int kFallSpeed = 6;
constexpr int kShownDeadTicks = 10;  // the collapsed picture shows until this tick
constexpr int kDeadTicks = 400;
constexpr int kDeadFrame = 20;
constexpr int kCatchReach = 25;  // nearer than this on both axes catches the player

bool solid(int code) {
  // Mummies walk through the hidden solid cells.
  return code == kUnbreakable || code == kBreakable;
}
bool ladder(int code) {
  return code == kLadder || code == kTwoPassLadder;
}

int probe(const data::World& w, int px, int py) {
  return w.stage(px / kTile, py / kTile);
}

bool inplayersroom(const data::World& w, const data::enemies& e) {
  return e.roomx == w.roomx && e.roomy == w.roomy;
}

int toggled(int animframe) {
  return animframe == 0 ? 1 : 0;
}

// The cells around the body box, all read before the mummy moves in this tick.
struct Probes {
  int headleftout, footleftout;    // just left of the box
  int headrightin, footrightin;    // inside its right edge
  int headrightfar, footrightfar;  // beyond its right edge
  int headleftin;                  // inside its left edge
  int belowleft, belowright;       // under the feet
};

Probes sample(const data::World& w, const data::enemies& e) {
  const int x = e.x, y = e.y;
  return Probes{probe(w, x - 3, y),       probe(w, x - 3, y + 45), probe(w, x + 45, y),
                probe(w, x + 45, y + 45), probe(w, x + 51, y),     probe(w, x + 51, y + 45),
                probe(w, x + 4, y),       probe(w, x + 4, y + 48), probe(w, x + 45, y + 48)};
}

// Where a mummy steers to: the player's room pixel on the full room grid.
int playerworldx(const game::Game& g) {
  return g.player.x + g.world.roomx * kRoomWidth;
}
int playerworldy(const game::Game& g) {
  return g.player.y + g.world.roomy * kRoomHeight;
}

bool needsroomchange(const data::enemies& e) {
  const int rx = e.x - e.roomx * kShortPitchX, ry = e.y - e.roomy * kShortPitchY;
  const bool sideways = rx < 3 || rx > 762;
  if (e.kind != kJumpingMummy) return sideways || ry < 3 || ry > 575;
  // A jumping mummy may rise above its room's top in a hop without leaving the room.
  if (rx < 1 || rx > 765 || ry > 575) return true;
  return e.state == kEnemyClimbing && (sideways || ry < 3);
}

void catchplayer(game::Game& g, const data::enemies& e) {
  data::players& p = g.player;
  const data::World& w = g.world;
  if (!inplayersroom(w, e) || p.state == kDying || e.state == kEnemyDead ||
      e.state == kEnemyResting)
    return;
  const int px = p.x + w.roomx * kShortPitchX, py = p.y + w.roomy * kShortPitchY;
  if (std::abs(px - e.x) >= kCatchReach || std::abs(py - e.y) >= kCatchReach) return;
  if (!g.rt.ImagesOverlap(g.assets.enemiesprite, e.x, e.y, g.assets.playersprite, px, py)) return;
  p.state = kDying;
  p.lives -= 1;
}

int coffinframe(const data::enemies& e) {
  return e.kind * 2 + 22;
}

void incoffin(game::Game& g, data::enemies& e) {
  e.movetick += 1;
  if (e.movetick >= kCoffinStepTicks) {
    if (inplayersroom(g.world, e))
      playsound(g, e.spawnstep < 2 ? g.assets.sndcreatewall : g.assets.sndclosecoffine);
    e.movetick = 0;
    if (e.spawnstep == 2) {
      e.state = kEnemyPausing;
      e.spawnstep = 0;
    } else {
      e.spawnstep += 1;
    }
    e.facing = e.x < playerworldx(g) ? 1 : 0;
  }
  if (e.spawnstep > 1) e.visible = 1;
}

void pausing(game::Game& g, data::enemies& e, const Probes& t) {
  e.movetick += 1;
  if (e.movetick >= kPauseStepTicks) {
    e.movetick = 0;
    e.statetimer += 1;
    e.frame = coffinframe(e);
    e.animframe = toggled(e.animframe);
  }
  if (e.statetimer < kPauseSteps) return;
  e.state = kEnemyMoving;
  e.statetimer = 0;
  if (e.kind == kSmartMummy) e.facing = playerworldx(g) <= e.x ? 0 : 1;
  const bool blocked = e.facing == 0 ? solid(t.headleftout) || solid(t.footleftout)
                                     : solid(t.headrightfar) || solid(t.footrightfar);
  if (blocked) {
    e.facing = e.facing == 0 ? 1 : 0;
    e.turns += 1;
  }
}

void walking(game::Game& g, data::enemies& e, const Probes& t) {
  const data::World& w = g.world;
  const bool hard = g.shell.difficulity == kHard;
  const int climbspeed = e.kind == kSmartMummy ? 9 : 3;
  e.frame = e.kind * 6 + e.facing * 2;
  e.walktime += 1;
  bool climbing = false;
  if (e.walktime > kWalkBeforeClimb && (e.kind == kSmartMummy || hard)) {
    if (playerworldy(g) < e.y && ladder(t.headleftout)) {
      climbing = true;
      e.state = kEnemyClimbing;
      e.x = e.facing == 0 ? ((e.x - 24) / kTile) * kTile : ((e.x + 4) / kTile) * kTile;
      e.dy = -climbspeed;
    }
    if (e.y < playerworldy(g) && ladder(t.belowleft)) {
      climbing = true;
      e.state = kEnemyClimbing;
      e.x = e.facing == 0 ? (e.x / kTile) * kTile : ((e.x + 24) / kTile) * kTile;
      e.dy = climbspeed;
    }
  }
  if (climbing) {
    e.walktime = 0;
    e.frame = e.kind * 6 + 4;
    // Snapped one column short of the ladder: the ladder is its right-hand neighbour.
    if (ladder(probe(w, e.x + 45, e.y))) e.x = ((e.x + 24) / kTile) * kTile;
    e.dx = 0;
    if (hard) e.turns = 0;
    return;
  }
  if (e.facing == 0) {
    e.dx = -3;
    if (solid(t.footleftout) || solid(t.headleftout)) {
      e.state = kEnemyPausing;
      e.turns += 1;
      e.facing = 1;
    }
  } else {
    e.dx = 3;
    if (solid(t.footrightin) || solid(t.headrightin)) {
      e.state = kEnemyPausing;
      e.turns += 1;
      e.facing = 0;
    }
  }
  if (t.belowleft == kEmpty && t.belowright == kEmpty && t.headleftin == kEmpty &&
      t.headrightin == kEmpty)
    e.state = kEnemyFalling;
  if (e.turns > kMostTurns) {
    e.turns = 0;
    e.state = kEnemyDead;
  }
}

void onladder(data::enemies& e, const Probes& t) {
  e.y += e.dy;
  if (e.dy < 0) {
    if (t.belowleft == kEmpty && t.belowright == kEmpty) {
      // Risen above the ladder: it stands on the ladder's top.
      e.state = kEnemyPausing;
      e.y = (e.y / kTile) * kTile + kTile;
    } else if (solid(t.headleftin) || solid(t.headrightin)) {
      e.y = (e.y / kTile) * kTile + kTile;
      e.dy = -e.dy;
    }
  } else if (e.dy > 0) {
    if (t.belowleft == kEmpty && t.belowright == kEmpty && t.headleftin == kEmpty &&
        t.headrightin == kEmpty) {
      e.state = kEnemyFalling;
    } else if (solid(t.belowleft) || solid(t.belowright)) {
      e.state = kEnemyPausing;
      e.y = (e.y / kTile) * kTile;
    }
  }
}

void falling(game::Game& g, data::enemies& e, const Probes& t) {
  if (t.belowleft == kEmpty && t.belowright == kEmpty) {
    e.y += kFallSpeed;
    return;
  }
  // Anything under a foot ends the fall, the top of a ladder too.
  if (inplayersroom(g.world, e)) playsound(g, g.assets.hitfloor);
  e.state = kEnemyPausing;
  e.y = (e.y / kTile) * kTile;
}

void dead(game::Game& g, data::enemies& e) {
  // The collapse is heard wherever it happens.
  if (e.statetimer == 0) playsound(g, g.assets.sndkillenemy);
  e.statetimer += 1;
  if (e.statetimer < kShownDeadTicks && inplayersroom(g.world, e))
    e.frame = kDeadFrame;
  else
    e.visible = 0;
  if (e.statetimer >= kDeadTicks) {
    sendhome(e);
    e.frame = coffinframe(e);
  }
}

}  // namespace

void updateenemies(game::Game& g) {
  g.world.enemylist.each([&](data::enemies& e) {
    if (needsroomchange(e)) findenemyroom(g, e);
    switch (e.kind) {
      case kStupidMummy:
      case kSmartMummy:
        updatemummy(g, e);
        break;
      case kRollingMummy:
        updaterockroll(g, e);
        break;
      case kJumpingMummy:
        updatepony(g, e);
        break;
      default:
        break;
    }
    catchplayer(g, e);
  });
}

void findenemyroom(game::Game& g, data::enemies& e) {
  const data::World& w = g.world;
  const int rx = e.x - e.roomx * kShortPitchX, ry = e.y - e.roomy * kShortPitchY;
  if (rx < 3) {
    e.x = 762;
    e.roomx = w.roombeyond(true, e.roomx, e.roomy, -1);
    e.x += e.roomx * kShortPitchX;
  } else if (rx > 762) {
    e.x = 3;
    e.roomx = w.roombeyond(true, e.roomx, e.roomy, 1);
    e.x += e.roomx * kShortPitchX;
  }
  // The vertical change works in the column the horizontal one has chosen.
  if (ry < 6) {
    e.y = 573;
    e.roomy = w.roombeyond(false, e.roomy, e.roomx, -1);
    e.y += e.roomy * kShortPitchY;
  } else if (ry > 575) {
    e.y = 4;
    e.roomy = w.roombeyond(false, e.roomy, e.roomx, 1);
    e.y += e.roomy * kShortPitchY;
  }
}

void sendhome(data::enemies& e) {
  e.statetimer = 0;
  e.state = kEnemyAppearing;
  e.roomx = e.homeroomx;
  e.roomy = e.homeroomy;
  e.x = e.homex + e.roomx * kRoomWidth;
  e.y = e.homey + kTile + e.roomy * kRoomHeight;
}

void updatemummy(game::Game& g, data::enemies& e) {
  const Probes t = sample(g.world, e);
  switch (e.state) {
    case kEnemyAppearing:
      incoffin(g, e);
      break;
    case kEnemyPausing:
      pausing(g, e, t);
      break;
    case kEnemyMoving:
      walking(g, e, t);
      break;
    case kEnemyClimbing:
      onladder(e, t);
      break;
    case kEnemyFalling:
      falling(g, e, t);
      break;
    case kEnemyDead:
      dead(g, e);
      break;
    default:
      break;
  }
  if (e.state != kEnemyMoving && e.state != kEnemyClimbing) return;
  e.movetick += 1;
  if (e.movetick % 2 == 0) e.x += e.dx;
  if (e.movetick >= kAnimTicks) {
    e.movetick = 0;
    e.animframe = toggled(e.animframe);
  }
}

}  // namespace play
