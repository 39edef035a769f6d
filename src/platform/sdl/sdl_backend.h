// The backend that serves people: a window (or the whole screen), sound, keyboard, mouse and
// game controllers through SDL2, paced at 60 frames a second.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {

std::unique_ptr<Backend> makeSdlBackend();

}  // namespace platform
