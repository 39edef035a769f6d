// Starting a level for a tool's headless run: the run of play set up as the menu sets it, then the
// level started as the level sequence starts it.
#pragma once

#include <string>

namespace game {
struct Game;
}

namespace soak {

// `stage` is "LEVEL n", "Tutn" or, with `user`, a level of PlayerLevels. False when the level
// cannot be started (the stage is missing or unreadable).
bool startnamedlevel(game::Game& g, const std::string& stage, bool user, int demomode);

}  // namespace soak
