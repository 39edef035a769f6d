// The player: reading the controls, the tiles around his body, walking, climbing, jumping,
// falling; and the animation step that carries the longer moves on and draws him.
#pragma once

namespace game {
struct Game;
}

namespace play {

// Reads the tiles around the player's body into the probes of g.play.
void sampleprobes(game::Game& g);
// Last of the tick's updates: the room change, the probes, the controls, walking and climbing,
// and the start of a jump or of a tool's use.
void updateplayer(game::Game& g);
// During drawing: jumps, falls, door passages, digging, leaving and dying go on; then the
// walking animation steps and the player is drawn.
void animateplayer(game::Game& g);
// What a tick out of the player's control (in a jump, a fall, a door, at work) records in live
// play: the direction code held, or for keys held together, which mean nothing there, the falling
// code. A replay of it then holds that direction for the rules that read the keys in those ticks
// (a falling stone, the room change, the walking animation when the move ends).
int heldcode(const game::Game& g);
// The direction the player is driven by this tick: the keys or joystick, or in a replay the
// replayed action code.
int playerdirection(game::Game& g);

}  // namespace play
