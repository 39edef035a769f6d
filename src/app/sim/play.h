// The headless driver's `play` and `verify` commands: one level started as the menu or the
// editor starts it, run tick by tick, its state written out as JSON.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace game {
struct Game;
}

namespace sim {

// `args` starts with "play". Returns the exit code: 0 when the run went through, 2 for bad
// arguments, 1 when the game could not be started or a picture not written.
int playCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What the main menu's Play (or the editor's test play) sets before the next-level step, for a
// run started from outside the menus: score, lives and speeds, play mode, difficulty and its grid,
// and the door flag.
void prepareplayrun(game::Game& g, int difficulty);

// `args` starts with "route". Records the solution of a route that finishes its level; 1 when it
// does not, 2 for bad arguments.
int routeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `args` starts with "sheet". Writes the level's review sheet; 1 when it cannot.
int sheetCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `args` starts with "prove". Searches the level for its shortest route and, for a user level,
// gives it that route's solution; 1 when there is no route or it cannot be saved.
int proveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `args` starts with "verify". Replays every shipped solution; 1 when one fails its level.
int verifyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

inline constexpr const char* kPlayUsage =
    "usage: sandkeep-sim play STAGE [--dir GAMEDIR] [--user] [--difficulty 1|2]\n"
    "                         [--demo | --replay FILE] [--keys MOVIE] [--ticks N] [--trace]\n"
    "                         [--at T1,T2,...] [--cells] [--record FILE]\n"
    "                         [--dump-at T1,T2,... --dump-dir DIR]\n"
    "  Starts STAGE (\"LEVEL 5\", \"Tut3\" from LEVELS.BIN, or with --user a file of "
    "PlayerLevels)\n"
    "  and plays at most N ticks (default 3600) until play ends. Prints one JSON object at the\n"
    "  end, or with --trace one per tick (with --at one for each tick named);\n"
    "  \"result\" is completed, died, gameover, quit,\n"
    "  restarted or running. Movie frames count ticks from the first tick of play.\n";

inline constexpr const char* kRouteUsage =
    "usage: sandkeep-sim route STAGE --keys ROUTE --out FILE [--dir GAMEDIR] [--user]\n"
    "                          [--ticks N]\n"
    "  Plays STAGE live from its start with the route's keys, as the level sequence starts it,\n"
    "  and writes what play recorded to FILE as the level's solution once the route finishes the\n"
    "  level. Exits 1, naming where the player was, when it does not.\n";

inline constexpr const char* kSheetUsage =
    "usage: sandkeep-sim sheet STAGE --out PNG [--dir GAMEDIR] [--user] [--label TEXT]\n"
    "                          [--keys ROUTE]\n"
    "  Draws every room of STAGE as play draws it at its start, a quarter of its size, in its "
    "place\n"
    "  in the rooms grid, under a line naming it (TEXT, or the stage), into PNG. With the level's\n"
    "  route, the line says how many ticks the route takes to the exit.\n";

inline constexpr const char* kProveUsage =
    "usage: sandkeep-sim prove STAGE [--dir GAMEDIR] [--user] [--ticks N] [--states N]\n"
    "  Searches STAGE for its shortest route over whole moves (see sk-routesearch), at most N\n"
    "  ticks (default 6000) and N moments (default 4000000), and plays it live from the level's\n"
    "  start. With --user (a level of PlayerLevels) the run is saved as the level's solution,\n"
    "  STAGE.SOL beside it, which F8 in the game replays. Exits 1 when there is no route.\n";

inline constexpr const char* kVerifyUsage =
    "usage: sandkeep-sim verify [--dir GAMEDIR]\n"
    "  Replays the solution of every level and tutorial in LEVELS.BIN, one line each, then a\n"
    "  summary; exits 1 when a level has no solution or its solution does not complete it.\n";

}  // namespace sim
