// A record of the frames the game shows, for measuring the game from outside without a debugger:
// start-up time, the cost of each frame and the memory held. Off unless the environment variable
// SANDKEEP_FRAME_LOG names a file; then one line per event is written to it, and flushed:
//   frame N BEGAN SHOWN RSS_KIB   the N-th Flip: its work began at BEGAN (when the frame before
//                                 had been shown and waited for), it was shown at SHOWN
//   wait FROM TO                  a wait between two frames (a timer, a delay)
//   song AT NAME                  a song started, during the frame of the next "frame" line
// Times are microseconds on the backend's clock; RSS_KIB is the resident memory then.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

class FrameLog {
 public:
  // The log the environment asks for; null when it asks for none or the file cannot be made.
  static std::unique_ptr<FrameLog> fromEnvironment();
  explicit FrameLog(std::FILE* file) : file_(file) {}
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  void frame(std::int64_t began, std::int64_t shown);
  void wait(std::int64_t from, std::int64_t to);
  void song(std::int64_t at, const std::string& name);

 private:
  std::FILE* file_;
  std::int64_t frames_ = 0;
};

// The memory the process holds in RAM now, in KiB; 0 where the system does not say.
std::int64_t residentKib();

}  // namespace platform
