#include "play/rolling.h"

#include "game/codes.h"
#include "game/game.h"
#include "play/gameloop.h"
#include "play/homeandsteering.h"

namespace play {

using namespace game::codes;

namespace {

// A resting rolling mummy lies this long; the value above it marks ground gone from under it.
constexpr int kRestTicks = 399;
constexpr int kGroundGone = 500;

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

void giverestingcellsback(game::Game& g) {
  data::World& w = g.world;
  w.enemylist.each([&](const data::enemies& e) {
    // Only a mummy lying at rest holds cells; the saved values of any other are stale.
    if (e.kind == kRollingMummy && e.state == kEnemyResting && e.statetimer > 0)
      givecellsback(w, e);
  });
}

}  // namespace play
