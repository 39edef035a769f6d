// How long start-up takes from launch to the main menu state (the intro costs no real time on the
// headless clock, so it is excluded by construction), and how long a 600-frame headless run takes.
// Then the real game, on SDL's dummy video and sound drivers: from the end of its intro to its
// first main-menu frame, the memory it holds there and in play, and its frames that start songs.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/sim/sim.h"
#include "shell/startup.h"
#include "support/testgame.h"

extern char** environ;

namespace {

void BM_StartupToMainMenu(benchmark::State& state) {
  testing_support::TempDir dir;
  testing_support::copyGameFolder(dir.path());
  for (auto _ : state) {
    testing_support::HeadlessGame hg(dir.str());
    std::string fatal;
    if (!shell::startup(*hg.game, fatal)) state.SkipWithError(fatal.c_str());
  }
}
BENCHMARK(BM_StartupToMainMenu)->Unit(benchmark::kMillisecond);

void BM_HeadlessRunOf600Frames(benchmark::State& state) {
  testing_support::TempDir dir;
  testing_support::copyGameFolder(dir.path());
  for (auto _ : state) {
    std::ostringstream out, err;
    if (sim::simMain({"run", "--dir", dir.str(), "--frames", "600"}, out, err) != 0)
      state.SkipWithError(err.str().c_str());
  }
}
BENCHMARK(BM_HeadlessRunOf600Frames)->Unit(benchmark::kMillisecond);

// The keys the real game is given, by frame: Play on the main menu, level 1 on the chooser (the
// pointer starts over another level), past the level's title screen, four seconds of play with
// the level's song, the quit prompt back to the main menu (the title song starts again), and the
// quit prompt on the menu, which ends the game.
constexpr const char* kGameMovie =
    "20 hit enter\n"
    "40 mouse 60 75\n"
    "45 hit enter\n"
    "70 hit enter\n"
    "310 hit esc\n"
    "320 hit y\n"
    "360 hit esc\n"
    "370 hit y\n";

struct GameRun {
  double firstMenuMs = 0;  // end of the intro to the first main-menu frame shown
  double rssMenuMb = 0;    // resident at that frame
  double rssPlayMb = 0;    // the most resident while the level's song played
  double songStartMs = 0;  // the longest frame that started a song, after the first menu frame
  std::string error;
};

// Reads the game's frame log (its format is in platform/sdl/frame_log.h).
GameRun readFrameLog(const std::string& path) {
  struct Frame {
    long long began, shown, rssKib, waited;
    std::vector<std::string> songs;
  };
  std::vector<Frame> frames;
  std::vector<std::string> songs;
  long long waited = 0, lastWaitEnd = -1;
  long long introEnd = -1;  // the end of the last wait before the title song first starts
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "wait") {
      long long from = 0, to = 0;
      words >> from >> to;
      waited += to - from;
      lastWaitEnd = to;
    } else if (kind == "song") {
      long long at = 0;
      std::string name;
      words >> at >> name;
      if (introEnd < 0 && name.find("Title") != std::string::npos) introEnd = lastWaitEnd;
      songs.push_back(name);
    } else if (kind == "frame") {
      long long n = 0;
      Frame f{};
      words >> n >> f.began >> f.shown >> f.rssKib;
      f.waited = waited;
      f.songs.swap(songs);
      frames.push_back(f);
      waited = 0;
    }
  }
  GameRun run;
  std::size_t menu = frames.size();
  for (std::size_t i = 0; i < frames.size() && menu == frames.size(); ++i) {
    for (const std::string& s : frames[i].songs)
      if (s.find("Title") != std::string::npos) menu = i;
  }
  if (menu == frames.size() || introEnd < 0) {
    run.error = "the game never reached its main menu after an intro";
    return run;
  }
  run.firstMenuMs = (frames[menu].shown - introEnd) / 1000.0;
  run.rssMenuMb = frames[menu].rssKib / 1024.0;
  bool inPlay = false, played = false;
  for (std::size_t i = menu + 1; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    bool title = false;
    for (const std::string& s : f.songs) {
      title = title || s.find("Title") != std::string::npos;
      if (s.find("Title") == std::string::npos) inPlay = played = true;
    }
    if (title) inPlay = false;
    if (!f.songs.empty())
      run.songStartMs = std::max(run.songStartMs, (f.shown - f.began - f.waited) / 1000.0);
    if (inPlay) run.rssPlayMb = std::max(run.rssPlayMb, f.rssKib / 1024.0);
  }
  if (!played) run.error = "no level song started in play";
  return run;
}

// Runs the game in `dir` with the movie and the frame log, and waits (a minute at most) for it
// to end by its own quit prompt.
GameRun runGame(const std::string& dir) {
  const std::string movie = dir + "/bench.movie";
  const std::string log = dir + "/frames.log";
  std::ofstream(movie) << kGameMovie;
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v = *e;
    if (v.rfind("SDL_", 0) != 0 && v.rfind("SANDKEEP_", 0) != 0) env.push_back(v);
  }
  env.push_back("SDL_VIDEODRIVER=dummy");
  env.push_back("SDL_AUDIODRIVER=dummy");
  env.push_back("SANDKEEP_MOVIE=" + movie);
  env.push_back("SANDKEEP_FRAME_LOG=" + log);
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  const std::string game = dir + "/sandkeep";
  const pid_t pid = fork();
  if (pid < 0) return GameRun{0, 0, 0, 0, "the game cannot be started"};
  if (pid == 0) {
    if (chdir(dir.c_str()) == 0) {
      char* argv[] = {const_cast<char*>(game.c_str()), nullptr};
      execve(game.c_str(), argv, envp.data());
    }
    _exit(127);
  }
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > limit) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return GameRun{0, 0, 0, 0, "the game did not end within a minute"};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return GameRun{0, 0, 0, 0, "the game failed"};
  return readFrameLog(log);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The time shown is the first-menu time; the counters are the medians of the runs.
void BM_GameStartupToFirstMenuFrame(benchmark::State& state) {
  testing_support::TempDir dir;
  testing_support::copyGameFolder(dir.path());
  std::vector<double> menuMs, rssMenu, rssPlay, songMs;
  for (auto _ : state) {
    std::filesystem::remove(dir / "Played.Bin");
    const GameRun run = runGame(dir.str());
    if (!run.error.empty()) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    state.SetIterationTime(run.firstMenuMs / 1000.0);
    menuMs.push_back(run.firstMenuMs);
    rssMenu.push_back(run.rssMenuMb);
    rssPlay.push_back(run.rssPlayMb);
    songMs.push_back(run.songStartMs);
  }
  state.counters["first_menu_ms"] = median(menuMs);
  state.counters["rss_menu_mb"] = median(rssMenu);
  state.counters["rss_play_mb"] = median(rssPlay);
  state.counters["song_start_ms"] = median(songMs);
}
BENCHMARK(BM_GameStartupToFirstMenuFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
