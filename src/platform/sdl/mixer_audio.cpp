#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/audio_virtual.h"
#include "platform/sdl/frame_log.h"
#include "platform/sdl/song_stream.h"

namespace platform {

namespace {

struct ChunkFree {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;
using SharedChunk = std::shared_ptr<Mix_Chunk>;

// A streamed song's channel plays this stretch of silence over and over; the channel's effect
// writes the song's samples over it before the mixer applies the channel's volume and mixes it.
constexpr int kCarrierBytes = 16384;

void streamSong(int /*channel*/, void* samples, int len, void* song) {
  static_cast<SongStream*>(song)->fill(static_cast<std::uint8_t*>(samples), len);
}

ChunkPtr decode(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return nullptr;
  return ChunkPtr(Mix_LoadWAV_RW(rw, 1));
}

class MixerAudio final : public Audio {
 public:
  // Enough channels that effects fired in quick succession never cut each other off.
  static constexpr int kChannels = 64;

  MixerAudio(const DeviceFormat& device, FrameLog* log) : device_(device), log_(log) {
    Mix_AllocateChannels(kChannels);
    carrierBytes_.assign(kCarrierBytes, SongStream::silence(device.format));
    carrier_.reset(Mix_QuickLoad_RAW(carrierBytes_.data(), kCarrierBytes));
  }
  ~MixerAudio() override {
    // Halting removes the channels' effects, so no song is read after this.
    Mix_HaltChannel(-1);
    for (Voice& v : voices_) {
      v.music.reset();
      v.song.reset();
    }
    carrier_.reset();
    sounds_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  Sound loadSound(const std::vector<std::uint8_t>& bytes, const std::string&) override {
    ChunkPtr chunk = decode(bytes);
    if (!chunk) return 0;
    sounds_.push_back(std::move(chunk));
    return static_cast<Sound>(sounds_.size());
  }

  void freeSound(Sound s) override {
    // Freeing a chunk halts the channels that play it.
    if (s >= 1 && s <= static_cast<int>(sounds_.size())) sounds_[s - 1].reset();
  }

  Channel playSound(Sound s, std::int64_t) override {
    if (s < 1 || s > static_cast<int>(sounds_.size()) || !sounds_[s - 1]) return 0;
    return start(sounds_[s - 1].get(), nullptr, nullptr);
  }

  Channel playMusic(const std::vector<std::uint8_t>& bytes, const std::string& name,
                    std::int64_t nowMicros) override {
    if (log_ != nullptr) log_->song(nowMicros, name);
    if (std::unique_ptr<SongStream> song = SongStream::open(bytes, device_); song && carrier_)
      return start(carrier_.get(), nullptr, std::move(song));
    // Any other kind of song (a WAV file holds its samples already) is decoded whole.
    ChunkPtr chunk = decode(bytes);
    if (!chunk) return 0;
    SharedChunk music(chunk.release(), ChunkFree{});
    Mix_Chunk* raw = music.get();
    return start(raw, std::move(music), nullptr);
  }

  void setVolume(Channel c, float volume) override {
    const int ch = channelOf(c);
    if (ch >= 0)
      Mix_Volume(ch, static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME)));
  }

  void stop(Channel c) override {
    const int ch = channelOf(c);
    if (ch >= 0) halt(ch);
  }

  void pause(Channel c, std::int64_t) override {
    const int ch = channelOf(c);
    if (ch < 0) return;
    Mix_Pause(ch);
    // The mixer marks a paused channel with the SDL clock's milliseconds, and a mark of 0 means
    // "not paused": a pause in the first millisecond after SDL starts does not take. It is made
    // again once the clock has moved on (one millisecond at most, and only then).
    for (int tries = 0; tries < 3 && Mix_Paused(ch) == 0 && Mix_Playing(ch) != 0; ++tries) {
      SDL_Delay(1);
      Mix_Pause(ch);
    }
  }

  void resume(Channel c, std::int64_t) override {
    const int ch = channelOf(c);
    if (ch >= 0) Mix_Resume(ch);
  }

  bool playing(Channel c, std::int64_t) override {
    // The mixer counts a paused channel as playing, which is what the game expects.
    releaseFinishedMusic();
    const int ch = channelOf(c);
    return ch >= 0 && Mix_Playing(ch) != 0;
  }

 private:
  struct Voice {
    Channel owner = 0;  // the handle of the last sound started here; older handles are stale
    SharedChunk music;  // a song decoded whole is kept while a channel plays it
    std::unique_ptr<SongStream> song;  // a streamed song, read by the channel's effect
  };

  int channelOf(Channel c) const {
    if (c <= 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch) {
      if (voices_[ch].owner == c) return ch;
    }
    return -1;
  }

  // Halting a channel removes its effect under the mixer's lock, so its song can go after it.
  void halt(int ch) {
    Mix_HaltChannel(ch);
    voices_[ch].music.reset();
    voices_[ch].song.reset();
  }

  // A streamed song's channel would play silence for ever after the song: it ends here, at the
  // first look after its last sample went out.
  void releaseFinishedMusic() {
    for (int ch = 0; ch < kChannels; ++ch) {
      Voice& v = voices_[ch];
      if (v.song && v.song->finished()) halt(ch);
      if (v.music && Mix_Playing(ch) == 0) v.music.reset();
    }
  }

  // Channels are taken in turn, skipping busy ones, so a channel that has just finished is the
  // last to be given out again. Only when every channel is busy is the next one cut short.
  int pickChannel() {
    for (int i = 0; i < kChannels; ++i) {
      const int ch = (cursor_ + i) % kChannels;
      if (Mix_Playing(ch) == 0) {
        cursor_ = (ch + 1) % kChannels;
        return ch;
      }
    }
    const int ch = cursor_;
    cursor_ = (ch + 1) % kChannels;
    halt(ch);
    return ch;
  }

  Channel start(Mix_Chunk* chunk, SharedChunk music, std::unique_ptr<SongStream> song) {
    releaseFinishedMusic();
    const int ch = pickChannel();
    Voice& v = voices_[ch];
    v.music.reset();
    v.song.reset();
    v.owner = 0;
    // A channel keeps its volume from sound to sound; every sound starts at full volume.
    Mix_Volume(ch, MIX_MAX_VOLUME);
    // The channel is silent, so its effects are gone; a song's is in place before it starts.
    Mix_UnregisterAllEffects(ch);
    if (song && Mix_RegisterEffect(ch, streamSong, nullptr, song.get()) == 0) return 0;
    if (Mix_PlayChannel(ch, chunk, song ? -1 : 0) < 0) {
      Mix_UnregisterAllEffects(ch);
      return 0;
    }
    v.music = std::move(music);
    v.song = std::move(song);
    v.owner = nextChannel_++;
    return v.owner;
  }

  DeviceFormat device_;
  FrameLog* log_;
  std::vector<std::uint8_t> carrierBytes_;
  ChunkPtr carrier_;
  std::vector<ChunkPtr> sounds_;  // by handle - 1; handles are never reused
  std::array<Voice, kChannels> voices_{};
  int cursor_ = 0;
  Channel nextChannel_ = 1;
};

}  // namespace

std::unique_ptr<Audio> makeMixerAudio(std::string& why, FrameLog* log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);  // without it Ogg is still tried; the load reports what fails
  // The device mixes at the rate every sound and song of the game is made at, 22050 Hz: mixing
  // at twice that rate would hold each effect's samples twice over, and add nothing to them.
  // 512 frames a buffer keep the delay before an effect sounds at 23 ms.
  if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 512) != 0) {
    why = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  DeviceFormat device;
  int channels = 0;
  if (Mix_QuerySpec(&device.rate, &device.format, &channels) != 0) device.channels = channels;
  return std::make_unique<MixerAudio>(device, log);
}

}  // namespace platform
