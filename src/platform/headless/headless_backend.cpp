#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/canvas.h"
#include "platform/keys.h"

namespace platform {
namespace {

// Frame boundaries sit at exact 60 Hz instants; rounding each one down never lets them drift.
std::int64_t boundaryMicros(std::int64_t index) {
  return index * 1000000 / 60;
}

}  // namespace

HeadlessBackend::HeadlessBackend(HeadlessOptions options)
    : options_(std::move(options)), audio_(makeVirtualAudio()) {}

HeadlessBackend::~HeadlessBackend() = default;

bool HeadlessBackend::gfxModeExists(int width, int height, int depth) {
  if (width == 800 && height == 600 && (depth == 16 || depth == 0))
    return options_.fullScreenModeExists;
  return width > 0 && height > 0 && width <= 4096 && height <= 4096;
}

void HeadlessBackend::openDisplay(int /*width*/, int /*height*/, DisplayMode mode) {
  displayOpened_ = true;
  mode_ = mode;
}

void HeadlessBackend::schedule(const MovieEvent& e) {
  auto& m = options_.movie;
  // A run driven live for hours schedules events without end: the ones already played go once
  // they are the larger part, so the queue holds what is still to come and stays small.
  if (nextEvent_ >= 1024 && nextEvent_ * 2 >= m.size()) {
    m.erase(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(nextEvent_));
    nextEvent_ = 0;
  }
  // Keep frame order; events for frames already past take effect at the next boundary.
  auto at =
      std::upper_bound(m.begin() + static_cast<std::ptrdiff_t>(nextEvent_), m.end(), e,
                       [](const MovieEvent& a, const MovieEvent& b) { return a.frame < b.frame; });
  m.insert(at, e);
}

void HeadlessBackend::applyEvents(InputState& input) {
  auto& m = options_.movie;
  while (nextEvent_ < m.size() && m[nextEvent_].frame <= frames_) {
    applyMovieEvent(m[nextEvent_++], input);
  }
}

void HeadlessBackend::start(InputState& input) {
  // Events at frame 0 are there before the first frame ends.
  if (started_) return;
  started_ = true;
  applyEvents(input);
}

void HeadlessBackend::endFrame(const Surface& front, InputState& input) {
  start(input);
  while (boundaryMicros(boundary_) <= now_) ++boundary_;
  now_ = boundaryMicros(boundary_);
  ++frames_;
  applyEvents(input);
  if (options_.dumpAt.count(frames_)) dump(front);
  if (options_.frameLimit && frames_ >= *options_.frameLimit) throw EndProgram{"frame limit"};
}

void HeadlessBackend::present(const Surface& /*front*/) {
  // Nothing to show; the picture is read back from the canvas or dumped at frame ends.
}

void HeadlessBackend::waitUntil(std::int64_t micros, InputState& input) {
  start(input);
  now_ = std::max(now_, micros);
}

void HeadlessBackend::moveMouse(int x, int y, InputState& input) {
  input.mouseMove(x, y);
}

void HeadlessBackend::showError(const std::string& message) {
  errors_.push_back(message);
  std::cerr << message << '\n';
}

void HeadlessBackend::showNotice(const std::string& message) {
  notices_.push_back(message);
  std::cerr << message << '\n';
}

void HeadlessBackend::dump(const Surface& front) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frames_));
  const std::string dir = options_.dumpDir.empty() ? "." : options_.dumpDir;
  const std::string path = dir + "/" + name;
  const std::vector<std::uint8_t> png = encodePng(front);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (png.empty() || !out) {
    dumpError_ = "cannot write " + path;
    return;
  }
  dumped_.push_back(path);
}

}  // namespace platform
