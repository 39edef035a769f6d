// The sound commands: files come through the file layer, the clock from the backend, and the
// playing is the backend's Audio. Channel 0 is what a failed play returns, so every command
// quietly ignores it.
#include <cstdint>
#include <vector>

#include "platform/runtime.h"

namespace platform {

Sound Runtime::LoadSound(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!readFileBytes(path, bytes)) return 0;
  return backend_->audio().loadSound(bytes, path);
}

void Runtime::FreeSound(Sound s) {
  if (s != 0) backend_->audio().freeSound(s);
}

Channel Runtime::PlaySound(Sound s) {
  if (s == 0) return 0;
  return backend_->audio().playSound(s, backend_->nowMicros());
}

Channel Runtime::PlayMusic(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!readFileBytes(path, bytes)) return 0;
  return backend_->audio().playMusic(bytes, path, backend_->nowMicros());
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

bool Runtime::ChannelPlaying(Channel c) {
  return c != 0 && backend_->audio().playing(c, backend_->nowMicros());
}

}  // namespace platform
