/*
 * Turns a stage name and the user flag into the run's settings, then opens the level and reports
 * whether it started.
 */
#include "levelrun.h"

#include "app/sim/play.h"
#include "game/codes.h"
#include "game/game.h"
#include "shell/levelstart.h"

namespace soak {

bool startnamedlevel(game::Game& g, const std::string& stage, bool user, int demomode) {
  sim::prepareplayrun(g, game::kNormal);
  g.player.bonuspoints = 0;
  const bool tutorial = !user && stage.rfind("Tut", 0) == 0;
  g.run.user = user || tutorial ? 1 : 0;
  g.run.tutorial = tutorial ? 1 : 0;
  g.run.tutno = tutorial ? std::stoi(stage.substr(3)) : 0;
  g.run.userstage = stage;
  g.run.demomode = demomode;
  g.game.levelno = 0;
  // Level numbers are stored from zero: "LEVEL 12" has its digits from index 6 and gives 11.
  if (!user && !tutorial) g.game.levelno = std::stoi(stage.substr(6)) - 1;
  shell::openlevel(g);
  return shell::startlevel(g) == shell::LevelStart::Started;
}

}  // namespace soak
