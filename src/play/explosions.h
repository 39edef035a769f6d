// Fireworks: bursts of 2 x 2-pixel sparks that fly out of a point, slow down, fall, and fade from
// white through yellow and red to black. The closing screen after the last level uses them.
#pragma once

namespace game {
struct Game;
}

namespace play {

// Bursts `count` sparks out of screen point (x, y) in random directions; the fastest fly
// `speed` / 10 pixels per update along each axis.
void makeexplosion(game::Game& g, int x, int y, int speed, int count);
// Moves, draws and fades every spark once, into the current buffer; removes the burnt-out ones
// and those that left the screen sideways or at the bottom.
void updateexplosion(game::Game& g);

}  // namespace play
