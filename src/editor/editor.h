// The level editor: one room of the level on screen, a palette of tiles, items, traps, mummies,
// the player's start, the exit door and decorations, and the keys that save, load, delete rooms,
// draw borders and start play of the saved level.
#pragma once

namespace game {
struct Game;
}

namespace editor {

// The whole editor, run in the game state kStateEditor: enters, runs frames until Esc + Y or play
// is asked for, then leaves for the main menu (kStateMainMenu) or play of the saved level
// (kStateNextLevel).
void editorloop(game::Game& g);

// The steps of editorloop, for callers that drive the editor one frame at a time.
// A fresh, empty level of one room (0, 0); the palette and legend switches are kept.
void entereditor(game::Game& g);
// One pass: clicks, keys, drawing and the flip.
void editorframe(game::Game& g);
// True while the editor keeps running (no quit answered, no play asked for).
bool editing(const game::Game& g);
// Hands over to the main menu or to play of the level named sn as a user level.
void leaveeditor(game::Game& g);

}  // namespace editor
