// The SDL_mixer sound device, on SDL's dummy audio driver: it takes samples at the real rate
// without a speaker, so channels start, pause and run out as they would on a sound card.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/mixer_audio.h"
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
  const Channel music = audio_->playMusic(sb::wav(8000, 1, 8, 8000), "long.wav", 0);  // 1 s
  audio_->pause(music, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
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

}  // namespace
