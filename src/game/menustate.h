// The state of the menus, the options screen and the key bindings.
#pragma once

#include <array>
#include <string>

namespace game {

// The five game keys and the redefinition dialogue's slots and key names.
struct Keys {
  int rightarrow = 0, leftarrow = 0, uparrow = 0, downarrow = 0, spacebar = 0;
  std::array<std::array<std::string, 2>, 101> arrkeymap;
  std::array<int, 5> kno{};
  std::array<std::string, 5> kn;
  int rkey = 0;
};

// The main menu's selection, and the pointer animation the menu and the options screen share.
struct Menu {
  int selection = 0;
  int pos = 327;
  int arrowcounter = 0;  // 0..5; each wrap advances the arrow picture
  int arrowframe = 0;    // 0..9
};

}  // namespace game
