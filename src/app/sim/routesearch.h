// A search for the shortest route through a level over whole moves: walk one tile left or right,
// climb one rung, jump left, right or straight up, use the tool in hand, lean on a stone or a
// door, or wait for one of a few lengths of time. The level is played by the real game code,
// headless and without drawing; each reached moment of play (momentfields.h: the mummies with their
// timers, the coffins' countdowns, the traps, the grid's changes) is kept packed in a few hundred
// bytes and played on in every way once. A move that reaches a moment already reached is dropped,
// so equal moments reached at different ticks are one. The route found is written as an input
// movie, which the build then plays live like any hand-written route.
//
// With `analyse` every moment reachable within the tick limit is played on, and the search says
// which of them can still reach the exit: the others are dead ends, and a moment of the shortest
// route from which another move leads only to dead ends is a decision the player must get right.
// Where mummies make too many moments for that, `along` finds the decisions of a guided route by
// testing only the moves off it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/movie.h"

namespace sim {

struct RouteSearchOptions {
  std::string gameDir;  // a built game folder (its LEVELS.BIN and PlayerLevels)
  std::string stage;    // "LEVEL 3", "Tut2", or with `user` a level of PlayerLevels
  bool user = false;
  int maxTicks = 6000;      // routes longer than this are not looked at
  int maxStates = 4000000;  // moments kept before the search gives up
  bool waits = true;        // offer standing still for a while as a move (for mummies and traps)
  std::vector<int> waitTicks = {3, 10};  // the lengths of the waits offered: a nudge and a while
  bool analyse = false;                  // play on every reachable moment and find the dead ends
  // Play on first the moments nearer the next gold or the exit: finds a route in far fewer
  // moments where mummies move, but not always the shortest.
  bool guided = false;
  // For levels too big to analyse whole: the route found (the shortest, or with `guided` the
  // guided search's), and from every moment of it every other move, each tested by a guided search
  // of its own (of at most `alongStates` moments) for a way on to the exit. A move from which that
  // search plays on every moment it can reach, within the tick limit, without one is fatal; one it
  // cannot settle is undecided.
  bool along = false;
  int alongStates = 100000;
  // Instead of a search: the route of these keys (a route movie, frames from the level's first
  // tick), played from the start, its moments kept every few ticks where the player stands or
  // climbs; with `along` the moves off it are tested from those moments.
  std::vector<platform::MovieEvent> routeKeys;
};

// A moment of the shortest route where a wrong move leaves the level unwinnable.
struct RouteDecision {
  int tick = 0;  // the ticks of the route before the moment
  int roomx = 0, roomy = 0;
  int x = 0, y = 0;                // the player's room pixels
  std::string move;                // the route's move from here
  std::vector<std::string> fatal;  // the moves that lead only to dead ends
};

// What the shortest route takes and uses.
struct RouteUses {
  std::vector<std::string> toolsTaken, toolsUsed;
  int stones = 0;  // moves in which a stone moved
  int doors = 0;   // passes through a door
  int traps = 0;   // trap walls set off, two-pass floors and ladders worn
  int kills = 0;   // mummies brought down
  int rooms = 0;   // changes of the room on show
};

struct RouteSearchReport {
  bool found = false;
  bool shortest = false;  // every moment reached in fewer ticks was played on
  int ticks = 0;          // from the level's first tick to the player entering the exit door
  int states = 0;         // moments reached and kept
  std::vector<std::string> moves;  // the route, one move per entry ("walk right", "jump left")
  std::string movie;               // the route's keys in the movie format, frames from 0
  std::string failure;             // why nothing was found, or why the search could not run
  RouteUses uses;                  // of the route found

  // The cost of the search: moves played, the time it took, and the memory it grew by at its
  // peak over the moments it kept.
  std::int64_t movesPlayed = 0;
  double seconds = 0;
  std::int64_t bytesPerMoment = 0;
  std::int64_t keptBytesPerMoment = 0;  // what the search's own tables hold, a moment

  // With `analyse`.
  bool analysed = false;  // every moment within the limits was played on
  int winnable = 0;       // moments from which the exit can still be reached
  int deadEnds = 0;       // moments reached from which it cannot
  int undecided = 0;      // moments whose every way on that might reach it runs past the limit
  std::vector<RouteDecision> decisions;

  // With `along` (the decisions above are then those of the guided route).
  bool alongAnalysed = false;  // every move off the route was tested
  int offRoute = 0;            // moves off the route tested
  int offRouteUndecided = 0;   // of which it is not known whether they leave the exit in reach
  int offRouteMoments = 0;     // the moments their searches kept, all together
};

// Searches the level from its start as the level sequence starts it, at normal difficulty.
bool runRouteSearch(const RouteSearchOptions& o, RouteSearchReport& r);

// The report as one JSON object (for --json): the figures, the route, its uses and decisions.
std::string routeReportJson(const RouteSearchOptions& o, const RouteSearchReport& r);

}  // namespace sim
