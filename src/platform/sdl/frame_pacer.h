// The game advances one tick per frame, so frames must come at a steady 60 a second whatever the
// monitor's refresh. Frame n ends at origin + n/60 s, counted from the origin rather than added
// up, so rounding never accumulates into drift. A late frame is caught up by not waiting; a
// stall longer than a few frames (loading, a dragged window) is forgiven instead of being made
// up in a burst of frames.
#pragma once

#include <cstdint>

namespace platform {

class FramePacer {
 public:
  static constexpr std::int64_t kFramesPerSecond = 60;
  static constexpr std::int64_t kMaxLagMicros = 50000;

  void restart(std::int64_t nowMicros) {
    origin_ = nowMicros;
    frames_ = 0;
  }

  // Ends the current frame at `nowMicros` and returns the moment to wait for (in the past when
  // the frame is late, in which case the caller goes straight on).
  std::int64_t endFrame(std::int64_t nowMicros) {
    ++frames_;
    const std::int64_t due = origin_ + frames_ * 1000000 / kFramesPerSecond;
    if (nowMicros - due > kMaxLagMicros) {
      restart(nowMicros);
      return nowMicros;
    }
    return due;
  }

 private:
  std::int64_t origin_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace platform
