// The quit prompt (Esc): Y or N over the picture on show, from the menu, play and the editor.
#pragma once

namespace game {

struct Game;

// Asks until Y or N. Y on the main menu ends the program; Y in play goes back to the main menu;
// in the editor the answer stays in shell.quit for the editor's loop. N goes on where it was.
void quit(Game& g);

}  // namespace game
