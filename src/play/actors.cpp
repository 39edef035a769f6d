#include "play/actors.h"

#include "shell/game.h"

// Each pass walks its list in creation order, the order every later behaviour relies on. The
// behaviour of each kind of trap, weapon and mummy is added inside these walks by their own
// routines; until then a record of theirs keeps its state.
namespace play {

void updatetraps(shell::Game& g) {
  g.world.traplist.each([](data::traps&) {});
}

void updateweapons(shell::Game& g) {
  g.world.weaponlist.each([](data::weapons&) {});
}

void updateenemies(shell::Game& g) {
  g.world.enemylist.each([](data::enemies&) {});
}

void activatetrap(shell::Game& g) {
  g.world.traplist.each([](data::traps&) {});
}

void doorpassage(shell::Game& g) {
  g.world.traplist.each([](data::traps&) {});
}

}  // namespace play
