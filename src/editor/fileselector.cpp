#include "editor/fileselector.h"

#include "shell/game.h"

namespace editor {

void show_text8(shell::Game& g, int x, int y, const std::string& text, int centrex, int centrey) {
  const int length = static_cast<int>(text.size());
  if (centrex) x -= (length * 8) / 2;
  if (centrey) y -= 4;
  for (int i = 0; i < length; ++i) {
    const int code = static_cast<unsigned char>(text[i]);
    if (code >= 32 && code <= 126) g.rt.DrawImage(g.assets.fsfont, x + 8 * i, y, code - 32);
  }
}

void outl(shell::Game& g, int x, int y, int w, int h) {
  g.rt.Color(0, 0, 0);
  g.rt.Rect(x - 1, y - 1, w + 2, h + 2, 1);
  g.rt.Color(255, 255, 255);
  g.rt.Rect(x - 2, y - 2, w + 4, h + 4, 0);
}

}  // namespace editor
