// Sound through SDL_mixer. Every sound plays on one of the mixer's channels, music too, so every
// channel command works the same on both. Effects are decoded whole when loaded; an Ogg song is
// decoded as it plays, by the mixer's thread, so starting one never holds up a frame and playing
// one holds its file's bytes rather than minutes of samples.
#pragma once

#include <memory>
#include <string>

#include "platform/audio.h"

namespace platform {

class FrameLog;

// Opens the sound device. Null, with the reason in `why`, when there is none to open. The songs
// started are noted in `log` when there is one; it must outlive the sound device.
std::unique_ptr<Audio> makeMixerAudio(std::string& why, FrameLog* log = nullptr);

}  // namespace platform
