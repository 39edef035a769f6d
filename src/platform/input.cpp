#include "platform/input.h"

#include <algorithm>
#include <utility>

namespace platform {

void InputState::keyDown(int scancode) {
  if (!validKey(scancode)) return;
  // A key held down and reported again (auto-repeat) is not a new hit.
  if (!down_[scancode]) ++hits_[scancode];
  down_[scancode] = true;
}

void InputState::keyUp(int scancode) {
  if (validKey(scancode)) down_[scancode] = false;
}

void InputState::character(int code) {
  // A runaway producer must not grow the queue without bound; nobody types this far ahead.
  if (chars_.size() < 256) chars_.push_back(code & 255);
}

void InputState::mouseMove(int x, int y) {
  mouseX_ = x;
  mouseY_ = y;
}

void InputState::mouseDown(int button) {
  if (!validButton(button)) return;
  // A button only kept down for the frame's sake was really let go: this is a new press.
  if (!mouseDown_[button] || releaseDue_[button]) ++mouseHits_[button];
  mouseDown_[button] = true;
  pressedThisFrame_[button] = true;
  releaseDue_[button] = false;
}

void InputState::mouseUp(int button) {
  if (!validButton(button)) return;
  // A click quicker than a frame would otherwise be a hit that a loop waiting for the button
  // held never sees: the release waits for the frame boundary.
  if (pressedThisFrame_[button])
    releaseDue_[button] = true;
  else
    mouseDown_[button] = false;
}

void InputState::joyAxis(int xdir, int ydir) {
  joyX_ = std::clamp(xdir, -1, 1);
  joyY_ = std::clamp(ydir, -1, 1);
}

void InputState::joyButtonDown(int button) {
  if (button >= 1 && button < static_cast<int>(joyHits_.size())) ++joyHits_[button];
}

void InputState::releaseAll() {
  down_.fill(false);
  padHeld_.fill(false);
  mouseDown_.fill(false);
  pressedThisFrame_.fill(false);
  releaseDue_.fill(false);
  joyX_ = joyY_ = 0;
}

bool InputState::isDisplayToggle(int scancode) const {
  if (scancode == key::kF11) return true;
  const bool alt = isKeyDown(key::kLeftAlt) || isKeyDown(key::kRightAlt);
  return alt && (scancode == key::kEnter || scancode == key::kKpEnter);
}

int InputState::takeDisplayToggles() {
  return std::exchange(displayToggles_, 0);
}

void InputState::newFrame() {
  for (std::size_t b = 0; b < mouseDown_.size(); ++b) {
    if (releaseDue_[b]) mouseDown_[b] = false;
    releaseDue_[b] = false;
    pressedThisFrame_[b] = false;
  }
}

int InputState::takeKeyHits(int scancode) {
  if (!validKey(scancode)) return 0;
  return std::exchange(hits_[scancode], 0);
}

bool InputState::isKeyDown(int scancode) const {
  if (!validKey(scancode)) return false;
  if (down_[scancode]) return true;
  for (int b = 0; b < kPadButtons; ++b)
    if (padHeld_[b] && padKeys_[b] == scancode) return true;
  return false;
}

void InputState::setPadKeys(const std::array<int, kPadButtons>& keys) {
  padKeys_ = keys;
}

void InputState::padButton(int button, bool down) {
  if (button < 0 || button >= kPadButtons) return;
  const int k = padKeys_[button];
  // A press is a hit of its key unless that key is held already (by the keyboard or the pad).
  if (down && !padHeld_[button] && validKey(k) && !isKeyDown(k)) ++hits_[k];
  padHeld_[button] = down;
}

void InputState::padDirection(int xdir, int ydir) {
  padButton(kPadLeft, xdir < 0);
  padButton(kPadRight, xdir > 0);
  padButton(kPadUp, ydir < 0);
  padButton(kPadDown, ydir > 0);
}

void InputState::focusLost() {
  releaseAll();
  ++focusLosses_;
}

bool InputState::takeFocusLost() {
  return std::exchange(focusLosses_, 0) > 0;
}

void InputState::flushKeys() {
  hits_.fill(0);
  chars_.clear();
  // A controller's button pressed to leave a screen is no more for the next than a key is, and
  // a focus lost on one screen pauses no play that starts later.
  joyHits_.fill(0);
  focusLosses_ = 0;
}

int InputState::takeCharacter() {
  if (chars_.empty()) return 0;
  int c = chars_.front();
  chars_.pop_front();
  return c;
}

int InputState::takeMouseHits(int button) {
  if (!validButton(button)) return 0;
  return std::exchange(mouseHits_[button], 0);
}

bool InputState::isMouseDown(int button) const {
  return validButton(button) && mouseDown_[button];
}

void InputState::flushMouse() {
  mouseHits_.fill(0);
}

int InputState::takeJoyHits(int button) {
  if (button < 1 || button >= static_cast<int>(joyHits_.size())) return 0;
  return std::exchange(joyHits_[button], 0);
}

void InputState::flushJoy() {
  joyHits_.fill(0);
}

}  // namespace platform
