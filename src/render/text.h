// Screen text in the game's own lettering, and the editor's panel and border helpers.
#pragma once

#include <string>

namespace game {
struct Game;
}

namespace render {

// Draws `text` in bitmap font 0 (optAlpha) or 1 (optAlpha2). With centre 1 the text's middle
// sits at x 384 of the current frame. Characters outside 32..90 draw nothing but take their step.
void displaytext(game::Game& g, const std::string& text, int x, int y, int centre, int font);
// As displaytext, shown for period - 25 ticks out of every `period`.
void flashingmsg(game::Game& g, const std::string& text, int period, int x, int y, int centre,
                 int font);
// A help line in the small system font, centred on x 380 at `y`: white over a black shadow on a
// dark-yellow plate (tutorial texts, option help lines).
void helpbox(game::Game& g, const std::string& text, int y);
// The editor's palette panels.
void showpanel(game::Game& g);
// A border of unbreakable (item below 2) or breakable tiles around the room being edited, two
// tiles deep when `twodeep` is above 0.
void drawborder(game::Game& g, int twodeep, int item);

}  // namespace render
