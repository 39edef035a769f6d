// sk-routesearch: finds the shortest route through a level over whole moves and writes it as a
// route movie, or analyses the level: its dead ends and the decisions of its shortest route; see
// routesearch.h.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/sim/args.h"
#include "app/sim/routesearch.h"

namespace {

// Goes to stderr when the arguments cannot be used, and is handed to the number parser for its own
// messages, so both paths show the same text.
constexpr const char* kUsage =
    "usage: sk-routesearch --dir GAMEDIR --stage STAGE [--user] [--ticks T] [--states N]\n"
    "                      [--no-waits | --waits W1,W2,...] [--guided] [--analyse | --along] "
    "[--json]\n"
    "                      [--route KEYS] [--out ROUTE]\n"
    "  Searches STAGE (\"LEVEL 3\", \"Tut2\", or with --user a level of PlayerLevels) for the\n"
    "  route of fewest ticks over whole moves (walk a tile, climb a rung, jump, use the tool,\n"
    "  lean on a stone or a door, wait W ticks; waits of 3 and 10 by default, offered where\n"
    "  mummies, trap walls or stones move), up to T ticks (default 6000) and N kept moments\n"
    "  (default 4000000), and writes its keys to ROUTE. Exits 1 when there is none.\n"
    "  --analyse plays on every moment reachable within T ticks and reports the moments from\n"
    "  which the exit can still be reached, the dead ends, and the decisions of the shortest\n"
    "  route: the moments where another move leads only to dead ends. --json prints the report\n"
    "  as one JSON object. --guided plays first the moments nearer the next gold or the door: a\n"
    "  route in far fewer moments where mummies move, not always the shortest. --along, for\n"
    "  levels too big to analyse whole, finds the decisions of the route found (with --guided,\n"
    "  the guided one): from each moment of it every other move is searched on, guided, for a way "
    "to the exit (up to 100000 moments\n"
    "  each); a move that leaves none within T ticks is fatal. --route KEYS takes the route\n"
    "  of a route movie instead of searching for one (with --along: its decisions, tested from\n"
    "  its moments every 8 ticks where the player stands or climbs).\n";

// The value of a number option, from 1 up; false after saying what is wrong.
bool count(const std::string& option, const std::string& value, int& into) {
  // The value is read as 64 bits and held to 1 through kIntMax, so the cast below cannot cut it.
  // On failure `into` keeps what it had, which is how the defaults in the options stay untouched.
  std::int64_t n = 0;
  if (!sim::numberOption("sk-routesearch", kUsage, option, value, 1, sim::kIntMax, n, std::cerr))
    return false;
  into = static_cast<int>(n);
  return true;
}

// "10,40" into its numbers; false after saying what is wrong.
bool waitList(const std::string& option, const std::string& list, std::vector<int>& into) {
  // Clearing first makes a second --waits replace the earlier list instead of adding to it.
  into.clear();
  // The bound is <= so that the piece after the last comma is looked at too. For "10,40" the first
  // pass takes "10" and moves to 3, the second takes "40" and moves to 6, past the size of 5. An
  // empty list or a trailing comma hands count an empty string.
  for (std::size_t at = 0; at <= list.size();) {
    // Without a further comma, find gives npos, which min turns into the end of the list.
    const std::size_t comma = std::min(list.find(',', at), list.size());
    int t = 0;
    if (!count(option, list.substr(at, comma - at), t)) return false;
    into.push_back(t);
    at = comma + 1;
  }
  return true;
}

void printReport(const sim::RouteSearchOptions& o, const sim::RouteSearchReport& r) {
  std::cout << o.stage << ": " << r.states << " moments";
  // The percentage is whole-number division, so 1 dead end in 3 moments prints 33%. The test for
  // zero states keeps it from dividing by nothing.
  if (r.analysed)
    std::cout << ", " << r.winnable << " can still reach the exit, " << r.deadEnds << " dead ends ("
              << (r.states > 0 ? 100 * r.deadEnds / r.states : 0) << "%)";
  std::cout << "\n";
  // Without a route only the line of moments is printed; main then writes the reason to stderr.
  if (!r.found) return;
  // Empty route keys mean the route was searched for. With a given route the number of moves is
  // left out and only its ticks are printed.
  if (o.routeKeys.empty())
    std::cout << (r.shortest ? "shortest route: " : "route found: ") << r.moves.size() << " moves, "
              << r.ticks << " ticks to the door\n";
  else
    std::cout << "the route given: " << r.ticks << " ticks to the door\n";
  const sim::RouteUses& u = r.uses;
  // Joins a list with commas, or says "none", so that no label in the report is left with nothing
  // after it.
  auto names = [](const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& s : list) out += (out.empty() ? "" : ", ") + s;
    return out.empty() ? std::string("none") : out;
  };
  std::cout << "  tools taken: " << names(u.toolsTaken) << "; used: " << names(u.toolsUsed)
            << "\n  stones moved " << u.stones << ", doors passed " << u.doors << ", traps set off "
            << u.traps << ", mummies brought down " << u.kills << ", room changes " << u.rooms
            << "\n";
  // Decisions are worked out by --analyse or --along; without either result the report ends here
  // instead of claiming zero decisions.
  if (!r.analysed && !r.alongAnalysed) return;
  std::cout << "decisions on it: " << r.decisions.size();
  if (r.alongAnalysed)
    std::cout << " (" << r.offRoute << " moves off it tested, " << r.offRouteUndecided
              << " undecided, in " << r.offRouteMoments << " moments)";
  std::cout << "\n";
  for (const sim::RouteDecision& d : r.decisions) {
    std::cout << "  tick " << d.tick << ", room " << d.roomx << "," << d.roomy << " at " << d.x
              << "," << d.y << ": " << d.move << "; fatal: " << names(d.fatal) << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  sim::RouteSearchOptions o;
  std::string out;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // True when another argument follows. An option that needs a value but stands last matches
    // none of the branches and ends at the usage text with exit code 2.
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
    } else if (a == "--waits" && v) {
      // A failed parse ends with 2 and no further message, since count has already had the reason
      // written.
      if (!waitList(a, argv[++i], o.waitTicks)) return 2;
    } else if (a == "--guided") {
      o.guided = true;
    } else if (a == "--analyse") {
      o.analyse = true;
    } else if (a == "--along") {
      o.along = true;
    } else if (a == "--route" && v) {
      const std::string file = argv[++i];
      std::ifstream in(file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      std::string why;
      // The stream covers a file that could not be opened, the parser one that is no movie. `why`
      // stays empty in the first case, so the message then leaves out the colon.
      if (!in || !platform::parseMovie(text.str(), o.routeKeys, why)) {
        std::cerr << "sk-routesearch: cannot read the route " << file << (why.empty() ? "" : ": ")
                  << why << "\n";
        return 2;
      }
    } else if (a == "--json") {
      json = true;
    } else if (a == "--ticks" && v) {
      if (!count(a, argv[++i], o.maxTicks)) return 2;
    } else if (a == "--states" && v) {
      if (!count(a, argv[++i], o.maxStates)) return 2;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  // A folder and a stage are needed, and also somewhere for the result to go: a route file, a
  // report or JSON. A plain search without --out is turned away before any time is spent on it.
  if (o.gameDir.empty() || o.stage.empty() || (out.empty() && !o.analyse && !o.along && !json)) {
    std::cerr << kUsage;
    return 2;
  }
  sim::RouteSearchReport r;
  const bool found = sim::runRouteSearch(o, r);
  // The report is printed before the result is tested, so a search that finds nothing still gives
  // its JSON or its counts. Status 1 and the reason on stderr follow.
  if (json) {
    std::cout << sim::routeReportJson(o, r) << "\n";
  } else if (o.analyse || o.along) {
    printReport(o, r);
  }
  if (!found) {
    std::cerr << "sk-routesearch: " << o.stage << ": " << r.failure << "\n";
    return 1;
  }
  if (!out.empty()) {
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    // The heading goes in as lines starting with #, with the moves on a single line, each ended by
    // a semicolon; the keys follow on a line of their own.
    file << "# Found by sk-routesearch: " << r.ticks << " ticks to the exit door, " << r.states
         << " moments kept.\n# Moves:";
    for (const std::string& m : r.moves) file << " " << m << ";";
    file << "\n" << r.movie;
    // Closing flushes what is still buffered, so a write that fails at the very end, on a full
    // disk for instance, is seen by the test below.
    file.close();
    if (!file) {
      std::cerr << "sk-routesearch: cannot write " << out << "\n";
      return 1;
    }
  }
  // JSON and the reports have already had their say on stdout. Here `out` cannot be empty, because
  // the check of the arguments demanded it for a plain search. A time of zero seconds is taken as
  // one to avoid dividing by it.
  if (!json && !o.analyse && !o.along)
    std::cout << o.stage << ": " << r.moves.size() << " moves, " << r.ticks
              << " ticks to the door, " << r.states << " moments (" << r.bytesPerMoment
              << " bytes each, " << static_cast<long>(r.states / (r.seconds > 0 ? r.seconds : 1))
              << " a second); keys in " << out << "\n";
  return 0;
}
