// The wholeness test sounds pass before they reach a decoder: Ogg files from the reference
// encoder, cut, altered and chained.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/assetcheck.h"
#include "sound_bytes.h"

namespace {
namespace sb = sound_bytes;
using Bytes = std::vector<std::uint8_t>;

// Where each page of an Ogg file starts.
std::vector<std::size_t> pageStarts(const Bytes& b) {
  std::vector<std::size_t> starts;
  for (std::size_t pos = 0; pos + 27 <= b.size();) {
    starts.push_back(pos);
    std::size_t size = 27 + b[pos + 26];
    for (std::size_t i = 0; i < b[pos + 26]; ++i) size += b[pos + 27 + i];
    pos += size;
  }
  return starts;
}

TEST(SoundWhole, AnEncodedStreamIsWholeAndSoAreBytesAfterItsEnd) {
  Bytes song = sb::vorbis(22050, 1, 30000);
  ASSERT_GE(pageStarts(song).size(), 3u);
  EXPECT_TRUE(platform::soundWhole(song));
  song.insert(song.end(), {'T', 'A', 'G', 0, 1, 2, 3});
  EXPECT_TRUE(platform::soundWhole(song));
}

TEST(SoundWhole, TwoStreamsOneAfterTheOtherAreWhole) {
  Bytes both = sb::vorbis(22050, 1, 5000, 1);
  const Bytes second = sb::vorbis(11025, 2, 3000, 2);
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_TRUE(platform::soundWhole(both));
  both.pop_back();
  EXPECT_FALSE(platform::soundWhole(both));
}

TEST(SoundWhole, AStreamCutAnywhereIsNot) {
  const Bytes song = sb::vorbis(22050, 1, 30000);
  // At every page boundary, so no page is left half made, and inside the last page.
  for (std::size_t cut : pageStarts(song)) {
    if (cut == 0) continue;
    EXPECT_FALSE(platform::soundWhole(Bytes(song.begin(), song.begin() + cut))) << cut;
  }
  for (std::size_t lost : {1, 2, 27, 100})
    EXPECT_FALSE(platform::soundWhole(Bytes(song.begin(), song.end() - lost))) << lost;
}

// After the first four bytes: a file that does not begin as Ogg is no Ogg file to test.
TEST(SoundWhole, OneChangedByteAnywhereIsFound) {
  const Bytes song = sb::vorbis(22050, 1, 30000);
  for (std::size_t at = 4; at < song.size(); at += song.size() / 97) {
    Bytes b = song;
    b[at] ^= 0x10;
    EXPECT_FALSE(platform::soundWhole(b)) << "byte " << at;
  }
}

TEST(SoundWhole, OtherFilesAreLeftToTheirDecoders) {
  EXPECT_TRUE(platform::soundWhole(sb::wav(8000, 1, 8, 800)));
  EXPECT_TRUE(platform::soundWhole(Bytes{}));
  EXPECT_TRUE(platform::soundWhole(Bytes{'O', 'g', 'g'}));
}

}  // namespace
