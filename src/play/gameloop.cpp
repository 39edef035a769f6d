#include "play/gameloop.h"

#include "render/stage.h"
#include "shell/game.h"
#include "shell/statemachine.h"

namespace play {

void resetall(shell::Game& g) {
  g.world.enemylist.each([](data::enemies& e) {
    e.spawnstep = e.statetimer = e.falltime = e.jumpstep = e.turns = e.walktime = e.movetick = 0;
  });
  g.world.traplist.each([](data::traps& t) { t.tick = t.step = t.touching = 0; });
  g.world.weaponlist.each([](data::weapons& w) {
    w.spintick = w.animframe = w.stucktime = w.soundplayed = w.age = 0;
  });
  data::players& p = g.player;
  p.frame = 5;
  p.falltime = 0;
  p.dietimer = 0;
  p.state = 0;
  p.tool = 0;
  p.facing = 1;
  p.jumpframe = 124;
  g.game.state = shell::kStatePlay;
  g.look.pausecounter = 0;
  g.play.flashcounter = 0;
  g.play.showtip = 0;
}

void updategame(shell::Game& g) {
  platform::Runtime& rt = g.rt;
  // The level's music loops by starting again whenever it has ended, except while the player
  // leaves or dies and while the panel flashes for the last gold.
  if (!rt.ChannelPlaying(g.shell.song) && g.player.state != 26 && g.player.state != 16 &&
      g.play.dooropened == 0) {
    g.shell.song = rt.PlayMusic("Music\\" + g.run.sng);
    rt.ChannelVolume(g.shell.song, g.shell.musicvol);
  }
}

void rendergame(shell::Game& g) {
  platform::Runtime& rt = g.rt;
  data::World& w = g.world;
  render::renderback(g);
  render::renderdecoration(g);
  render::renderblocks(g, w.roomx * data::kRoomCols, w.roomy * data::kRoomRows, w.worldtheme);
  render::renderexitdoor(g);
  render::renderitems(g);
  render::rendertraps(g);
  render::renderweapons(g);
  render::renderenemiesg(g);
  // The player stands where the level starts him until he can move.
  if (g.player.state != 26)
    rt.DrawImage(g.assets.playersprite, g.player.x, g.player.y, g.player.frame + g.player.animframe);
  render::renderpanel(g);
  if (rt.KeyHit(platform::key::kEsc)) shell::quit(g);
  rt.CopyRect(0, 0, 800, 600, 0, 0, rt.ImageBuffer(g.assets.bufferimg), rt.BackBuffer());
  rt.Flip();
}

}  // namespace play
