// sk-soak: a level played headless for a million ticks (or as many as asked) with seeded random
// keys, started again after every death and finish. It fails when the game crashes, hangs, leaves
// play, or holds more memory at the end than after its warm-up; the state hash it prints is the
// same on every run with the same level, seed and drawing.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/sim/args.h"
#include "memory.h"
#include "soak.h"

namespace {

// Turns the command line into soak::Options, hands them to soak::runSoak and prints the Report it
// fills. parse() sets only the options that were given, so the defaults come from soak::Options,
// and the ones named in the usage text have to be kept equal to them by hand. Control goes
// straight from parse() to runSoak() to print(), and the report is printed for a failed run too.
// The exit status is 0 for a good run or for help, 1 for a failed run and 2 for a bad command
// line.
constexpr const char* kUsage =
    "usage: sk-soak --dir GAMEDIR --level STAGEFILE [--ticks N] [--seed S] [--draw-every K]\n"
    "               [--sample N] [--warmup N] [--margin-kib M] [--heap-margin-kib H]\n"
    "               [--difficulty 1|2] [--dump-every N --dump-dir DIR] [--work DIR] [--keep]\n"
    "               [--log]\n"
    "  Plays STAGEFILE as a user level in a copy of GAMEDIR for N ticks (default 1000000) with\n"
    "  random keys from seed S (default 1), drawing every K-th tick (default 1; 0 draws nothing).\n"
    "  The resident set is sampled every N ticks (default 10000) after the warm-up (default a\n"
    "  tenth of the run) and may grow by M KiB (default 2048); the heap in use, where the C\n"
    "  library tells it, by H KiB (default 256). --dump-every writes every N-th tick's picture.\n"
    "  --log prints a line for every end of the level. Exits 1 when the run fails.\n";

// Returns 0, or 2 after saying what is wrong.
int parse(int argc, char** argv, soak::Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // argv[argc] is a null pointer, which a std::string must not be built from, so the value is
    // read only when another argument follows.
    const bool hasValue = i + 1 < argc;
    const std::string v = hasValue ? argv[i + 1] : "";
    std::int64_t n = 0;
    // Stores the value and steps over it only when it parses and is at least `lowest`. On failure
    // it returns false with `i` and `into` untouched, so the option falls through the chain to the
    // final else. With "--ticks 0", count(1, ...) is false and the message names --ticks. Options
    // whose field is the target itself need no body in the chain.
    auto count = [&](std::int64_t lowest, std::int64_t& into) {
      if (!hasValue || !sim::parseCount(v, n) || n < lowest) return false;
      into = n;
      ++i;
      return true;
    };
    // Holds the number for fields that are not std::int64_t, so that its range can be checked
    // before the cast.
    std::int64_t tmp = 0;
    if (a == "--dir" && hasValue) {
      o.gameDir = v;
      ++i;
    } else if (a == "--level" && hasValue) {
      o.level = v;
      ++i;
    } else if (a == "--work" && hasValue) {
      o.workDir = v;
      ++i;
    } else if (a == "--log") {
      o.log = true;
    } else if (a == "--keep") {
      o.keep = true;
    } else if (a == "--ticks" && count(1, o.ticks)) {
    } else if (a == "--seed" && count(0, tmp)) {
      o.seed = static_cast<std::uint64_t>(tmp);
    } else if (a == "--draw-every" && count(0, tmp) && tmp <= 1000000) {
      // The cap keeps the cast to int lossless. For 2000000, count() has already moved `i` on,
      // which does no harm because the chain then ends in the error return.
      o.drawEvery = static_cast<int>(tmp);
    } else if (a == "--sample" && count(1, o.sample)) {
    } else if (a == "--warmup" && count(0, o.warmup)) {
    } else if (a == "--margin-kib" && count(0, o.marginKiB)) {
    } else if (a == "--heap-margin-kib" && count(0, o.heapMarginKiB)) {
    } else if (a == "--dump-every" && count(1, o.dumpEvery)) {
    } else if (a == "--dump-dir" && hasValue) {
      o.dumpDir = v;
      ++i;
    } else if (a == "--difficulty" && count(1, tmp) && tmp <= 2) {
      o.difficulty = static_cast<int>(tmp);
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      // 1 means "stop, nothing wrong", and main() turns it into exit status 0. Arguments are taken
      // in order, so a bad option before --help still gives 2.
      return 1;
    } else {
      std::cerr << "sk-soak: unknown or incomplete option " << a << "\n" << kUsage;
      return 2;
    }
  }
  // Checked after the loop, so the two options may come in either order.
  if (o.dumpEvery > 0 && o.dumpDir.empty()) {
    std::cerr << "sk-soak: --dump-every needs --dump-dir\n";
    return 2;
  }
  if (o.gameDir.empty() || o.level.empty()) {
    std::cerr << "sk-soak: --dir and --level are needed\n" << kUsage;
    return 2;
  }
  return 0;
}

void print(const soak::Options& o, const soak::Report& r) {
  std::printf("level           %s (seed %" PRIu64 ", drawing every %d, difficulty %d)\n",
              o.level.c_str(), o.seed, o.drawEvery, o.difficulty);
  if (r.ticks == 0) {
    // Nothing was played: the rest would be zeros.
    std::printf("result          FAILED: %s\n", r.failure.c_str());
    return;
  }
  std::printf("ticks           %" PRId64 " (%" PRId64 " frames shown)\n", r.ticks, r.frames);
  std::printf("starts          %d (%d in the replay)\n", r.starts, r.replays);
  std::printf("deaths          %d live, %d in the replay\n", r.liveDeaths, r.replayDeaths);
  std::printf("finished        %d live, %d in the replay\n", r.liveFinishes, r.replayFinishes);
  std::printf("gold            %d left at best\n", r.leastGoldLeft);
  std::printf("rooms (ticks)  ");
  // Goes row by row, with rx as the first index of roomTicks. Rooms never entered are left out, so
  // the line may hold the label alone.
  for (int ry = 0; ry < 6; ++ry)
    for (int rx = 0; rx < 6; ++rx)
      if (r.roomTicks[rx][ry] > 0) std::printf(" %d,%d:%" PRId64, rx, ry, r.roomTicks[rx][ry]);
  std::printf("\n");
  std::printf("mummies (ticks) stupid %" PRId64 ", smart %" PRId64 ", rolling %" PRId64
              ", jumping %" PRId64 "; %" PRId64 " struck down\n",
              r.enemyTicks[0], r.enemyTicks[1], r.enemyTicks[2], r.enemyTicks[3], r.mummiesDowned);
  // The labels follow the index order of trapTicks, so a change to one needs the same change in
  // the other. Index 2 is the stone, as kind 2 is in countMoves().
  std::printf("traps (ticks)   wall %" PRId64 ", floor %" PRId64 ", stone %" PRId64
              ", ladder %" PRId64 ", door1-rtl %" PRId64 ", door1-ltr %" PRId64
              ", door2-rtl %" PRId64 ", door2-ltr %" PRId64 "\n",
              r.trapTicks[0], r.trapTicks[1], r.trapTicks[2], r.trapTicks[3], r.trapTicks[4],
              r.trapTicks[5], r.trapTicks[6], r.trapTicks[7]);
  std::printf("weapons (ticks) knife %" PRId64 ", boomerang %" PRId64 "\n", r.weaponTicks[0],
              r.weaponTicks[1]);
  std::printf("solutions       %d written intact, %d missing or different\n", r.solutionsWritten,
              r.solutionsMissing);
  std::printf("switches        %d (F8 into the replay %d, out of it %d)\n", r.switches,
              r.keys.replaySwitches, r.keys.replaysAbandoned);
  std::printf("play keys       %d pauses, %d maps, %d quit prompts, %d suicides, %d toggles\n",
              r.keys.pauses, r.keys.maps, r.keys.quitPrompts, r.keys.suicides, r.keys.toggles);
  std::printf("left behind     %zu files\n", r.leftovers.size());
  // Padded to 16 digits, so the hashes of two runs can be compared as text.
  std::printf("state hash      %016" PRIx64 "\n", r.stateHash);
  std::printf("picture hash    %016" PRIx64 "\n", r.pictureHash);
  // front() and back() are undefined on an empty vector, so a run without samples skips the whole
  // memory part.
  if (!r.memory.empty()) {
    const soak::MemorySample& a = r.memory.front();
    const soak::MemorySample& b = r.memory.back();
    std::int64_t peak = a.residentKiB;
    // The peak is the highest sample, not the true maximum between samples. For 9000, 9800 and
    // 9500 the line shows 9000 and 9500 with a peak of 9800.
    for (const soak::MemorySample& m : r.memory) peak = std::max(peak, m.residentKiB);
    std::printf("rss kib         %" PRId64 " at tick %" PRId64 ", %" PRId64 " at tick %" PRId64
                ", peak %" PRId64 " (%zu samples)\n",
                a.residentKiB, a.tick, b.residentKiB, b.tick, peak, r.memory.size());
    if (!soak::residentSetIsTelling())
      std::printf(
          "                not checked: the address sanitizer keeps freed memory resident\n");
    if (a.heapBytes >= 0)
      std::printf("heap bytes      %" PRId64 " at tick %" PRId64 ", %" PRId64 " at tick %" PRId64
                  "\n",
                  a.heapBytes, a.tick, b.heapBytes, b.tick);
    std::printf("rss samples    ");
    for (const soak::MemorySample& m : r.memory) std::printf(" %" PRId64, m.residentKiB);
    std::printf("\n");
    // A negative count means the heap could not be measured. heapBytes() settles that when it is
    // compiled, so the first sample answers for the rest.
    if (a.heapBytes >= 0) {
      std::printf("heap samples   ");
      for (const soak::MemorySample& m : r.memory) std::printf(" %" PRId64, m.heapBytes);
      std::printf("\n");
    }
  }
  std::printf("seconds         %.1f (%.0f ticks per second)\n", r.seconds,
              r.seconds > 0 ? static_cast<double>(r.ticks) / r.seconds : 0.0);
  // The joined string is a temporary that lives until the end of this printf statement, so its
  // c_str() may be passed here but not kept. The line goes by r.failure while the exit status goes
  // by what runSoak() returns, so the two must agree.
  std::printf("result          %s\n", r.failure.empty() ? "ok" : ("FAILED: " + r.failure).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  soak::Options o;
  if (const int bad = parse(argc, argv, o); bad != 0) return bad == 1 ? 0 : bad;
  soak::Report r;
  const bool ok = soak::runSoak(o, r);
  print(o, r);
  // Pushes the report out before the objects in main() are destroyed, so trouble during shutdown
  // cannot lose it.
  std::fflush(stdout);
  return ok ? 0 : 1;
}
