#include "play/player.h"

#include "game/codes.h"
#include "game/controls.h"
#include "game/game.h"
#include "play/actors.h"
#include "play/gameloop.h"
#include "play/tools.h"
#include "replay/replay.h"

namespace play {

using namespace game::codes;

namespace {

constexpr int kJumpSteps = 17;    // the last index of the jump tables
constexpr int kLedgeHopped = 30;  // jcounter after a hop onto a ledge: the jump ends at once

bool solid(int code) {
  return code == kUnbreakable || code == kBreakable || code == kHiddenSolid;
}
// Walls a tool can see: the hidden solid cells under trap floors and resting mummies do not
// count as a ceiling.
bool wall(int code) {
  return code == kUnbreakable || code == kBreakable;
}
bool ladder(int code) {
  return code == kLadder || code == kTwoPassLadder;
}
bool ladderorright(int code) {
  return ladder(code) || code == kLadderRight;
}

int standingframe(const data::players& p) {
  return p.tool * 12 + p.facing * 4;
}

// The tile at a room pixel of the room on show; points outside it read the neighbours' cells.
int probe(const game::Game& g, int px, int py) {
  const data::World& w = g.world;
  return w.stage(w.roomx * kRoomCols + px / kTile, w.roomy * kRoomRows + py / kTile);
}

void walk(game::Game& g, int direction) {
  data::players& p = g.player;
  game::PlayState& s = g.play;
  const bool left = direction == kDirLeft;
  record(g, direction);
  if (wall(s.flb) && wall(s.frb)) activatetrap(g);
  // Stepping sideways off a ladder into the open.
  if (s.tl == kEmpty && s.bl == kEmpty && s.tr == kEmpty && s.br == kEmpty) p.state = kStanding;
  const bool blocked = left ? (solid(s.tl) || solid(s.bl) || solid(s.ml))
                            : (solid(s.tr) || solid(s.br) || solid(s.mr));
  if (!blocked) {
    p.facing = left ? 0 : 1;
    p.stepcount += 1;
    s.dx = left ? -12 : 12;
    p.x += left ? -p.xspeed : p.xspeed;
    p.frame = standingframe(p);
    p.lastfacing = p.facing;
  }
  // Off an edge; never right at the room's sides, where the next room takes over.
  if (s.flb == kEmpty && s.frb == kEmpty && s.fall == kEmpty && s.flt == kEmpty &&
      s.frt == kEmpty && p.state == kStanding && p.x > 3 && p.x < 767)
    p.state = kFalling;
}

void facelastway(data::players& p) {
  p.facing = p.lastfacing;
  p.frame = standingframe(p);
}

void climbdown(game::Game& g) {
  data::players& p = g.player;
  game::PlayState& s = g.play;
  record(g, kActionDown);
  if (wall(s.mdown2)) p.y = p.y / kTile * kTile;
  if (s.tl == kEmpty && s.bl == kEmpty && s.ml == kEmpty && s.br == kEmpty && s.tr == kEmpty &&
      s.flb == kEmpty && s.frb == kEmpty && s.fall == kEmpty) {
    facelastway(p);
    p.state = kFalling;
  }
  if (solid(s.mdown2)) {
    // At the foot of the ladder, on the ground.
    facelastway(p);
    p.state = kStanding;
  } else if (ladderorright(s.mdown1) || ladderorright(s.mdown2) || ladder(s.tl) || ladder(s.bl) ||
             ladder(s.ml)) {
    if (p.state != kClimbing) p.x = p.x / kTile * kTile + (ladderorright(s.bld) ? 0 : kTile);
    p.state = kClimbing;
    p.facing = 2;
    p.stepcount += 1;
    p.frame = p.tool * 12 + 8;
    p.y += p.climbspeed;
  }
}

void climbup(game::Game& g) {
  data::players& p = g.player;
  game::PlayState& s = g.play;
  record(g, kActionUp);
  if (wall(s.mup1)) {
    // Head against a ceiling.
    facelastway(p);
    p.state = kStanding;
    p.y = (p.y + 3) / kTile * kTile;
  } else if (ladder(s.mup1) || ladder(s.mup2) || ladder(s.tl) || ladder(s.bl) || ladder(s.ml)) {
    if (p.state != kClimbing) p.x = p.x / kTile * kTile + (ladder(s.bl) ? 0 : kTile);
    p.state = kClimbing;
    p.facing = 2;
    p.stepcount += 1;
    p.y -= p.climbspeed;
    p.frame = p.tool * 12 + 8;
  }
  if (s.bl == kEmpty && s.tl == kEmpty && s.ml == kEmpty && s.br == kEmpty && s.tr == kEmpty) {
    // Climbed out at the top.
    facelastway(p);
    p.state = kStanding;
    p.y = (p.y + 3) / kTile * kTile;
  }
}

void startjump(game::Game& g, int direction, int replayed) {
  data::players& p = g.player;
  playsound(g, g.assets.jumpsound);
  p.state = kJumping;
  g.look.rectjump = 2;
  p.animframe = 0;
  bool recorded = false;
  if (direction == kDirLeft || replayed == kActionJumpLeft) {
    p.facing = 0;
    g.look.rectjump = 0;
    record(g, kActionJumpLeft);
    recorded = true;
  }
  if (direction == kDirRight || replayed == kActionJumpRight) {
    p.facing = 1;
    g.look.rectjump = 1;
    record(g, kActionJumpRight);
    recorded = true;
  }
  if (!recorded) record(g, kActionJumpUp);
  p.frame = p.facing == 0 ? p.jumpframe : p.jumpframe + 1;
}

void jumpstep(game::Game& g) {
  data::players& p = g.player;
  game::PlayState& s = g.play;
  int& rectjump = g.look.rectjump;
  p.stepcount += 1;
  if (p.stepcount > 1) {
    // The tables cover the 18 steps of a jump; after a ledge hop the count is past them.
    const int i = s.jcounter <= kJumpSteps ? s.jcounter : kJumpSteps;
    const int across = g.tables.playerjumpx[static_cast<std::size_t>(i)];
    if (rectjump == 0 && !solid(s.bl) && !solid(s.ml)) p.x -= across;
    if (rectjump == 1 && !solid(s.br) && !solid(s.mr)) p.x += across;
    if (s.jcounter < 10 || !(solid(s.fall) || solid(s.frb) || solid(s.flb)))
      p.y += g.tables.playerjump[static_cast<std::size_t>(i)];
    p.stepcount = 0;
    s.jcounter += 1;
  }
  if (s.jcounter > 5) {
    // Jumping sideways against a one-tile step: hop onto it.
    if (rectjump == 0 && !solid(s.jltb) && solid(s.bl) && !solid(s.ml)) {
      s.jcounter = kLedgeHopped;
      p.x -= 9;
      p.y = p.y / kTile * kTile;
      rectjump = 2;
    } else if (rectjump == 1 && !solid(s.jrtb) && solid(s.br) && !solid(s.mr)) {
      s.jcounter = kLedgeHopped;
      p.x += 9;
      p.y = p.y / kTile * kTile;
      rectjump = 2;
    }
  }
  record(g, heldcode(g));
  if (s.jcounter > kJumpSteps) {
    p.state = kFalling;
    p.frame = p.facing == 0 ? 0 : 4;
    if (s.jcounter < kLedgeHopped && (s.flb != kEmpty || s.frb != kEmpty || s.fall != kEmpty)) {
      playsound(g, g.assets.hitfloor);
      rectjump = 2;
    }
    p.y = p.y / kTile * kTile;
    s.jcounter = 0;
  }
}

// The code a tick of falling records: the direction held, as for any tick out of his control,
// or the falling code when none is.
int fallingcode(const game::Game& g) {
  const int code = heldcode(g);
  return code == kDirNone ? kActionFalling : code;
}

// What a tick records when none of its moves does. A tick whose action key did nothing where he
// stands or climbs must not move him in the replay: idle when no direction was held; with left
// or right held, the jump that way, which fails again as it did (and still holds the direction
// for a door or the room change); with another direction, breaking a wall, an action that again
// does nothing. Any other tick (the fall landing, a death) records the direction held.
int fillercode(int state, int fire, int d) {
  if ((state == kStanding || state == kClimbing) && fire)
    return d == kDirNone    ? kActionIdle
           : d == kDirLeft  ? kActionJumpLeft
           : d == kDirRight ? kActionJumpRight
                            : kActionBreakWall;
  return d <= kDirUp ? d : kActionFalling;
}

void fallstep(game::Game& g) {
  data::players& p = g.player;
  game::PlayState& s = g.play;
  p.falltime += 1;
  if (p.falltime == 20) playsound(g, g.assets.sndfall);
  if (s.flb == kEmpty && s.frb == kEmpty && s.fall == kEmpty) {
    p.y += 12;
    record(g, fallingcode(g));
  } else {
    // Anything under the feet stops a fall, the top of a ladder too.
    playsound(g, g.assets.hitfloor);
    p.state = kStanding;
    s.jcounter = 0;
    p.y = p.y / kTile * kTile;
    p.falltime = 0;
    g.look.rectjump = 2;
  }
}

}  // namespace

void sampleprobes(game::Game& g) {
  const int x = g.player.x, y = g.player.y;
  game::PlayState& s = g.play;
  s.tl = probe(g, x, y);
  s.tr = probe(g, x + 47, y);
  s.bl = probe(g, x, y + 47);
  s.br = probe(g, x + 47, y + 47);
  s.bld = probe(g, x, y + 49);
  s.brd = probe(g, x + 47, y + 49);
  s.ml = probe(g, x, y + 24);
  s.mr = probe(g, x + 47, y + 24);
  s.jlt = probe(g, x + 3, y - 3);
  s.jrt = probe(g, x + 42, y - 3);
  s.jltb = probe(g, x - 9, y - 3);
  s.jrtb = probe(g, x + 48, y - 3);
  s.flt = probe(g, x + 3, y);
  s.frt = probe(g, x + 42, y);
  s.flb = probe(g, x + 3, y + 48);
  s.frb = probe(g, x + 42, y + 48);
  s.mup1 = probe(g, x + 24, y - 3);
  s.mup2 = probe(g, x + 24, y + 47);
  s.mdown1 = probe(g, x + 24, y);
  s.mdown2 = probe(g, x + 24, y + 49);
  s.fall = probe(g, x + 24, y + 48);
}

int heldcode(const game::Game& g) {
  const int d = g.play.tickdirection;
  return d <= kDirUp ? d : kActionFalling;
}

int playerdirection(game::Game& g) {
  return g.run.demomode ? replay::replaycode(g) : game::directioncode(g);
}

void updateplayer(game::Game& g) {
  data::players& p = g.player;
  game::PlayState& s = g.play;
  if ((p.x < 0 || p.x > 760 || p.y < 0 || p.y > 575) && p.state != kJumping) findroom(g);
  sampleprobes(g);

  const bool replaying = g.run.demomode != 0;
  const int d = playerdirection(g);
  s.fire = replaying ? 0 : game::firehit(g);
  s.tickdirection = replaying ? kDirNone : d;
  g.replay.tickfiller = fillercode(p.state, s.fire, d);

  if ((p.state == kStanding || p.state == kClimbing) && s.fire == 0) {
    switch (d) {
      case kDirLeft:
      case kDirRight:
        walk(g, d);
        break;
      case kDirDown:
        climbdown(g);
        break;
      case kDirUp:
        climbup(g);
        break;
      default:
        record(g, kActionIdle);
        break;
    }
  }

  const bool replayedaction = replaying && d >= kActionJumpUp && d <= kActionDigFloor;
  // A replayed jump code stands for the key that started the jump and for every tick of it; in
  // the air it is no key, or a knife picked up in mid-jump would be thrown at once. A throw in
  // the air records its own code.
  const bool replayedjump =
      replaying && d >= kActionJumpUp && d <= kActionJumpRight && p.state == kJumping;
  // Walking out through the exit he is done: the solution ends at the door, so nothing he does
  // there could be replayed.
  if (((s.fire && !replaying) || replayedaction) && p.state != kLeaving) {
    if (p.state == kStanding && p.tool == kNoTool && !wall(s.jlt) && !wall(s.jrt))
      startjump(g, replaying ? kDirNone : d, replaying ? d : kActionIdle);
    else if ((p.state == kStanding || p.tool < kDrill) && !replayedjump)
      usetool(g);
  }
}

void animateplayer(game::Game& g) {
  data::players& p = g.player;
  // One state's step per tick: a jump that ends turns into a fall from the next tick on.
  if (p.state == kJumping) {
    jumpstep(g);
  } else if (p.state == kFalling) {
    fallstep(g);
  } else if (p.state >= kPassingTwoWayLeft && p.state <= kPassingOneWayRight) {
    doorpassage(g);
  } else if (p.state == kBreaking) {
    breakwall(g);
  } else if (p.state == kDigging) {
    digfloor(g);
  } else if (p.state == kLeaving) {
    leaving(g);
  } else if (p.state == kDying) {
    dying(g);
  }

  if (p.state != kJumping) {
    // In a replay the code stands for the keys: idle for none, and a throw, which a solution
    // holds without the direction held with it (the throw itself moves nothing).
    const int code = g.run.demomode ? replay::replaycode(g) : kActionIdle;
    const bool idle = game::directioncode(g) == kDirNone && p.state == kStanding &&
                      (code == kActionIdle || code == kActionThrow);
    if (idle) {
      p.animframe = p.facing == 1 ? 1 : 0;
    } else if (p.stepcount > 7) {
      p.animframe = (p.animframe + 1) % 4;
      p.stepcount = 0;
    }
  }
  if (p.state != kLeaving) g.rt.DrawImage(g.assets.playersprite, p.x, p.y, p.frame + p.animframe);
}

}  // namespace play
