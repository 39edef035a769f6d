#include "platform/sdl/song_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {

namespace {

constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;

}  // namespace

// vorbisfile reads the song out of the stream's own bytes. There is no seek: opened as a stream
// that cannot seek, vorbisfile reads the headers and nothing else before play, where a seekable
// one would first look through the whole file for the lengths of its links.
std::size_t SongStream::readSource(void* dst, std::size_t size, std::size_t count, void* self) {
  auto* s = static_cast<SongStream*>(self);
  if (size == 0) return 0;
  const std::size_t n = std::min(count, (s->bytes_.size() - s->pos_) / size);
  std::memcpy(dst, s->bytes_.data() + s->pos_, n * size);
  s->pos_ += n * size;
  return n;
}

std::uint8_t SongStream::silence(SDL_AudioFormat format) {
  return SDL_AUDIO_ISSIGNED(format) || SDL_AUDIO_ISFLOAT(format) ? 0x00 : 0x80;
}

SongStream::SongStream(std::vector<std::uint8_t> bytes, const DeviceFormat& device)
    : bytes_(std::move(bytes)), device_(device) {}

SongStream::~SongStream() {
  if (converter_ != nullptr) SDL_FreeAudioStream(converter_);
  if (opened_) ov_clear(&vf_);
}

std::unique_ptr<SongStream> SongStream::open(const std::vector<std::uint8_t>& bytes,
                                             const DeviceFormat& device) {
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) return nullptr;
  std::unique_ptr<SongStream> s(new SongStream(bytes, device));
  const ov_callbacks callbacks{readSource, nullptr, nullptr, nullptr};
  if (ov_open_callbacks(s.get(), &s->vf_, nullptr, 0, callbacks) != 0) return nullptr;
  s->opened_ = true;
  const vorbis_info* vi = ov_info(&s->vf_, -1);
  if (vi == nullptr || !s->startConverter(vi->rate, vi->channels)) return nullptr;
  return s;
}

bool SongStream::startConverter(long rate, int channels) {
  if (converter_ != nullptr) SDL_FreeAudioStream(converter_);
  converter_ = nullptr;
  if (rate <= 0 || rate > 1000000 || channels <= 0 || channels > 255) return false;
  converter_ =
      SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), static_cast<int>(rate),
                         device_.format, static_cast<Uint8>(device_.channels), device_.rate);
  rate_ = rate;
  channels_ = channels;
  return converter_ != nullptr;
}

bool SongStream::decodeMore() {
  char pcm[8192];
  for (;;) {
    int link = 0;
    const long n = ov_read(&vf_, pcm, sizeof pcm, kBigEndian, 2, 1, &link);
    if (n == OV_HOLE) continue;  // a gap in the pages: play on after it, as players do
    if (n <= 0) return false;
    const vorbis_info* vi = ov_info(&vf_, -1);
    if (vi == nullptr) return false;
    if (vi->rate != rate_ || vi->channels != channels_) {
      held_.assign(pcm, pcm + n);
      heldRate_ = vi->rate;
      heldChannels_ = vi->channels;
      SDL_AudioStreamFlush(converter_);
      return true;
    }
    return SDL_AudioStreamPut(converter_, pcm, static_cast<int>(n)) == 0;
  }
}

void SongStream::fill(std::uint8_t* out, int len) {
  int got = 0;
  while (got < len && converter_ != nullptr) {
    const int n = SDL_AudioStreamGet(converter_, out + got, len - got);
    if (n < 0) break;
    got += n;
    if (n > 0) continue;
    if (!held_.empty()) {
      // The old link's samples are all out: the converter starts again for the new one.
      std::vector<std::uint8_t> next;
      next.swap(held_);
      if (!startConverter(heldRate_, heldChannels_) ||
          SDL_AudioStreamPut(converter_, next.data(), static_cast<int>(next.size())) != 0)
        break;
      continue;
    }
    if (flushed_) break;
    if (!decodeMore()) {
      SDL_AudioStreamFlush(converter_);
      flushed_ = true;
    }
  }
  if (got < len) {
    std::memset(out + got, silence(device_.format), static_cast<std::size_t>(len - got));
    finished_.store(true, std::memory_order_release);
  }
}

}  // namespace platform
