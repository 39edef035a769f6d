#include "play/jumping.h"

#include "game/codes.h"
#include "game/game.h"
#include "play/gameloop.h"
#include "play/homeandsteering.h"

namespace play {

using namespace game::codes;

namespace {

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

}  // namespace play
