// The editor's file selector: a modal dialog drawn with the game's own 8 x 8 font.
#pragma once

#include <string>

namespace shell {
struct Game;
}

namespace editor {

// Text in the 8 x 8 font `fsfont`; characters outside 32..126 leave their cell empty.
void show_text8(shell::Game& g, int x, int y, const std::string& text, int centrex, int centrey);
// An inset field frame around the w x h field at (x, y).
void outl(shell::Game& g, int x, int y, int w, int h);

}  // namespace editor
