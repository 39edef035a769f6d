#include "shell/keys.h"

#include <string>
#include <vector>

#include "data/pak.h"
#include "game/game.h"
#include "game/playerfiles.h"
#include "game/screen.h"
#include "platform/keys.h"
#include "platform/strings.h"
#include "render/text.h"

namespace shell {
namespace {

constexpr int kHighestScancode = 212;
constexpr int kTableEntries = 100;

constexpr const char* kPrompts[5] = {
    "PRESS A KEY FOR RIGHT : ", "PRESS A KEY FOR LEFT  : ", "PRESS A KEY FOR UP    : ",
    "PRESS A KEY FOR DOWN  : ", "PRESS A KEY FOR ACTION: "};

bool boundalready(const game::Keys& k, int code) {
  for (int taken : k.kno)
    if (taken == code) return true;
  return false;
}

}  // namespace

void fnloadkeymapdata(game::Game& g) {
  platform::Runtime& rt = g.rt;
  game::Keys& k = g.keys;
  // Reloaded at every dialogue; whatever an earlier table held must not linger as a name.
  for (auto& entry : k.arrkeymap) entry = {"", ""};
  const platform::File f = rt.ReadFile(data::pak(rt.files(), g.pak, "keys.cfg"));
  if (f == 0) return;
  for (int i = 1; i <= kTableEntries && !rt.Eof(f); ++i) {
    const std::string line = rt.ReadLine(f);
    const int comma = platform::Instr(line, ",");
    k.arrkeymap[i][0] = platform::Str(platform::ToInt(platform::Mid(line, comma + 1)));
    k.arrkeymap[i][1] = platform::Left(line, comma > 0 ? comma - 1 : 0);
  }
  rt.CloseFile(f);
}

std::string fnfindkey(game::Game& g, int code) {
  const std::string wanted = platform::Str(code);
  for (const auto& entry : g.keys.arrkeymap)
    if (entry[0] == wanted) return entry[1];
  return "";
}

void gogetkey(game::Game& g) {
  platform::Runtime& rt = g.rt;
  game::Keys& k = g.keys;
  // Once a key bound earlier in this dialogue shows up, the rest of the pass takes nothing.
  bool taken = false;
  for (int code = 0; code <= kHighestScancode; ++code) {
    // Esc is looked at before every key, so its own hit is gone by the time code 1 comes.
    if (rt.KeyHit(platform::key::kEsc)) g.shell.quit = 1;
    if (!rt.KeyHit(code)) continue;
    if (boundalready(k, code)) {
      taken = true;
    } else if (!taken && k.rkey < 5) {
      k.kno[k.rkey] = code;
      k.kn[k.rkey] += fnfindkey(g, code);
      ++k.rkey;
    }
  }
}

void padkeys(game::Game& g) {
  const game::Keys& k = g.keys;
  g.rt.input().setPadKeys({k.uparrow, k.downarrow, k.leftarrow, k.rightarrow, k.spacebar,
                           platform::key::kEsc, platform::key::kF1 + 1});
}

void resetredefinition(game::Game& g) {
  game::Keys& k = g.keys;
  k.rkey = 0;
  for (int i = 0; i < 5; ++i) {
    k.kn[i] = kPrompts[i];
    k.kno[i] = 0;
  }
}

void redfinekeys(game::Game& g) {
  platform::Runtime& rt = g.rt;
  game::Keys& k = g.keys;
  fnloadkeymapdata(g);
  while (k.rkey < 5) {
    rt.Cls();
    rt.TileImage(g.assets.back, 0, 0, 0);
    gogetkey(g);
    // The prompts answered so far and the one waiting; after the fifth key there is none waiting.
    const int shown = k.rkey < 4 ? k.rkey : 4;
    for (int i = 0; i <= shown; ++i) render::displaytext(g, k.kn[i], 130, 150 + 40 * i, 0, 1);
    game::showbuffer(g);
  }
  if (g.shell.quit == 0) {
    k.rightarrow = k.kno[0];
    k.leftarrow = k.kno[1];
    k.uparrow = k.kno[2];
    k.downarrow = k.kno[3];
    k.spacebar = k.kno[4];
    padkeys(g);
    // Written beside the old file and renamed over it: a failed write keeps the old bindings on
    // disk, and the new ones still hold for this run.
    std::vector<std::uint8_t> bytes;
    for (int code : k.kno) bytes.push_back(static_cast<std::uint8_t>(code & 255));
    if (const platform::WriteResult w =
            rt.files().writeAllSafely(game::playerfile(g, "dKeys.cfg"), bytes);
        !w)
      g.shell.writenote = platform::unsavednote("keys", w);
  } else {
    g.shell.quit = 0;
  }
  rt.Delay(200);
}

}  // namespace shell
