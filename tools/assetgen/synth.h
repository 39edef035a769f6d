// A small synthesiser for the sound effects and the music: oscillators with pitch sweeps,
// filtered noise, plucked strings and drums, mixed into one mono track, and an Ogg Vorbis
// writer. Noise comes from a seeded generator held by the caller, so every run makes the same
// samples.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs.h"

namespace assetgen {

constexpr int kSampleRate = 22050;

enum class Wave { Sine, Triangle, Square, Saw };

// Deterministic white noise (xorshift).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : s_(seed ? seed : 1) {}
  float next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(s_ & 0xFFFFFF) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t s_;
};

// How a sound starts and dies away: a linear attack, then an exponential decay with the given
// half-life, and a short fade at the very end so nothing clicks.
struct Envelope {
  double attack = 0.005;
  double halfLife = 0.1;  // seconds; 0 means hold at full level
  double level(double t, double duration) const;
};

class Track {
 public:
  explicit Track(double seconds);
  std::vector<float>& samples() { return s_; }
  const std::vector<float>& samples() const { return s_; }
  double seconds() const { return static_cast<double>(s_.size()) / kSampleRate; }

  // A tone whose pitch slides exponentially from f0 to f1. `vibrato` is a depth in semitones
  // at 5.5 Hz.
  void tone(double start, double dur, double f0, double f1, Wave w, double amp, Envelope env,
            double vibrato = 0);
  // Noise through a band of one-pole filters; the low-pass cutoff may sweep.
  void noise(double start, double dur, double amp, Envelope env, double lowHz, double highHz,
             Noise& rng, double lowHzEnd = -1);
  // A plucked string (Karplus-Strong); brightness 0..1.
  void pluck(double start, double freq, double dur, double amp, double brightness, Noise& rng);
  // Drums of the tomb band: a deep frame drum, the dry "tek" of a darbuka, a shaker.
  void doum(double start, double amp, Noise& rng);
  void tek(double start, double amp, Noise& rng);
  void shaker(double start, double amp, Noise& rng);

  void gain(double g);
  // Scales the track so its loudest sample is `peak`.
  void normalise(double peak);
  // Root-mean-square level of the whole track.
  double rms() const;
  // The loudest stretch: the RMS of the loudest window of the given length. Short effects are
  // matched by this, so a click and a long rumble sound equally loud.
  double loudness(double window) const;
  // Scales the track to the given RMS, then rounds off any peak above `ceiling` softly.
  void level(double rms, double ceiling);
  // As level, but measured by loudness(window).
  void levelLoudness(double target, double window, double ceiling);
  // Linear fades: in over the first `seconds`; out from `from` to silence at `to`, and silence
  // after it.
  void fadeIn(double seconds);
  // Puts silence of the given length before the track.
  void prepend(double seconds);
  void fadeOut(double from, double to);
  // A simple feedback echo for the music's space.
  void echo(double delay, double feedback, double mix);
  void lowpass(double hz);

 private:
  std::vector<float> s_;
};

// Encodes mono samples as Ogg Vorbis. The stream serial number is fixed by the caller, and the
// encoder is given nothing else that varies, so the bytes repeat from build to build.
Bytes encodeOgg(const std::vector<float>& mono, int serial, float quality);

// Musical pitch: MIDI note number to frequency.
double noteHz(double midi);

}  // namespace assetgen
