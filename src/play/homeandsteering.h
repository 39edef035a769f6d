// What the rolling and the jumping mummy share: coming out of nowhere at home, lying dead until
// they rise there again, and what they move by: the cells under world pixels, the player's
// position they steer by, and lining up with the tile grid.
#pragma once

#include "data/records.h"
#include "data/world.h"
#include "game/codes.h"
#include "game/game.h"

namespace play {

// The cell under a world pixel.
inline int probe(const data::World& w, int px, int py) {
  return w.stage(px / game::kTile, py / game::kTile);
}

// A wall to both kinds; neither sees the hidden solid cells as one.
inline bool brick(int code) {
  return code == game::kUnbreakable || code == game::kBreakable;
}

inline bool inplayerroom(const game::Game& g, const data::enemies& e) {
  return e.roomx == g.world.roomx && e.roomy == g.world.roomy;
}

// The player's world position as the mummies steer by it.
inline int steerx(const game::Game& g) {
  return g.player.x + g.world.roomx * game::kRoomWidth;
}
inline int steery(const game::Game& g) {
  return g.player.y + g.world.roomy * game::kRoomHeight;
}

inline void toggle(int& animframe) {
  animframe = animframe == 0 ? 1 : 0;
}

// Down to the tile boundary at or before a world pixel.
inline int snap(int v) {
  return v / game::kTile * game::kTile;
}

// Both kinds come out of nowhere at their home: visible from the first tick, 140 ticks long.
// Returns true on the tick the appearing ends.
bool appear(game::Game& g, data::enemies& e);

// Collapsed: shown for nine ticks in the player's room, then hidden until it rises at home.
// Returns true on the tick it is back home.
bool liedead(game::Game& g, data::enemies& e);

}  // namespace play
