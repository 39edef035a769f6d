// The state of keyboard, mouse and joystick as the game sees it between two frames.
// Backends feed it events; the runtime's input commands read it.
#pragma once

#include <array>
#include <deque>

#include "platform/keys.h"

namespace platform {

class InputState {
 public:
  // Events, as a backend reports them.
  void keyDown(int scancode);  // counts a hit and holds the key; a repeat while held is no new hit
  void keyUp(int scancode);
  void character(int code);  // a character for WaitKey and Input (ASCII or one of key::kChar...)
  void mouseMove(int x, int y);
  void mouseDown(int button);  // 1 left, 2 right, 3 middle
  // A button let go in the same frame it went down stays down until the next frame boundary,
  // so code that polls it held sees the click for one frame, as it sees the hit.
  void mouseUp(int button);
  void joyAxis(int xdir, int ydir);  // each -1, 0 or 1
  void joyButtonDown(int button);    // 1-based
  void releaseAll();                 // every key and button goes up
  // The window lost the focus: every key goes up, and play is told once (it pauses).
  void focusLost();
  bool takeFocusLost();
  // A game controller works the game as the keyboard does, in menus and in play: its d-pad (or
  // left stick) holds the four direction keys, A the action key, B Esc and Start F2 (pause).
  // The game names the keys it reads (the redefined ones), in the order of PadButton.
  enum PadButton { kPadUp, kPadDown, kPadLeft, kPadRight, kPadA, kPadB, kPadStart, kPadButtons };
  void setPadKeys(const std::array<int, kPadButtons>& keys);
  void padButton(int button, bool down);
  void padDirection(int xdir, int ydir);  // each -1, 0 or 1, as the d-pad or stick points
  // Alt+Enter (either Enter, either Alt) and F11 switch between full screen and the window
  // wherever the game is; the backends give such a key here instead of to the game.
  bool isDisplayToggle(int scancode) const;
  void requestDisplayToggle() { ++displayToggles_; }
  int takeDisplayToggles();
  // The runtime calls this at every frame boundary, before the new frame's events arrive.
  void newFrame();

  // Reads, as the game's commands need them.
  int takeKeyHits(int scancode);  // hits since the last take; reading consumes them
  bool isKeyDown(int scancode) const;
  void flushKeys();     // forget key hits and waiting characters
  int takeCharacter();  // next waiting character, or 0
  bool hasCharacter() const { return !chars_.empty(); }
  int mouseX() const { return mouseX_; }
  int mouseY() const { return mouseY_; }
  int takeMouseHits(int button);
  bool isMouseDown(int button) const;
  void flushMouse();
  int joyXDir() const { return joyX_; }
  int joyYDir() const { return joyY_; }
  int takeJoyHits(int button);
  void flushJoy();

 private:
  static bool validKey(int k) { return k > 0 && k < key::kCount; }
  static bool validButton(int b) { return b >= 1 && b <= 3; }

  std::array<bool, key::kCount> down_{};
  std::array<int, key::kCount> hits_{};
  std::deque<int> chars_;
  int mouseX_ = 0;
  int mouseY_ = 0;
  std::array<bool, 4> mouseDown_{};
  std::array<int, 4> mouseHits_{};
  std::array<bool, 4> pressedThisFrame_{};  // went down since the last frame boundary
  std::array<bool, 4> releaseDue_{};        // let go already; goes up at the next boundary
  int joyX_ = 0;
  int joyY_ = 0;
  std::array<int, 33> joyHits_{};
  int displayToggles_ = 0;
  int focusLosses_ = 0;
  std::array<int, kPadButtons> padKeys_{key::kUp,    key::kDown, key::kLeft,  key::kRight,
                                        key::kSpace, key::kEsc,  key::kF1 + 1};
  std::array<bool, kPadButtons> padHeld_{};
};

}  // namespace platform
