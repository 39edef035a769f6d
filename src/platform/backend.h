// What a backend supplies to the runtime: a display to show the front buffer on, the passage of
// time, input events and a sound device. The SDL backend serves people; the headless backend
// serves tests and tools with a virtual clock, scripted input and frame dumps.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/types.h"

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;

  // Called once when the runtime is made, before the program runs: input that is there from the
  // start (a movie's frame-0 events) arrives here.
  virtual void start(InputState& /*input*/) {}

  virtual bool gfxModeExists(int width, int height, int depth) = 0;
  virtual void openDisplay(int width, int height, DisplayMode mode) = 0;
  // Switches the open display to another mode at once (Alt+Enter), keeping the picture.
  virtual void setDisplayMode(DisplayMode mode) = 0;
  // How a picture is shown on a larger screen or window: true, at the largest whole-number
  // scale that fits with every pixel a sharp square and black bars around; false, as large as
  // fits with its proportions kept, smoothed. The plain window shows it as it is either way.
  virtual void setSharpScaling(bool /*sharp*/) {}
  virtual void setTitle(const std::string& title) = 0;

  // The end of a frame: show `front`, wait for the frame boundary (the SDL backend paces at 60
  // per second; the headless backend advances its virtual clock by one frame), then deliver the
  // input events of the new frame. May throw EndProgram (window closed, frame limit reached).
  virtual void endFrame(const Surface& front, InputState& input) = 0;
  // Shows `front` now, outside the frame rhythm (drawing straight onto the screen).
  virtual void present(const Surface& front) = 0;

  // Time since the backend started, in microseconds, and waiting without ending a frame.
  virtual std::int64_t nowMicros() = 0;
  virtual void waitUntil(std::int64_t micros, InputState& input) = 0;

  virtual void moveMouse(int x, int y, InputState& input) = 0;
  virtual Audio& audio() = 0;

  // A fatal start-up message: stderr always, a message box where there is a display.
  virtual void showError(const std::string& message) = 0;
  // A message the player must see once though the game goes on (its files cannot be kept):
  // stderr, and a message box where there is a display.
  virtual void showNotice(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
};

}  // namespace platform
