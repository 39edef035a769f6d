/*
 * Times a mummy's rising and its lying dead with counters kept in its own record; appear leaves
 * the next state to the caller, while liedead restarts the appearing itself through sendhome.
 */
#include "play/homeandsteering.h"

#include "game/codes.h"
#include "game/game.h"
#include "play/gameloop.h"
#include "play/mummies.h"

namespace play {

using namespace game::codes;

namespace {

// A mummy rises again this many ticks after it collapsed.
constexpr int kRegenerate = 400;

}  // namespace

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

bool liedead(game::Game& g, data::enemies& e) {
  if (e.statetimer == 0) playsound(g, g.assets.sndkillenemy);
  e.statetimer += 1;
  if (e.statetimer < 10 && inplayerroom(g, e))
    e.frame = 20;
  else
    e.visible = 0;
  if (e.statetimer != kRegenerate) return false;
  sendhome(e);
  // sendhome leaves this count alone; still at 7 from the last rise, it would end the next
  // appearing on its first tick.
  e.spawnstep = 0;
  return true;
}

}  // namespace play
