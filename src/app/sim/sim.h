// The headless driver's commands, callable in-process by tests as well as from sandkeep-sim.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sim {

// `args` without the program name, e.g. {"run", "--frames", "600"}. Returns the exit code.
int simMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sim
