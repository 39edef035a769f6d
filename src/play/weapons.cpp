#include "play/weapons.h"

#include "shell/game.h"

namespace play {

void updateweapons(shell::Game& g) {
  g.world.weaponlist.each([](data::weapons&) {});
}

}  // namespace play
