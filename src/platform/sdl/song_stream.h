// A song decoded a little at a time while it plays, so that starting one costs no more than
// reading its headers and holding one costs no more than its Ogg bytes. The mixer's thread asks
// for each next stretch of samples; vorbisfile decodes them and an SDL audio stream turns them
// into the sound device's rate, sample format and channel count.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The header's ready-made callback tables are unused here and only draw warnings.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace platform {

// The sound device's format, as the mixer opened it.
struct DeviceFormat {
  int rate = 44100;
  SDL_AudioFormat format = AUDIO_S16SYS;
  int channels = 2;
};

class SongStream {
 public:
  // Null when the bytes are no Ogg Vorbis stream, or one that cannot be turned into `device`.
  static std::unique_ptr<SongStream> open(const std::vector<std::uint8_t>& bytes,
                                          const DeviceFormat& device);
  ~SongStream();
  SongStream(const SongStream&) = delete;
  SongStream& operator=(const SongStream&) = delete;

  // Writes the next `len` bytes of the song in the device's format into `out`, and silence past
  // its end. Called on the mixer's thread only, one call at a time.
  void fill(std::uint8_t* out, int len);

  // Set once the last sample has been handed out; read from any thread.
  bool finished() const { return finished_.load(std::memory_order_acquire); }

  // The byte that makes silence in `format`.
  static std::uint8_t silence(SDL_AudioFormat format);

 private:
  SongStream(std::vector<std::uint8_t> bytes, const DeviceFormat& device);
  static std::size_t readSource(void* dst, std::size_t size, std::size_t count, void* self);
  bool startConverter(long rate, int channels);
  // Decodes the next stretch of samples into the converter. False at the end of the song, or
  // at a fault the decoder cannot read past.
  bool decodeMore();

  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;  // vorbisfile's read position in bytes_
  DeviceFormat device_;
  OggVorbis_File vf_{};
  bool opened_ = false;
  SDL_AudioStream* converter_ = nullptr;
  long rate_ = 0;     // of the samples the converter takes
  int channels_ = 0;  // likewise
  // A chained file may change its rate or channels between links: the samples of the new link
  // wait here until the converter has handed out the old link's last ones.
  std::vector<std::uint8_t> held_;
  long heldRate_ = 0;
  int heldChannels_ = 0;
  bool flushed_ = false;  // the decoder has ended and the converter has been told so
  std::atomic<bool> finished_{false};
};

}  // namespace platform
