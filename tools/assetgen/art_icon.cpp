// The desktop icon: Ruzo in a doorway of sandstone bricks, as the menu and the launchers show
// the game. Drawn from the game's own strips so it always looks like the game.
#include "art.h"

namespace assetgen {

Picture buildIcon(const Atlas& a, int size) {
  Picture icon(size, size, rgb(150, 104, 58));
  // A wall of the first brick tile, offset every other row as a wall is laid.
  const Picture& brick = a.bricks.at(0);
  for (int y = 0, row = 0; y < size; y += brick.height(), ++row)
    for (int x = (row % 2) ? -brick.width() / 2 : 0; x < size; x += brick.width())
      icon.blit(brick, x, y);
  // The dark doorway Ruzo stands in, with a lit sill.
  const int doorW = size * 5 / 8, doorH = size * 13 / 16;
  const int doorX = (size - doorW) / 2, doorY = size - doorH - size / 16;
  icon.vgradient(doorX, doorY, doorW, doorH, rgb(40, 28, 20), rgb(12, 8, 6));
  icon.fillRect(doorX - size / 32, doorY + doorH, doorW + size / 16, size / 16, rgb(214, 170, 96));
  // Ruzo himself, standing, shrunk to fill the doorway.
  const Picture& ruzo = a.player.at(0);
  const int h = doorH - size / 16;
  const int w = ruzo.width() * h / ruzo.height();
  icon.blit(shrink(ruzo, w, h), (size - w) / 2, doorY + doorH - h);
  // A raised edge all round, light at the top left.
  for (int i = 0; i < size / 32; ++i) {
    icon.fillRect(i, i, size - 2 * i, 1, rgb(240, 200, 120));
    icon.fillRect(i, i, 1, size - 2 * i, rgb(240, 200, 120));
    icon.fillRect(i, size - 1 - i, size - 2 * i, 1, rgb(90, 60, 30));
    icon.fillRect(size - 1 - i, i, 1, size - 2 * i, rgb(90, 60, 30));
  }
  return icon;
}

}  // namespace assetgen
