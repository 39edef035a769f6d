#include "shell/prefs.h"

#include <cstdint>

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
    rt.CloseFile(f);
    // A byte the game never writes would open no display at all; full screen is the safe reading.
    g.shell.mode = (mode >= 0 && mode <= 2) ? mode : 0;
  }
  g.shell.md = modelabel(g.shell.mode);
}

bool writeprefs(game::Game& g) {
  // Beside the old file and renamed over it, so a failed write leaves the old byte whole.
  return g.rt.files().writeAllSafely(game::playerfile(g, "prefs.ini"),
                                     {static_cast<std::uint8_t>(g.shell.mode & 255)});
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
