// Sound effects and music. The runtime keeps the handles; an Audio implementation plays them.
// VirtualAudio plays nothing but keeps exact channel state on the virtual clock, so headless runs
// (and machines without a sound device) answer ChannelPlaying deterministically.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// A decoded sound's length, found when it is loaded; enough to know when a channel has finished.
struct SoundInfo {
  std::int64_t lengthMicros = 0;
};

class Audio {
 public:
  virtual ~Audio() = default;
  // Decodes a sound held in memory (Ogg Vorbis, WAV). Returns 0 when it cannot be decoded.
  virtual Sound loadSound(const std::vector<std::uint8_t>& bytes, const std::string& name) = 0;
  virtual void freeSound(Sound s) = 0;
  // Starts a sound on a new channel; returns the channel, 0 when nothing plays.
  virtual Channel playSound(Sound s, std::int64_t nowMicros) = 0;
  // Streams music from a file's bytes on a new channel; plays once, never repeats by itself.
  virtual Channel playMusic(const std::vector<std::uint8_t>& bytes, const std::string& name,
                            std::int64_t nowMicros) = 0;
  virtual void setVolume(Channel c, float volume) = 0;  // 0.0 .. 1.0
  virtual void stop(Channel c) = 0;
  virtual void pause(Channel c, std::int64_t nowMicros) = 0;
  virtual void resume(Channel c, std::int64_t nowMicros) = 0;
  virtual bool playing(Channel c, std::int64_t nowMicros) = 0;
};

// Decodes Ogg Vorbis or WAV bytes only far enough to learn their length. False if not a sound.
bool probeSound(const std::vector<std::uint8_t>& bytes, SoundInfo& info);

std::unique_ptr<Audio> makeVirtualAudio();

}  // namespace platform
