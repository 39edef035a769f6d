// The game for people: the SDL backend, started in the game's own folder.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/pak.h"
#include "game/game.h"
#include "platform/assetcheck.h"
#include "platform/host.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/commandline.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  const shell::CommandLine line =
      shell::parsecommandline(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case shell::CommandLine::Help:
      std::fputs(shell::commandlinehelp().c_str(), stdout);
      return 0;
    case shell::CommandLine::Version:
      std::fputs(shell::versiontext().c_str(), stdout);
      return 0;
    case shell::CommandLine::Error:
      std::fprintf(stderr, "sandkeep: %s\nTry 'sandkeep --help' for the options.\n",
                   line.message.c_str());
      return 2;
    case shell::CommandLine::Play:
      break;
  }
  // A machine that cannot run the runtime at all (SDL itself refuses to start) has nothing to
  // show a message on but the error stream; the game stops there as for any failed start.
  std::unique_ptr<platform::Runtime> rt;
  try {
    rt = std::make_unique<platform::Runtime>(platform::makeSdlBackend(),
                                             platform::chooseGameFolder());
  } catch (const platform::RuntimeError& e) {
    platform::notice(std::string("Sandkeep Ruzo cannot start: ") + e.what() + ".");
    return 1;
  }
  auto game = std::make_unique<game::Game>(*rt);  // large: keep it off the stack
  game->shell.modeoverride = line.mode;
  std::string fatal;
  try {
    return shell::runprogram(*game, fatal);
  } catch (const platform::RuntimeError& e) {
    // Start-up reports its own display faults; this is one later on, the window lost in play.
    data::pakclean(rt->files(), game->pak);
    rt->backend().showError(std::string("Sandkeep Ruzo stopped: ") + e.what() + ".");
    return 1;
  }
}
