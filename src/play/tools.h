// What the action key does with a tool in hand: throwing a knife or a boomerang, breaking
// through a wall with the drill or the hammer, digging through a floor with the pickaxe or the
// scoop. Every tool but the thrown ones is used up by one use.
#pragma once

namespace game {
struct Game;
}

namespace play {

// The action key with the tool in hand: a throw, or the start of breaking or digging when the
// cells beside the player qualify; otherwise the tool stays in hand.
void usetool(game::Game& g);
// One tick of breaking a wall (player state kBreaking).
void breakwall(game::Game& g);
// One tick of digging a floor (player state kDigging).
void digfloor(game::Game& g);

}  // namespace play
