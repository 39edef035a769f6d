// What the action key does with a tool in hand: throwing a knife or a boomerang, breaking
// through a wall with the drill or the hammer, digging through a floor with the pickaxe or the
// scoop. Every tool but the thrown ones is used up by one use.
#pragma once

namespace game {
struct Game;
}

namespace play {

// Tool codes; a drill, hammer, pickaxe or scoop at work reads 4 more.
inline constexpr int kKnife = 1;
inline constexpr int kBoomerang = 2;
inline constexpr int kDrill = 3;
inline constexpr int kHammer = 4;
inline constexpr int kPickaxe = 5;
inline constexpr int kScoop = 6;
inline constexpr int kAtWork = 4;

// The action key with the tool in hand: a throw, or the start of breaking or digging when the
// cells beside the player qualify; otherwise the tool stays in hand.
void usetool(game::Game& g);
// One tick of breaking a wall (player state 9).
void breakwall(game::Game& g);
// One tick of digging a floor (player state 11).
void digfloor(game::Game& g);

}  // namespace play
