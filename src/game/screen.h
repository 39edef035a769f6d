// The steps every screen takes with the picture: showing the off-screen picture, the play frame,
// and the loading bar's step at start-up.
#pragma once

namespace game {

struct Game;

// Copies the off-screen picture bufferimg to the back buffer and flips: the end of every frame.
void showbuffer(Game& g);
// The play frame: origin (16, 0) with the 768 x 600 clip, used by play, the choosers and the
// level screens.
void playframe(Game& g);
// One step of the loading bar under the intro (two pixels), shown at once in a window.
void loadingstep(Game& g);

}  // namespace game
