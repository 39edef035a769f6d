/*
 * Runs the level editor as a loop of frames: entereditor sets up an empty level with one room,
 * editorframe repeats while editing is true, and leaveeditor goes on to the main menu or to play.
 * A frame takes clicks first, then tiles drawn with a held button, draws the room, handles the
 * keys and puts the panel and pointer on top. The palette number in EditorState::item decides what
 * a click in the room makes: a record in one of the world's lists, cells in its grid, or both. The
 * counters in World stand beside the lists, so code that adds or erases a record must also change
 * its counter.
 */
#include "editor/editor.h"

#include <string>

#include "editor/mapfiles.h"
#include "editor/rooms.h"
#include "game/codes.h"
#include "game/game.h"
#include "game/quit.h"
#include "game/screen.h"
#include "game/stage.h"
#include "platform/keys.h"
#include "render/overlays.h"
#include "render/stage.h"
#include "render/text.h"

namespace editor {

using namespace game::codes;

namespace {

namespace key = platform::key;

constexpr int kPointerFrame = 62;  // the pointer in Items.png
constexpr int kMaxGold = 16;
constexpr int kMaxEnemies = 36;
constexpr int kMaxTraps = 72;
constexpr int kMaxDecorations = 36;
constexpr int kMaxRooms = 36;
// The stage file keeps the item count in one byte: one more item would make a file that does
// not load back.
constexpr int kMaxItems = 255;
// Frames to wait before a held button draws tiles. Counted down from 10, nine frames pass without
// drawing and the tenth draws, so a button still held from before does not leave tiles at once.
constexpr int kDrawDelay = 10;
const char* const kNoLevelHint = "Please save level or load a new one to play";
const char* const kNoLevelBar = "PLEASE SAVE LEVEL OR LOAD A NEW ONE TO PLAY";
const char* const kHelpLine = "Space bar toggles item list - F1 for Help - ESC to Quit";

// Tells whether the room on show exists; an absent room can be selected, but nothing can be placed
// or drawn in it.
bool roomexists(const game::Game& g) {
  return g.world.room(g.world.roomx, g.world.roomy) == 1;
}

// Takes a cell relative to the room on show. A column of 32 or a row of 24 reaches the next room
// or the margin; outside the whole grid the answer is kEmpty, and setcell changes nothing there.
int cell(const game::Game& g, int tx, int ty) {
  return g.world.stage(g.world.roomx * kRoomCols + tx, g.world.roomy * kRoomRows + ty);
}
void setcell(game::Game& g, int tx, int ty, int code) {
  g.world.setstage(g.world.roomx * kRoomCols + tx, g.world.roomy * kRoomRows + ty, code);
}

// The rooms grid answers only inside its six columns and rows.
bool ongrid(int x, int y) {
  // The limits keep the division by 14 within 0 to 5: x from 647 to 729 gives (x - 646) / 14 from
  // 0 to 83 / 14 = 5, and y from 473 to 552 gives (y - 472) / 14 from 0 to 80 / 14 = 5.
  return x > 646 && x < 730 && y > 472 && y < 553;
}

// A room prompt ends with Enter after its answer is typed; those keys, and a click made while
// it stood, are not for the editor.
void afterprompt(game::Game& g) {
  g.rt.FlushKeys();
  g.rt.FlushMouse();
}

// Setting test to 1 makes editing false, so the loop ends after the current frame, and leaveeditor
// then starts play because test is not 0. The level is passed on by name, so sn must not be empty.
void playnamed(game::Game& g) {
  g.editor.test = 1;
  g.run.user = 1;
  g.run.userstage = g.world.sn;
}

void placeitem(game::Game& g, int n, int x, int y) {
  data::World& w = g.world;
  if (!(x > 8 && x < 756 && y > 8 && y < 510)) return;
  // Palette numbers 4 to 10 become kinds 0 to 6. Both limits are tested before create, so a
  // refused click leaves neither a record nor a changed counter.
  const int kind = n - 4;
  if (kind == kItemGold && w.numofgold >= kMaxGold) return;
  if (w.numofitems >= kMaxItems) return;
  data::items& i = w.itemlist.create();
  i.x = x / kTile;
  i.y = y / kTile;
  i.roomx = w.roomx;
  i.roomy = w.roomy;
  i.kind = kind;
  i.frame = kind * 8;
  if (kind == kItemGold) {
    ++w.numofgold;
    // The exit door carries the number of gold pieces into the stage file, so it has to follow
    // each change of numofgold.
    g.exitdoor.goldleft = w.numofgold;
  }
  ++w.numofitems;
}

void placetrap(game::Game& g, int n, int x, int y) {
  data::World& w = g.world;
  if (!(x > 24 && x < 756 && y > 24 && y < 510) || w.numoftraps >= kMaxTraps) return;
  const int tx = g.editor.cx / kTile, ty = g.editor.cy / kTile;
  // The trap's own cell and the one below it must be empty. This also refuses a second trap on
  // cells that an earlier one has filled.
  if (cell(g, tx, ty) != kEmpty || cell(g, tx, ty + 1) != kEmpty) return;
  data::traps& t = w.traplist.create();
  t.x = tx;
  t.y = ty;
  t.roomx = w.roomx;
  t.roomy = w.roomy;
  // Palette numbers 11 to 18 become kinds 0 to 7. The frame set next is the one for traps other
  // than doors; the door case replaces it.
  t.kind = n - 11;
  t.frame = t.kind + 23;
  ++w.numoftraps;
  switch (t.kind) {
    case kTrapWall:  // a wall builds itself down the empty cells below its trigger
      // Writes no cells, it just counts them, from the 0 of a new record. With ty = 10 and the
      // first filled cell in row 15, rows 12, 13 and 14 make a length of 3. Row 22 is the last one
      // counted.
      for (int r = ty + 2; r <= 22 && cell(g, tx, r) == kEmpty; ++r) ++t.length;
      break;
    case kTrapFloor:
      // The record sits one row above its four hidden cells; cleartrap adds that row again to find
      // them.
      t.y = ty - 1;
      for (int c = tx; c < tx + 4; ++c) setcell(g, c, ty, kHiddenSolid);
      break;
    case kTrapStone:
      for (int r = ty; r < ty + 2; ++r)
        for (int c = tx; c < tx + 2; ++c) setcell(g, c, r, kUnbreakable);
      break;
    case kTrapLadder:
      // Fills the empty cells from the trap's own row down to the first filled one or to row 22.
      // With ty = 10 and a floor in row 15 that is rows 10 to 14, length 5. cleartrap removes
      // exactly `length` rows, so the two must agree.
      for (int r = ty; r <= 22 && cell(g, tx, r) == kEmpty; ++r) {
        setcell(g, tx, r, kTwoPassLadder);
        setcell(g, tx + 1, r, kLadderRight);
        ++t.length;
      }
      setcell(g, tx, ty, kTwoPassLadder);
      setcell(g, tx + 1, ty, kLadderRight);
      break;
    default: {  // doors: the leaf hangs from its top cell down to the floor, at most four cells
      setcell(g, tx, ty, kUnbreakable);
      setcell(g, tx, ty + 1, kUnbreakable);
      int written = 2;
      // The leaf already has two cells and may grow by two more, stopping at the first filled
      // cell, so `written` ends between 2 and 4.
      for (int r = ty + 2; r <= ty + 3 && cell(g, tx, r) == kEmpty; ++r) {
        setcell(g, tx, r, kUnbreakable);
        ++written;
      }
      // One more than the cells written, so 3 to 5; cleartrap takes the 1 off again.
      t.length = 1 + written;
      static constexpr int kFrameOffset[4] = {-12, -9, 0, 3};
      // The kind picks the table entry, so the four door kinds must be consecutive numbers from
      // kDoorTwoWayLeft on. For that first kind, lengths 3, 4 and 5 give frames 0, 4 and 8; for
      // the third they give 12, 16 and 20.
      t.frame = t.length * 4 + kFrameOffset[t.kind - kDoorTwoWayLeft];
      // Doors of the two left kinds are recorded one column left of their leaf, whose cells stay
      // in column tx. cleartrap has to know the same two kinds to find the leaf.
      if (t.kind == kDoorTwoWayLeft || t.kind == kDoorOneWayLeft) t.x = tx - 1;
      break;
    }
  }
}

void placeenemy(game::Game& g, int n, int x, int y) {
  data::World& w = g.world;
  if (!(x > 24 && x < 756 && y > 48 && y < 510) || w.numofenemies >= kMaxEnemies) return;
  const int tx = g.editor.cx / kTile, ty = g.editor.cy / kTile;
  data::enemies& e = w.enemylist.create();
  e.x = tx;
  e.y = ty;
  // The home position is in pixels, while x and y are in tiles, and it lies one tile above the
  // cell clicked. Only the home room is filled in; right-click deletion and saving go by that room
  // as well.
  e.homex = tx * kTile;
  e.homey = ty * kTile - kTile;
  e.homeroomx = w.roomx;
  e.homeroomy = w.roomy;
  // Palette numbers 19 to 22 become kinds 0 to 3. Their frames are 22, 24, 26 and 28, with 14 in
  // place of the one for the jumping mummy.
  e.kind = n - 19;
  e.frame = e.kind == kJumpingMummy ? 14 : e.kind * 2 + 22;
  ++w.numofenemies;
}

void placeother(game::Game& g, int n, int x, int y) {
  data::World& w = g.world;
  const int tx = g.editor.cx / kTile, ty = g.editor.cy / kTile;
  if (n == 23) {
    if (!(x > 24 && x < 756 && y > 48 && y < 510)) return;
    // There is one player record, so placing the player again moves it, from another room too.
    g.player.x = tx;
    g.player.y = ty;
    g.player.roomx = w.roomx;
    g.player.roomy = w.roomy;
    g.player.placed = 1;
  } else if (n == 24) {
    if (!(x > 24 && x < 672 && y > 24 && y < 472)) return;
    data::exitdoors& d = g.exitdoor;
    d.x = tx;
    d.y = ty;
    d.roomx = w.roomx;
    d.roomy = w.roomy;
    // Picks up the gold placed so far; gold placed or deleted later is followed by placeitem and
    // rightclick. Placing the door again moves it, and the four by four cells emptied here do not
    // get their old tiles back.
    d.goldleft = w.numofgold;
    d.doorstate = kExitClosed;
    for (int r = ty; r < ty + 4; ++r)
      for (int c = tx; c < tx + 4; ++c) setcell(g, c, r, kEmpty);
  } else {
    if (!(x > 8 && x < 756 && y > 16 && y < 510) || w.numofstatus >= kMaxDecorations) return;
    data::statuses& s = w.statuslist.create();
    s.x = tx;
    s.y = ty;
    s.roomx = w.roomx;
    s.roomy = w.roomy;
    s.kind = n - 25;
    ++w.numofstatus;
  }
}

void place(game::Game& g, int x, int y) {
  const int n = g.editor.item;
  // The palette numbers are shared out as 1 to 3 tiles, 4 to 10 items, 11 to 18 traps, 19 to 22
  // enemies, 23 the player, 24 the exit door and 25 and up decorations. The helpers subtract the
  // first number of their group to get a kind, so inserting a palette item means moving these
  // limits and those offsets together.
  if (!roomexists(g) || n <= kLadder) return;  // tiles are drawn by holding the button
  if (n <= 10)
    placeitem(g, n, x, y);
  else if (n <= 18)
    placetrap(g, n, x, y);
  else if (n <= 22)
    placeenemy(g, n, x, y);
  else
    placeother(g, n, x, y);
}

void paletteclick(game::Game& g, int x, int y) {
  game::EditorState& e = g.editor;
  data::World& w = g.world;
  // Cells are 52 pixels square, three to a row, numbered from 1. A click at (710, 60) gives 1 + 3
  // * 2 - 2 = 5. The ninth row, y from 416 to 467, holds 25, 26 and 27, and 27 is the cell that
  // starts play.
  const int n = (x - 650) / 52 + 3 * ((y + 52) / 52) - 2;
  const bool playcell = n >= 27 && x > 8 && x < 799 && y > 8 && y < 470;
  if (playcell && !w.sn.empty()) {
    // The file on disk is played: edits since the last save stay in the editor only.
    playnamed(g);
  } else if (playcell) {
    w.msg = kNoLevelHint;
    e.msgcount = game::kMessageFrames;
  }
  // Numbers from 27 up are not items and must not reach e.item, which indexes the name and size
  // tables.
  if (n < 27) {
    e.item = n;
    e.hx = ((x - 16) / 52) * 52;
    e.hy = (y / 52) * 52;
  } else if (ongrid(x, y)) {
    // Selecting a room that does not exist creates it. A click at (700, 500) gives column 54 / 14
    // = 3 and row 28 / 14 = 2.
    w.roomx = (x - 646) / 14;
    w.roomy = (y - 472) / 14;
    if (w.numofrooms < kMaxRooms && w.room(w.roomx, w.roomy) == 0) {
      w.setroom(w.roomx, w.roomy, 1);
      ++w.numofrooms;
    }
  }
}

void stripclick(game::Game& g, int x, int y) {
  platform::Runtime& rt = g.rt;
  if (g.editor.show != 1 || y >= 545 ||
      !rt.ImagesOverlap(g.assets.itemsprite, x, y, g.assets.editor2, 0, 545))
    return;
  // Buttons are 52 pixels wide: delete all, load, save, then six themes with two backgrounds each,
  // one per half button. At x = 190 the button is 3, so the theme is 0 and the background 190 / 26
  // - 6 = 1.
  const int b = x / 52;
  if (b == 0) {
    deleteall(g);
    afterprompt(g);
  } else if (b == 1) {
    load(g, g.editor.ddelay);
  } else if (b == 2) {
    save(g, g.editor.ddelay);
  } else if (b >= 3 && b <= 8) {
    g.world.worldtheme = b - 3;
    g.world.background = x / 26 - 6;
  }
}

void leftclick(game::Game& g) {
  platform::Runtime& rt = g.rt;
  const int x = rt.MouseX(), y = rt.MouseY();
  const bool panel =
      g.editor.show == 1 && (rt.ImagesOverlap(g.assets.itemsprite, x, y, g.assets.editor, 690, 0) ||
                             rt.ImagesOverlap(g.assets.itemsprite, x, y, g.assets.editor2, 0, 490));
  if (!panel)
    place(g, x, y);
  else if (x > 641 && y < 570)
    paletteclick(g, x, y);
  // Called for each left click, as it tests for itself whether the panel is up and the strip was
  // hit.
  stripclick(g, x, y);
}

// The cells a trap wrote when it was placed go back to empty with it.
void cleartrap(game::Game& g, const data::traps& t) {
  // Works in the trap's own room and mirrors the cases of placetrap cell by cell: a change to what
  // a trap writes there needs the same change here. The wall has nothing to clear because it wrote
  // nothing.
  const int left = t.roomx * kRoomCols, top = t.roomy * kRoomRows;
  auto clear = [&](int c, int r) { g.world.setstage(left + c, top + r, kEmpty); };
  switch (t.kind) {
    case kTrapWall:
      break;
    case kTrapFloor:
      for (int c = t.x; c < t.x + 4; ++c) clear(c, t.y + 1);
      break;
    case kTrapStone:
      for (int r = t.y; r < t.y + 2; ++r)
        for (int c = t.x; c < t.x + 2; ++c) clear(c, r);
      break;
    case kTrapLadder:
      for (int r = t.y; r < t.y + t.length; ++r) {
        clear(t.x, r);
        clear(t.x + 1, r);
      }
      break;
    default: {
      const int col = (t.kind == kDoorTwoWayLeft || t.kind == kDoorOneWayLeft) ? t.x + 1 : t.x;
      for (int r = t.y; r < t.y + t.length - 1; ++r) clear(col, r);
      break;
    }
  }
}

void rightclick(game::Game& g) {
  platform::Runtime& rt = g.rt;
  game::Assets& a = g.assets;
  game::EditorState& e = g.editor;
  data::World& w = g.world;
  const int x = rt.MouseX(), y = rt.MouseY();
  // A right click on the rooms grid first selects the room, since deleteoneroom is given no room
  // and the one on show is meant.
  if (e.show == 1 && ongrid(x, y)) {
    w.roomx = (x - 646) / 14;
    w.roomy = (y - 472) / 14;
    deleteoneroom(g);
    afterprompt(g);
  }
  if (!(e.cx < 641 || e.show == 0)) return;
  const int cx = e.cx, cy = e.cy;
  const int rx = w.roomx, ry = w.roomy;
  // The pointer picture is tested at the corner of its cell, not at the exact mouse position, and
  // each item it touches is deleted, not just the top one. Erasing inside `each` is allowed
  // because the list merely marks the record until the visit ends.
  w.itemlist.each([&](data::items& i) {
    if (i.roomx != rx || i.roomy != ry ||
        !rt.ImagesCollide(a.itemsprite, i.x * kTile, i.y * kTile, i.frame, a.itemsprite, cx, cy,
                          kPointerFrame))
      return;
    const bool gold = i.kind == kItemGold;
    w.itemlist.erase(i);
    --w.numofitems;
    if (gold) {
      --w.numofgold;
      g.exitdoor.goldleft = w.numofgold < 0 ? 0 : w.numofgold;
    }
  });
  w.enemylist.each([&](data::enemies& en) {
    // Enemies are matched by home room, the one room placeenemy fills in.
    if (en.homeroomx != rx || en.homeroomy != ry ||
        !rt.ImagesCollide(a.enemiesprite, en.x * kTile, en.y * kTile, en.frame, a.itemsprite, cx,
                          cy, kPointerFrame))
      return;
    w.enemylist.erase(en);
    --w.numofenemies;
  });
  w.statuslist.each([&](data::statuses& s) {
    if (s.roomx != rx || s.roomy != ry ||
        !rt.ImagesCollide(a.statusprite, s.x * kTile, s.y * kTile, s.kind, a.itemsprite, cx, cy,
                          kPointerFrame))
      return;
    w.statuslist.erase(s);
    --w.numofstatus;
  });
  // A trap answers within its widest picture (96 x 96) under the pointer's 48 x 48 box, and
  // only from a column next to its own.
  const int col = cx / kTile, row = cy / kTile;
  // A trap at (10, 8) answers to columns 9 to 11 and rows 7 to 11. cleartrap comes before erase,
  // as it still reads the record's kind, place and length.
  w.traplist.each([&](data::traps& t) {
    if (t.roomx != rx || t.roomy != ry || col < t.x - 1 || col > t.x + 1 || row < t.y - 1 ||
        row > t.y + 3)
      return;
    cleartrap(g, t);
    w.traplist.erase(t);
    --w.numoftraps;
  });
}

// The first three palette items are the tiles of those codes: unbreakable, breakable, ladder.
void drawtiles(game::Game& g) {
  platform::Runtime& rt = g.rt;
  game::EditorState& e = g.editor;
  // Holding either button does something only while a tile is chosen in the palette, so erasing
  // tiles needs one of the first three items too.
  if (!roomexists(g) || e.item > kLadder) return;
  const int x = rt.MouseX(), y = rt.MouseY();
  if (rt.MouseDown(1) &&
      ((e.cx < 641 && e.cy < 490) || (e.show == 0 && (e.cx > 641 || e.cy > 490))) &&
      x / kTile < kRoomCols && y / kTile < kRoomRows) {
    // A ladder is two columns wide and both stay inside the room.
    const int tx = (e.item == kLadder && e.cx >= 744) ? e.cx / kTile - 1 : e.cx / kTile;
    const int ty = e.cy / kTile;
    // Cells with code 4 or above are kept: the right half of a ladder (99), a trap's ladder (4)
    // and its hidden floor (88) are not drawn over.
    if (cell(g, tx, ty) < kTwoPassLadder) setcell(g, tx, ty, e.item);
    if (e.item == kLadder) setcell(g, tx + 1, ty, kLadderRight);
  }
  if (rt.MouseDown(2) && (e.cx < 641 || e.show == 0) && x < 768 && y < 568) {
    const int tx = e.cx / kTile, ty = e.cy / kTile;
    // Read before the cell is emptied, because a ladder has to take its right half with it. The
    // right half has code 99 and cannot be erased by itself; the left one must be hit.
    const int was = cell(g, tx, ty);
    if (was < kTwoPassLadder) setcell(g, tx, ty, kEmpty);
    if (was == kLadder) setcell(g, tx + 1, ty, kEmpty);
  }
}

void nolevelwarning(game::Game& g) {
  game::EditorState& e = g.editor;
  // The hint line is drawn with the panel up, and editorframe empties msg in frames without it, so
  // a hidden panel needs the flashing bar instead.
  if (e.show == 1) {
    g.world.msg = kNoLevelHint;
    e.msgcount = game::kMessageFrames;
  } else {
    e.flash = 1;
    e.flashcount = game::kMessageFrames;
  }
}

void keys(game::Game& g) {
  platform::Runtime& rt = g.rt;
  game::EditorState& e = g.editor;
  data::World& w = g.world;
  // Function keys are taken as consecutive codes from F1, so kF1 + 7 is F8. F8 saves the level and
  // then plays it, whereas the palette's play cell plays the file as it was last saved.
  if (rt.KeyHit(key::kF1)) e.edithelp = 1 - e.edithelp;
  if (rt.KeyHit(key::kF1 + 1)) e.editlegend = 1 - e.editlegend;
  if (rt.KeyHit(key::kF1 + 2)) {
    deleteoneroom(g);
    afterprompt(g);
  }
  if (rt.KeyHit(key::kF1 + 3)) {
    // The panel stands on the screen and in the buffer behind the prompt.
    render::showpanel(g);
    game::showbuffer(g);
    render::showpanel(g);
    deleteall(g);
    afterprompt(g);
  }
  if (rt.KeyHit(key::kF1 + 4)) {
    load(g, e.ddelay);
    rt.FlushMouse();
  }
  // Saves under the current name without asking; with no name yet the key does nothing.
  if (rt.KeyHit(key::kF1 + 5) && !w.sn.empty()) savelevel(g, w.sn);
  if (rt.KeyHit(key::kF1 + 6)) save(g, e.ddelay);
  if (rt.KeyHit(key::kF1 + 8)) render::drawborder(g, 0, e.item);
  if (rt.KeyHit(key::kF1 + 9)) render::drawborder(g, 1, e.item);
  for (int k = 0; k < 6; ++k) {
    if (rt.KeyHit(key::k1 + k)) {
      w.worldtheme = k;
      // Each theme owns two backgrounds, 2k and 2k + 1, and the key picks the first. Key 4 gives
      // theme 3 and background 6; A and B below then choose between 6 and 7.
      w.background = 2 * k;
    }
  }
  if (rt.KeyHit(key::kA)) w.background = 2 * w.worldtheme;
  if (rt.KeyHit(key::kB)) w.background = 2 * w.worldtheme + 1;
  if (rt.KeyHit(key::kF1 + 7)) {
    if (w.sn.empty()) {
      nolevelwarning(g);
    } else if (savelevel(g, w.sn)) {
      // A level that could not be saved is not played: the file holds an older version.
      playnamed(g);
    }
  }
}

void panel(game::Game& g) {
  platform::Runtime& rt = g.rt;
  game::EditorState& e = g.editor;
  const data::World& w = g.world;
  // The bar is for a hidden panel, so showing the panel ends the warning even if its frames have
  // not run out.
  e.flash = 0;
  render::showpanel(g);
  rt.Color(100, 100, 100);
  for (int r = 0; r < kRoomsDown; ++r)
    for (int c = 0; c < kRoomsAcross; ++c)
      if (w.room(c, r) == 1) rt.Rect(645 + 14 * c, 472 + 14 * r, 13, 13, 1);
  // Drawn after the grey squares, so the selected room shows red whether it exists or not.
  rt.Color(255, 0, 0);
  rt.Rect(645 + 14 * w.roomx, 472 + 14 * w.roomy, 13, 13, 1);

  e.green += g.look.highlightstep;
  // Turns the step round at either end, so the green of the highlight frame runs up and down
  // between frames.
  if (e.green >= 255 || e.green <= 0) g.look.highlightstep = -g.look.highlightstep;
  rt.Color(10, e.green, 40);
  rt.Rect(e.hx + 19, e.hy + 2, 52, 52, 0);
  rt.Rect(e.hx + 20, e.hy + 3, 50, 50, 0);

  rt.Color(255, 255, 255);
  rt.SetFont(g.assets.fntsmall);
  rt.Text(760, 480, std::to_string(e.cx));
  rt.Text(760, 515, std::to_string(e.cy));
  // Names are indexed by the palette number itself, while the cursor sizes in editorframe use the
  // number less 1.
  rt.Text(473, 513, g.tables.itemname[static_cast<std::size_t>(e.item)]);
  rt.Text(650, 575, w.sn);
}

}  // namespace

void entereditor(game::Game& g) {
  platform::Runtime& rt = g.rt;
  game::EditorState& e = g.editor;
  data::World& w = g.world;
  rt.FlushMouse();
  rt.StopChannel(g.shell.song);
  e.ddelay = kDrawDelay;
  g.run.tutorial = 0;
  e.edithelp = 1;
  rt.ChangeDir(g.shell.filepath);
  g.game.levelno = 0;
  w.sn = "";
  for (int r = 0; r < kRoomsDown; ++r)
    for (int c = 0; c < kRoomsAcross; ++c) deleteroom(g, c, r);
  // The highlight corner that belongs to item 1: a click at x = 650 gives (634 / 52) * 52 = 624.
  e.hx = 624;
  e.hy = 0;
  e.item = 1;
  w.roomx = w.roomy = 0;
  // One room must exist from the start, since place and drawtiles do nothing in an absent one.
  w.setroom(0, 0, 1);
  w.numofrooms = 1;
  w.worldtheme = 0;
  w.background = 0;
  // Set after the rooms are deleted, so the counters start at 0 whatever the deletions did to
  // them.
  w.numofenemies = w.numofstatus = w.numofgold = w.numofitems = w.numoftraps = 0;
  // Both test and quit must be cleared here, or editing would be false and the loop would end
  // before its first frame.
  e.test = 0;
  g.shell.quit = 0;
  rt.FlushKeys();
}

bool editing(const game::Game& g) {
  return g.shell.quit == 0 && g.editor.test != 1;
}

void editorframe(game::Game& g) {
  platform::Runtime& rt = g.rt;
  game::EditorState& e = g.editor;
  data::World& w = g.world;
  game::Assets& a = g.assets;

  if (rt.KeyHit(key::kEsc)) game::quit(g);
  if (rt.MouseHit(1)) leftclick(g);
  if (rt.MouseHit(2) && roomexists(g)) rightclick(g);
  if (rt.KeyHit(g.keys.spacebar)) e.show = 1 - e.show;

  const int x = rt.MouseX(), y = rt.MouseY();
  // Rounds the mouse position down to the corner of its cell. The clicks handled above used the
  // values of the frame before; tile drawing and the cursor box below use these.
  e.cx = (x / kTile) * kTile;
  e.cy = (y / kTile) * kTile;
  if (--e.ddelay < 1) {
    e.ddelay = 0;
    drawtiles(g);
  }

  render::renderback(g);
  render::renderdecoration(g);
  render::renderblocks(g, w.roomx * kRoomCols, w.roomy * kRoomRows, w.worldtheme);
  render::renderexitdoor(g);
  render::renderitems(g);
  render::renderenemies(g);
  render::rendertraps(g);
  render::renderplayer(g);

  // Comes after the room is drawn, because F4 puts the buffer on screen behind its prompt and the
  // picture must be complete by then.
  keys(g);

  if (e.flash == 1 && e.show == 0) {
    rt.Color(0, 0, 0);
    rt.Rect(0, 0, 800, 23, 1);
    render::flashingmsg(g, kNoLevelBar, 200, 0, 1, 1, 0);
    if (--e.flashcount < 1) e.flash = 0;
  }
  rt.Color(0, 0, 0);
  // Black strips cover whatever the room's pictures draw below y = 576 or right of x = 768, and
  // the texts and the panel come on top of them.
  rt.Rect(0, 576, 800, 32, 1);
  rt.Rect(768, 0, 32, 600, 1);
  if (e.editlegend == 1) render::displaystats(g, e.show == 0 ? 656 : 495);
  if (e.edithelp == 1) rt.DrawImage(a.f1_edit, 300, 175);
  render::flashingmsg(g, "SPACE BAR TOGGLES ITEM LIST - F1*HELP - ESC*QUIT", 1000, 0, 580, 1, 0);
  if (e.show == 0)
    w.msg = "";
  else
    panel(g);

  rt.Color(255, 255, 255);
  if ((x < 640 && y < 450) || (e.show == 0 && (x > 640 || y > 450))) {
    rt.Color(255, 100, 255);
    // Palette numbers start at 1 and the size tables at 0.
    const auto i = static_cast<std::size_t>(e.item - 1);
    rt.Rect(e.cx, e.cy, g.tables.w[i], g.tables.h[i], 0);
  }
  rt.SetFont(a.fntsmall);
  g.look.pausecounter = (g.look.pausecounter + 1) % 1000;
  // The line is hidden for counter values 975 to 999, a short blink of 25 frames in each 1000.
  const bool shown = e.show == 1 && g.look.pausecounter < 975;
  // A message set with count 3 is shown for two frames, as the count falls to 2 and then 1, and
  // after that the help line returns.
  if (e.msgcount < 2) {
    if (shown) rt.Text(90, 552, kHelpLine);
  } else {
    --e.msgcount;
    if (shown) rt.Text(90, 552, w.msg);
  }

  rt.DrawImage(a.itemsprite, x, y, kPointerFrame);
  game::showbuffer(g);
}

void leaveeditor(game::Game& g) {
  platform::Runtime& rt = g.rt;
  // Enter pressed while editing would otherwise pass the level's title screen unseen.
  rt.FlushKeys();
  rt.FlushMouse();
  rt.ChangeDir(g.shell.apppath);
  g.shell.quit = 0;
  // With test still 0 the editor was left by quitting: the menu comes next and the player record
  // is not touched.
  if (g.editor.test == 0) {
    g.game.state = kStateMainMenu;
    return;
  }
  // Play starts as a new game does, on the saved level as a user level.
  g.player.score = 0;
  g.player.lives = 2;
  g.player.xspeed = 3;
  g.player.climbspeed = 3;
  g.game.levelno = 0;
  g.game.state = kStateNextLevel;
  g.player.jumpframe = 124;
  // From here on positions count as room pixels, no longer as tiles.
  g.world.editmode = 0;
  rt.ClsColor(0, 0, 0);
  rt.Cls();
  // A room is 768 pixels wide on a screen of 800, which leaves 16 on each side; moving the origin
  // lets play draw from x = 0.
  rt.Viewport(16, 0, 768, 600);
  rt.Origin(16, 0);
  rt.StopChannel(g.shell.song);
  g.play.jcounter = 0;
  g.run.user = 1;
}

void editorloop(game::Game& g) {
  // Each call begins with an empty level, so returning here after a test run means loading the
  // level again.
  entereditor(g);
  while (editing(g)) editorframe(g);
  leaveeditor(g);
}

}  // namespace editor
