// Checks of the game's files that go beyond what the decoders check, and notes about the files the
// game can do without. A sound decoder plays whatever part of a damaged file it can make sense of,
// so a sound cut short would quietly lose its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Runtime;

// False for an Ogg file whose pages do not follow one another intact (right length, right
// checksum) up to the page that ends its stream. Files of other kinds are left to their decoders.
bool soundWhole(const std::vector<std::uint8_t>& bytes);

// Whether the music file at the game path `path` is there, whole and a sound that can be played.
bool musicPlayable(Runtime& rt, const std::string& path);

// A note for whoever started the game, on the error stream: something is wrong, but the game goes
// on without it.
void notice(const std::string& message);

}  // namespace platform
