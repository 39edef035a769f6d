#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/audio_virtual.h"

namespace platform {

namespace {

struct ChunkFree {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;
using SharedChunk = std::shared_ptr<Mix_Chunk>;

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

  MixerAudio() { Mix_AllocateChannels(kChannels); }
  ~MixerAudio() override {
    Mix_HaltChannel(-1);
    for (Voice& v : voices_) v.music.reset();
    lastMusic_.reset();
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
    return start(sounds_[s - 1].get(), nullptr);
  }

  Channel playMusic(const std::vector<std::uint8_t>& bytes, const std::string&,
                    std::int64_t) override {
    // The game loops a song by starting it again whenever it has ended. Decoding a whole song
    // takes long enough to freeze play for a moment, so the last song stays decoded.
    if (!lastMusic_ || bytes != lastMusicBytes_) {
      // Let go of songs nobody plays before decoding, so two are not held at once.
      lastMusic_.reset();
      lastMusicBytes_.clear();
      releaseFinishedMusic();
      ChunkPtr chunk = decode(bytes);
      if (!chunk) return 0;
      lastMusic_ = SharedChunk(chunk.release(), ChunkFree{});
      lastMusicBytes_ = bytes;
    }
    return start(lastMusic_.get(), lastMusic_);
  }

  void setVolume(Channel c, float volume) override {
    const int ch = channelOf(c);
    if (ch >= 0)
      Mix_Volume(ch, static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME)));
  }

  void stop(Channel c) override {
    const int ch = channelOf(c);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    voices_[ch].music.reset();
  }

  void pause(Channel c, std::int64_t) override {
    const int ch = channelOf(c);
    if (ch >= 0) Mix_Pause(ch);
  }

  void resume(Channel c, std::int64_t) override {
    const int ch = channelOf(c);
    if (ch >= 0) Mix_Resume(ch);
  }

  bool playing(Channel c, std::int64_t) override {
    // The mixer counts a paused channel as playing, which is what the game expects.
    const int ch = channelOf(c);
    return ch >= 0 && Mix_Playing(ch) != 0;
  }

 private:
  struct Voice {
    Channel owner = 0;  // the handle of the last sound started here; older handles are stale
    SharedChunk music;  // decoded music is kept while a channel plays it
  };

  int channelOf(Channel c) const {
    if (c <= 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch) {
      if (voices_[ch].owner == c) return ch;
    }
    return -1;
  }

  void releaseFinishedMusic() {
    for (int ch = 0; ch < kChannels; ++ch) {
      if (voices_[ch].music && Mix_Playing(ch) == 0) voices_[ch].music.reset();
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
    Mix_HaltChannel(ch);
    return ch;
  }

  Channel start(Mix_Chunk* chunk, SharedChunk music) {
    releaseFinishedMusic();
    const int ch = pickChannel();
    voices_[ch].music.reset();
    voices_[ch].owner = 0;
    // A channel keeps its volume from sound to sound; every sound starts at full volume.
    Mix_Volume(ch, MIX_MAX_VOLUME);
    if (Mix_PlayChannel(ch, chunk, 0) < 0) return 0;
    voices_[ch].music = std::move(music);
    voices_[ch].owner = nextChannel_++;
    return voices_[ch].owner;
  }

  std::vector<ChunkPtr> sounds_;  // by handle - 1; handles are never reused
  std::array<Voice, kChannels> voices_{};
  int cursor_ = 0;
  Channel nextChannel_ = 1;
  std::vector<std::uint8_t> lastMusicBytes_;
  SharedChunk lastMusic_;
};

}  // namespace

std::unique_ptr<Audio> makeMixerAudio(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);  // without it Ogg is still tried; the load reports what fails
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    why = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<MixerAudio>();
}

}  // namespace platform
