#include "shell/choosers.h"

#include <string>

#include "game/codes.h"
#include "game/game.h"
#include "game/screen.h"
#include "platform/keys.h"
#include "platform/strings.h"
#include "render/text.h"

namespace shell {
namespace {

namespace key = platform::key;

constexpr int kButton = 75;  // a button's size and the grid's step
constexpr int kColumns = 10;
constexpr int kLockedLevelFrames = 250;

// The grid cell under the pointer. The division truncates toward zero, so a pointer left of or
// above the grid still counts as column or row 0, and one right of it as the next row's first.
struct Cell {
  int column, row, index;
};

Cell cellat(int x, int y) {
  const int column = (x - 10) / kButton;
  const int row = (y - 40) / kButton;
  return {column, row, column + kColumns * row};
}

void drawbutton(game::Game& g, int number, int column, int row, bool completed) {
  platform::Runtime& rt = g.rt;
  rt.DrawBlock(g.assets.buttons, 10 + kButton * column, 40 + kButton * row, 1);
  if (completed) rt.DrawImage(g.assets.buttons, 10 + kButton * column, 40 + kButton * row, 2);
  render::displaytext(g, platform::Str(number), 15 + kButton * column, 69 + kButton * row, 0, 0);
}

// The highlight follows the row the pointer is in, worked out from y as the grid lays it out.
void highlight(game::Game& g, const Cell& c, int y) {
  g.rt.DrawImage(g.assets.buttons, 10 + kButton * c.column, kButton * ((y + 35) / kButton) - 35, 0);
  render::displaytext(g, platform::Str(c.index + 1), 15 + kButton * c.column, 69 + kButton * c.row,
                      0, 1);
}

// A direction key moves the pointer one button; the pointer is the mouse, so the highlight and
// a click then agree.
void movepointer(game::Game& g) {
  platform::Runtime& rt = g.rt;
  const game::Keys& k = g.keys;
  if (rt.KeyHit(k.leftarrow)) rt.MoveMouse(rt.MouseX() - kButton, rt.MouseY());
  if (rt.KeyHit(k.rightarrow)) rt.MoveMouse(rt.MouseX() + kButton, rt.MouseY());
  if (rt.KeyHit(k.uparrow)) rt.MoveMouse(rt.MouseX(), rt.MouseY() - kButton);
  if (rt.KeyHit(k.downarrow)) rt.MoveMouse(rt.MouseX(), rt.MouseY() + kButton);
}

// Keypad Enter is not among these: only the main Enter key chooses here. Every hit is read.
bool choicehit(game::Game& g) {
  platform::Runtime& rt = g.rt;
  const int mouse = rt.MouseHit(1);
  const int enter = rt.KeyHit(key::kEnter);
  const int action = rt.KeyHit(g.keys.spacebar);
  return (mouse | enter | action) != 0;
}

void escapetomenu(game::Game& g) {
  platform::Runtime& rt = g.rt;
  if (rt.KeyHit(key::kEsc)) {
    g.run.mainmenu = 1;
    g.shell.quit = 1;
  }
}

void drawpointerandflip(game::Game& g) {
  platform::Runtime& rt = g.rt;
  rt.DrawImage(g.assets.itemsprite, rt.MouseX(), rt.MouseY(), 62);
  game::showbuffer(g);
}

// Keys this screen does not take (keypad Enter among them) and clicks of its last frame are not
// for the title screen that comes next.
void handover(game::Game& g) {
  g.rt.FlushKeys();
  g.rt.FlushMouse();
}

bool allbutlastcompleted(const game::Game& g) {
  for (int n = 1; n < game::kShippedLevels; ++n)
    if (g.played[n] == 0) return false;
  return true;
}

}  // namespace

void chooselevel(game::Game& g) {
  platform::Runtime& rt = g.rt;
  int messagetimer = 0;
  // quit ends the screen; a choice still finishes its frame.
  while (g.shell.quit == 0) {
    rt.Cls();
    rt.TileImage(g.assets.back, 0, 0, 3);
    for (int row = 0; row < game::kShippedLevels / kColumns; ++row)
      for (int column = 0; column < kColumns; ++column) {
        const int n = column + 1 + kColumns * row;
        drawbutton(g, n, column, row, g.played[n] != 0);
      }
    movepointer(g);

    const int x = rt.MouseX(), y = rt.MouseY();
    const Cell c = cellat(x, y);
    if (c.index < game::kShippedLevels && x > 10 && x < 750 && y > 40 && y < 555)
      highlight(g, c, y);

    if (choicehit(g) && c.index >= 0 && c.index < game::kShippedLevels) {
      if (c.index < game::kShippedLevels - 1 || allbutlastcompleted(g)) {
        g.game.levelno = c.index;
        g.shell.quit = 1;
      } else {
        messagetimer = kLockedLevelFrames;
      }
    }

    render::displaytext(g, "ESC TO EXIT TO MAIN MENU", 0, 580, 1, 1);
    escapetomenu(g);
    if (messagetimer > 0) {
      --messagetimer;
      render::displaytext(g, "COMPLETE ALL PREVIOUS LEVELS FIRST!! ", 0, 15, 1, 0);
    }
    drawpointerandflip(g);
  }
  g.shell.quit = 0;
  handover(g);
}

void choosetutorial(game::Game& g) {
  platform::Runtime& rt = g.rt;
  while (g.shell.quit == 0) {
    rt.Cls();
    rt.TileImage(g.assets.back, 0, 0, 3);
    for (int n = 1; n <= game::kTutorials; ++n)
      drawbutton(g, n, (n - 1) % kColumns, (n - 1) / kColumns, false);
    movepointer(g);

    const int x = rt.MouseX(), y = rt.MouseY();
    const Cell c = cellat(x, y);
    if (c.index >= 0 && c.index < game::kTutorials) {
      if (x > 10 && x < 750 && y > 40 && y < 190) highlight(g, c, y);
      // The text shows even where no button is highlighted, above the grid for instance.
      render::helpbox(g, g.tables.tut[c.index + 1], 350);
    }

    if (choicehit(g) && c.index >= 0 && c.index < game::kTutorials) {
      g.run.tutno = c.index + 1;
      g.shell.quit = 1;
    }

    render::displaytext(g, "% CHOOSE A TUTORIAL %", 0, 155, 1, 0);
    render::displaytext(g, "ESC TO EXIT TO MAIN MENU", 0, 580, 1, 1);
    escapetomenu(g);
    drawpointerandflip(g);
  }
  g.shell.quit = 0;
  handover(g);
}

}  // namespace shell
