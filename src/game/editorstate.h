// What the level editor keeps between its frames and from one use of the editor to the next.
#pragma once

namespace game {

// Frames a message stays on the hint line.
inline constexpr int kMessageFrames = 500;
// Pixels the hint line's text may take, from x 90 (where it starts) to the right edge of the
// lower panel's text field.
inline constexpr int kHintLineWidth = 540;

struct EditorState {
  int show = 0;        // 1 = palette, lower strip, rooms grid and status texts on screen
  int edithelp = 0;    // 1 = the help picture is drawn
  int editlegend = 0;  // 1 = the level counters are drawn
  int test = 0;        // 1 = leave the editor and play the saved level
  int ddelay = 0;      // frames left during which held buttons draw and erase no tiles
  int item = 1;        // the selected palette item, 1..26
  int hx = 0, hy = 0;  // the highlighted palette cell's top-left minus (19, 2)
  int green = 0;       // the highlight pulse's green value; its step is Look::highlightstep
  int msgcount = 0;    // frames left for msg on the hint line
  int flash = 0;       // 1 while the top warning bar is up
  int flashcount = 0;  // frames left for the warning bar
  int cx = 0, cy = 0;  // the cursor cell in pixels, taken from the pointer once per frame
};

}  // namespace game
