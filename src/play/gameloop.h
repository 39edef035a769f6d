// One level being played: the per-level reset and the tick of update and drawing.
#pragma once

namespace shell {
struct Game;
}

namespace play {

// Resets the per-level play state before a stage is loaded, and sets the state to play.
void resetall(shell::Game& g);
// One tick: the moving parts of the level.
void updategame(shell::Game& g);
// One frame: the room, the panel, the play keys; ends with the flip.
void rendergame(shell::Game& g);

}  // namespace play
