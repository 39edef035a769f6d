#include "game/stage.h"

#include <cstdint>
#include <vector>

#include "data/pak.h"
#include "data/stagecodec.h"
#include "game/codes.h"
#include "game/game.h"
#include "game/screen.h"

namespace game {
namespace {

// The stage file's records and the world model they fill are the data layer's.
using namespace data;

constexpr int kPlayerStartFrame = 6;

// Replaces the level in the world model with `s`. In play every position becomes pixels: enemies
// in world pixels, the player in room pixels, and a trap wall's row drops to its trigger row.
void enterstage(game::Game& g, const StageFile& s) {
  World& w = g.world;
  const bool play = w.editmode == 0;

  for (auto& column : w.rooms) column.fill(0);
  w.enemylist.clear();
  w.itemlist.clear();
  w.traplist.clear();
  w.statuslist.clear();
  w.weaponlist.clear();

  std::array<std::array<const StageRoom*, kRoomsDown>, kRoomsAcross> present{};
  w.numofrooms = static_cast<int>(s.rooms.size());
  for (const StageRoom& r : s.rooms) {
    w.setroom(r.col, r.row, 1);
    present[r.col][r.row] = &r;
  }
  // Every cell of all 36 rooms is rewritten, so nothing of an earlier level survives in a room
  // this one lacks. The margin beyond the last room column and row is left alone.
  for (int ry = 0; ry < kRoomsDown; ++ry)
    for (int rx = 0; rx < kRoomsAcross; ++rx)
      for (int ty = 0; ty < kRoomRows; ++ty)
        for (int tx = 0; tx < kRoomCols; ++tx)
          w.setstage(rx * kRoomCols + tx, ry * kRoomRows + ty,
                     present[rx][ry] ? present[rx][ry]->tile(tx, ty) : kEmpty);
  // What play changes from here on is counted against the level as loaded.
  w.markgrid();

  w.numofenemies = static_cast<int>(s.enemies.size());
  int number = 0;
  for (const StageEnemy& f : s.enemies) {
    enemies& e = w.enemylist.create();
    e.number = ++number;
    e.x = f.x;
    e.y = f.y;
    e.kind = f.kind;
    e.frame = f.frame;
    e.homeroomx = f.homeroomx;
    e.homeroomy = f.homeroomy;
    e.roomx = e.homeroomx;
    e.roomy = e.homeroomy;
    e.homex = e.x * kTile;
    e.homey = e.y * kTile - kTile;  // the coffin's top, a tile above the mummy
    if (play) {
      e.x = e.x * kTile + e.roomx * kRoomWidth;
      e.y = e.y * kTile + e.roomy * kRoomHeight;
    }
  }

  w.numoftraps = static_cast<int>(s.traps.size());
  for (const StageTrap& f : s.traps) {
    traps& t = w.traplist.create();
    t.x = f.x;
    t.y = f.y;
    t.kind = f.kind;
    t.frame = f.frame;
    t.length = f.length;
    t.roomx = f.roomx;
    t.roomy = f.roomy;
    // The file keeps a trap wall's top row; play watches the row the wall grows up from.
    if (play && t.kind == kTrapWall) t.y += t.length;
  }

  w.numofitems = static_cast<int>(s.items.size());
  for (const StageItem& f : s.items) {
    items& i = w.itemlist.create();
    i.x = f.x;
    i.y = f.y;
    i.kind = f.kind;
    i.frame = f.frame;
    i.roomx = f.roomx;
    i.roomy = f.roomy;
  }

  players& p = g.player;
  p.x = s.player.x;
  p.y = s.player.y;
  p.roomx = s.player.roomx;
  p.roomy = s.player.roomy;
  p.placed = 1;
  p.frame = kPlayerStartFrame;
  w.playerx = p.x;
  w.playery = p.y;
  w.roomx = p.roomx;
  w.roomy = p.roomy;
  if (play) {
    p.x *= kTile;
    p.y *= kTile;
  }

  exitdoors& d = g.exitdoor;
  d.x = s.exit.x;
  d.y = s.exit.y;
  d.goldleft = s.exit.goldleft;
  d.roomx = s.exit.roomx;
  d.roomy = s.exit.roomy;
  d.doorstate = kExitClosed;
  w.numofgold = d.goldleft;

  w.worldtheme = s.worldtheme;
  w.background = s.background;

  w.numofstatus = static_cast<int>(s.decorations.size());
  for (const StageDecoration& f : s.decorations) {
    statuses& st = w.statuslist.create();
    st.x = f.x;
    st.y = f.y;
    st.kind = f.kind;
    st.roomx = f.roomx;
    st.roomy = f.roomy;
  }
}

// "Could not save NAME: REASON", short enough for the editor's hint line, which shows it in the
// small font from x 90 to the right edge of the lower panel: a long name loses its end to "...",
// the reason is always shown whole.
std::string savefailure(game::Game& g, const std::string& name, const std::string& reason) {
  platform::Runtime& rt = g.rt;
  rt.SetFont(g.assets.fntsmall);
  auto line = [&](const std::string& shown) { return "Could not save " + shown + ": " + reason; };
  if (rt.StringWidth(line(name)) <= kHintLineWidth) return line(name);
  std::string cut = name;
  while (!cut.empty() && rt.StringWidth(line(cut + "...")) > kHintLineWidth) cut.pop_back();
  return line(cut + "...");
}

}  // namespace

void loadstage(game::Game& g, const std::string& name) {
  World& w = g.world;
  platform::FileSystem& files = g.rt.files();
  // The editor and user levels read the user-level folder; shipped levels and tutorials are
  // entries of the open level pak (or, failing that, loose files of that name).
  const bool userfile =
      g.game.state == game::kStateEditor || (g.run.user != 0 && g.run.tutorial == 0);
  const std::string path = userfile ? g.shell.filepath + name : pak(files, g.pak, name);

  // The whole file is read and checked before the world changes, so a short or foreign file
  // leaves the level as it was.
  std::vector<std::uint8_t> bytes;
  StageFile s;
  std::string why;
  if (files.readAll(path, bytes, data::kMaxStageBytes) && decodestage(bytes, s, why)) {
    enterstage(g, s);
    w.sn = name;
    w.msg = "Stage Loaded Successfully";
  } else {
    w.sn = "";
    w.msg = "Corrupt data";
  }
  data::pakclean(g.rt.files(), g.pak);
  loadingstep(g);
}

bool savestage(game::Game& g, const std::string& name) {
  if (name.empty()) return false;
  World& w = g.world;
  platform::FileSystem& files = g.rt.files();

  // Encoded in full first and written in one piece beside the target, so a level that cannot be
  // stored, or a disk that fails half-way, never leaves half a file where a good one was.
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!encodestage(stagefromworld(w, g.player, g.exitdoor), bytes, why)) {
    w.msg = savefailure(g, name, why);
    return false;
  }
  const std::string path = g.shell.filepath + name;
  if (const platform::WriteResult written = files.writeAllSafely(path, bytes); !written) {
    w.msg = savefailure(g, name, written.reason());
    return false;
  }
  w.sn = name;
  w.msg = "Stage Saved Successfully";
  return true;
}

}  // namespace game
