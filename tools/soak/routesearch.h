// A search for the shortest route through a level over whole moves: walk one tile left or right,
// climb one rung, jump left, right or straight up, use the tool in hand, lean on a stone or a
// door, or wait. The level is played by the real game code, headless and without drawing; the
// state between two moves is copied and put back, so each reached moment is played on in every
// way once. A move that reaches a moment already reached is dropped. The route found is written
// as an input movie, which the build then plays live like any hand-written route.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soak {

struct RouteSearchOptions {
  std::string gameDir;  // a built game folder (its LEVELS.BIN and PlayerLevels)
  std::string stage;    // "LEVEL 3", "Tut2", or with `user` a level of PlayerLevels
  bool user = false;
  int maxTicks = 6000;     // routes longer than this are not looked at
  int maxStates = 200000;  // moments kept before the search gives up
  bool waits = true;       // offer standing still for a while as a move (for mummies and traps)
};

struct RouteSearchReport {
  bool found = false;
  int ticks = 0;   // from the level's first tick to the player entering the exit door
  int states = 0;  // moments reached and kept
  std::vector<std::string> moves;  // the route, one move per entry ("walk right", "jump left")
  std::string movie;               // the route's keys in the movie format, frames from 0
  std::string failure;             // why nothing was found, or why the search could not run
};

// Searches the level from its start as the level sequence starts it, at normal difficulty.
bool runRouteSearch(const RouteSearchOptions& o, RouteSearchReport& r);

}  // namespace soak
