// sandkeep-sim: the whole game headless, for tests, CI and level tools.
#include <iostream>
#include <string>
#include <vector>

#include "app/sim/sim.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return sim::simMain(args, std::cout, std::cerr);
}
