/*
 * Turns the argument list into a single CommandLine value and supplies the help and version texts
 * as strings, leaving printing and exiting to the caller. Arguments are read left to right, and
 * the first help, version or error ends the scan, so nothing after it is checked. With no
 * arguments the defaults stand: Play, and mode -1.
 */
#include "shell/commandline.h"

#include "build_config.h"

namespace shell {

CommandLine parsecommandline(const std::vector<std::string>& args) {
  CommandLine c;
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      c.action = CommandLine::Help;
      return c;
    }
    if (a == "--version") {
      c.action = CommandLine::Version;
      return c;
    }
    const int mode = a == "--fullscreen" ? 0 : a == "--window" ? 1 : a == "--scaled" ? 2 : -1;
    if (mode < 0) {
      c.action = CommandLine::Error;
      // rfind with position 0 can only match at the start, so this is a prefix test: "-x" is an
      // unknown option, "x" an unexpected argument.
      c.message = (a.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + a;
      return c;
    }
    // Repeating the same mode is accepted; --window followed by --scaled (1, then 2) is refused.
    if (c.mode >= 0 && c.mode != mode) {
      c.action = CommandLine::Error;
      c.message = "choose one of --window, --fullscreen and --scaled";
      return c;
    }
    c.mode = mode;
  }
  return c;
}

std::string commandlinehelp() {
  return "Usage: sandkeep [OPTION]\n"
         "Sandkeep Ruzo, a puzzle platformer with a level editor.\n"
         "\n"
         "  --fullscreen   play on the whole screen this time\n"
         "  --window       play in an 800 x 600 window this time\n"
         "  --scaled       play in a window that can be made larger this time\n"
         "  --help         show this help and stop\n"
         "  --version      show the version and stop\n"
         "\n"
         "Without an option the game starts in the screen mode chosen on its options screen.\n"
         "Alt+Enter (or F11) switches between full screen and the window at any time.\n";
}

std::string versiontext() {
  return std::string("Sandkeep Ruzo ") + buildconfig::kVersion + "\n";
}

}  // namespace shell
