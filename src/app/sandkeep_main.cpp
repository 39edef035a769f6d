// The game for people: the SDL backend, started in the game's own folder.
#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/game.h"
#include "shell/startup.h"

int main() {
  platform::Runtime rt(platform::makeSdlBackend(), platform::chooseGameFolder());
  auto game = std::make_unique<shell::Game>(rt);  // large: keep it off the stack
  std::string fatal;
  return shell::runprogram(*game, fatal);
}
