/*
 * Copies the finished off-screen picture forward and sets how the shared runtime draws.
 */
#include "game/screen.h"

#include "game/game.h"

namespace game {

void showbuffer(Game& g) {
  platform::Runtime& rt = g.rt;
  rt.CopyRect(0, 0, 800, 600, 0, 0, rt.ImageBuffer(g.assets.bufferimg), rt.BackBuffer());
  rt.Flip();
}

void playframe(Game& g) {
  g.rt.Viewport(16, 0, 768, 600);
  g.rt.Origin(16, 0);
}

void loadingstep(Game& g) {
  platform::Runtime& rt = g.rt;
  const int load = g.shell.load;
  // With load at 10, the strip lands at x 353 with red 235, then load becomes 12.
  rt.Color(255 - 2 * load, 0, 255);
  rt.Rect(343 + load, 551, 2, 11, 1);
  g.shell.load += 2;
  if (g.shell.mode == 1 || g.shell.mode == 2) rt.Flip();
}

}  // namespace game
