// The editor's load and save commands: a level file chosen with the file selector, read into or
// written from the world model, in the user-level folder the player last chose.
#pragma once

#include <string>

namespace game {
struct Game;
}

namespace editor {

// Asks for a level file and loads it; a cancelled choice changes nothing. `ddelay` is the
// editor's draw delay, set so the click that closed the selector draws no tile.
int load(game::Game& g, int& ddelay);
// Asks for a name and saves the level there, asking first before an existing file is
// overwritten; a refused overwrite opens the selector again on that name. Sets `ddelay` as load.
int save(game::Game& g, int& ddelay);

// Saves the level as `name` in the user-level folder. A save that fails keeps the old file and
// puts its message on the hint line, showing the item list if it was hidden so the line is seen.
bool savelevel(game::Game& g, const std::string& name);

// Frames after a load or save during which held buttons draw no tile.
inline constexpr int kFileDrawDelay = 10;

}  // namespace editor
