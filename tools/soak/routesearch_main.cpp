// sk-routesearch: finds the shortest route through a level over whole moves and writes it as a
// route movie; see routesearch.h.
#include <fstream>
#include <iostream>
#include <string>

#include "app/sim/args.h"
#include "routesearch.h"

namespace {

constexpr const char* kUsage =
    "usage: sk-routesearch --dir GAMEDIR --stage STAGE [--user] [--ticks T] [--states N]\n"
    "                      [--no-waits] --out ROUTE\n"
    "  Searches STAGE (\"LEVEL 3\", \"Tut2\", or with --user a level of PlayerLevels) for the\n"
    "  route of fewest ticks over whole moves (walk a tile, climb a rung, jump, use the tool,\n"
    "  lean on a stone or a door, wait), up to T ticks (default 6000) and N kept moments\n"
    "  (default 200000), and writes its keys to ROUTE. Exits 1 when there is none.\n";

// The value of a number option, from 1 up; false after saying what is wrong.
bool count(const std::string& option, const std::string& value, int& into) {
  std::int64_t n = 0;
  if (!sim::numberOption("sk-routesearch", kUsage, option, value, 1, sim::kIntMax, n, std::cerr))
    return false;
  into = static_cast<int>(n);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  soak::RouteSearchOptions o;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool v = i + 1 < argc;
    if (a == "--dir" && v) {
      o.gameDir = argv[++i];
    } else if (a == "--stage" && v) {
      o.stage = argv[++i];
    } else if (a == "--out" && v) {
      out = argv[++i];
    } else if (a == "--user") {
      o.user = true;
    } else if (a == "--no-waits") {
      o.waits = false;
    } else if (a == "--ticks" && v) {
      if (!count(a, argv[++i], o.maxTicks)) return 2;
    } else if (a == "--states" && v) {
      if (!count(a, argv[++i], o.maxStates)) return 2;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  if (o.gameDir.empty() || o.stage.empty() || out.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  soak::RouteSearchReport r;
  if (!soak::runRouteSearch(o, r)) {
    std::cerr << "sk-routesearch: " << o.stage << ": " << r.failure << "\n";
    return 1;
  }
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << "# Found by sk-routesearch: " << r.ticks << " ticks to the exit door, " << r.states
       << " moments kept.\n# Moves:";
  for (const std::string& m : r.moves) file << " " << m << ";";
  file << "\n" << r.movie;
  file.close();
  if (!file) {
    std::cerr << "sk-routesearch: cannot write " << out << "\n";
    return 1;
  }
  std::cout << o.stage << ": " << r.moves.size() << " moves, " << r.ticks << " ticks to the door, "
            << r.states << " moments; keys in " << out << "\n";
  return 0;
}
