// The sound effects: each one a short recipe of tones, noise and drums.

#include <cmath>
#include <functional>
#include <string>

#include "audio.h"
#include "synth.h"

namespace assetgen {
namespace {

// The loudness (RMS of the loudest 100 ms) every effect is brought to.
constexpr double kLoudness = 0.26;

// Pairs an output file name with a length and a recipe. Track::tone and Track::noise stop at the
// end of the track, so a recipe that runs past `seconds` is cut, not extended.
struct Effect {
  const char* file;
  double seconds;
  std::function<void(Track&, Noise&)> make;
};

// Bright bell partials for treasure.
void chime(Track& t, double start, double midi, double amp, double len = 0.6) {
  // The partials sit at 1, 2.76 and 5.4 times the note, and the higher ones fade sooner: with len
  // 0.8 the half-lives are 0.2, 0.1 and about 0.057 s. The highest note used here, 88, puts the
  // top partial near 7120 Hz, under half the sample rate.
  const double f = noteHz(midi);
  t.tone(start, len, f, f, Wave::Sine, amp, Envelope{0.002, len / 4});
  t.tone(start, len * 0.7, f * 2.76, f * 2.76, Wave::Sine, amp * 0.35, Envelope{0.002, len / 8});
  t.tone(start, len * 0.5, f * 5.4, f * 5.4, Wave::Sine, amp * 0.15, Envelope{0.001, len / 14});
}

// Stone on stone: low rumbling noise with a resonant thud.
void grind(Track& t, Noise& r, double start, double dur, double amp) {
  // Track::noise takes the low-pass cutoff before the high-pass one, so 420, 60 keeps roughly 60
  // to 420 Hz. A half-life of 0 holds this layer level while the brighter one dies away.
  t.noise(start, dur, amp, Envelope{0.02, 0}, 420, 60, r);
  t.noise(start, dur, amp * 0.4, Envelope{0.01, dur / 3}, 1800, 600, r);
}

// A falling sine gives the body and a short noise burst the knock. At the default pitch the sine
// drops from 90 to 40.5 Hz.
void thud(Track& t, Noise& r, double start, double amp, double pitch = 90) {
  t.tone(start, 0.3, pitch, pitch * 0.45, Wave::Sine, amp, Envelope{0.001, 0.06});
  t.noise(start, 0.12, amp * 0.6, Envelope{0.001, 0.025}, 1200, 40, r);
}

void clank(Track& t, Noise& r, double start, double amp, double pitch) {
  t.tone(start, 0.25, pitch, pitch * 0.98, Wave::Square, amp * 0.3, Envelope{0.001, 0.03});
  t.tone(start, 0.3, pitch * 2.3, pitch * 2.3, Wave::Sine, amp * 0.4, Envelope{0.001, 0.05});
  t.noise(start, 0.06, amp * 0.7, Envelope{0.001, 0.01}, 8000, 2500, r);
}

// A brass note for the fanfare: two detuned saws and a square an octave down, softened.
void brass(Track& t, double start, double dur, double midi, double amp) {
  // The note is built on a scratch track because lowpass filters a whole track; run on t, it would
  // also dull whatever is already mixed there.
  Track b(t.seconds());
  const double f = noteHz(midi);
  b.tone(start, dur, f, f, Wave::Saw, amp, Envelope{0.025, dur * 1.5}, 0.12);
  // A factor of 1.004 is about 7 cents sharp, so the two saws drift in and out of step, a little
  // over once a second at note 62.
  b.tone(start, dur, f * 1.004, f * 1.004, Wave::Saw, amp * 0.6, Envelope{0.03, dur * 1.5}, 0.12);
  b.tone(start, dur, f / 2, f / 2, Wave::Square, amp * 0.25, Envelope{0.03, dur});
  b.lowpass(2400);
  b.lowpass(3200);
  for (std::size_t i = 0; i < t.samples().size(); ++i) t.samples()[i] += b.samples()[i];
}

// The order counts: buildSounds hands out stream serials by position, so inserting an effect in
// the middle changes the bytes of the files after it.
std::vector<Effect> effects() {
  return {
      {"Ruzo.ogg", 1.1,
       [](Track& t, Noise&) {
         const double notes[] = {76, 79, 83, 88};
         for (int i = 0; i < 4; ++i) chime(t, i * 0.07, notes[i], 0.5, 0.8);
       }},
      {"AllDozo.ogg", 2.6,
       [](Track& t, Noise& r) {
         // The last gold: a brass fanfare, three quick calls and a held chord, with bells.
         const double calls[][3] = {{0.0, 0.11, 62},  {0.13, 0.11, 62}, {0.26, 0.11, 62},
                                    {0.39, 0.45, 69}, {0.88, 0.16, 66}, {1.06, 0.16, 69}};
         // Each row holds start, length and MIDI note. The last call ends at 1.22 s, just before
         // the chord enters at 1.24 s.
         for (const auto& c : calls) brass(t, c[0], c[1], c[2], 0.3);
         for (double m : {74.0, 69.0, 66.0}) brass(t, 1.24, 1.3, m, 0.22);
         chime(t, 1.24, 86, 0.35, 1.3);
         chime(t, 1.36, 81, 0.25, 1.2);
         t.doum(0.0, 0.5, r);
         t.doum(0.39, 0.6, r);
         t.doum(1.24, 0.8, r);
       }},
      {"Options.ogg", 0.12,
       [](Track& t, Noise& r) {
         t.tone(0, 0.08, 1400, 1100, Wave::Triangle, 0.5, Envelope{0.001, 0.015});
         t.noise(0, 0.03, 0.3, Envelope{0.001, 0.006}, 6000, 1500, r);
       }},
      {"Jump.ogg", 0.32,
       [](Track& t, Noise&) {
         t.tone(0, 0.3, 220, 640, Wave::Square, 0.35, Envelope{0.005, 0.12});
       }},
      {"HitFloor.ogg", 0.3, [](Track& t, Noise& r) { thud(t, r, 0, 0.9, 110); }},
      {"Fall.ogg", 0.8,
       [](Track& t, Noise&) {
         t.tone(0, 0.78, 1200, 300, Wave::Sine, 0.45, Envelope{0.02, 0}, 0.3);
       }},
      {"Item.ogg", 0.35,
       [](Track& t, Noise&) {
         t.tone(0, 0.12, noteHz(72), noteHz(72), Wave::Triangle, 0.5, Envelope{0.002, 0.05});
         t.tone(0.09, 0.25, noteHz(79), noteHz(79), Wave::Triangle, 0.5, Envelope{0.002, 0.08});
       }},
      {"Knife.ogg", 0.3,
       [](Track& t, Noise& r) {
         t.noise(0, 0.28, 0.7, Envelope{0.03, 0.06}, 2500, 900, r, 7000);
       }},
      {"Boome.ogg", 0.7,
       [](Track& t, Noise& r) {
         // Each 0.14 s burst starts 0.13 s after the one before, so neighbours overlap by 10 ms,
         // and within each the low-pass cutoff climbs from 1800 to 4000 Hz.
         for (int i = 0; i < 5; ++i)
           t.noise(i * 0.13, 0.14, 0.55, Envelope{0.03, 0.04}, 1800, 500, r, 4000);
         t.tone(0, 0.65, 300, 260, Wave::Triangle, 0.12, Envelope{0.05, 0.3}, 0.8);
       }},
      {"Drill.ogg", 0.7,
       [](Track& t, Noise& r) {
         // A rasp: the bit bites the stone thirty times a second over a grinding hum.
         t.tone(0, 0.68, 140, 170, Wave::Saw, 0.25, Envelope{0.02, 0}, 0.4);
         // Bursts of 28 ms every 33 ms leave a 5 ms gap that keeps the bites apart; the last one
         // ends at 0.675 s, inside the hum.
         for (int i = 0; i < 20; ++i)
           t.noise(0.02 + i * 0.033, 0.028, 0.5, Envelope{0.002, 0.008}, 6000, 900, r);
         t.noise(0, 0.68, 0.15, Envelope{0.02, 0}, 3000, 600, r);
       }},
      {"Hammer.ogg", 0.7,
       [](Track& t, Noise& r) {
         thud(t, r, 0, 0.8, 140);
         clank(t, r, 0, 0.5, 520);
         thud(t, r, 0.35, 0.7, 130);
         clank(t, r, 0.35, 0.4, 500);
       }},
      {"Pick.ogg", 0.7,
       [](Track& t, Noise& r) {
         clank(t, r, 0, 0.7, 880);
         t.noise(0.02, 0.2, 0.3, Envelope{0.01, 0.05}, 2500, 300, r);
         clank(t, r, 0.33, 0.6, 840);
         t.noise(0.35, 0.2, 0.3, Envelope{0.01, 0.05}, 2500, 300, r);
       }},
      {"Scoop.ogg", 0.6,
       [](Track& t, Noise& r) {
         t.noise(0, 0.22, 0.6, Envelope{0.02, 0.06}, 3500, 400, r, 1200);
         t.noise(0.3, 0.25, 0.5, Envelope{0.02, 0.06}, 3000, 300, r, 1000);
       }},
      {"Ladder.ogg", 0.9,
       [](Track& t, Noise& r) {
         t.tone(0, 0.35, 420, 300, Wave::Saw, 0.2, Envelope{0.02, 0.12}, 1.5);
         // The thuds get softer and lower, from 0.35 at 260 Hz to 0.15 at 180 Hz. The last starts
         // at 0.64 s, so the track's end at 0.9 s cuts its 0.3 s tone, by then down to about 5
         // percent.
         for (int i = 0; i < 5; ++i) thud(t, r, 0.2 + i * 0.11, 0.35 - i * 0.05, 260 - i * 20);
       }},
      {"Floor.ogg", 1.0,
       [](Track& t, Noise& r) {
         t.tone(0, 0.3, 380, 240, Wave::Saw, 0.2, Envelope{0.02, 0.1}, 1.2);
         t.noise(0.05, 0.9, 0.6, Envelope{0.02, 0.25}, 900, 80, r, 300);
         thud(t, r, 0.1, 0.5, 120);
       }},
      {"CrtWall.ogg", 0.5,
       [](Track& t, Noise& r) {
         grind(t, r, 0, 0.35, 0.5);
         thud(t, r, 0.3, 0.6, 100);
       }},
      {"CloseCof.ogg", 0.5,
       [](Track& t, Noise& r) {
         grind(t, r, 0, 0.12, 0.3);
         thud(t, r, 0.1, 1.0, 80);
       }},
      {"PushSton.ogg", 0.45, [](Track& t, Noise& r) { grind(t, r, 0, 0.42, 0.7); }},
      {"RollStop.ogg", 0.35,
       [](Track& t, Noise& r) {
         thud(t, r, 0, 0.9, 150);
         t.tone(0, 0.2, 320, 200, Wave::Triangle, 0.25, Envelope{0.001, 0.05});
       }},
      {"RLDoor.ogg", 0.8,
       [](Track& t, Noise& r) {
         // A creaking hinge: a rough, wavering squeak.
         t.tone(0, 0.6, 520, 380, Wave::Saw, 0.25, Envelope{0.05, 0.3}, 2.5);
         t.tone(0, 0.6, 1040, 790, Wave::Sine, 0.12, Envelope{0.05, 0.3}, 2.0);
         t.noise(0, 0.6, 0.15, Envelope{0.05, 0.3}, 2500, 800, r);
         thud(t, r, 0.55, 0.4, 120);
       }},
      {"Killed.ogg", 1.4,
       [](Track& t, Noise& r) {
         const double notes[] = {67, 63, 60, 55};
         for (int i = 0; i < 4; ++i) {
           // Each note sags by 0.6 of a semitone, which works because noteHz takes fractional note
           // numbers, and it overlaps the next note by 0.12 s.
           t.tone(i * 0.22, 0.34, noteHz(notes[i]), noteHz(notes[i] - 0.6), Wave::Square, 0.3,
                  Envelope{0.01, 0.2}, 0.2);
         }
         thud(t, r, 0.9, 0.6, 90);
       }},
      {"KillEnmy.ogg", 0.9,
       [](Track& t, Noise& r) {
         t.tone(0, 0.8, 260, 70, Wave::Saw, 0.35, Envelope{0.01, 0.3}, 0.7);
         t.noise(0, 0.5, 0.5, Envelope{0.005, 0.1}, 1500, 100, r, 400);
       }},
      {"CrtEnmy.ogg", 1.0,
       [](Track& t, Noise& r) {
         t.tone(0, 0.95, 90, 120, Wave::Saw, 0.3, Envelope{0.2, 0.5}, 0.5);
         grind(t, r, 0, 0.9, 0.25);
       }},
      {"Pony.ogg", 0.22,
       [](Track& t, Noise&) {
         t.tone(0, 0.2, 300, 760, Wave::Triangle, 0.45, Envelope{0.003, 0.06});
       }},
      {"CrtPony.ogg", 1.2,
       [](Track& t, Noise& r) {
         // The notes fall in groups of three, each group starting three semitones below the last:
         // 84, 78, 72, then 81, 75, 69, then 78, 72.
         for (int i = 0; i < 8; ++i) chime(t, i * 0.1, 84 - (i % 3) * 5 - i, 0.18, 0.4);
         t.noise(0, 1.15, 0.4, Envelope{0.3, 0.4}, 2500, 400, r, 800);
         t.tone(0, 1.15, 70, 90, Wave::Saw, 0.2, Envelope{0.3, 0.5});
       }},
      {"Exiting.ogg", 3.2,
       [](Track& t, Noise& r) {
         const double notes[] = {62, 65, 69, 72, 74, 77, 81, 86};
         for (int i = 0; i < 8; ++i) chime(t, i * 0.18, notes[i], 0.35, 1.2);
         t.tone(0, 3.1, noteHz(50), noteHz(50), Wave::Saw, 0.1, Envelope{0.6, 1.2});
         t.noise(1.4, 1.7, 0.3, Envelope{0.4, 0.5}, 900, 60, r);
         thud(t, r, 2.4, 0.7, 70);
       }},
  };
}

}  // namespace

std::vector<OutFile> buildSounds() {
  std::vector<OutFile> out;
  int serial = 0x534B0100;  // "SK" and a running number: fixed, so the files repeat exactly
  for (const Effect& e : effects()) {
    Track t(e.seconds);
    // The seed depends on the file name, and each effect has its own generator, so editing one
    // recipe leaves the noise in the others unchanged.
    Noise rng(seedOf(e.file));
    e.make(t, rng);
    // Every effect starts and ends at rest, so none clicks on or off. A few milliseconds of
    // silence in front take the codec's pre-echo of a sharp start.
    t.fadeIn(0.003);
    // These times count from the start of the recipe, so the fade must come before prepend; after
    // it, the fade would finish 12 ms early and silence the end of the sound.
    t.fadeOut(e.seconds - 0.012, e.seconds);
    t.prepend(0.012);
    // Matched by their loudest tenth of a second, so a blip and a rumble sound as loud as each
    // other, with the peaks rounded off under the ceiling.
    t.levelLoudness(kLoudness, 0.1, 0.85);
    // levelLoudness has kept the samples within 0.85, so the clamp in encodeOgg changes nothing
    // here.
    out.push_back({std::string("pak/") + e.file, encodeOgg(t.samples(), serial++, 0.4f)});
  }
  return out;
}

}  // namespace assetgen
