// The SDL_mixer sound device, on SDL's dummy audio driver: it takes samples at the real rate
// without a speaker, so channels start, pause and run out as they would on a sound card.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/song_stream.h"
#include "sound_bytes.h"

namespace {

using platform::Channel;
using platform::Sound;
namespace sb = sound_bytes;

class MixerAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    audio_ = platform::makeMixerAudio(why);
    ASSERT_TRUE(audio_) << why;
  }

  // Waits (up to a generous limit) for the channel to fall silent.
  bool fallsSilent(Channel c) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio_->playing(c, 0)) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  std::unique_ptr<platform::Audio> audio_;
};

// What reaches the speaker: the loudest sample the mixer put out since the last look, read
// after all channels are mixed at their volumes.
class Speaker {
 public:
  Speaker() { Mix_SetPostMix(&Speaker::listen, this); }
  ~Speaker() { Mix_SetPostMix(nullptr, nullptr); }
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // The loudest sample over the next `ms` milliseconds.
  int loudestOver(int ms) {
    peak_.store(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return peak_.load();
  }

 private:
  static void listen(void* self, Uint8* stream, int len) {
    auto* s = static_cast<Speaker*>(self);
    int peak = s->peak_.load();
    for (int i = 0; i + 1 < len; i += 2) {
      std::int16_t v;
      std::memcpy(&v, stream + i, 2);
      peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    s->peak_.store(peak);
  }
  std::atomic<int> peak_{0};
};

platform::DeviceFormat deviceFormat() {
  platform::DeviceFormat d;
  int channels = 0;
  Mix_QuerySpec(&d.rate, &d.format, &channels);
  d.channels = channels;
  return d;
}

// Every sample a song stream gives, read in stretches of `stretch` bytes until it ends.
std::vector<std::uint8_t> drain(platform::SongStream& s, int stretch) {
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> buf(stretch);
  for (int i = 0; i < 100000 && !s.finished(); ++i) {
    s.fill(buf.data(), stretch);
    out.insert(out.end(), buf.begin(), buf.end());
  }
  return out;
}

TEST_F(MixerAudio, DecodesOggAndWavAndRefusesTheRest) {
  EXPECT_NE(audio_->loadSound(sb::vorbis(22050, 1, 2205), "a.ogg"), 0);
  EXPECT_NE(audio_->loadSound(sb::wav(44100, 2, 16, 441), "b.wav"), 0);
  EXPECT_EQ(audio_->loadSound(std::vector<std::uint8_t>(500, 0x33), "c.ogg"), 0);
  EXPECT_EQ(audio_->loadSound({}, "d.ogg"), 0);
  EXPECT_EQ(audio_->playMusic(std::vector<std::uint8_t>(500, 0x33), "e.ogg", 0), 0);
}

TEST_F(MixerAudio, SoundsAndMusicRunOutOnTheirOwn) {
  const Sound s = audio_->loadSound(sb::wav(8000, 1, 8, 400), "short.wav");  // 50 ms
  const Channel effect = audio_->playSound(s, 0);
  const Channel music = audio_->playMusic(sb::vorbis(22050, 2, 2205), "short.ogg", 0);  // 100 ms
  ASSERT_NE(effect, 0);
  ASSERT_NE(music, 0);
  EXPECT_NE(effect, music);
  EXPECT_TRUE(audio_->playing(effect, 0));
  EXPECT_TRUE(audio_->playing(music, 0));
  EXPECT_TRUE(fallsSilent(effect));
  EXPECT_TRUE(fallsSilent(music));
}

TEST_F(MixerAudio, ASongStartedAgainOrReplacedLeavesOtherChannelsPlaying) {
  const auto songA = sb::vorbis(22050, 2, 44100);  // 2 s
  const auto songB = sb::wav(8000, 1, 8, 16000);
  const Channel first = audio_->playMusic(songA, "Song1.ogg", 0);
  const Channel again = audio_->playMusic(songA, "Song1.ogg", 0);
  ASSERT_NE(first, 0);
  ASSERT_NE(again, 0);
  EXPECT_NE(first, again);
  audio_->stop(first);
  EXPECT_FALSE(audio_->playing(first, 0));
  EXPECT_TRUE(audio_->playing(again, 0));
  const Channel other = audio_->playMusic(songB, "Song2.ogg", 0);
  ASSERT_NE(other, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the mixer reads both songs
  EXPECT_TRUE(audio_->playing(again, 0));
  EXPECT_TRUE(audio_->playing(other, 0));
  EXPECT_NE(audio_->playMusic(songA, "Song1.ogg", 0), 0);
}

TEST_F(MixerAudio, PausedChannelsHoldTheirSoundUntilStopped) {
  // SDL starts afresh, so the pause comes in the first millisecond of SDL's clock, as it does in
  // a program that pauses a sound right after start-up: the mixer's pause mark is then 0.
  audio_.reset();
  SDL_Quit();
  std::string why;
  audio_ = platform::makeMixerAudio(why);
  ASSERT_TRUE(audio_) << why;
  // Two seconds: even a test thread starved between the two calls pauses it long before its end.
  const Channel music = audio_->playMusic(sb::wav(8000, 1, 8, 16000), "long.wav", 0);
  audio_->pause(music, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(2400));
  EXPECT_TRUE(audio_->playing(music, 0));
  audio_->resume(music, 0);
  EXPECT_TRUE(audio_->playing(music, 0));
  audio_->stop(music);
  EXPECT_FALSE(audio_->playing(music, 0));
}

TEST_F(MixerAudio, AnOldHandleNeverReachesTheSoundThatTookItsChannel) {
  const Sound s = audio_->loadSound(sb::wav(8000, 1, 8, 80000), "ten-seconds.wav");
  std::vector<Channel> handles;
  // More sounds than the mixer has channels: the last one has to take over a busy channel.
  for (int i = 0; i < 65; ++i) handles.push_back(audio_->playSound(s, 0));
  for (Channel c : handles) ASSERT_NE(c, 0);
  const Channel first = handles.front();
  const Channel newest = handles.back();
  EXPECT_FALSE(audio_->playing(first, 0));
  audio_->pause(first, 0);
  audio_->stop(first);
  EXPECT_TRUE(audio_->playing(newest, 0));
  for (std::size_t i = 1; i < handles.size(); ++i) EXPECT_TRUE(audio_->playing(handles[i], 0)) << i;
}

TEST_F(MixerAudio, FreeingASoundStopsItsChannels) {
  const Sound a = audio_->loadSound(sb::wav(8000, 1, 8, 16000), "a.wav");
  const Sound b = audio_->loadSound(sb::wav(8000, 1, 8, 16000), "b.wav");
  const Channel ca = audio_->playSound(a, 0);
  const Channel cb = audio_->playSound(b, 0);
  audio_->freeSound(a);
  EXPECT_FALSE(audio_->playing(ca, 0));
  EXPECT_TRUE(audio_->playing(cb, 0));
  EXPECT_EQ(audio_->playSound(a, 0), 0);
}

TEST_F(MixerAudio, AStreamedSongGivesTheSamplesOfTheSongDecodedWhole) {
  ASSERT_EQ(deviceFormat().format, AUDIO_S16SYS);
  // Rates and channel counts the device has and has not: copied, widened and resampled.
  for (const auto& [rate, channels] : {std::pair{22050, 1}, {22050, 2}, {44100, 2}, {11025, 1}}) {
    const auto bytes = sb::vorbis(rate, channels, rate / 3);
    Mix_Chunk* whole = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    ASSERT_NE(whole, nullptr);
    const std::vector<std::uint8_t> expected(whole->abuf, whole->abuf + whole->alen);
    Mix_FreeChunk(whole);
    for (int stretch : {2048, 4 * 37, 65536}) {
      auto song = platform::SongStream::open(bytes, deviceFormat());
      ASSERT_TRUE(song);
      std::vector<std::uint8_t> got = drain(*song, stretch);
      ASSERT_TRUE(song->finished());
      // Past the end come only whole stretches of silence.
      ASSERT_GE(got.size(), expected.size());
      EXPECT_TRUE(std::all_of(got.begin() + long(expected.size()), got.end(),
                              [](std::uint8_t b) { return b == 0; }));
      got.resize(expected.size());
      if (rate == deviceFormat().rate) {
        EXPECT_EQ(got, expected) << rate << " Hz, " << channels << " channels, " << stretch;
      } else {
        // Resampled by two converters: the same length, give or take the filter's edge.
        EXPECT_NEAR(double(got.size()), double(expected.size()), expected.size() * 0.01) << rate;
      }
    }
  }
}

TEST_F(MixerAudio, AChainedSongPlaysEveryLinkWhateverItsRate) {
  const platform::DeviceFormat device = deviceFormat();
  auto bytes = sb::vorbis(device.rate, 1, device.rate / 4, 1);             // a quarter of a second
  const auto second = sb::vorbis(device.rate / 2, 2, device.rate / 4, 2);  // half a second
  bytes.insert(bytes.end(), second.begin(), second.end());
  auto song = platform::SongStream::open(bytes, device);
  ASSERT_TRUE(song);
  const std::size_t frameBytes = 2 * static_cast<std::size_t>(device.channels);
  const double seconds = double(drain(*song, 4096).size()) / frameBytes / device.rate;
  EXPECT_GT(seconds, 0.74);
  EXPECT_LT(seconds, 0.75 + 4096.0 / frameBytes / device.rate + 0.01);
}

TEST_F(MixerAudio, OnlyOggSongsAreStreamed) {
  EXPECT_FALSE(platform::SongStream::open(sb::wav(22050, 1, 16, 2205), deviceFormat()));
  EXPECT_FALSE(platform::SongStream::open(std::vector<std::uint8_t>(500, 0x33), deviceFormat()));
  auto cut = sb::vorbis(22050, 1, 22050);
  cut.resize(30);  // not even its first header whole
  EXPECT_FALSE(platform::SongStream::open(cut, deviceFormat()));
}

TEST_F(MixerAudio, AStreamedSongIsHeardAtItsVolumeAndNotWhilePaused) {
  Speaker speaker;
  EXPECT_EQ(speaker.loudestOver(100), 0);
  const Channel song = audio_->playMusic(sb::vorbis(22050, 1, 22050 * 3), "Song1.ogg", 0);
  ASSERT_NE(song, 0);
  const int full = speaker.loudestOver(200);
  EXPECT_GT(full, 100);
  audio_->setVolume(song, 0.25f);
  speaker.loudestOver(60);  // the buffer mixed before the change
  const int quarter = speaker.loudestOver(200);
  EXPECT_GT(quarter, full / 8);
  EXPECT_LT(quarter, full / 2);
  audio_->setVolume(song, 0.0f);
  speaker.loudestOver(60);
  EXPECT_EQ(speaker.loudestOver(200), 0);
  audio_->setVolume(song, 1.0f);
  audio_->pause(song, 0);
  speaker.loudestOver(60);
  EXPECT_EQ(speaker.loudestOver(200), 0);
  EXPECT_TRUE(audio_->playing(song, 0));
  audio_->resume(song, 0);
  speaker.loudestOver(60);
  EXPECT_GT(speaker.loudestOver(200), 100);
  audio_->stop(song);
  EXPECT_FALSE(audio_->playing(song, 0));
  speaker.loudestOver(60);
  EXPECT_EQ(speaker.loudestOver(200), 0);
}

TEST_F(MixerAudio, AStreamedSongPlaysItsWholeLengthOnceAndAPauseHoldsItsPlace) {
  const auto bytes = sb::vorbis(22050, 1, 22050 / 2);  // half a second
  const auto started = std::chrono::steady_clock::now();
  const Channel song = audio_->playMusic(bytes, "Song1.ogg", 0);
  ASSERT_NE(song, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  audio_->pause(song, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_TRUE(audio_->playing(song, 0));
  audio_->resume(song, 0);
  ASSERT_TRUE(fallsSilent(song));
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  // 500 ms of song and 600 of pause, with a buffer or two of the device's slack either way.
  EXPECT_GT(ms, 1100 - 60);
  EXPECT_LT(ms, 1100 + 1000);
  // The channel stays silent: the song is not started over by itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(audio_->playing(song, 0));
}

TEST_F(MixerAudio, SongsStartedOneAfterAnotherEachPlayOnTheirOwnChannel) {
  // The game restarts a song whenever it has ended; many short songs come and go.
  const auto bytes = sb::vorbis(22050, 1, 2205);
  std::vector<Channel> songs;
  for (int i = 0; i < 80; ++i) {
    songs.push_back(audio_->playMusic(bytes, "Song1.ogg", 0));
    ASSERT_NE(songs.back(), 0) << i;
  }
  for (Channel c : songs) EXPECT_TRUE(fallsSilent(c));
  const Channel again = audio_->playMusic(bytes, "Song1.ogg", 0);
  EXPECT_NE(again, 0);
  EXPECT_TRUE(audio_->playing(again, 0));
}

}  // namespace
