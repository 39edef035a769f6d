#include "shell/prefs.h"

#include <cstdint>
#include <vector>

#include "game/game.h"
#include "game/playerfiles.h"

namespace shell {

std::string modelabel(int mode) {
  switch (mode) {
    case 1:
      return "WINDOWED";
    case 2:
      return "STRETCHED";
    default:
      return "FULL";
  }
}

void readprefs(game::Game& g) {
  platform::Runtime& rt = g.rt;
  const std::string path = game::playerfiletoread(g, "prefs.ini");
  platform::File f = rt.OpenFile(path);
  // A prefs.ini that can be read but not written (a read-only file or folder) still holds the
  // player's mode: only a file that is really not there is made afresh.
  if (f == 0 && rt.FileType(path) == 1) f = rt.ReadFile(path);
  if (f == 0) {
    // Written beside the target and renamed, so a crash never leaves a half-made file. Where the
    // folder cannot be written the game still starts, in full screen.
    rt.files().writeAllSafely(game::playerfile(g, "prefs.ini"), {0});
    g.shell.mode = 0;
  } else {
    const int mode = rt.ReadByte(f);
    // A second byte, written only by a player who chose to fill the screen, says so.
    const int scaling = rt.FileSize(path) >= 2 ? rt.ReadByte(f) : 0;
    rt.CloseFile(f);
    g.shell.scaling = scaling == 1 ? 1 : 0;
    // A byte the game never writes would open no display at all; full screen is the safe reading.
    g.shell.mode = (mode >= 0 && mode <= 2) ? mode : 0;
  }
  g.shell.md = modelabel(g.shell.mode);
}

platform::WriteResult writeprefs(game::Game& g) {
  // Beside the old file and renamed over it, so a failed write leaves the old byte whole.
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(g.shell.mode & 255)};
  // The usual sharp scaling keeps the file the single byte it always was.
  if (g.shell.scaling == 1) bytes.push_back(1);
  return g.rt.files().writeAllSafely(game::playerfile(g, "prefs.ini"), bytes);
}

void keepdisplaymode(game::Game& g, platform::DisplayMode mode) {
  g.shell.mode = mode == platform::DisplayMode::FullScreen ? 0
                 : mode == platform::DisplayMode::Window   ? 1
                                                           : 2;
  g.shell.md = modelabel(g.shell.mode);
  writeprefs(g);
}

void readkeyfile(game::Game& g) {
  platform::Runtime& rt = g.rt;
  // A missing or short file would bind keys to garbage; the built-in keys stay instead.
  const std::string path = game::playerfiletoread(g, "dkeys.cfg");
  if (rt.FileSize(path) < 5) return;
  const platform::File f = rt.ReadFile(path);
  if (f == 0) return;
  game::Keys& k = g.keys;
  k.rightarrow = rt.ReadByte(f);
  k.leftarrow = rt.ReadByte(f);
  k.uparrow = rt.ReadByte(f);
  k.downarrow = rt.ReadByte(f);
  k.spacebar = rt.ReadByte(f);
  rt.CloseFile(f);
}

}  // namespace shell
