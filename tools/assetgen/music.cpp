// The four tunes. Each is written as a handful of melodic motifs in a desert mode, laid out in
// a fixed form over a drone, a plucked bass and a darbuka rhythm, so the same build always plays
// the same notes.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "audio.h"
#include "synth.h"

namespace assetgen {
namespace {

struct Note {
  int degree;      // scale step from the root; kRest for silence
  int sixteenths;  // length
};
constexpr int kRest = -100;

// Motifs are written "degree/length" with lengths in sixteenths and "r" for a rest.
std::vector<Note> parse(const std::string& text) {
  std::vector<Note> notes;
  std::istringstream in(text);
  std::string tok;
  while (in >> tok) {
    const auto slash = tok.find('/');
    const std::string d = tok.substr(0, slash);
    const int len = std::stoi(tok.substr(slash + 1));
    notes.push_back({d == "r" ? kRest : std::stoi(d), len});
  }
  return notes;
}

enum class Voice { Ney, Oud };

struct Tune {
  const char* file;
  double bpm;
  int root;                // MIDI note of the mode's first degree (melody octave)
  std::vector<int> scale;  // semitones of the seven degrees
  Voice voice;
  std::vector<std::string> motifs;
  std::vector<int> form;       // motif per bar; negative numbers play motif -n-1 an octave up
  std::vector<int> bassRoots;  // bass degree per bar, cycled
  int drumStyle;               // 0 slow frame drum, 1 maqsum, 2 fast malfuf, 3 sparse
};

double pitchOf(const Tune& t, int degree, int octaveShift) {
  const int n = static_cast<int>(t.scale.size());
  int oct = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
  const int step = degree - oct * n;
  return t.root + 12 * (oct + octaveShift) + t.scale[static_cast<std::size_t>(step)];
}

void ney(Track& tr, Noise& rng, double start, double dur, double hz, double amp) {
  const Envelope env{0.05, dur > 0.5 ? dur * 0.9 : 0};
  tr.tone(start, dur, hz, hz, Wave::Sine, amp, env, 0.12);
  tr.tone(start, dur, hz * 2, hz * 2, Wave::Triangle, amp * 0.12, env, 0.12);
  tr.noise(start, dur, amp * 0.10, env, hz * 3, hz, rng);
}

std::vector<Tune> tunes() {
  const std::vector<int> hijaz = {0, 1, 4, 5, 7, 8, 10};
  const std::vector<int> phrygian = {0, 1, 3, 5, 7, 8, 10};
  const std::vector<int> minor = {0, 2, 3, 5, 7, 8, 11};
  return {
      {"Title.ogg",
       84,
       62,
       hijaz,
       Voice::Oud,
       {"0/4 1/2 2/2 3/4 4/4", "5/2 4/2 3/2 2/2 1/4 0/4", "4/6 5/2 4/4 3/4", "2/2 3/2 2/2 1/2 0/8",
        "7/4 6/2 5/2 4/8", "3/2 4/2 5/2 4/2 3/2 2/2 1/4"},
       {0, 1, 2, 3, 0, 1, 4, 3, -1, -2, -5, 3, 2, 5, 4, 3, 0, 1, 2, 3, -5, 5, 4, 3},
       {0, 0, 4, 0, 0, 3, 4, 0},
       0},
      {"Song1.ogg",
       108,
       62,
       hijaz,
       Voice::Ney,
       {"0/2 1/2 2/2 3/2 4/6 r/2", "4/4 3/2 2/2 1/4 0/4", "4/2 5/2 4/2 3/2 2/4 3/2 2/2",
        "1/2 2/2 1/2 0/2 -1/4 0/4", "7/4 6/2 5/2 4/4 r/4", "2/2 2/2 3/2 4/2 5/4 4/4"},
       {0, 1, 0, 3, 2, 1, 2, 3, 4, 2, 4, 1, 5, 1, 0, 3, -1, -2, -1, -4, 5, 2, 1, 3, 0, 1, 2, 3},
       {0, 0, 3, 0, 4, 0, 3, 0},
       1},
      {"Song2.ogg",
       126,
       57,
       phrygian,
       Voice::Oud,
       {"0/2 0/2 1/2 0/2 3/4 2/4", "4/2 3/2 2/2 1/2 0/8", "0/2 2/2 4/2 5/2 4/4 3/4",
        "7/2 5/2 4/2 3/2 4/4 r/4", "1/2 0/2 1/2 2/2 1/4 0/4", "3/2 4/2 5/2 7/2 5/4 4/4"},
       {0, 1, 0, 4, 2, 3, 2, 1, 5, 3, 5, 4, -1, -2, -3,
        1, 0, 1, 0, 4, 2, 3, 5, 1, 0, 4, 2, 1,  0,  1},
       {0, 0, 5, 0, 3, 0, 6, 0},
       2},
      {"Song3.ogg",
       96,
       55,
       minor,
       Voice::Ney,
       {"0/8 1/4 0/4", "2/4 3/4 4/8", "5/4 4/4 3/2 2/2 1/4", "6/4 7/8 r/4", "4/2 3/2 2/4 1/4 0/4",
        "0/2 1/2 2/2 3/2 2/4 1/4"},
       {0, 1, 2, 4, 0, 1, 3, 4, 5, 2, 5, 4, -1, -4, 2, 4, 0, 1, 2, 4, 3, 5},
       {0, 0, 5, 0, 3, 4, 0, 0},
       3},
  };
}

void drums(Track& d, Noise& rng, const Tune& t, int bar, double barStart, double six) {
  auto at = [&](int step) { return barStart + step * six; };
  switch (t.drumStyle) {
    case 0:  // a slow processional frame drum
      d.doum(at(0), 0.9, rng);
      d.doum(at(10), 0.5, rng);
      if (bar % 2 == 1) d.tek(at(12), 0.35, rng);
      for (int s = 2; s < 16; s += 4) d.shaker(at(s), 0.12, rng);
      break;
    case 1:  // maqsum: D T . T D . T .
      d.doum(at(0), 0.9, rng);
      d.tek(at(2), 0.5, rng);
      d.tek(at(6), 0.5, rng);
      d.doum(at(8), 0.8, rng);
      d.tek(at(12), 0.5, rng);
      for (int s = 1; s < 16; s += 2) d.shaker(at(s), 0.1, rng);
      break;
    case 2:  // malfuf, driving
      d.doum(at(0), 0.9, rng);
      d.tek(at(3), 0.55, rng);
      d.tek(at(6), 0.55, rng);
      d.doum(at(8), 0.7, rng);
      d.tek(at(11), 0.55, rng);
      d.tek(at(14), 0.55, rng);
      for (int s = 0; s < 16; ++s) d.shaker(at(s), s % 2 ? 0.08 : 0.13, rng);
      break;
    default:  // sparse, tense
      d.doum(at(0), 0.9, rng);
      if (bar % 2 == 1) d.doum(at(6), 0.6, rng);
      d.tek(at(12), 0.3, rng);
      break;
  }
}

OutFile render(const Tune& t, int serial) {
  const double six = 60.0 / t.bpm / 4;  // one sixteenth
  const double bar = six * 16;
  const int bars = static_cast<int>(t.form.size());
  const double total = bars * bar + 2.5;
  Track melody(total), bass(total), drum(total), pad(total);
  Noise rng(seedOf(t.file));
  std::vector<std::vector<Note>> motifs;
  for (const std::string& m : t.motifs) motifs.push_back(parse(m));

  for (int b = 0; b < bars; ++b) {
    const double start = b * bar;
    const int m = t.form[static_cast<std::size_t>(b)];
    const int octave = m < 0 ? 1 : 0;
    const std::vector<Note>& notes = motifs[static_cast<std::size_t>(m < 0 ? -m - 1 : m)];
    double pos = start;
    for (const Note& n : notes) {
      const double dur = n.sixteenths * six;
      if (n.degree != kRest) {
        const double hz = noteHz(pitchOf(t, n.degree, octave));
        if (t.voice == Voice::Ney) {
          ney(melody, rng, pos, dur * 0.97, hz, 0.32);
        } else {
          melody.pluck(pos, hz, dur + 0.35, 0.55, 0.65, rng);
          if (n.sixteenths >= 4) melody.pluck(pos + 2 * six, hz, dur, 0.3, 0.5, rng);  // tremolo
        }
      }
      pos += dur;
    }
    const int root = t.bassRoots[static_cast<std::size_t>(b) % t.bassRoots.size()];
    const double low = noteHz(pitchOf(t, root, -2));
    bass.pluck(start, low, bar * 0.5, 0.7, 0.35, rng);
    bass.pluck(start + bar * 0.5, noteHz(pitchOf(t, root + 4, -2)), bar * 0.5, 0.5, 0.3, rng);
    if (t.drumStyle == 2) bass.pluck(start + bar * 0.75, low, bar * 0.25, 0.45, 0.3, rng);
    drums(drum, rng, t, b, start, six);
  }
  // The drone holds the root and fifth under everything, swelling in and out.
  const double droneHz = noteHz(t.root - 24);
  pad.tone(0, bars * bar + 2, droneHz, droneHz, Wave::Saw, 0.22, Envelope{2.0, 0}, 0.05);
  pad.tone(0, bars * bar + 2, droneHz * 1.5, droneHz * 1.5, Wave::Saw, 0.14, Envelope{3.0, 0},
           0.05);
  pad.lowpass(500);
  pad.lowpass(900);
  melody.echo(six * 3, 0.35, 0.25);

  Track mixdown(total);
  auto& out = mixdown.samples();
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = melody.samples()[i] * 0.9f + bass.samples()[i] * 0.55f + drum.samples()[i] * 0.6f +
             pad.samples()[i] * 0.5f;
  }
  // A gentle fade at the end so the tune can start over cleanly.
  const std::size_t fade = static_cast<std::size_t>(2.0 * kSampleRate);
  for (std::size_t i = 0; i < fade && i < out.size(); ++i) {
    out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  mixdown.normalise(0.8);
  return {std::string("loose/Music/") + t.file, encodeOgg(mixdown.samples(), serial, 0.2f)};
}

}  // namespace

OutFile buildTune(int index) {
  const std::vector<Tune> all = tunes();
  return render(all[static_cast<std::size_t>(index)], 0x534B0200 + index);
}

}  // namespace assetgen
