#include "game/playerfiles.h"

#include "game/game.h"

namespace game {

std::string playerfile(const Game& g, const std::string& name) {
  // Before start-up has chosen the folder, the current folder is the game's, as it always was.
  return g.shell.userpath + name;
}

std::string playerfiletoread(Game& g, const std::string& name) {
  const std::string own = playerfile(g, name);
  if (g.shell.userpath.empty() || g.shell.userpath == g.shell.apppath) return own;
  if (g.rt.FileType(own) == 1) return own;
  const std::string beside = g.shell.apppath + name;
  return g.rt.FileType(beside) == 1 ? beside : own;
}

}  // namespace game
