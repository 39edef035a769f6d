// Sound lengths read from real files, the clock-driven channels of the virtual sound device, and
// the runtime's sound commands on the headless backend.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_virtual.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "sound_bytes.h"
#include "support/testgame.h"

namespace {

using platform::Channel;
using platform::Sound;
using platform::VirtualAudio;
using Bytes = std::vector<std::uint8_t>;
namespace sb = sound_bytes;

// Checks sound at three levels: lengths read from file bytes, channels of the virtual device, and
// the runtime's commands. The files are built in memory, so each expected length follows from a
// frame count and a rate, in microseconds. The virtual device is told the time with each call,
// which lets a test ask about the very last microsecond of a sound. In the runtime tests time
// moves on by flipping frames, so lengths are counted in frames there.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// These bytes begin like no sound file, so they serve both as garbage and as sample data whose
// values do not matter.
Bytes filler(std::size_t n) {
  return Bytes(n, 0x5A);
}

// ---- Lengths of sound files ----

struct ProbeCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  std::string name;
  // A function, so that the file is made when its case runs and not while the tests are being
  // registered.
  std::function<Bytes()> make;
  bool isSound;
  // Compared only when the file is a sound; the 0 in refused cases is never checked.
  std::int64_t micros;
};

class ProbeSound : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeSound, FindsTheLengthOfRealSoundsAndRefusesTheRest) {
  const ProbeCase& c = GetParam();
  platform::SoundInfo info;
  // No sound has this length, so a true length of 0, as in WavEmptyData, can be told from one that
  // was never written.
  info.lengthMicros = -7;
  ASSERT_EQ(platform::probeSound(c.make(), info), c.isSound);
  if (c.isSound) {
    EXPECT_EQ(info.lengthMicros, c.micros);
  }
}

// The tag 0xFFFE says that the real format is in the sub-format further on. The extension size of
// 22 covers the valid bits (2), the speaker positions (4) and the sub-format (16). 4800 frames of
// 8 bytes at 48000 Hz last a tenth of a second.
Bytes extensibleFloatWav() {
  Bytes fmt = sb::fmtBody(0xFFFE, 2, 48000, 8, 32);
  sb::put16(fmt, 22);  // extension size
  sb::put16(fmt, 32);  // valid bits
  sb::put32(fmt, 3);   // speaker positions
  sb::put16(fmt, 3);   // sub-format: IEEE float, then the rest of its GUID
  const Bytes guidTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  fmt = fmt + guidTail;
  return sb::riff({sb::chunk("fmt ", fmt), sb::chunk("data", filler(4800 * 8))});
}

// ADPCM is compressed, so frames cannot be counted by dividing the data size by the block size.
// The fact chunk gives the count: 11025 frames at 22050 Hz are half a second. Without it the file
// is expected to be refused.
Bytes adpcmWav(bool withFact) {
  std::vector<Bytes> chunks{sb::chunk("fmt ", sb::fmtBody(2, 1, 22050, 256, 4))};
  if (withFact) {
    Bytes fact;
    sb::put32(fact, 11025);
    chunks.push_back(sb::chunk("fact", fact));
  }
  chunks.push_back(sb::chunk("data", filler(1024)));
  return sb::riff(chunks);
}

// Each length is frames times 1000000 divided by the rate: 1001 frames at 8000 Hz give 125125. In
// the chained file each stream counts at its own rate, 500000 plus 1000000.
INSTANTIATE_TEST_SUITE_P(
    Files, ProbeSound,
    ::testing::Values(
        ProbeCase{"OggMono", [] { return sb::vorbis(22050, 1, 22050); }, true, 1000000},
        ProbeCase{"OggStereo", [] { return sb::vorbis(44100, 2, 11025); }, true, 250000},
        ProbeCase{"OggOddLength", [] { return sb::vorbis(8000, 1, 1001); }, true, 125125},
        // Two streams one after the other, at different rates: their lengths add up.
        ProbeCase{"OggChained",
                  [] { return sb::vorbis(8000, 1, 4000, 1) + sb::vorbis(44100, 2, 44100, 2); },
                  true, 1500000},
        ProbeCase{"OggCutToItsHeader",
                  [] {
                    // Begins with the mark of an Ogg page, but no valid page follows it.
                    return Bytes{'O', 'g', 'g', 'S'} + filler(200);
                  },
                  false, 0},
        ProbeCase{"WavStereo16", [] { return sb::wav(44100, 2, 16, 4410); }, true, 100000},
        ProbeCase{"WavMono8", [] { return sb::wav(8000, 1, 8, 12000); }, true, 1500000},
        ProbeCase{"WavEmptyData", [] { return sb::wav(8000, 1, 8, 0); }, true, 0},
        // Chunks before the format, odd sizes padded to even: 801 one-byte frames.
        ProbeCase{"WavPaddedChunks",
                  [] {
                    // The chunks of 5 and 3 bytes each carry a padding byte that their size leaves
                    // out. A reader that did not skip it would look for the next chunk one byte
                    // too early.
                    return sb::riff({sb::chunk("LIST", filler(5)),
                                     sb::chunk("fmt ", sb::fmtBody(1, 1, 8000, 1, 8)),
                                     sb::chunk("junk", filler(3)), sb::chunk("data", filler(801)),
                                     sb::chunk("cue ", filler(4))});
                  },
                  true, 100125},
        // The header promises twice the samples the file holds; what is there is what plays.
        ProbeCase{"WavCutShort",
                  [] {
                    // The 4410 bytes present are 2205 frames, or 100000 microseconds. Going by the
                    // declared 8820 would give 200000.
                    return sb::riff({sb::chunk("fmt ", sb::fmtBody(1, 1, 22050, 2, 16)),
                                     sb::chunk("data", filler(4410), 8820)});
                  },
                  true, 100000},
        ProbeCase{"WavExtensibleFloat", extensibleFloatWav, true, 100000},
        ProbeCase{"WavAdpcmCountsFramesFromFact", [] { return adpcmWav(true); }, true, 500000},
        ProbeCase{"WavAdpcmWithoutFact", [] { return adpcmWav(false); }, false, 0},
        ProbeCase{"WavWithoutData",
                  [] { return sb::riff({sb::chunk("fmt ", sb::fmtBody(1, 1, 8000, 1, 8))}); },
                  false, 0},
        ProbeCase{"WavWithoutFormat", [] { return sb::riff({sb::chunk("data", filler(100))}); },
                  false, 0},
        ProbeCase{"WavShortFormat",
                  [] {
                    // Ten bytes are too few for the 16 that the basic format fields take.
                    return sb::riff({sb::chunk("fmt ", filler(10)), sb::chunk("data", filler(8))});
                  },
                  false, 0},
        ProbeCase{"WavRateZero",
                  [] {
                    // The length is found by dividing by the rate, so a rate of zero has to be
                    // refused.
                    return sb::riff({sb::chunk("fmt ", sb::fmtBody(1, 1, 0, 1, 8)),
                                     sb::chunk("data", filler(8))});
                  },
                  false, 0},
        ProbeCase{"RiffButNotWave",
                  [] {
                    Bytes b = sb::wav(8000, 1, 8, 100);
                    // Only the form type after the RIFF size is changed. The rest is still a good
                    // WAV, so the refusal can come from nothing else.
                    b[8] = 'A', b[9] = 'V', b[10] = 'I', b[11] = ' ';
                    return b;
                  },
                  false, 0},
        ProbeCase{"Garbage", [] { return filler(4096); }, false, 0},
        ProbeCase{"Empty", [] { return Bytes{}; }, false, 0}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return info.param.name; });

// ---- The virtual sound device ----

// 2000 one-byte frames at 8000 Hz: a quarter of a second.
constexpr std::int64_t kQuarter = 250000;
Bytes quarterSecond() {
  return sb::wav(8000, 1, 8, 2000);
}

enum class Op { Pause, Resume, Stop };
struct Step {
  Op op;
  // Not used for Stop, since stop() takes no time.
  std::int64_t at;
};
struct Probe {
  // May lie before the time of the last step: PauseAfterTheEndDoesNotRevive asks about 300000
  // after a resume at 400000.
  std::int64_t at;
  bool playing;
};
struct ChannelCase {
  std::string name;
  std::vector<Step> steps;    // applied in order to a quarter-second sound started at 0
  std::vector<Probe> probes;  // asked afterwards
};

class VirtualChannel : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(VirtualChannel, SoundsForItsLengthPlusTheTimeSpentPaused) {
  VirtualAudio audio;
  const Sound s = audio.loadSound(quarterSecond(), "quarter.wav");
  // 0 is the handle of a failed load or play, so going on with it would test nothing.
  ASSERT_NE(s, 0);
  const Channel c = audio.playSound(s, 0);
  ASSERT_NE(c, 0);
  for (const Step& step : GetParam().steps) {
    switch (step.op) {
      case Op::Pause:
        audio.pause(c, step.at);
        break;
      case Op::Resume:
        audio.resume(c, step.at);
        break;
      case Op::Stop:
        audio.stop(c);
        break;
    }
  }
  for (const Probe& p : GetParam().probes) {
    EXPECT_EQ(audio.playing(c, p.at), p.playing) << "at " << p.at;
  }
}

// The end itself is already silent: a quarter second plays at 249999 and not at 250000. A pause
// from 100000 to 1000000 moves the end by 900000, to 1150000. When a paused channel is paused
// again, the first pause counts: 100000 to 600000 adds 500000, so the end is 750000.
INSTANTIATE_TEST_SUITE_P(
    Timing, VirtualChannel,
    ::testing::Values(
        ChannelCase{"Untouched", {}, {{0, true}, {kQuarter - 1, true}, {kQuarter, false}}},
        ChannelCase{"PausedStaysPlayingForever", {{Op::Pause, 100000}}, {{1000000000, true}}},
        ChannelCase{"ResumeAddsThePause",
                    {{Op::Pause, 100000}, {Op::Resume, 1000000}},
                    {{1149999, true}, {1150000, false}}},
        ChannelCase{
            "TwoPausesAddUp",
            {{Op::Pause, 100000}, {Op::Resume, 200000}, {Op::Pause, 300000}, {Op::Resume, 400000}},
            {{449999, true}, {450000, false}}},
        ChannelCase{"PausingAgainKeepsTheFirstPause",
                    {{Op::Pause, 100000}, {Op::Pause, 500000}, {Op::Resume, 600000}},
                    {{749999, true}, {750000, false}}},
        ChannelCase{"ResumeWithoutPauseChangesNothing",
                    {{Op::Resume, 50000}},
                    {{kQuarter - 1, true}, {kQuarter, false}}},
        ChannelCase{"PauseAfterTheEndDoesNotRevive",
                    {{Op::Pause, 300000}, {Op::Resume, 400000}},
                    {{300000, false}, {400000, false}}},
        ChannelCase{"Stopped", {{Op::Stop, 100000}}, {{100000, false}, {200000, false}}},
        ChannelCase{"StoppedWhilePaused",
                    {{Op::Pause, 100000}, {Op::Stop, 150000}, {Op::Resume, 160000}},
                    {{160000, false}}}),
    [](const ::testing::TestParamInfo<ChannelCase>& info) { return info.param.name; });

TEST(VirtualAudio, HandlesStartAtOneAndAreNeverReused) {
  VirtualAudio audio;
  const Sound a = audio.loadSound(quarterSecond(), "a.wav");
  const Sound b = audio.loadSound(quarterSecond(), "b.wav");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  // Freeing handle 1 does not make its number available again, so the next load gets 3.
  audio.freeSound(a);
  EXPECT_EQ(audio.loadSound(quarterSecond(), "c.wav"), 3);

  std::vector<Channel> seen;
  for (int i = 0; i < 5; ++i) {
    // Each channel finishes and is stopped before the next starts: still a new handle each time.
    const Channel c = audio.playSound(b, i * 1000000);
    audio.stop(c);
    seen.push_back(c);
  }
  // Channels are numbered apart from sounds: the first is 1 although three sounds were loaded
  // before it.
  EXPECT_EQ(seen, (std::vector<Channel>{1, 2, 3, 4, 5}));
}

TEST(VirtualAudio, OldAndUnknownHandlesTouchNoOtherChannel) {
  VirtualAudio audio;
  const Sound s = audio.loadSound(quarterSecond(), "a.wav");
  const Channel old = audio.playSound(s, 0);
  const Channel live = audio.playSound(s, 300000);  // `old` has finished by now
  // A finished channel, zero, a negative number and a number never given out must all be ignored.
  for (Channel c : {old, Channel{0}, Channel{-3}, Channel{999}}) {
    audio.pause(c, 310000);
    audio.resume(c, 320000);
    audio.setVolume(c, 0.25f);
    audio.stop(c);
    EXPECT_FALSE(audio.playing(c, 330000)) << c;
  }
  // If the pause from 310000 to 320000 had reached the live channel, it would end 10000 later than
  // this.
  EXPECT_TRUE(audio.playing(live, 300000 + kQuarter - 1));
  EXPECT_FALSE(audio.playing(live, 300000 + kQuarter));
  EXPECT_FLOAT_EQ(audio.volume(live), 1.0f);
}

TEST(VirtualAudio, FreeingASoundSilencesOnlyItsOwnChannels) {
  VirtualAudio audio;
  const Sound a = audio.loadSound(quarterSecond(), "a.wav");
  const Sound b = audio.loadSound(quarterSecond(), "b.wav");
  const Channel ca = audio.playSound(a, 0);
  const Channel cb = audio.playSound(b, 0);
  // Music is started from its own bytes and belongs to no loaded sound, so freeing a sound must
  // leave it playing.
  const Channel music = audio.playMusic(quarterSecond(), "song.wav", 0);
  audio.freeSound(a);
  EXPECT_FALSE(audio.playing(ca, 1000));
  EXPECT_TRUE(audio.playing(cb, 1000));
  EXPECT_TRUE(audio.playing(music, 1000));
  // A freed sound cannot be started again; the result is the same 0 as for a handle that never
  // existed.
  EXPECT_EQ(audio.playSound(a, 2000), 0);
  audio.freeSound(a);  // twice is harmless
  EXPECT_TRUE(audio.playing(cb, 2000));
}

TEST(VirtualAudio, MusicPlaysOnceForItsLength) {
  VirtualAudio audio;
  // 11025 frames at 22050 Hz last 500000 microseconds, counted from the start at 500 and not from
  // zero.
  const Channel c = audio.playMusic(sb::vorbis(22050, 2, 11025), "Song1.ogg", 500);
  ASSERT_NE(c, 0);
  EXPECT_TRUE(audio.playing(c, 500 + 500000 - 1));
  EXPECT_FALSE(audio.playing(c, 500 + 500000));
  EXPECT_EQ(audio.playMusic(filler(1000), "Song2.ogg", 0), 0);
}

TEST(VirtualAudio, WhatIsNotASoundNeverPlays) {
  VirtualAudio audio;
  EXPECT_EQ(audio.loadSound(filler(1000), "noise.ogg"), 0);
  EXPECT_EQ(audio.playSound(0, 0), 0);
  // 1 is the first handle a successful load would give. The failed load above must not have made
  // it usable.
  EXPECT_EQ(audio.playSound(1, 0), 0);
  EXPECT_EQ(audio.playSound(-1, 0), 0);
}

TEST(VirtualAudio, VolumesAreHeldBetweenSilenceAndFull) {
  // Infinity is held to the nearer end. NaN compares false with everything, so a plain limit check
  // could let it through; it has to come out as silence.
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float given, kept;
  } cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.3f, 0.3f},         {-0.5f, 0.0f},
               {1.5f, 1.0f}, {inf, 1.0f},  {-inf, 0.0f}, {std::nanf(""), 0.0f}};
  VirtualAudio audio;
  const Sound s = audio.loadSound(quarterSecond(), "a.wav");
  const Channel c = audio.playSound(s, 0);
  EXPECT_FLOAT_EQ(audio.volume(c), 1.0f);  // a new channel plays at full volume
  for (const auto& v : cases) {
    audio.setVolume(c, v.given);
    EXPECT_FLOAT_EQ(audio.volume(c), v.kept) << v.given;
  }
  // The first channel was last set to 0, so this shows that a volume belongs to its channel and is
  // not passed on through the sound.
  EXPECT_FLOAT_EQ(audio.volume(audio.playSound(s, 0)), 1.0f);
  // An unknown channel gives -1, which no real volume can be.
  EXPECT_FLOAT_EQ(audio.volume(12345), -1.0f);
}

// ---- The runtime's commands, on the headless backend's clock ----

class RuntimeSound : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "Sounds");
    std::filesystem::create_directories(dir_ / "Music");
    // 4410 frames at 44100 Hz are a tenth of a second, and the song's 22050 frames are half a
    // second. Bad.ogg has a sound's name but no sound in it.
    testing_support::writeBytes(dir_ / "Sounds" / "Beep.wav", sb::wav(44100, 1, 16, 4410));
    testing_support::writeBytes(dir_ / "Music" / "Song1.ogg", sb::vorbis(44100, 2, 22050));
    testing_support::writeBytes(dir_ / "Bad.ogg", filler(3000));
    rt_ = std::make_unique<platform::Runtime>(
        std::make_unique<platform::HeadlessBackend>(platform::HeadlessOptions{}), dir_.str());
    rt_->Graphics(800, 600, 0, 2);
  }

  // Flips until the channel has gone quiet; the number of frames it was heard for.
  int framesHeard(Channel c, int limit = 600) {
    // Asks before each flip, so a channel already quiet gives 0. The limit ends the loop for a
    // channel that never stops, and the result is then the limit itself.
    int frames = 0;
    while (rt_->ChannelPlaying(c) && frames < limit) {
      rt_->Flip();
      ++frames;
    }
    return frames;
  }

  // Comes before the runtime so that it is destroyed after it, while the runtime may still be
  // using the folder.
  testing_support::TempDir dir_;
  std::unique_ptr<platform::Runtime> rt_;
};

TEST_F(RuntimeSound, ASoundLastsItsLengthInFrames) {
  const Sound s = rt_->LoadSound("Sounds\\beep.WAV");  // the game's paths: any case, backslashes
  ASSERT_NE(s, 0);
  // The clock runs at 60 frames a second, so 100000 microseconds are 6 frames.
  EXPECT_EQ(framesHeard(rt_->PlaySound(s)), 6);  // a tenth of a second
}

TEST_F(RuntimeSound, MusicPlaysOnceAndPauseHoldsIt) {
  const Channel song = rt_->PlayMusic("Music\\Song1.ogg");
  ASSERT_NE(song, 0);
  for (int i = 0; i < 12; ++i) rt_->Flip();
  rt_->PauseChannel(song);
  // Sixty frames are twice the song's whole length, so only a channel that is really held can
  // still be playing afterwards.
  for (int i = 0; i < 60; ++i) rt_->Flip();
  EXPECT_TRUE(rt_->ChannelPlaying(song));
  rt_->ResumeChannel(song);
  EXPECT_EQ(framesHeard(song), 18);  // half a second is 30 frames, 12 of them heard before

  const Channel again = rt_->PlayMusic("Music\\Song1.ogg");
  // The first play has ended by now, but its handle is still not given out again.
  EXPECT_NE(again, song);
  rt_->StopChannel(again);
  EXPECT_FALSE(rt_->ChannelPlaying(again));
}

TEST_F(RuntimeSound, WhatCannotBeReadPlaysNothingAndChannelZeroIsIgnored) {
  EXPECT_EQ(rt_->LoadSound("Sounds\\Missing.wav"), 0);
  // This file exists but holds no sound. It must give the same 0 as a missing one.
  EXPECT_EQ(rt_->LoadSound("Bad.ogg"), 0);
  EXPECT_EQ(rt_->PlayMusic("Music\\Missing.ogg"), 0);
  EXPECT_EQ(rt_->PlayMusic("Bad.ogg"), 0);
  EXPECT_EQ(rt_->PlaySound(0), 0);

  // A real channel plays while the commands below are given channel 0. Had one of them reached it,
  // the beep would not last its full 6 frames.
  const Channel beep = rt_->PlaySound(rt_->LoadSound("Sounds\\Beep.wav"));
  rt_->ChannelVolume(0, 0.5f);
  rt_->PauseChannel(0);
  rt_->ResumeChannel(0);
  rt_->StopChannel(0);
  rt_->FreeSound(0);
  EXPECT_FALSE(rt_->ChannelPlaying(0));
  EXPECT_EQ(framesHeard(beep), 6);
}

}  // namespace
