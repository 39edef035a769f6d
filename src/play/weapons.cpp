#include "play/weapons.h"

#include <cstdlib>

#include "game/codes.h"
#include "game/game.h"
#include "play/gameloop.h"

namespace play {

using namespace game::codes;

namespace {

// A weapon converts between world and room pixels with two pitches: its room-change trigger,
// the catch and its drawing work one pixel short of a room each way (kShortPitchX, kShortPitchY);
// the room change itself and the tile it lands on use the full room.

constexpr int kFlySpeed = 9;    // pixels per tick in flight
constexpr int kFallSpeed = 12;  // pixels per tick falling
constexpr int kSpinTicks = 6;   // ticks a spin frame shows
constexpr int kSpinFrames = 3;
constexpr int kStuckTicks = 40;  // a weapon drops once it has been stuck longer than this
constexpr int kCatchAge = 8;     // a throw cannot return to the hand before this many ticks
constexpr int kHitReach = 11;    // tops further apart than this miss, however the pictures touch

bool solid(int code) {
  return code == kUnbreakable || code == kBreakable;
}

// The cells around the weapon's picture, read once per tick after any room change.
struct Probes {
  int topleft, topright, bottomleft, bottomright, underleft, underright;
};

Probes sample(const data::World& w, const data::weapons& wp) {
  auto at = [&](int px, int py) { return w.stage(px / kTile, py / kTile); };
  return {at(wp.x + 3, wp.y),       at(wp.x + 47, wp.y),     at(wp.x + 3, wp.y + 47),
          at(wp.x + 47, wp.y + 47), at(wp.x + 3, wp.y + 48), at(wp.x + 42, wp.y + 48)};
}

bool leftitsroom(const data::weapons& wp) {
  const int rx = wp.x - wp.roomx * kShortPitchX;
  const int ry = wp.y - wp.roomy * kShortPitchY;
  return rx < 4 || rx > 765 || ry > 575;
}

// Empty hands, a weapon that is not stuck and old enough, and the pictures touching.
void catchweapon(game::Game& g, data::weapons& wp) {
  data::players& p = g.player;
  const data::World& w = g.world;
  if (p.tool != kNoTool || wp.age <= kCatchAge || wp.state == kWeaponStuck || p.state != kStanding)
    return;
  if (!g.rt.ImagesCollide(g.assets.playersprite, p.x + w.roomx * kShortPitchX,
                          p.y + w.roomy * kShortPitchY, p.frame, g.assets.itemsprite, wp.x, wp.y,
                          wp.frame))
    return;
  p.tool = wp.kind + 1;
  wp.state = kWeaponFinished;
  p.frame = p.tool * 12 + p.facing * 4;
}

// A flying weapon sticks at the tile boundary short of the wall. Flying left, any corner
// stops it; flying right only the leading bottom corner or the trailing top one does.
void fly(game::Game& g, data::weapons& wp, const Probes& pr) {
  if (wp.direction == 0) {
    if (solid(pr.bottomleft) || solid(pr.topleft) || solid(pr.bottomright) || solid(pr.topright)) {
      wp.state = kWeaponStuck;
      wp.x = wp.x / kTile * kTile + kTile;
    } else {
      wp.x -= kFlySpeed;
    }
  } else {
    if (solid(pr.bottomright) || solid(pr.topleft)) {
      wp.state = kWeaponStuck;
      wp.x = wp.x / kTile * kTile;
    } else {
      wp.x += kFlySpeed;
    }
  }
  if (wp.soundplayed == 0) {
    wp.soundplayed = 1;
    playsound(g, wp.kind == kItemKnife ? g.assets.sndknife : g.assets.sndboome);
  }
}

// Falls through empty, ladder and hidden cells; a solid cell or the right columns of a ladder
// under both probes turn it back into an item on the tile it is in.
void fall(game::Game& g, data::weapons& wp, const Probes& pr) {
  const bool ladderright = pr.underleft == kLadderRight && pr.underright == kLadderRight;
  if (!solid(pr.underleft) && !solid(pr.underright) && !ladderright) {
    wp.y += kFallSpeed;
    return;
  }
  data::items& it = g.world.itemlist.create();
  it.kind = wp.kind;
  it.roomx = wp.roomx;
  it.roomy = wp.roomy;
  it.frame = wp.kind * 8;
  it.x = (wp.x - wp.roomx * kRoomWidth) / kTile;
  it.y = (wp.y - wp.roomy * kRoomHeight) / kTile;
  wp.state = kWeaponFinished;
  wp.soundplayed = 0;
}

// Every mummy of the level whose picture the weapon touches, in whatever room: a rolling one
// stops and rests as a platform, any other collapses; the weapon sticks in it.
void hits(game::Game& g, data::weapons& wp) {
  g.world.enemylist.each([&](data::enemies& e) {
    if (e.state == kEnemyDead || e.state == kEnemyAppearing) return;
    if (e.kind == kRollingMummy ? e.state != kEnemyMoving : std::abs(e.y - wp.y) >= kHitReach)
      return;
    if (!g.rt.ImagesCollide(g.assets.enemiesprite, e.x, e.y, e.frame, g.assets.itemsprite, wp.x,
                            wp.y, wp.frame))
      return;
    if (e.kind == kRollingMummy) {
      e.x = e.x / kTile * kTile;
      e.state = kEnemyResting;
      e.turns += 1;
    } else {
      e.state = kEnemyDead;
      e.animframe = 0;
      e.turns = 0;
    }
    wp.state = kWeaponStuck;
  });
}

void updateweapon(game::Game& g, data::weapons& wp) {
  wp.spintick += 1;
  if (leftitsroom(wp)) findweaponroom(g, wp);
  const Probes pr = sample(g.world, wp);
  if (wp.spintick == kSpinTicks) {
    wp.spintick = 0;
    wp.animframe = (wp.animframe + 1) % kSpinFrames;
  }
  wp.age += 1;
  catchweapon(g, wp);
  // One step a tick: a weapon that sticks now starts counting its 41 ticks in the next one.
  if (wp.state == kWeaponFlying) {
    fly(g, wp, pr);
  } else if (wp.state == kWeaponStuck) {
    wp.stucktime += 1;
    if (wp.stucktime > kStuckTicks) {
      wp.stucktime = 0;
      wp.state = kWeaponFalling;
    }
  } else if (wp.state == kWeaponFalling) {
    fall(g, wp, pr);
  }
  // A weapon caught or landed this tick is already in the hand or on the floor as an item; it
  // hits nothing more, or it would stick and come back a second time.
  if (wp.state != kWeaponFinished) hits(g, wp);
  if (wp.state == kWeaponFinished) g.world.weaponlist.erase(wp);
}

}  // namespace

void updateweapons(game::Game& g) {
  g.world.weaponlist.each([&](data::weapons& wp) { updateweapon(g, wp); });
}

void findweaponroom(game::Game& g, data::weapons& wp) {
  const data::World& w = g.world;
  const int rx = wp.x - wp.roomx * kRoomWidth;
  const int ry = wp.y - wp.roomy * kRoomHeight;
  if (rx < 4) {
    // Out by the left: the room to the left, or the rightmost one of the row.
    wp.roomx = w.roombeyond(true, wp.roomx, wp.roomy, -1);
    wp.x = 766 + wp.roomx * kShortPitchX;
  } else if (rx > 766) {
    wp.roomx = w.roombeyond(true, wp.roomx, wp.roomy, 1);
    wp.x = 4 + wp.roomx * kShortPitchX;
  }
  if (ry > 575) {
    // Out by the bottom: the room below, or the topmost one of the column.
    wp.roomy = w.roombeyond(false, wp.roomy, wp.roomx, 1);
    wp.y = 4 + wp.roomy * kShortPitchY;
  }
}

}  // namespace play
