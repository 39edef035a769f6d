#include "play/gameloop.h"

#include "game/codes.h"
#include "game/controls.h"
#include "game/game.h"
#include "game/progress.h"
#include "game/quit.h"
#include "game/screen.h"
#include "platform/keys.h"
#include "play/actors.h"
#include "play/player.h"
#include "play/rolling.h"
#include "render/overlays.h"
#include "render/stage.h"
#include "render/text.h"
#include "replay/replay.h"

namespace play {

using namespace game::codes;

namespace {

namespace key = platform::key;

// The play keys, F1 to F10 in a row of scancodes.
constexpr int kF1 = key::kF1, kF2 = kF1 + 1, kF3 = kF1 + 2, kF4 = kF1 + 3, kF5 = kF1 + 4,
              kF6 = kF1 + 5, kF7 = kF1 + 6, kF8 = kF1 + 7, kF9 = kF1 + 8, kF10 = key::kF10;

constexpr int kFlashTicks = 149;  // the panel flashes until the count passes this
constexpr int kBonusLife = 5000;

bool onshow(const data::World& w, int rx, int ry) {
  return rx == w.roomx && ry == w.roomy;
}

// A direction for the room change: its key held now, or in a replay the replayed code.
bool held(game::Game& g, int direction) {
  const game::Keys& k = g.keys;
  bool down = false;
  if (g.shell.control == 0) {
    const int keys[] = {0, k.leftarrow, k.rightarrow, k.downarrow, k.uparrow};
    down = g.rt.KeyDown(keys[direction]);
  } else {
    down = game::directioncode(g) == direction;
  }
  return down || replayheld(g, direction);
}

// The picture the panel shows for a tool just taken.
platform::Image toolpicture(const game::Assets& a, int tool) {
  switch (tool) {
    case kDrill:
      return a.drill;
    case kHammer:
      return a.hammer;
    case kPickaxe:
      return a.pick;
    case kScoop:
      return a.shovel;
    default:
      return a.knife;
  }
}

void settip(game::Game& g, platform::Image picture) {
  g.rt.FreeImage(g.assets.tip);
  g.assets.tip = g.rt.CopyImage(picture);
}

void restoreframe(data::players& p) {
  p.frame = p.tool * 12 + p.facing * 4;
}

// F1 and F2 (and the window losing the focus): the game stands still over its last frame until
// F1, F2 or Esc; the key that ends it does nothing else.
void pause(game::Game& g) {
  platform::Runtime& rt = g.rt;
  data::players& p = g.player;
  rt.FlushKeys();
  const platform::Image last = rt.CopyImage(g.assets.bufferimg);
  for (;;) {
    rt.DrawBlock(last, -16, 0);
    rt.DrawImage(g.assets.playersprite, p.x, p.y, p.facing == 0 ? 0 : 5);
    if (g.play.help)
      rt.DrawImage(g.assets.f1_help, 300, 175);
    else
      render::flashingmsg(g, "% PAUSE %", 100, 0, 290, 1, 0);
    game::showbuffer(g);
    const bool f1 = rt.KeyHit(kF1) > 0;
    const bool f2 = rt.KeyHit(kF2) > 0;
    const bool esc = rt.KeyHit(key::kEsc) > 0;
    rt.FocusLost();  // leaving again while paused changes nothing
    if (f1 || f2 || esc) break;
  }
  rt.FreeImage(last);
  g.play.help = 0;
  g.look.pausecounter = 0;
  rt.ResumeChannel(g.shell.song);
  restoreframe(p);
}

void togglevolume(float& volume, float restore) {
  if (volume > 0)
    volume = 0;
  else
    volume = restore > 0 ? restore : 0.8f;
}

void playkeys(game::Game& g) {
  platform::Runtime& rt = g.rt;
  data::players& p = g.player;
  game::Shell& s = g.shell;
  if (rt.KeyHit(kF1)) {
    g.play.help = 1;
    pause(g);
  }
  // Another window taking the focus pauses as F2 does, so nothing happens while the player is
  // away; the game stays paused when they come back, until they press a key.
  const bool away = rt.FocusLost();
  if (rt.KeyHit(kF2) || away) {
    rt.PauseChannel(s.song);
    pause(g);
  }
  if (rt.KeyHit(kF3)) {
    rt.FlushKeys();
    g.play.roomxx = g.world.roomx;
    g.play.roomyy = g.world.roomy;
    for (;;) {
      render::drawmap(g);
      const bool f3 = rt.KeyHit(kF3) > 0;
      const bool esc = rt.KeyHit(key::kEsc) > 0;
      if (f3 || esc) break;
    }
  }
  if (rt.KeyHit(kF4) && s.difficulity != kHard) g.run.showgrid = g.run.showgrid ? 0 : 1;
  if (rt.KeyHit(kF5)) {
    p.state = kDying;
    p.lives -= 1;
  }
  if (rt.KeyHit(kF6)) {
    togglevolume(s.musicvol, s.tmpmusicvol);
    rt.ChannelVolume(s.song, s.musicvol);
  }
  if (rt.KeyHit(kF7)) {
    togglevolume(s.sfxvol, s.tmpsfxvol);
    rt.ChannelVolume(s.sfx, s.sfxvol);
  }
  const bool f9 = rt.KeyHit(kF9) > 0;
  const bool f10 = rt.KeyHit(kF10) > 0;
  if (g.run.cantfly == 0) {
    if (f9) {
      p.tool = (p.tool + 1) % 7;
      restoreframe(p);
    }
    if (f10) {
      p.tool = kNoTool;
      restoreframe(p);
    }
  }
}

// The last gold: the panel flashes in the colour left set by the room's drawing.
void panelflash(game::Game& g) {
  game::PlayState& s = g.play;
  if (!s.dooropened || g.run.tutorial) return;
  s.flashcounter += 1;
  if (s.flashcounter % 2 == 0) g.rt.Rect(0, 576, 768, 24, 1);
  if (s.flashcounter > kFlashTicks) {
    s.dooropened = 0;
    s.flashcounter = 0;
    g.rt.ResumeChannel(g.shell.song);
  }
}

void roomsgrid(game::Game& g) {
  if (g.run.showgrid != 1 || g.shell.difficulity == kHard) return;
  platform::Runtime& rt = g.rt;
  const data::World& w = g.world;
  // The grid keeps out of the player's half of the room.
  const int left = g.player.x < 384 ? 696 : 25, top = 25;
  // Undrawn, only the colour the grid leaves set stays.
  for (int c = 0; c < kRoomsAcross && rt.DrawingOn(); ++c)
    for (int r = 0; r < kRoomsDown; ++r) {
      const bool there = w.room(c, r) != 0;
      if (there)
        rt.Color(0, 255, 0);
      else
        rt.Color(255, 255, 255);
      rt.Rect(left + c * 8, top + r * 8, 7, 7, there ? 1 : 0);
    }
  rt.Color(255, 0, 0);
  rt.Rect(left + w.roomx * 8, top + w.roomy * 8, 7, 7, 1);
}

}  // namespace

void playsound(game::Game& g, platform::Sound s) {
  g.shell.sfx = g.rt.PlaySound(s);
  g.rt.ChannelVolume(g.shell.sfx, g.shell.sfxvol);
}

bool replayheld(game::Game& g, int direction) {
  if (!g.run.demomode) return false;
  const int code = replay::replaycode(g);
  if (code == direction) return true;
  // A jump to the left or right was started with that direction held; in the air the code only
  // marks the jump's ticks.
  return g.player.state != kJumping && ((direction == kDirLeft && code == kActionJumpLeft) ||
                                        (direction == kDirRight && code == kActionJumpRight));
}

void record(game::Game& g, int code) {
  game::ReplayState& r = g.replay;
  r.actiontype = code;
  // A replay reads one code per tick, so a tick records one code: the first, which is the one
  // the tick's controls chose (the walk before the fall it leads into, the throw in mid-fall).
  // Later calls in the tick only set the current action, which a jump or a door passage goes on
  // recording.
  if (g.run.demomode || r.tickrecorded) return;
  r.tickrecorded = 1;
  replay::recordaction(g);
}

void closetick(game::Game& g) {
  game::ReplayState& r = g.replay;
  // After the exit nothing more goes in: the exit's code ends the solution.
  if (!g.run.demomode && !r.tickrecorded && r.lastactiontype != kActionExit &&
      g.player.state != kLeaving) {
    const int current = r.actiontype;
    record(g, r.tickfiller);
    r.actiontype = current;
  }
  r.tickrecorded = 0;
}

void resetall(game::Game& g) {
  g.world.enemylist.each([](data::enemies& e) {
    e.spawnstep = e.statetimer = e.falltime = e.jumpstep = e.turns = e.walktime = e.movetick = 0;
  });
  g.world.traplist.each([](data::traps& t) { t.tick = t.step = t.touching = 0; });
  g.world.weaponlist.each(
      [](data::weapons& w) { w.spintick = w.animframe = w.stucktime = w.soundplayed = w.age = 0; });
  data::players& p = g.player;
  // The walking animation, its step count and the last facing start afresh too: carried over
  // from a death or from the level before, they would make a solution replay differently from
  // the run that recorded it.
  p.animframe = 0;
  p.stepcount = 0;
  p.lastfacing = 0;
  p.frame = 5;
  p.falltime = 0;
  p.dietimer = 0;
  p.state = kStanding;
  p.tool = kNoTool;
  p.facing = 1;
  p.jumpframe = 124;
  g.game.state = kStatePlay;
  g.play.jcounter = 0;
  // How far a push looks ahead and the way of the last jump are left by the last moves, and a
  // death in the middle of digging or breaking leaves the work half counted; a new start has
  // taken no step, made no jump and done no work.
  g.play.dx = 0;
  g.look.rectjump = 0;
  // An exit cut short (F8 while he walks out) would start the next exit part way through.
  g.exitdoor.exittimer = 0;
  g.exitdoor.exitstep = 0;
  g.play.deep = 0;
  g.play.digingtimer = 0;
  g.play.digingcounter = 0;
  g.play.digframe = 0;
  g.look.pausecounter = 0;
  g.play.flashcounter = 0;
  g.play.showtip = 0;
  g.replay = game::ReplayState{};
}

void updategame(game::Game& g) {
  platform::Runtime& rt = g.rt;
  // The level's music loops by starting again whenever it has ended, except while the player
  // leaves or dies and while the panel flashes for the last gold.
  if (!rt.ChannelPlaying(g.shell.song) && g.player.state != kLeaving && g.player.state != kDying &&
      g.play.dooropened == 0) {
    g.shell.song = rt.PlayMusic("Music\\" + g.run.sng);
    rt.ChannelVolume(g.shell.song, g.shell.musicvol);
  }
  updatetraps(g);
  pickitems(g);
  testexitdoor(g);
  updateweapons(g);
  updateenemies(g);
  updateplayer(g);
}

void rendergame(game::Game& g) {
  platform::Runtime& rt = g.rt;
  data::World& w = g.world;
  render::renderback(g);
  render::renderdecoration(g);
  render::renderblocks(g, w.roomx * kRoomCols, w.roomy * kRoomRows, w.worldtheme);
  render::renderexitdoor(g);
  render::renderitems(g);
  render::rendertraps(g);
  render::renderweapons(g);
  render::renderenemiesg(g);
  animateplayer(g);
  closetick(g);
  render::renderpanel(g);
  panelflash(g);
  if (g.run.demomode)
    replay::replaystep(g);
  else
    playkeys(g);
  if (rt.KeyHit(kF8) && !g.run.tutorial) {
    settip(g, g.assets.replay);
    g.run.demomode = g.run.demomode ? 0 : 1;
    g.shell.difficulity = kNormal;
    g.game.levelno -= 1;
    g.game.state = kStateNextLevel;
  }
  roomsgrid(g);
  if (rt.KeyHit(key::kEsc)) game::quit(g);
  game::showbuffer(g);
}

void findroom(game::Game& g) {
  data::players& p = g.player;
  data::World& w = g.world;
  // Only the immediate neighbour counts; without one the player comes round to the far end
  // of the row or column, which may be the room he left.
  if (p.x < 0 && held(g, kDirLeft)) {
    p.x = 760;
    w.roomx = w.roombeyond(true, w.roomx, w.roomy, -1);
  } else if (p.x > 760 && held(g, kDirRight)) {
    p.x = 4;
    w.roomx = w.roombeyond(true, w.roomx, w.roomy, 1);
  }
  if (p.y < 0 && held(g, kDirUp)) {
    p.y = 571;
    w.roomy = w.roombeyond(false, w.roomy, w.roomx, -1);
  } else if (p.y > 575 && (held(g, kDirDown) || p.state == kFalling)) {
    p.y = 4;
    w.roomy = w.roombeyond(false, w.roomy, w.roomx, 1);
  }
}

void pickitems(game::Game& g) {
  platform::Runtime& rt = g.rt;
  data::World& w = g.world;
  data::players& p = g.player;
  data::exitdoors& door = g.exitdoor;
  w.itemlist.each([&](data::items& it) {
    if (!onshow(w, it.roomx, it.roomy)) return;
    // Every item has the same shape as the first frame of the strip.
    if (!rt.ImagesCollide(g.assets.playersprite, p.x, p.y, p.frame, g.assets.itemsprite,
                          it.x * kTile, it.y * kTile, 0))
      return;
    if (it.kind == kItemGold) {
      p.score += 500;
      p.bonuspoints += 500;
      door.goldleft -= 1;
      if (door.goldleft == 0) {
        door.doorstate = kExitOpen;
        g.play.dooropened = 1;
        rt.PauseChannel(g.shell.song);
        playsound(g, g.assets.sndallgold);
      } else {
        playsound(g, g.assets.sndgold);
      }
      w.itemlist.erase(it);
      return;
    }
    // Tools go only into an empty hand; knives and boomerangs score nothing.
    if (it.kind > kItemBoomerang && p.tool == kNoTool) {
      p.score += 100;
      p.bonuspoints += 100;
    }
    if (p.tool == kNoTool) {
      p.tool = it.frame / 8 + 1;
      restoreframe(p);
      playsound(g, g.assets.snditem);
      w.itemlist.erase(it);
      g.play.showtip = 1;
      settip(g, toolpicture(g.assets, p.tool));
    }
    // The extra life waits for the touch of a tool or weapon once the points are there.
    if (p.bonuspoints >= kBonusLife) {
      p.lives += 1;
      p.bonuspoints = 0;
    }
  });
}

void testexitdoor(game::Game& g) {
  platform::Runtime& rt = g.rt;
  data::players& p = g.player;
  data::exitdoors& d = g.exitdoor;
  const int dx = p.x - d.x * kTile, dy = p.y - d.y * kTile;
  if (p.state == kLeaving || d.doorstate != kExitOpen || !onshow(g.world, d.roomx, d.roomy)) return;
  if (dx < 22 || dx > 26 || dy < 45) return;
  if (!rt.ImagesCollide(g.assets.playersprite, p.x, p.y, p.frame, g.assets.xdoor, d.x * kTile,
                        d.y * kTile, d.goldleft))
    return;
  d.doorstate = kExitClosed;
  d.exittimer = 29;
  p.state = kLeaving;
  rt.StopChannel(g.shell.sfx);
  rt.StopChannel(g.shell.song);
  record(g, kActionExit);
}

void leaving(game::Game& g) {
  data::exitdoors& d = g.exitdoor;
  data::World& w = g.world;
  d.doorstate = kExitLeaving;
  g.play.dooropened = 0;
  d.exittimer += 1;
  if (d.exitstep < 2) {
    // A resting rolling mummy holds the cells it lies on; they go back first.
    giverestingcellsback(g);
    w.enemylist.each([&](data::enemies& e) { w.enemylist.erase(e); });
  }
  // The door shows frames 17 to 30, one every 25 ticks.
  if (d.exittimer > 24) {
    d.exittimer = 0;
    d.goldleft = d.exitstep + 17;
    d.exitstep += 1;
  }
  if (d.exitstep == 1 && d.exittimer == 1) playsound(g, g.assets.sndexiting);
  if (d.exitstep > 13) {
    d.exittimer = 0;
    d.exitstep = 0;
    // Completing the level also writes a user level's solution, when it was played live.
    levelcompleted(g);
  }
}

void levelcompleted(game::Game& g) {
  g.world.weaponlist.clear();
  platform::WriteResult solution;
  if (g.run.demomode == 0 && g.run.user == 1) solution = replay::savereplay(g);
  g.game.state = kStateNextLevel;
  g.run.demomode = 0;
  if (g.run.tutorial && g.run.tutno >= kTutorials) g.game.state = kStateMainMenu;
  // Only a shipped level is marked done, but the progress file is written at every completion,
  // so a missing or shortened one is made whole again by whatever level is finished next.
  if (g.run.user == 0 && g.game.levelno >= 1 && g.game.levelno <= kShippedLevels)
    g.played[g.game.levelno] = g.game.levelno;
  const platform::WriteResult progress = game::writeprogress(g);
  // What is on the disk stays as it was and what was won holds for this run; the player is told
  // on the next screen.
  if (!solution && !progress)
    g.shell.writenote = platform::unsavednote("solution and progress", progress);
  else if (!solution)
    g.shell.writenote = platform::unsavednote("solution", solution);
  else if (!progress)
    g.shell.writenote = platform::unsavednote("progress", progress);
  g.rt.FlushKeys();
}

void dying(game::Game& g) {
  data::players& p = g.player;
  platform::Runtime& rt = g.rt;
  p.frame = 126;
  if (p.dietimer == 0) {
    playsound(g, g.assets.sndkilled);
    rt.StopChannel(g.shell.song);
  }
  p.stepcount += 1;
  if (p.stepcount > 7) {
    p.stepcount = 0;
    p.animframe = (p.animframe + 1) % 4;
  }
  p.dietimer += 1;
  if (p.dietimer > 99) {
    p.frame = 123;  // lying still
    p.animframe = 0;
  }
  if (p.dietimer > 150) {
    p.dietimer = 0;
    g.game.levelno -= 1;  // the level sequence adds it back and plays the level again
    g.game.state = kStateNextLevel;
    p.frame = 123;
    if (p.lives < 1 && g.shell.difficulity == kHard) {
      g.game.state = kStateGameOver;
      g.run.user = 0;
    } else {
      p.lives = 1;
    }
  }
}

}  // namespace play
