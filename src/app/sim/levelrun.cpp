/*
 * Checks the stage name before anything else, so a bad one changes nothing in the game but
 * world.msg. After that the run's fields are filled in, and only then is the level opened and
 * started.
 */
#include "app/sim/levelrun.h"

#include <cstdint>

#include "app/sim/args.h"
#include "app/sim/play.h"
#include "game/codes.h"
#include "game/game.h"
#include "shell/levelstart.h"

namespace sim {

bool startnamedlevel(game::Game& g, const std::string& stage, bool user, int demomode) {
  const bool tutorial = !user && stage.rfind("Tut", 0) == 0;
  std::int64_t n = 0;
  // "Tut3" leaves 3 in n and "LEVEL 12" leaves 12; a user level is taken under any name and n
  // stays 0.
  const bool named = user ||
                     (tutorial && parseWholeNumber(stage.substr(3), 1, game::kTutorials, n)) ||
                     (stage.rfind("LEVEL ", 0) == 0 &&
                      parseWholeNumber(stage.substr(6), 1, game::kShippedLevels, n));
  if (!named) {
    g.world.msg = "the stage is LEVEL 1 to LEVEL " + std::to_string(game::kShippedLevels) +
                  ", Tut1 to Tut" + std::to_string(game::kTutorials) +
                  " or, with --user, a level of PlayerLevels";
    return false;
  }
  prepareplayrun(g, game::kNormal);
  g.player.bonuspoints = 0;
  // A tutorial counts as a user level too; run.tutorial tells the two apart.
  g.run.user = user || tutorial ? 1 : 0;
  g.run.tutorial = tutorial ? 1 : 0;
  g.run.tutno = tutorial ? static_cast<int>(n) : 0;
  g.run.userstage = stage;
  g.run.demomode = demomode;
  g.game.levelno = 0;
  // One below the number in the name: "LEVEL 5" sets 4.
  if (!user && !tutorial) g.game.levelno = static_cast<int>(n) - 1;
  shell::openlevel(g);
  return shell::startlevel(g) == shell::LevelStart::Started;
}

}  // namespace sim
