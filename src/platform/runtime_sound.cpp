// The sound commands: files come through the file layer, the clock from the backend, and the
// playing is the backend's Audio. A damaged file is never handed on, so it plays not at all
// rather than in part. Channel 0 is what a failed play returns, so every command quietly ignores
// it.
#include <cstdint>
#include <vector>

#include "platform/assetcheck.h"
#include "platform/runtime.h"

namespace platform {

Sound Runtime::LoadSound(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!readFileBytes(path, bytes) || !soundWhole(bytes)) return 0;
  const Sound s = backend_->audio().loadSound(bytes, path);
  // The name is kept whether or not the log is on, as sounds are loaded long before a driver
  // starts tracing; it costs one string per sound loaded.
  if (s > 0) {
    if (soundFiles_.size() < static_cast<std::size_t>(s)) soundFiles_.resize(s);
    soundFiles_[s - 1] = path;
  }
  return s;
}

void Runtime::FreeSound(Sound s) {
  if (s != 0) backend_->audio().freeSound(s);
}

Channel Runtime::PlaySound(Sound s) {
  if (s == 0) return 0;
  if (logSounds_ && s > 0 && static_cast<std::size_t>(s) <= soundFiles_.size())
    startedSounds_.push_back(soundFiles_[s - 1]);
  return backend_->audio().playSound(s, backend_->nowMicros());
}

Channel Runtime::PlayMusic(const std::string& path) {
  if (path != songPath_ || songBytes_.empty()) {
    songPath_.clear();
    songBytes_.clear();
    std::vector<std::uint8_t> bytes;
    if (!readFileBytes(path, bytes) || !soundWhole(bytes)) return 0;
    songPath_ = path;
    songBytes_ = std::move(bytes);
  }
  if (logSounds_) startedSounds_.push_back(path);
  return backend_->audio().playMusic(songBytes_, path, backend_->nowMicros());
}

void Runtime::ChannelVolume(Channel c, float volume) {
  if (c != 0) backend_->audio().setVolume(c, volume);
}

void Runtime::StopChannel(Channel c) {
  if (c != 0) backend_->audio().stop(c);
}

void Runtime::PauseChannel(Channel c) {
  if (c != 0) backend_->audio().pause(c, backend_->nowMicros());
}

void Runtime::ResumeChannel(Channel c) {
  if (c != 0) backend_->audio().resume(c, backend_->nowMicros());
}

void Runtime::logStartedSounds(bool on) {
  logSounds_ = on;
  startedSounds_.clear();
}

std::vector<std::string> Runtime::takeStartedSounds() {
  std::vector<std::string> out;
  out.swap(startedSounds_);
  return out;
}

bool Runtime::ChannelPlaying(Channel c) {
  return c != 0 && backend_->audio().playing(c, backend_->nowMicros());
}

}  // namespace platform
