// The headless backend: no window and no sound device. Time is a virtual clock that a Flip moves
// to the next 60 Hz frame boundary and a wait moves to its end; input comes from a movie; chosen
// frames are written out as PNG pictures. The same movie always gives the same frames.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/movie.h"

namespace platform {

struct HeadlessOptions {
  std::vector<MovieEvent> movie;
  std::set<std::int64_t> dumpAt;           // frame numbers whose shown picture is written out
  std::string dumpDir;                     // host folder for frame-NNNNNN.png
  std::optional<std::int64_t> frameLimit;  // EndProgram once this many frames have passed
  bool fullScreenModeExists = true;        // what GfxModeExists(800, 600, 16) reports
};

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(HeadlessOptions options);
  ~HeadlessBackend() override;

  void start(InputState& input) override;
  bool gfxModeExists(int width, int height, int depth) override;
  void openDisplay(int width, int height, DisplayMode mode) override;
  void setDisplayMode(DisplayMode mode) override { mode_ = mode; }
  void setSharpScaling(bool sharp) override { sharp_ = sharp; }
  void setTitle(const std::string& title) override { title_ = title; }
  void endFrame(const Surface& front, InputState& input) override;
  void present(const Surface& front) override;
  std::int64_t nowMicros() override { return now_; }
  void waitUntil(std::int64_t micros, InputState& input) override;
  void moveMouse(int x, int y, InputState& input) override;
  Audio& audio() override { return *audio_; }
  void showError(const std::string& message) override;
  void showNotice(const std::string& message) override;

  // What a test or the driver reads back.
  std::int64_t frames() const { return frames_; }
  bool displayOpened() const { return displayOpened_; }
  DisplayMode displayMode() const { return mode_; }
  bool sharpScaling() const { return sharp_; }
  const std::string& title() const { return title_; }
  const std::vector<std::string>& errors() const { return errors_; }
  const std::vector<std::string>& notices() const { return notices_; }
  const std::vector<std::string>& dumpsWritten() const { return dumped_; }
  const std::string& dumpError() const { return dumpError_; }
  // Adds input for a later frame while the program runs (tests that drive the game live).
  void schedule(const MovieEvent& e);

 private:
  void applyEvents(InputState& input);
  void dump(const Surface& front);

  HeadlessOptions options_;
  std::unique_ptr<Audio> audio_;
  std::size_t nextEvent_ = 0;
  std::int64_t frames_ = 0;
  std::int64_t boundary_ = 0;  // index of the last 60 Hz frame boundary reached
  std::int64_t now_ = 0;
  bool started_ = false;
  bool displayOpened_ = false;
  DisplayMode mode_ = DisplayMode::Window;
  bool sharp_ = true;
  std::string title_;
  std::vector<std::string> errors_;
  std::vector<std::string> notices_;
  std::vector<std::string> dumped_;
  std::string dumpError_;
};

}  // namespace platform
