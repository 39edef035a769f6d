// Starting a level: the one routine the level sequence, the headless play and verify commands
// and the soak all go through, so that a level starts the same way wherever it is played.
#pragma once

#include <string>

namespace game {
struct Game;
}

namespace shell {

// Before a level is chosen and announced: the level pak opened again, the play frame set, and
// the per-level reset (which sets the state to play).
void openlevel(game::Game& g);

// The stage the run plays next: "LEVEL n" for a shipped level (g.game.levelno + 1), the
// tutorial's "Tutn" or the user level's name. Sets g.run.replayname (and, for a tutorial,
// g.run.userstage) as the title screen names the level.
std::string nextstagename(game::Game& g);

enum class LevelStart { Started, Missing, Unreadable };

// After the title screen: the stage loaded, a shipped level counted in g.game.levelno, in
// replay mode the level's solution, the level's song. A stage that is not there, or cannot be
// read (g.world.msg says why), is not played.
LevelStart startlevel(game::Game& g);

// The level's name as the screens show it: "LEVEL 4", "TUTORIAL 2", "LEVEL MYLEVEL".
std::string leveltitle(const game::Game& g, const std::string& stage);

// Why a level was not started, in capitals for the screen font.
std::string refusalreason(const game::Game& g, LevelStart why);

}  // namespace shell
