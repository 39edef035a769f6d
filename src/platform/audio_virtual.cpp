#include "platform/audio_virtual.h"

#include <algorithm>
#include <cstring>

// The header's ready-made callback tables are unused here and only draw warnings.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace platform {

namespace {

std::uint32_t le16(const std::uint8_t* p) {
  return p[0] | (p[1] << 8);
}
std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool tagIs(const std::uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

// A WAV file's length comes from its header: the data chunk's size over the bytes per frame for
// plain sample formats, or the frame count of the "fact" chunk that compressed formats carry.
bool probeWav(const std::vector<std::uint8_t>& bytes, SoundInfo& info) {
  const std::size_t size = bytes.size();
  const std::uint8_t* b = bytes.data();
  if (size < 12 || !tagIs(b, "RIFF") || !tagIs(b + 8, "WAVE")) return false;

  bool haveFmt = false, haveData = false, haveFact = false;
  std::uint32_t format = 0, channels = 0, rate = 0, blockAlign = 0;
  std::uint64_t dataBytes = 0, factFrames = 0;
  std::size_t pos = 12;
  while (pos + 8 <= size) {
    const std::uint8_t* id = b + pos;
    const std::uint64_t length = le32(b + pos + 4);
    const std::size_t body = pos + 8;
    const std::size_t avail = size - body;
    if (tagIs(id, "fmt ")) {
      if (length < 16 || avail < 16) return false;
      format = le16(b + body);
      channels = le16(b + body + 2);
      rate = le32(b + body + 4);
      blockAlign = le16(b + body + 12);
      // The extensible header names its real format in the first bytes of a sub-format GUID.
      if (format == 0xFFFE && length >= 40 && avail >= 26) format = le16(b + body + 24);
      haveFmt = true;
    } else if (tagIs(id, "fact")) {
      if (length >= 4 && avail >= 4) {
        factFrames = le32(b + body);
        haveFact = true;
      }
    } else if (tagIs(id, "data")) {
      // A file cut short still plays what it holds.
      dataBytes = std::min<std::uint64_t>(length, avail);
      haveData = true;
    }
    const std::uint64_t next = body + length + (length & 1);  // chunks are padded to even sizes
    if (next > size) break;
    pos = static_cast<std::size_t>(next);
  }
  if (!haveFmt || !haveData || channels == 0 || rate == 0 || blockAlign == 0) return false;

  std::uint64_t frames = 0;
  switch (format) {
    case 1:  // integer PCM
    case 3:  // float
    case 6:  // A-law
    case 7:  // mu-law
      frames = dataBytes / blockAlign;
      break;
    default:
      if (!haveFact) return false;
      frames = factFrames;
  }
  info.lengthMicros = static_cast<std::int64_t>(frames * 1000000 / rate);
  return true;
}

// vorbisfile reads the sound straight out of memory through these callbacks.
struct MemoryStream {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

std::size_t streamRead(void* dst, std::size_t size, std::size_t count, void* source) {
  auto* s = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const std::size_t n = std::min(count, (s->size - s->pos) / size);
  std::memcpy(dst, s->data + s->pos, n * size);
  s->pos += n * size;
  return n;
}

int streamSeek(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->pos);
  if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->size);
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(s->size)) return -1;
  s->pos = static_cast<std::size_t>(target);
  return 0;
}

long streamTell(void* source) {
  return static_cast<long>(static_cast<MemoryStream*>(source)->pos);
}

// An Ogg file may chain several streams, each with its own rate; the length is their sum.
bool probeVorbis(const std::vector<std::uint8_t>& bytes, SoundInfo& info) {
  if (bytes.size() < 4 || !tagIs(bytes.data(), "OggS")) return false;
  MemoryStream stream{bytes.data(), bytes.size(), 0};
  const ov_callbacks callbacks{streamRead, streamSeek, nullptr, streamTell};
  OggVorbis_File vf;
  if (ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks) != 0) return false;
  bool ok = true;
  std::int64_t micros = 0;
  const long links = ov_streams(&vf);
  for (long i = 0; i < links && ok; ++i) {
    const ogg_int64_t samples = ov_pcm_total(&vf, static_cast<int>(i));
    const vorbis_info* vi = ov_info(&vf, static_cast<int>(i));
    if (samples < 0 || vi == nullptr || vi->rate <= 0) {
      ok = false;
    } else {
      micros += samples * 1000000 / vi->rate;
    }
  }
  ov_clear(&vf);
  if (ok) info.lengthMicros = micros;
  return ok;
}

}  // namespace

bool probeSound(const std::vector<std::uint8_t>& bytes, SoundInfo& info) {
  return probeVorbis(bytes, info) || probeWav(bytes, info);
}

std::unique_ptr<Audio> makeVirtualAudio() {
  return std::make_unique<VirtualAudio>();
}

Sound VirtualAudio::loadSound(const std::vector<std::uint8_t>& bytes, const std::string&) {
  SoundInfo info;
  if (!probeSound(bytes, info)) return 0;
  sounds_.push_back(info.lengthMicros);
  return static_cast<Sound>(sounds_.size());
}

void VirtualAudio::freeSound(Sound s) {
  if (s < 1 || s > static_cast<int>(sounds_.size()) || sounds_[s - 1] < 0) return;
  sounds_[s - 1] = -1;
  // A sound device cannot go on playing samples that are gone; neither does this one.
  std::erase_if(voices_, [s](const Voice& v) { return v.sound == s; });
}

Channel VirtualAudio::playSound(Sound s, std::int64_t nowMicros) {
  if (s < 1 || s > static_cast<int>(sounds_.size()) || sounds_[s - 1] < 0) return 0;
  return start(s, sounds_[s - 1], nowMicros);
}

Channel VirtualAudio::playMusic(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                std::int64_t nowMicros) {
  if (name.empty() || name != songName_ || bytes.size() != songSize_) {
    songName_.clear();
    SoundInfo info;
    if (!probeSound(bytes, info)) return 0;
    songName_ = name;
    songSize_ = bytes.size();
    songMicros_ = info.lengthMicros;
  }
  return start(0, songMicros_, nowMicros);
}

Channel VirtualAudio::start(Sound sound, std::int64_t lengthMicros, std::int64_t nowMicros) {
  std::erase_if(voices_,
                [nowMicros](const Voice& v) { return v.pausedAt < 0 && v.endMicros <= nowMicros; });
  voices_.push_back(Voice{nextChannel_, sound, nowMicros + lengthMicros, -1, 1.0f});
  return nextChannel_++;
}

VirtualAudio::Voice* VirtualAudio::find(Channel c) {
  return const_cast<Voice*>(static_cast<const VirtualAudio*>(this)->find(c));
}

const VirtualAudio::Voice* VirtualAudio::find(Channel c) const {
  auto it = std::lower_bound(voices_.begin(), voices_.end(), c,
                             [](const Voice& v, Channel h) { return v.handle < h; });
  return it != voices_.end() && it->handle == c ? &*it : nullptr;
}

void VirtualAudio::setVolume(Channel c, float volume) {
  if (Voice* v = find(c)) v->volume = clampVolume(volume);
}

float VirtualAudio::volume(Channel c) const {
  const Voice* v = find(c);
  return v ? v->volume : -1.0f;
}

void VirtualAudio::stop(Channel c) {
  std::erase_if(voices_, [c](const Voice& v) { return v.handle == c; });
}

void VirtualAudio::pause(Channel c, std::int64_t nowMicros) {
  Voice* v = find(c);
  if (v && v->pausedAt < 0 && nowMicros < v->endMicros) v->pausedAt = nowMicros;
}

void VirtualAudio::resume(Channel c, std::int64_t nowMicros) {
  Voice* v = find(c);
  if (!v || v->pausedAt < 0) return;
  // The time spent paused is added on: the sound goes on from where it stopped.
  v->endMicros += nowMicros - v->pausedAt;
  v->pausedAt = -1;
}

bool VirtualAudio::playing(Channel c, std::int64_t nowMicros) {
  // A paused channel still holds its sound, as a device's paused channel does.
  const Voice* v = find(c);
  return v && (v->pausedAt >= 0 || nowMicros < v->endMicros);
}

}  // namespace platform
