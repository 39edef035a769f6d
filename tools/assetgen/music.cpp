// The four tunes. Each is a note list in assets/music: a handful of one-bar motifs in a desert
// mode, laid out in a fixed form over a drone, a plucked bass and a darbuka rhythm, so the same
// build always plays the same notes.

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio.h"
#include "sources.h"
#include "synth.h"

namespace assetgen {
namespace {

struct Note {
  int degree;      // scale step from the root; kRest for silence
  int sixteenths;  // length
};
constexpr int kRest = -100;
// Loudness (RMS) of every tune.
constexpr double kMusicRms = 0.12;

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
  std::string file;
  double bpm = 100;
  int root = 60;           // MIDI note of the mode's first degree (melody octave)
  std::vector<int> scale;  // semitones of the seven degrees
  Voice voice = Voice::Oud;
  std::vector<std::string> motifs;
  std::vector<int> form;       // motif per bar; -n plays motif n-1 an octave up
  std::vector<int> bassRoots;  // bass degree per bar, cycled
  int drumStyle = 0;           // 0 slow frame drum, 1 maqsum, 2 fast malfuf, 3 sparse
};

std::vector<int> numbers(std::istringstream& in) {
  std::vector<int> v;
  int n = 0;
  while (in >> n) v.push_back(n);
  return v;
}

// Reads a note list of assets/music (Title.txt describes the keywords).
Tune readTune(std::string_view source) {
  Tune t;
  for (const std::string& line : sourceLines(source)) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "file") {
      in >> t.file;
    } else if (key == "bpm") {
      in >> t.bpm;
    } else if (key == "root") {
      in >> t.root;
    } else if (key == "scale") {
      t.scale = numbers(in);
    } else if (key == "voice") {
      std::string v;
      in >> v;
      t.voice = v == "ney" ? Voice::Ney : Voice::Oud;
    } else if (key == "drums") {
      in >> t.drumStyle;
    } else if (key == "motif") {
      std::string rest;
      std::getline(in, rest);
      t.motifs.push_back(rest);
    } else if (key == "form") {
      t.form = numbers(in);
    } else if (key == "bass") {
      t.bassRoots = numbers(in);
    } else {
      throw std::runtime_error("assets/" + std::string(source) + ": unknown line " + line);
    }
  }
  if (t.file.empty() || t.scale.size() != 7 || t.motifs.empty() || t.form.empty() ||
      t.bassRoots.empty())
    throw std::runtime_error("assets/" + std::string(source) + " is incomplete");
  for (int m : t.form) {
    const int index = m < 0 ? -m - 1 : m;
    if (index >= static_cast<int>(t.motifs.size()))
      throw std::runtime_error("assets/" + std::string(source) + ": no motif " +
                               std::to_string(index));
  }
  return t;
}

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

constexpr const char* kTuneSources[kTuneCount] = {"music/Title.txt", "music/Song1.txt",
                                                  "music/Song2.txt", "music/Song3.txt"};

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
  // The last bar rings on into a tail of silence, so the file ends at rest.
  constexpr double kTail = 2.5;
  const double total = bars * bar + kTail;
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
  // The drone holds the root and fifth under everything; it swells in over the first bar and
  // dies away over the last one.
  const double droneHz = noteHz(t.root - 24);
  const double droneEnd = bars * bar + 0.5;
  pad.tone(0, droneEnd, droneHz, droneHz, Wave::Saw, 0.22, Envelope{bar, 0}, 0.05);
  pad.tone(0, droneEnd, droneHz * 1.5, droneHz * 1.5, Wave::Saw, 0.14, Envelope{bar * 1.5, 0},
           0.05);
  pad.fadeOut(droneEnd - bar, droneEnd);
  pad.lowpass(500);
  pad.lowpass(900);
  melody.echo(six * 3, 0.35, 0.25);

  Track mixdown(total);
  auto& out = mixdown.samples();
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = melody.samples()[i] * 0.9f + bass.samples()[i] * 0.55f + drum.samples()[i] * 0.6f +
             pad.samples()[i] * 0.5f;
  }
  // Whatever still rings at the very end is faded out, and the first samples fade in, so the
  // restart from the top joins silence to silence.
  mixdown.fadeIn(0.02);
  mixdown.fadeOut(total - 1.0, total);
  // The four tunes sit at the same loudness, with their peaks kept under the ceiling.
  mixdown.level(kMusicRms, 0.85);
  mixdown.prepend(0.012);  // room for the codec's pre-echo of the first notes
  return {"loose/Music/" + t.file, encodeOgg(mixdown.samples(), serial, 0.2f)};
}

}  // namespace

OutFile buildTune(int index) {
  return render(readTune(kTuneSources[index]), 0x534B0200 + index);
}

}  // namespace assetgen
