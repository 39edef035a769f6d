// What the drawing code keeps from frame to frame.
#pragma once

namespace game {

// What the drawing code keeps from frame to frame: the colour cycles, the item animation and the
// blink counter of the on-screen messages.
struct Look {
  int reddisp = 0, greendisp = 0, bluedisp = 0;
  int statusdisp = 0;
  int rectjump = 0;
  int highlightstep = 0;  // the editor's highlight pulse step
  int redvalue = 0, greenvalue = 0;
  int statusred = 0;
  int itemframerate = 0, itemframecounter = 0;
  int pausecounter = 0;
};

}  // namespace game
