// Starting a level for a tool's headless run: the run of play set up as the menu sets it, then the
// level started as the level sequence starts it.
#pragma once

#include <string>

namespace game {
struct Game;
}

namespace sim {

// `stage` is "LEVEL n", "Tutn" or, with `user`, a level of PlayerLevels. False when the level
// cannot be started (no such stage name, the stage is missing or unreadable); g.world.msg then
// says why for a name that is none of these.
bool startnamedlevel(game::Game& g, const std::string& stage, bool user, int demomode);

}  // namespace sim
