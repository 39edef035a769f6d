#include "play/traps.h"

#include "shell/game.h"

namespace play {

void updatetraps(shell::Game& g) {
  g.world.traplist.each([](data::traps&) {});
}

void activatetrap(shell::Game& g) {
  g.world.traplist.each([](data::traps&) {});
}

void doorpassage(shell::Game& g) {
  g.world.traplist.each([](data::traps&) {});
}

}  // namespace play
