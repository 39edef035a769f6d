// Deleting rooms in the editor: one room on request, or all of them, keeping the presence grid,
// the room count and the record lists in step so a saved level always loads back.
#pragma once

namespace game {
struct Game;
}

namespace editor {

// Clears room (x, y) and every record that belongs to it. No prompt. The last room gone brings
// back room (0, 0), empty, so a level always has one.
int deleteroom(game::Game& g, int x, int y);
// Asks over the hint line whether to delete the room being edited; only "y" or "Y" deletes.
int deleteoneroom(game::Game& g);
// Asks over the hint line whether to delete all 36 rooms; only "y" or "Y" deletes.
int deleteall(game::Game& g);

}  // namespace editor
