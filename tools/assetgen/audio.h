// The sound effects and the music (sounds.cpp, music.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codecs.h"

namespace assetgen {

// pak/<name>.ogg for every effect the game loads.
std::vector<OutFile> buildSounds();
// The music, one tune per call so the tunes can be made side by side: index 0..3 gives
// loose/Music/Title.ogg, Song1.ogg, Song2.ogg, Song3.ogg.
OutFile buildTune(int index);
constexpr int kTuneCount = 4;

// A seed from a name (FNV-1a), so each sound has its own noise.
inline std::uint32_t seedOf(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h | 1u;
}

}  // namespace assetgen
