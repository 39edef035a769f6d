/*
 * Turns a command line into one headless run of the game, or hands it to another command. simMain
 * chooses by the first argument and returns the exit code. run checks its options first, then
 * loads the movie, builds backend, runtime and game in that order, and plays until
 * shell::runprogram returns. Only then is the JSON line put together, from the backend's counters
 * and the game's final state. Complaints go to `err`, so in a run `out` carries nothing but that
 * line.
 */
#include "app/sim/sim.h"

#include "app/sim/args.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "app/sim/play.h"
#include "game/game.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/movie.h"
#include "platform/host.h"
#include "platform/runtime.h"
#include "shell/commandline.h"
#include "shell/startup.h"

namespace sim {
namespace {

constexpr const char* kUsage =
    "usage: sandkeep-sim run [--dir GAMEDIR] [--frames N] [--movie FILE] [--dump-at F1,F2,...]\n"
    "                        [--dump-dir DIR] [--no-fullscreen-mode]\n"
    "                        [--window | --fullscreen | --scaled]\n"
    "  Runs the whole game headless from start-up for at most N frames (default 3600) and prints\n"
    "  one JSON object: {\"frames\", \"state\", \"levelno\", \"ended\", ...}.\n";

constexpr const char* kVersionUsage =
    "usage: sandkeep-sim --version\n"
    "  Prints the version of the game, as sandkeep --version does.\n";

// "none" means the run ended before a display was opened. The return after the switch covers a
// mode value outside the three cases.
const char* displayName(const platform::HeadlessBackend& b) {
  if (!b.displayOpened()) return "none";
  switch (b.displayMode()) {
    case platform::DisplayMode::FullScreen:
      return "fullscreen";
    case platform::DisplayMode::Window:
      return "window";
    case platform::DisplayMode::ScaledWindow:
      return "scaled";
  }
  return "none";
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  platform::HeadlessOptions options;
  std::string dir = ".";
  std::int64_t frames = 3600;
  // Stays -1 when no display option is given; 0, 1 and 2 are the modes that can be asked for.
  int modeoverride = -1;
  std::string movie;
  // Starts at 1 because args[0] is the command's own name, which simMain leaves in place.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option and moves `i` past it. At the end of the line it returns
    // false, so a trailing "--frames" matches no branch and ends up at the "unknown or incomplete"
    // message.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--dir" && value(v)) {
      dir = v;
    } else if (a == "--frames" && value(v)) {
      if (!parseCount(v, frames) || frames < 1) {
        err << "sandkeep-sim: --frames needs a positive number\n";
        return 2;
      }
    } else if (a == "--movie" && value(v)) {
      movie = v;
    } else if (a == "--dump-at" && value(v)) {
      if (!parseNumberList(v, 0, options.dumpAt)) {
        err << "sandkeep-sim: --dump-at takes frame numbers separated by commas\n";
        return 2;
      }
    } else if (a == "--dump-dir" && value(v)) {
      options.dumpDir = v;
    } else if (a == "--no-fullscreen-mode") {
      options.fullScreenModeExists = false;
    } else if (a == "--fullscreen" || a == "--window" || a == "--scaled") {
      // Each display option overwrites the one before, so "--window --scaled" gives 2.
      modeoverride = a == "--fullscreen" ? 0 : a == "--window" ? 1 : 2;  // as the game's options
    } else {
      err << "sandkeep-sim: unknown or incomplete option " << a << "\n" << kUsage;
      return 2;
    }
  }
  options.frameLimit = frames;
  // The movie once the command line as a whole is known to be right.
  if (!movie.empty()) {
    std::string why;
    const platform::MovieFile read = platform::readMovieFile(movie, options.movie, why);
    if (read != platform::MovieFile::Read) {
      err << "sandkeep-sim: " << why << "\n";
      // A movie that cannot be read gives 1, as a failure of the host; any other refusal gives 2,
      // like a bad command line.
      return read == platform::MovieFile::CannotBeRead ? 1 : 2;
    }
  }

  // `options` is moved away here, so everything in it, the movie included, must be set before this
  // line.
  auto backend = std::make_unique<platform::HeadlessBackend>(std::move(options));
  // Moving the unique_ptr into the runtime leaves the backend object where it is, so this
  // reference can still be asked for frames and dumps after the run.
  platform::HeadlessBackend& headless = *backend;
  platform::Runtime rt(std::move(backend), platform::hostAbsolute(dir));
  auto game = std::make_unique<game::Game>(rt);
  game->shell.modeoverride = modeoverride;
  std::string fatal;
  const int code = shell::runprogram(*game, fatal);

  // The ordered variant prints the keys in the order they are added here.
  nlohmann::ordered_json result;
  result["frames"] = headless.frames();
  result["state"] = game->game.state;
  result["levelno"] = game->game.levelno;
  // Compared by text: every end reason but exactly this one counts as ended.
  result["ended"] = game->endreason != "frame limit";
  result["display"] = displayName(headless);
  result["scaling"] = headless.sharpScaling() ? "sharp" : "fill";
  result["error"] = fatal.empty() ? nlohmann::json(nullptr) : nlohmann::json(fatal);
  result["dumps"] = headless.dumpsWritten();
  out << result.dump() << "\n";
  // The JSON line is already out by now; a failed dump replaces the game's own exit code with 1.
  if (!headless.dumpError().empty()) {
    err << "sandkeep-sim: " << headless.dumpError() << "\n";
    return 1;
  }
  return code;
}

}  // namespace

int simMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Help that was asked for goes to `out` with 0; a missing command prints the same text to `err`
  // with 2.
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    (args.empty() ? err : out) << kVersionUsage << kUsage << kPlayUsage << kRouteUsage
                               << kSheetUsage << kProveUsage << kVerifyUsage;
    return args.empty() ? 2 : 0;
  }
  if (args[0] == "--version") {
    out << shell::versiontext();  // what the game's own --version prints
    return 0;
  }
  if (args[0] == "run") return run(args, out, err);
  if (args[0] == "play") return playCommand(args, out, err);
  if (args[0] == "verify") return verifyCommand(args, out, err);
  if (args[0] == "route") return routeCommand(args, out, err);
  if (args[0] == "sheet") return sheetCommand(args, out, err);
  if (args[0] == "prove") return proveCommand(args, out, err);
  err << "sandkeep-sim: unknown command " << args[0] << "\n"
      << kUsage << kPlayUsage << kRouteUsage << kSheetUsage << kProveUsage << kVerifyUsage;
  return 2;
}

}  // namespace sim
