// sk-replaycheck: levels played live many times with seeded random keys, each play replayed from
// the solution it recorded and compared with it tick by tick. Exits 1 at the first replay that
// goes its own way, naming the level, the play, its seed and the tick.
#include <iostream>
#include <string>

#include "app/sim/args.h"
#include "replaycheck.h"

namespace {

// The defaults quoted in this text are typed in by hand and repeat the initial values in
// ReplayCheckOptions, so a change to either must be made in both.
constexpr const char* kUsage =
    "usage: sk-replaycheck --dir GAMEDIR [--plays N] [--ticks T] [--seed S] [--work DIR]\n"
    "                      [--go-on] [--keep DIR] STAGEFILE...\n"
    "  Plays each STAGEFILE N times live (default 100), each play at\n"
    "  most T ticks (default 2000) with random keys from seed S (default 1), and replays each\n"
    "  play's recorded solution. Exits 1 when a replay differs from its play: at the first one,\n"
    "  or with --go-on after every play, counting them. --keep DIR keeps each play's solution\n"
    "  in DIR with a line in DIR/plays.txt saying how its live play ended.\n";

}  // namespace

// Exits 0 when runReplayCheck returns true, 1 when it returns false, and 2 when the command line
// is refused before any play starts.
int main(int argc, char** argv) {
  soak::ReplayCheckOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Guards every read of argv[i + 1]: a value option given last matches no branch of its own and
    // ends in the usage branch.
    const bool hasValue = i + 1 < argc;
    std::int64_t n = 0;
    if (a == "--dir" && hasValue) {
      o.gameDir = argv[++i];
    } else if (a == "--work" && hasValue) {
      o.workDir = argv[++i];
    } else if (a == "--keep" && hasValue) {
      o.keepDir = argv[++i];
    } else if (a == "--go-on") {
      o.goOn = true;
    } else if (a == "--plays" && hasValue && sim::parseWholeNumber(argv[i + 1], 1, 999999999, n)) {
      // The upper limit passed to the parser keeps this cast within a 32-bit int. The index moves
      // on only after the value is accepted, so a refused one, as in "--plays 0", falls through
      // the chain and the message names the option, not the value.
      o.plays = static_cast<int>(n);
      ++i;
    } else if (a == "--ticks" && hasValue && sim::parseWholeNumber(argv[i + 1], 1, 99999999, n)) {
      o.ticks = static_cast<int>(n);
      ++i;
    } else if (a == "--seed" && hasValue && sim::parseCount(argv[i + 1], n)) {
      o.seed = static_cast<std::uint64_t>(n);
      ++i;
    } else if (!a.empty() && a[0] != '-') {
      // Stage files may stand before, between or after the options, and are kept in the order
      // given.
      o.levels.push_back(a);
    } else {
      // A request for help comes here too: it prints the usage without the complaint, and also
      // returns 2.
      std::cerr << (a == "--help" || a == "-h" ? "" : "sk-replaycheck: bad option " + a + "\n")
                << kUsage;
      return 2;
    }
  }
  if (o.gameDir.empty() || o.levels.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  soak::ReplayCheckReport r;
  const bool ok = soak::runReplayCheck(o, r);
  const auto& m = r.moves;
  // The counts are printed whether or not the check succeeded, so a failed run still shows how
  // much it covered.
  std::cout << "plays " << r.plays << " (" << r.completed << " finished, " << r.ranOut
            << " stopped at the tick limit, " << r.cutShort
            << " compared up to an action key with a direction held, " << r.died << " died)\n"
            << "replays " << r.diverged << " went their own way, " << r.notReplayed
            << " of the finished plays did not finish\n"
            << "ticks " << r.ticks << "\n"
            << "moves walking " << m.walking << ", climbing " << m.climbing << ", jumping "
            << m.jumping << ", falling " << m.falling << ", breaking " << m.breaking << ", digging "
            << m.digging << ", doors " << m.doors << ", weapons flying " << m.throws
            << ", stones moving " << m.stones << ", room changes " << m.rooms << "\n"
            << "result " << (ok ? "every replay followed its play" : "FAILED: " + r.failure)
            << "\n";
  // A check that could not run also gives 1, so only the failure text above tells it from a replay
  // that differed.
  return ok ? 0 : 1;
}
