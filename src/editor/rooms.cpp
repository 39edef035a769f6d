#include "editor/rooms.h"

#include <string>

#include "game/codes.h"
#include "game/game.h"
#include "game/screen.h"
#include "render/text.h"

namespace editor {

namespace {

void clearcells(data::World& w, int x, int y) {
  for (int r = 0; r < game::kRoomRows; ++r)
    for (int c = 0; c < game::kRoomCols; ++c)
      w.setstage(x * game::kRoomCols + c, y * game::kRoomRows + r, game::kEmpty);
}

// The hint line is blacked out and the prompt read there with the runtime's line entry. Only a
// plain yes letter counts, so a stray Enter or a typed word never costs the player a room.
bool askyes(game::Game& g, const std::string& prompt) {
  platform::Runtime& rt = g.rt;
  rt.Color(0, 0, 0);
  rt.Rect(90, 548, 550, 22, 1);
  rt.Color(255, 255, 255);
  game::showbuffer(g);
  rt.Locate(90, 552);
  g.world.msg = prompt;
  const std::string line = rt.Input(g.world.msg);
  return line == "y" || line == "Y";
}

}  // namespace

int deleteroom(game::Game& g, int x, int y) {
  data::World& w = g.world;
  clearcells(w, x, y);

  // Only a room that was there changes the count, so the count always matches the grid the
  // stage writer lists.
  if (w.room(x, y) == 1) {
    w.setroom(x, y, 0);
    --w.numofrooms;
    if (w.numofrooms < 1) {
      // A level always has a room; the one that comes back is a blank one, whatever a border
      // drawn while it was absent left in its cells.
      w.numofrooms = 1;
      w.setroom(0, 0, 1);
      clearcells(w, 0, 0);
    }
  }

  w.itemlist.each([&](data::items& it) {
    if (it.roomx != x || it.roomy != y) return;
    if (it.kind == game::kItemGold) {
      --w.numofgold;
      g.exitdoor.goldleft = w.numofgold;
    }
    w.itemlist.erase(it);
    --w.numofitems;
  });
  w.enemylist.each([&](data::enemies& e) {
    if (e.homeroomx != x || e.homeroomy != y) return;
    w.enemylist.erase(e);
    --w.numofenemies;
  });
  w.traplist.each([&](data::traps& t) {
    if (t.roomx != x || t.roomy != y) return;
    w.traplist.erase(t);
    --w.numoftraps;
  });
  w.statuslist.each([&](data::statuses& s) {
    if (s.roomx != x || s.roomy != y) return;
    w.statuslist.erase(s);
    --w.numofstatus;
  });

  // The door and the start keep their positions: a save still writes them, the editor only
  // stops drawing the door and asks for the start to be placed again.
  if (g.exitdoor.roomx == x && g.exitdoor.roomy == y) g.exitdoor.doorstate = game::kExitNone;
  if (g.player.roomx == x && g.player.roomy == y) g.player.placed = 0;
  return 0;
}

int deleteoneroom(game::Game& g) {
  platform::Runtime& rt = g.rt;
  // The panel goes on the screen and stays in the buffer, so the prompt stands over it.
  render::showpanel(g);
  game::showbuffer(g);
  render::showpanel(g);
  rt.FlushKeys();
  if (askyes(g, "Delete selected room <Y/N>? ")) {
    deleteroom(g, g.world.roomx, g.world.roomy);
    g.world.sn = "";  // the level on disk is no longer the one being edited
  }
  return 0;
}

int deleteall(game::Game& g) {
  g.rt.FlushKeys();
  if (!askyes(g, "Delete ALL ROOMS  <Y/N>? ")) return 0;
  for (int row = 0; row < game::kRoomsDown; ++row)
    for (int col = 0; col < game::kRoomsAcross; ++col) deleteroom(g, col, row);
  g.world.sn = "";
  g.world.msg = "";
  return 0;
}

}  // namespace editor
