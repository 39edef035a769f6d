#include "play/tools.h"

#include "game/codes.h"
#include "game/game.h"
#include "play/gameloop.h"
#include "play/player.h"

namespace play {

using namespace game::codes;

namespace {

constexpr int kStepTicks = 15;  // ticks of one crumbling step; three steps take a layer

// A cell of the room on show, in tiles.
int cell(const game::Game& g, int c, int r) {
  const data::World& w = g.world;
  return w.stage(w.roomx * kRoomCols + c, w.roomy * kRoomRows + r);
}
void clearcell(game::Game& g, int c, int r) {
  data::World& w = g.world;
  w.setstage(w.roomx * kRoomCols + c, w.roomy * kRoomRows + r, kEmpty);
}
bool breakable(const game::Game& g, int c, int r) {
  return cell(g, c, r) == kBreakable;
}

void startwork(game::Game& g, int frame, int state, int action) {
  data::players& p = g.player;
  p.frame = frame;
  p.state = state;
  p.tool += kAtWork;
  // The tick the work starts records its code; the ticks of work after it, the keys held.
  record(g, action);
}

void throwweapon(game::Game& g) {
  data::players& p = g.player;
  const data::World& w = g.world;
  data::weapons& wp = g.world.weaponlist.create();
  const bool knife = p.tool == kKnife;
  wp.kind = knife ? kItemKnife : kItemBoomerang;
  wp.direction = p.lastfacing;
  wp.frame = knife ? 56 : 59;
  wp.state = kWeaponFlying;
  wp.roomx = w.roomx;
  wp.roomy = w.roomy;
  if (knife) {
    wp.startx = p.x;
    wp.starty = p.y;
  }
  wp.x = p.x + w.roomx * kRoomWidth;
  wp.y = p.y + w.roomy * kRoomHeight;
  p.tool = kNoTool;
  p.frame = p.lastfacing * 4;
  record(g, kActionThrow);
}

// Drill and hammer: the breakable column the body is pressed into, two cells high. The drill
// goes a second column deep when the wall is that thick.
void startbreaking(game::Game& g) {
  data::players& p = g.player;
  game::PlayState& s = g.play;
  const int c = p.x / kTile, r = p.y / kTile;
  const bool drill = p.tool == kDrill;
  if (p.lastfacing == 0 && s.tl == kBreakable && s.bl == kBreakable) {
    s.deep = drill && breakable(g, c - 1, r) && breakable(g, c - 1, r + 1) ? 2 : 1;
    startwork(g, drill ? 84 : 92, kBreaking, kActionBreakWall);
  } else if (p.lastfacing == 1 && s.tr == kBreakable && s.br == kBreakable) {
    s.deep = drill && breakable(g, c + 3, r) && breakable(g, c + 3, r + 1) ? 2 : 1;
    startwork(g, drill ? 88 : 96, kBreaking, kActionBreakWall);
  }
}

// Pickaxe and scoop: the breakable floor two cells wide beside the feet; the pickaxe goes a
// second row deep when the floor is that thick.
void startdigging(game::Game& g) {
  data::players& p = g.player;
  game::PlayState& s = g.play;
  const int c = p.x / kTile, r = p.y / kTile;
  const bool pickaxe = p.tool == kPickaxe;
  s.deep = 1;
  if (p.lastfacing == 0 && breakable(g, c, r + 2) && breakable(g, c - 1, r + 2)) {
    if (pickaxe && breakable(g, c, r + 3) && breakable(g, c - 1, r + 3)) s.deep = 2;
    startwork(g, pickaxe ? 100 : 108, kDigging, kActionDigFloor);
  } else if (p.lastfacing == 1 && breakable(g, c + 2, r + 2) && breakable(g, c + 3, r + 2)) {
    if (pickaxe && breakable(g, c + 2, r + 3) && breakable(g, c + 3, r + 3)) s.deep = 2;
    startwork(g, pickaxe ? 104 : 112, kDigging, kActionDigFloor);
  }
}

// The step counting shared by breaking and digging. `step` moves the player into the opening
// when the first layer is through (walls only). Returns after ending the work when it is done.
void worktick(game::Game& g, bool stepinto) {
  data::players& p = g.player;
  game::PlayState& s = g.play;
  s.digingtimer += 1;
  if (s.digingtimer == kStepTicks) {
    s.digingtimer = 0;
    s.digingcounter += 1;
    s.digframe = (s.digframe + 1) % 3;
    if (s.digingcounter == 3 && stepinto) p.x += p.facing == 0 ? -kTile : kTile;
  }
  if (s.digingcounter > 5 || (s.digingcounter > 2 && s.deep == 1)) {
    p.tool = kNoTool;
    p.state = kStanding;
    s.digingcounter = 0;
    s.digframe = 0;
    p.frame = p.facing * 4;
  }
  p.stepcount += 2;
}

bool layerinwork(const game::PlayState& s) {
  return s.digingcounter < 3 || s.deep == 2;
}

bool soundstep(const game::PlayState& s) {
  return (s.digingcounter == 0 || s.digingcounter == 3) && s.digingtimer == 0;
}

}  // namespace

void usetool(game::Game& g) {
  data::players& p = g.player;
  g.play.showtip = 0;
  if (g.run.demomode) {
    g.rt.FreeImage(g.assets.tip);
    g.assets.tip = g.rt.CopyImage(g.assets.replay);
  }
  switch (p.tool) {
    case kKnife:
    case kBoomerang:
      throwweapon(g);
      break;
    case kDrill:
    case kHammer:
      startbreaking(g);
      break;
    case kPickaxe:
    case kScoop:
      startdigging(g);
      break;
    default:
      break;
  }
}

void breakwall(game::Game& g) {
  data::players& p = g.player;
  game::PlayState& s = g.play;
  record(g, heldcode(g));
  // The second layer is the column after the first, reached by the step into the opening.
  if (layerinwork(s)) {
    const int c = p.x / kTile, r = p.y / kTile;
    const int theme = g.world.worldtheme;
    if (p.lastfacing == 0) {
      clearcell(g, c, r);
      clearcell(g, c, r + 1);
      g.rt.DrawImage(g.assets.hdigblock, c * kTile, r * kTile, theme * 6 + s.digframe);
    } else {
      clearcell(g, c + 2, r);
      clearcell(g, c + 2, r + 1);
      g.rt.DrawImage(g.assets.hdigblock, (c + 2) * kTile, r * kTile, theme * 6 + 3 + s.digframe);
    }
  }
  if (soundstep(s))
    playsound(g, p.tool == kDrill + kAtWork ? g.assets.snddrill : g.assets.sndhammer);
  worktick(g, true);
}

void digfloor(game::Game& g) {
  data::players& p = g.player;
  game::PlayState& s = g.play;
  record(g, heldcode(g));
  // The player stays put; the second layer is the row under the first.
  if (layerinwork(s)) {
    const int c = p.x / kTile, r = p.y / kTile + (s.digingcounter < 3 ? 2 : 3);
    const int first = p.lastfacing == 0 ? c - 1 : c + 2;
    clearcell(g, first, r);
    clearcell(g, first + 1, r);
    g.rt.DrawImage(g.assets.vdigblock, first * kTile, r * kTile,
                   g.world.worldtheme * 3 + s.digframe);
  }
  if (soundstep(s))
    playsound(g, p.tool == kPickaxe + kAtWork ? g.assets.sndpick : g.assets.sndscoop);
  worktick(g, false);
}

}  // namespace play
