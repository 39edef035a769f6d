/*
 * Mixes synthesised sounds into a mono buffer and encodes such a buffer as Ogg Vorbis. The
 * generators (tones, noise, plucks and the drums built from them) add to what the track already
 * holds, so sounds can overlap. Those that share a Noise depend on call order, because drawing a
 * sample advances it. The shaping methods work on whatever is in the buffer at that moment, so
 * they belong after the sounds they should affect.
 */
#include "synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// Only the fraction of the phase counts: 3.25 wraps to 0.25, where sine gives 1, triangle 0,
// square 0.7 and saw -0.5. At 0.7 the square has nearly the RMS of a full sine, 0.707.
double waveAt(Wave w, double phase) {
  const double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine:
      return std::sin(kTwoPi * p);
    case Wave::Triangle:
      return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Square:
      return p < 0.5 ? 0.7 : -0.7;
    case Wave::Saw:
      return 2 * p - 1;
  }
  return 0;
}

// Negative times become 0, since converting a negative double to an unsigned index is undefined.
// Fractions are dropped, so 0.012 s gives 264 samples.
std::size_t at(double seconds) {
  return static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate);
}

}  // namespace

double Envelope::level(double t, double duration) const {
  if (t < 0 || t > duration) return 0;
  double v = attack > 0 && t < attack ? t / attack : 1.0;
  if (halfLife > 0 && t > attack) v *= std::exp2(-(t - attack) / halfLife);
  // The last 4 ms ramp down to zero even when the envelope holds its level; 2 ms before the end
  // the factor is 0.5.
  const double tail = duration - t;
  if (tail < 0.004) v *= tail / 0.004;
  return v;
}

Track::Track(double seconds) : s_(at(seconds), 0.0f) {}

void Track::tone(double start, double dur, double f0, double f1, Wave w, double amp, Envelope env,
                 double vibrato) {
  const std::size_t i0 = at(start), n = at(dur);
  double phase = 0;
  for (std::size_t i = 0; i < n && i0 + i < s_.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The slide goes by ratio, not by difference: 1200 to 300 Hz passes 600 Hz at half time. Both
    // frequencies must be above zero.
    double f = f0 * std::pow(f1 / f0, t / dur);
    if (vibrato > 0)
      f *= std::exp2(vibrato / 12 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t * 3));
    // Phase is summed sample by sample, not computed as f * t, so the wave stays continuous while
    // the sweep and vibrato move the pitch.
    phase += f / kSampleRate;
    s_[i0 + i] += static_cast<float>(amp * env.level(t, dur) * waveAt(w, phase));
  }
}

void Track::noise(double start, double dur, double amp, Envelope env, double lowHz, double highHz,
                  Noise& rng, double lowHzEnd) {
  const std::size_t i0 = at(start), n = at(dur);
  double lp = 0, lp2 = 0, hpIn = 0, hp = 0;
  const double hpA = std::exp(-kTwoPi * highHz / kSampleRate);
  for (std::size_t i = 0; i < n && i0 + i < s_.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double cut = lowHzEnd > 0 ? lowHz * std::pow(lowHzEnd / lowHz, t / dur) : lowHz;
    const double a = 1 - std::exp(-kTwoPi * cut / kSampleRate);
    // One value is drawn per sample written, so a burst cut by the track's end draws fewer and
    // shifts the noise of later calls on the same generator.
    const double x = rng.next();
    lp += a * (x - lp);
    lp2 += a * (lp - lp2);
    hp = hpA * (hp + lp2 - hpIn);
    hpIn = lp2;
    // With highHz at 0, as doum passes it, the high-pass is bypassed and the twice low-passed
    // signal is used.
    s_[i0 + i] += static_cast<float>(amp * env.level(t, dur) * (highHz > 0 ? hp : lp2) * 2.2);
  }
}

void Track::pluck(double start, double freq, double dur, double amp, double brightness,
                  Noise& rng) {
  // The line holds one cycle: 110 Hz gives 200 samples. It needs at least two cells so that a
  // cell's neighbour is not itself.
  const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(kSampleRate / freq));
  std::vector<double> line(period);
  double prev = 0;
  for (double& v : line) {
    // A softened burst: brightness keeps more of the raw noise.
    const double x = rng.next();
    prev = prev + (0.2 + 0.8 * brightness) * (x - prev);
    v = prev;
  }
  const std::size_t i0 = at(start), n = at(dur);
  // Each pass keeps twice this weight: 0.997 at brightness 0 and 0.9994 at 1, so brighter strings
  // ring longer. From brightness 1.25 up the string would no longer die away.
  const double damping = 0.4985 + 0.0012 * brightness;
  for (std::size_t i = 0; i < n && i0 + i < s_.size(); ++i) {
    const std::size_t k = i % period;
    const double out = line[k];
    line[k] = damping * (line[k] + line[(k + 1) % period]);
    const double t = static_cast<double>(i) / kSampleRate;
    const double fade = (dur - t) < 0.01 ? (dur - t) / 0.01 : 1.0;
    s_[i0 + i] += static_cast<float>(amp * out * fade);
  }
}

void Track::doum(double start, double amp, Noise& rng) {
  tone(start, 0.35, 110, 52, Wave::Sine, amp, Envelope{0.002, 0.07});
  noise(start, 0.05, amp * 0.3, Envelope{0.001, 0.012}, 900, 0, rng);
}

void Track::tek(double start, double amp, Noise& rng) {
  noise(start, 0.09, amp, Envelope{0.001, 0.018}, 7000, 1800, rng);
  tone(start, 0.05, 620, 540, Wave::Sine, amp * 0.35, Envelope{0.001, 0.012});
}

void Track::shaker(double start, double amp, Noise& rng) {
  noise(start, 0.06, amp, Envelope{0.01, 0.015}, 9000, 4500, rng);
}

void Track::gain(double g) {
  for (float& v : s_) v = static_cast<float>(v * g);
}

void Track::normalise(double peak) {
  float m = 0;
  for (float v : s_) m = std::max(m, std::fabs(v));
  if (m > 0) gain(peak / m);
}

double Track::rms() const {
  double sum = 0;
  for (float v : s_) sum += static_cast<double>(v) * v;
  return s_.empty() ? 0 : std::sqrt(sum / static_cast<double>(s_.size()));
}

// A running sum adds the newest square and drops the one leaving the window, so one pass is
// enough. A track shorter than the window is averaged over its own length.
double Track::loudness(double window) const {
  const std::size_t n = std::max<std::size_t>(1, at(window));
  double sum = 0, best = 0;
  for (std::size_t i = 0; i < s_.size(); ++i) {
    sum += static_cast<double>(s_[i]) * s_[i];
    if (i >= n) sum -= static_cast<double>(s_[i - n]) * s_[i - n];
    best = std::max(best, sum);
  }
  return std::sqrt(best / static_cast<double>(std::min(n, std::max<std::size_t>(1, s_.size()))));
}

namespace {

// Soft knee: samples up to `knee` pass unchanged, louder ones bend towards `ceiling`.
float softLimit(float v, double knee, double ceiling) {
  const double a = std::fabs(v);
  if (a <= knee) return v;
  const double room = ceiling - knee;
  // tanh stays within 1, so the result cannot pass the ceiling. With ceiling 0.85 and knee 0.6375,
  // an input of 1.0 comes out at about 0.836.
  const double out = knee + room * std::tanh((a - knee) / room);
  return static_cast<float>(v < 0 ? -out : out);
}

}  // namespace

void Track::level(double target, double ceiling) {
  const double r = rms();
  if (r > 0) gain(target / r);
  for (float& v : s_) v = softLimit(v, ceiling * 0.75, ceiling);
}

void Track::levelLoudness(double target, double window, double ceiling) {
  const double l = loudness(window);
  // A silent track is left alone, which avoids dividing by zero. Limiting follows the gain, so a
  // track whose peaks get bent can end a little under the target.
  if (l > 0) gain(target / l);
  for (float& v : s_) v = softLimit(v, ceiling * 0.75, ceiling);
}

void Track::prepend(double seconds) {
  s_.insert(s_.begin(), at(seconds), 0.0f);
}

void Track::fadeIn(double seconds) {
  const std::size_t n = std::min(s_.size(), at(seconds));
  for (std::size_t i = 0; i < n; ++i)
    s_[i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(n));
}

void Track::fadeOut(double from, double to) {
  const std::size_t a = std::min(s_.size(), at(from)), b = std::min(s_.size(), at(to));
  for (std::size_t i = a; i < s_.size(); ++i) {
    const double t = i < b ? 1.0 - static_cast<double>(i - a) / static_cast<double>(b - a) : 0.0;
    s_[i] *= static_cast<float>(t);
  }
}

void Track::echo(double delay, double feedback, double mix) {
  const std::size_t d = at(delay);
  std::vector<float> wet(s_.size(), 0.0f);
  for (std::size_t i = 0; i < s_.size(); ++i) {
    const float back = i >= d ? wet[i - d] : 0.0f;
    wet[i] = s_[i] + static_cast<float>(feedback) * back;
  }
  for (std::size_t i = 0; i < s_.size(); ++i) {
    // Only the delayed signal is mixed in, so with mix 0.3 and feedback 0.5 the repeats come at
    // 0.3, 0.15 and 0.075. The track is not lengthened, so later repeats are cut off.
    s_[i] = static_cast<float>((1 - mix) * s_[i] + mix * (i >= d ? wet[i - d] : 0.0f));
  }
}

void Track::lowpass(double hz) {
  const double a = 1 - std::exp(-kTwoPi * hz / kSampleRate);
  double y = 0;
  for (float& v : s_) {
    y += a * (v - y);
    v = static_cast<float>(y);
  }
}

double noteHz(double midi) {
  return 440.0 * std::exp2((midi - 69) / 12);
}

Bytes encodeOgg(const std::vector<float>& mono, int serial, float quality) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kSampleRate, quality) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error("vorbis_encode_init_vbr failed");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", "Sandkeep Ruzo");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  Bytes out;
  ogg_page og;
  auto writePage = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  {
    ogg_packet header, comments, codebooks;
    // The three header packets must come first, and the flush below closes their page because
    // Vorbis audio has to start on a fresh one.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &og) != 0) writePage(og);
  }
  // Takes out the blocks the encoder has ready and must run after each vorbis_analysis_wrote,
  // including the final empty one.
  auto drain = [&]() {
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) writePage(og);
      }
    }
  };
  constexpr std::size_t kChunk = 4096;
  for (std::size_t pos = 0; pos < mono.size(); pos += kChunk) {
    const std::size_t n = std::min(kChunk, mono.size() - pos);
    float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) buf[0][i] = std::clamp(mono[pos + i], -1.0f, 1.0f);
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    drain();
  }
  // Writing zero samples marks the end of the input; drain then collects the last blocks, and the
  // flush writes out the partly filled page.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);

  // vi is cleared last because the encoder state in vd refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace assetgen
