#include "play/rolling.h"

#include "game/codes.h"
#include "game/game.h"
#include "play/gameloop.h"

namespace play {

using namespace game::codes;

namespace {

// A mummy rises again this many ticks after it collapsed.
constexpr int kRegenerate = 400;
// A resting rolling mummy lies this long; the value above it marks ground gone from under it.
constexpr int kRestTicks = 399;
constexpr int kGroundGone = 500;

// The cell under a world pixel.
int probe(const data::World& w, int px, int py) {
  return w.stage(px / kTile, py / kTile);
}

bool inplayerroom(const game::Game& g, const data::enemies& e) {
  return e.roomx == g.world.roomx && e.roomy == g.world.roomy;
}

// The player's world position as the mummies steer by it.
int steerx(const game::Game& g) {
  return g.player.x + g.world.roomx * kRoomWidth;
}
int steery(const game::Game& g) {
  return g.player.y + g.world.roomy * kRoomHeight;
}

void toggle(int& animframe) {
  animframe = animframe == 0 ? 1 : 0;
}

int snap(int v) {
  return v / kTile * kTile;
}

// The body's cells while it rests: top-left, top-right, bottom-left, bottom-right.
void restcells(const data::enemies& e, int (&col)[4], int (&row)[4]) {
  const int c = e.x / kTile, r = e.y / kTile;
  col[0] = c, row[0] = r;
  col[1] = c + 1, row[1] = r;
  col[2] = c, row[2] = r + 1;
  col[3] = c + 1, row[3] = r + 1;
}

void givecellsback(data::World& w, const data::enemies& e) {
  int col[4], row[4];
  restcells(e, col, row);
  const int saved[4] = {e.savedtl, e.savedtr, e.savedbl, e.savedbr};
  for (int i = 0; i < 4; ++i) w.setstage(col[i], row[i], saved[i]);
}

void takecells(data::World& w, data::enemies& e) {
  int col[4], row[4];
  restcells(e, col, row);
  int* saved[4] = {&e.savedtl, &e.savedtr, &e.savedbl, &e.savedbr};
  for (int i = 0; i < 4; ++i) {
    *saved[i] = w.stage(col[i], row[i]);
    // Solid for the player, yet drawn as nothing: the mummy's own picture covers the block.
    w.setstage(col[i], row[i], kHiddenSolid);
  }
}

// Both kinds come out of nowhere at their home: visible from the first tick, 140 ticks long.
// Returns true on the tick the appearing ends.
bool appear(game::Game& g, data::enemies& e) {
  if (e.spawnstep == 0 && e.movetick == 0 && inplayerroom(g, e))
    playsound(g, g.assets.sndcreatepony);
  e.visible = 1;
  e.movetick += 1;
  if (e.movetick == 20) {
    toggle(e.animframe);
    e.movetick = 0;
    e.spawnstep += 1;
  }
  if (inplayerroom(g, e)) e.frame = 28;
  return e.spawnstep > 6;
}

// Collapsed: shown for nine ticks in the player's room, then hidden until it rises at home.
// Returns true on the tick it is back home.
bool liedead(game::Game& g, data::enemies& e) {
  if (e.statetimer == 0) playsound(g, g.assets.sndkillenemy);
  e.statetimer += 1;
  if (e.statetimer < 10 && inplayerroom(g, e))
    e.frame = 20;
  else
    e.visible = 0;
  if (e.statetimer != kRegenerate) return false;
  e.statetimer = 0;
  e.state = kEnemyAppearing;
  e.roomx = e.homeroomx;
  e.roomy = e.homeroomy;
  e.x = e.homex + e.roomx * kRoomWidth;
  e.y = e.homey + kTile + e.roomy * kRoomHeight;
  e.spawnstep = 0;
  return true;
}

// What a rolling mummy sees around its body, read before it moves.
struct RollProbes {
  int tlo, tro, blo, bro, ul, ur;
};

RollProbes rollprobes(const data::World& w, const data::enemies& e) {
  return {probe(w, e.x - 3, e.y),       probe(w, e.x + 48, e.y),     probe(w, e.x - 3, e.y + 47),
          probe(w, e.x + 48, e.y + 47), probe(w, e.x + 3, e.y + 48), probe(w, e.x + 42, e.y + 48)};
}

// A rolling mummy finds no hold on ladders.
bool unsupported(const RollProbes& p) {
  return (p.ul == kEmpty || p.ul == kLadder || p.ul == kTwoPassLadder) &&
         (p.ur == kEmpty || p.ur == kLadderRight);
}

bool rollwall(int code) {
  return code == kUnbreakable || code == kBreakable || code == kHiddenSolid;
}

bool brick(int code) {
  return code == kUnbreakable || code == kBreakable;
}

void rollpause(game::Game& g, data::enemies& e, const RollProbes& p) {
  data::players& pl = g.player;
  // Dropping onto it from above kills; the life is not taken here.
  if (g.play.bld == kEmpty && g.play.brd == kEmpty) {
    const int dx = pl.x + g.world.roomx * kShortPitchX - e.x;
    const int dy = pl.y + g.world.roomy * kShortPitchY - e.y;
    if (dx > -25 && dx < 25 && dy > -25 && dy < 25) pl.state = kDying;
  }
  e.movetick += 1;
  if (e.movetick != 30) return;
  e.movetick = 0;
  e.statetimer += 1;
  e.frame = 26;
  toggle(e.animframe);
  if (e.statetimer != 4) return;
  // A wall on the left sends it right; otherwise it heads for the player, a tie going left,
  // unless he is to the right past a wall.
  e.state = kEnemyMoving;
  e.statetimer = 0;
  const int px = steerx(g);
  if (e.x < px) e.facing = 1;
  if (rollwall(p.tro) || rollwall(p.bro)) {
    e.facing = 0;
    e.turns += 1;
  }
  if (px <= e.x) e.facing = 0;
  if (rollwall(p.tlo) || rollwall(p.blo)) {
    e.facing = 1;
    e.turns += 1;
  }
  if (brick(p.tlo) && brick(p.tro)) e.turns = 10;
  if (e.turns > 9) {
    e.turns = 0;
    e.state = kEnemyDead;
    e.statetimer = 0;
  }
}

void roll(game::Game& g, data::enemies& e, const RollProbes& p) {
  e.frame = 12;
  const bool left = e.facing == 0;
  e.dx = left ? -6 : 6;
  const bool wall = left ? rollwall(p.blo) || rollwall(p.tlo) : rollwall(p.bro) || rollwall(p.tro);
  if (wall) {
    playsound(g, g.assets.sndrollstop);
    e.state = kEnemyResting;
    e.x = snap(e.x);
    e.savedtl = e.savedtr = e.savedbl = e.savedbr = kEmpty;
  }
  if (unsupported(p)) e.state = kEnemyFalling;
  if (e.state != kEnemyMoving) return;
  e.movetick += 1;
  if (e.movetick % 2 == 0) e.x += e.dx;
  if (e.movetick == 12) {
    e.movetick = 0;
    toggle(e.animframe);
  }
}

void rest(game::Game& g, data::enemies& e, const RollProbes& p) {
  data::World& w = g.world;
  if (e.statetimer == 0) takecells(w, e);
  e.statetimer += 1;
  if (unsupported(p)) e.statetimer = kGroundGone;
  if (e.statetimer <= kRestTicks) return;
  givecellsback(w, e);
  e.state = e.statetimer == kGroundGone ? kEnemyFalling : kEnemyPausing;
  e.statetimer = 0;
}

void rollfall(game::Game& g, data::enemies& e, const RollProbes& p) {
  const bool lands = p.ul == kUnbreakable || p.ul == kBreakable || p.ul == kHiddenSolid ||
                     p.ul == kLadderRight || p.ur == kUnbreakable || p.ur == kBreakable ||
                     p.ur == kHiddenSolid;
  if (!lands) {
    e.y += 8;
    e.falltime += 1;
    return;
  }
  if (inplayerroom(g, e)) playsound(g, g.assets.sndclosecoffine);
  e.state = kEnemyResting;
  e.y = snap(e.y);
  e.statetimer = 0;
  // Short falls add up until one of them ends in a bounce.
  if (e.falltime > 3) {
    e.state = kEnemyBouncing;
    e.falltime = 0;
  }
}

void rollbounce(game::Game& g, data::enemies& e) {
  e.movetick += 1;
  if (e.movetick > 1) {
    e.movetick = 0;
    e.y += g.tables.bounce[static_cast<std::size_t>(e.jumpstep)];
    e.jumpstep += 1;
  }
  if (e.jumpstep > 17) {
    e.state = kEnemyResting;
    e.y = snap(e.y);
    e.statetimer = 0;
    e.jumpstep = 0;
  }
}

// What a jumping mummy sees around its body, read before it moves. Above the top of the stage
// it sees nothing.
struct PonyProbes {
  int tlo, tro, tli, tri, blo, bro, bli, bri, ul, um, ur, ladderup, ladderdown;
};

PonyProbes ponyprobes(const data::World& w, const data::enemies& e) {
  if (e.y <= 0) return {};
  const int x = e.x, y = e.y;
  return {probe(w, x - 3, y),       probe(w, x + 48, y),      probe(w, x, y),
          probe(w, x + 47, y),      probe(w, x - 3, y + 47),  probe(w, x + 48, y + 47),
          probe(w, x, y + 47),      probe(w, x + 47, y + 47), probe(w, x + 12, y + 48),
          probe(w, x + 24, y + 48), probe(w, x + 42, y + 48), probe(w, x, y + 3),
          probe(w, x + 3, y + 52)};
}

void hop(game::Game& g, data::enemies& e, const PonyProbes& p) {
  const game::Tables& t = g.tables;
  e.walktime += 1;
  // Every tick of a hop's first step sounds it.
  if (e.jumpstep == 0 && inplayerroom(g, e)) playsound(g, g.assets.sndponyjump);
  e.movetick += 1;
  e.animframe = 0;
  if (e.movetick > 2) {
    e.movetick = 0;
    const std::size_t step = static_cast<std::size_t>(e.jumpstep);
    // It turns only when a hop begins and only at a wall as high as its head; a lower wall
    // just holds it back.
    if (e.facing == 0) {
      if (!brick(p.bli)) {
        e.x -= t.playerjumpx[step];
        e.frame = 15;
      } else if (brick(p.tlo) && e.jumpstep == 0) {
        e.facing = 1;
        e.turns += 1;
        e.x += 3;
      }
    }
    if (e.facing == 1) {
      if (!brick(p.bri)) {
        e.x += t.playerjumpx[step];
        e.frame = 16;
      } else if (brick(p.tro) && e.jumpstep == 0) {
        e.facing = 0;
        e.turns += 1;
        e.x -= 3;
      }
    }
    if (e.jumpstep < 10) {
      e.y += t.playerjump[step];
    } else {
      if (!brick(p.um) && !brick(p.ur) && !brick(p.ul)) e.y += t.playerjump[step];
      // Coming down beside a step one tile high, it lands on the step.
      if (e.y - e.roomy * kRoomHeight > 1) {
        if (e.facing == 0 && !brick(p.tlo) && brick(p.blo)) {
          e.x -= 4;
          e.y = snap(e.y);
        } else if (e.facing == 1 && !brick(p.tro) && brick(p.bro)) {
          e.x += 4;
          e.y = snap(e.y);
        }
      }
    }
    e.jumpstep += 1;
    if (e.jumpstep > 13) e.frame = e.facing == 0 ? 14 : 17;
    if (e.jumpstep > 17) {
      e.y = snap(e.y);
      e.jumpstep = 0;
      if ((p.ul == kEmpty && p.ur == kEmpty) || p.tli != kEmpty || p.tri != kEmpty)
        e.state = kEnemyFalling;
    }
  }
  if (e.turns > 14) {
    e.turns = 0;
    e.state = kEnemyDead;
  }
}

// Lined up with a ladder whose cell is `code`, the mummy starts climbing it.
bool takeladder(data::enemies& e, int code, int dy) {
  if (code == kLadder || code == kTwoPassLadder)
    e.x = snap(e.x);
  else if (code == kLadderRight)
    e.x = snap(e.x) - kTile;
  else
    return false;
  e.state = kEnemyClimbing;
  e.frame = 18;
  e.dy = dy;
  e.walktime = 0;
  return true;
}

void ponyfall(game::Game& g, data::enemies& e, const PonyProbes& p) {
  const bool lands = p.ul == kUnbreakable || p.ul == kBreakable || p.ul == kLadder || brick(p.um) ||
                     p.ur == kUnbreakable || p.ur == kBreakable || p.ur == kTwoPassLadder ||
                     (p.ul == kLadderRight && p.ur == kLadderRight);
  if (lands) {
    e.state = kEnemyMoving;
    e.jumpstep = 0;
    e.y = snap(e.y);
    if (steery(g) < e.y) takeladder(e, p.ladderup, -3);
    if (e.y < steery(g)) takeladder(e, p.ladderdown, 3);
    return;
  }
  e.y += 6;
  e.movetick += 1;
  if (e.movetick > 3) {
    e.movetick = 0;
    // It drifts a pixel toward where it faces now and then, unless a wall is there.
    if (e.facing == 0 && !brick(p.tlo))
      e.x -= 1;
    else if (e.facing == 1 && !brick(p.tro))
      e.x += 1;
  }
}

void climb(data::enemies& e, const PonyProbes& p) {
  e.dx = 0;
  e.y += e.dy;
  e.movetick += 1;
  if (e.movetick > 9) {
    e.movetick = 0;
    toggle(e.animframe);
  }
  if (e.dy < 0) {
    if (p.ul == kEmpty && p.ur == kEmpty) {
      // Risen above the ladder: it stands on its top.
      e.state = kEnemyPausing;
      e.y = snap(e.y) + kTile;
    } else if (brick(p.tli) || brick(p.tri)) {
      e.y = snap(e.y) + kTile;
      e.dy = -e.dy;
    }
  } else if (e.dy > 0) {
    if (p.ul == kEmpty && p.ur == kEmpty && p.tli == kEmpty && p.tri == kEmpty) {
      e.state = kEnemyFalling;
    } else if (brick(p.ul) || brick(p.ur)) {
      e.state = kEnemyPausing;
      e.y = snap(e.y);
    }
  }
}

}  // namespace

void updaterockroll(game::Game& g, data::enemies& e) {
  const RollProbes p = rollprobes(g.world, e);
  switch (e.state) {
    case kEnemyAppearing:
      if (appear(g, e)) {
        e.state = kEnemyPausing;
        if (unsupported(p)) {
          e.state = kEnemyFalling;
          e.frame = 12;
        }
      }
      break;
    case kEnemyPausing:
      rollpause(g, e, p);
      break;
    case kEnemyMoving:
      roll(g, e, p);
      break;
    case kEnemyResting:
      rest(g, e, p);
      break;
    case kEnemyFalling:
      rollfall(g, e, p);
      break;
    case kEnemyBouncing:
      rollbounce(g, e);
      break;
    case kEnemyDead:
      if (liedead(g, e)) e.frame = 26;
      break;
    default:
      break;
  }
}

void updatepony(game::Game& g, data::enemies& e) {
  const PonyProbes p = ponyprobes(g.world, e);
  switch (e.state) {
    case kEnemyAppearing:
      if (appear(g, e)) e.state = kEnemyPausing;
      break;
    case kEnemyPausing:
      // A jumping mummy only turns here: toward the player, and off it hops.
      if (steerx(g) < e.x) {
        e.frame = 15;
        e.facing = 0;
      } else {
        e.frame = 16;
        e.facing = 1;
      }
      e.state = kEnemyMoving;
      break;
    case kEnemyMoving:
      hop(g, e, p);
      break;
    case kEnemyFalling:
      ponyfall(g, e, p);
      break;
    case kEnemyClimbing:
      climb(e, p);
      break;
    case kEnemyDead:
      if (liedead(g, e)) {
        e.frame = 28;
        e.jumpstep = 0;
      }
      break;
    default:
      break;
  }
}

void giverestingcellsback(game::Game& g) {
  data::World& w = g.world;
  w.enemylist.each([&](const data::enemies& e) {
    // Only a mummy lying at rest holds cells; the saved values of any other are stale.
    if (e.kind == kRollingMummy && e.state == kEnemyResting && e.statetimer > 0)
      givecellsback(w, e);
  });
}

}  // namespace play
