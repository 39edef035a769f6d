#include "play/mummies.h"

#include "shell/game.h"

namespace play {

void updateenemies(shell::Game& g) {
  g.world.enemylist.each([](data::enemies&) {});
}

}  // namespace play
