// Sound on a clock instead of a speaker: each channel knows when it started and how long its
// sound lasts, so a headless run (or a machine without a sound device) answers ChannelPlaying
// exactly as a real device would, and the same run always gives the same answers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace platform {

// Volumes outside 0..1 (and NaN, which a careless division can produce) are pulled to the range.
inline float clampVolume(float v) {
  if (!(v > 0.0f)) return 0.0f;
  return v > 1.0f ? 1.0f : v;
}

class VirtualAudio final : public Audio {
 public:
  Sound loadSound(const std::vector<std::uint8_t>& bytes, const std::string& name) override;
  void freeSound(Sound s) override;
  Channel playSound(Sound s, std::int64_t nowMicros) override;
  Channel playMusic(const std::vector<std::uint8_t>& bytes, const std::string& name,
                    std::int64_t nowMicros) override;
  void setVolume(Channel c, float volume) override;
  void stop(Channel c) override;
  void pause(Channel c, std::int64_t nowMicros) override;
  void resume(Channel c, std::int64_t nowMicros) override;
  bool playing(Channel c, std::int64_t nowMicros) override;

  // The volume a channel was last given; -1 for a handle no longer (or never) tracked.
  float volume(Channel c) const;

 private:
  struct Voice {
    Channel handle = 0;
    Sound sound = 0;  // 0 for music, which owns no loaded sound
    std::int64_t endMicros = 0;
    std::int64_t pausedAt = -1;  // -1 while running
    float volume = 1.0f;
  };
  Channel start(Sound sound, std::int64_t lengthMicros, std::int64_t nowMicros);
  Voice* find(Channel c);
  const Voice* find(Channel c) const;

  // Lengths of loaded sounds by handle - 1; -1 once freed. Handles are never reused.
  std::vector<std::int64_t> sounds_;
  // Channels that may still be sounding, in handle order. Finished ones are dropped when the
  // next channel starts: a finished channel and an unknown handle behave the same.
  std::vector<Voice> voices_;
  Channel nextChannel_ = 1;
  // The length of the last song started, found once: a song starts again after every death.
  std::string songName_;
  std::size_t songSize_ = 0;
  std::int64_t songMicros_ = 0;
};

}  // namespace platform
