// Sound through SDL_mixer: every sound, music too, is decoded whole and played on one of the
// mixer's channels, so every channel command works the same on both.
#pragma once

#include <memory>
#include <string>

#include "platform/audio.h"

namespace platform {

// Opens the sound device. Null, with the reason in `why`, when there is none to open.
std::unique_ptr<Audio> makeMixerAudio(std::string& why);

}  // namespace platform
