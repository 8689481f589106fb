/*
 * Builds each clip from layered tones and noise bands. A recipe allocates a mono buffer of fixed
 * length, renders its layers into it, where they add up, and then may run a filter, reverb or echo
 * over the sum, so those steps must follow the last layer they are meant to shape. Layers that run
 * past the buffer are cut at its end. Gains set the balance between layers, since finishing
 * rescales the peak. The table at the end ties folder and file names to the functions, which run
 * only when a caller invokes render.
 */
#include "Recipes.h"

#include <cmath>

#include "Adsr.h"
#include "Biquad.h"
#include "Effects.h"
#include "NoiseBand.h"
#include "Tone.h"

namespace tt::synth {
namespace {

using W = Tone::Wave;
double M(double note) { return Tone::Midi(note); }

// ---- small builders ------------------------------------------------------------------

Tone Note(W wave, double start, double length, double hz, Adsr env, float gain) {
  Tone t;
  t.wave = wave;
  t.start = start;
  t.length = length;
  // Recipes with a moving pitch pass 0 for hz and must replace freq before Render, because a
  // frequency of 0 never advances the phase.
  t.freq = Tone::Fixed(hz);
  t.env = env;
  t.gain = gain;
  return t;
}

// The modulation fades with a time constant of 0.6 × decay, so a bright strike mellows as it
// rings: a decay of 0.32 gives 0.192 s, a rate of about 5.2 per second. The floor of 0.01 keeps
// the rate at 100 or below.
Tone Bell(double start, double hz, double decay, float gain, double ratio = 3.5, double index = 2.2) {
  Tone t = Note(W::Fm, start, decay * 6, hz, Adsr::Perc(0.002, decay), gain);
  t.fmRatio = ratio;
  t.fmIndex = index;
  t.fmDecay = 1.0 / std::max(decay * 0.6, 0.01);
  return t;
}

// Harmonic richness follows the envelope: Render uses 2 + 7 × level, so the tone brightens from 2
// towards 9 as it swells and dulls again as it fades.
Tone Brass(double start, double length, double hz, float gain) {
  Tone t = Note(W::Saw, start, length, hz, Adsr{0.03, 0.25, 0.75, 0.12}, gain);
  t.brightness = 2;
  t.envBrightness = 7;
  t.vibratoHz = 5.5;
  t.vibratoSemitones = 0.08;
  return t;
}

// The detuned second saw beats slowly against the first and thickens the sound: 9 cents at 440 Hz
// is about 2.3 Hz apart. Brightness is not tied to the level here.
Tone Strings(double start, double length, double hz, float gain) {
  Tone t = Note(W::Saw, start, length, hz, Adsr{0.18, 0.4, 0.85, 0.35}, gain);
  t.brightness = 4;
  t.detuneCents = 9;
  t.vibratoHz = 5;
  t.vibratoSemitones = 0.1;
  return t;
}

// A cat-like voice: pitch path and two formant paths (vowel "i" → "a" → "u" and so on).
Tone Meow(double start, double length, Tone::Curve pitch, Tone::Curve f1, Tone::Curve f2, float gain) {
  // The pitch curve spaces the harmonics and the two formant curves decide which of them are loud,
  // so vowel and melody move independently. All three count seconds from the note's own start.
  Tone t;
  t.wave = W::Voice;
  t.start = start;
  t.length = length;
  t.freq = std::move(pitch);
  t.formant1 = std::move(f1);
  t.formant2 = std::move(f2);
  t.env = Adsr{0.035, 0.3, 0.8, 0.09};
  t.gain = gain;
  t.vibratoHz = 6;
  t.vibratoSemitones = 0.15;
  return t;
}

NoiseBand Hiss(double start, double length, Tone::Curve centre, double q, Adsr env, float gain,
               Biquad::Kind kind = Biquad::Kind::BandPass) {
  NoiseBand n;
  n.start = start;
  n.length = length;
  n.centre = std::move(centre);
  n.q = q;
  n.env = env;
  n.gain = gain;
  n.filter = kind;
  return n;
}

// ---- user interface ------------------------------------------------------------------

Buffer ButtonPress(Noise& noise) {  // "Button2": a short, round click
  Buffer b(0.1);
  Tone body = Note(W::Sine, 0, 0.06, 0, Adsr::Perc(0.001, 0.022), 0.8f);
  // The glide is geometric, so at 0.02 s, halfway, the pitch is √(1400 × 650), about 954 Hz, not
  // the arithmetic middle.
  body.freq = Tone::Glide(1400, 650, 0.04);
  body.Render(b);
  Note(W::SoftSquare, 0, 0.01, 2800, Adsr::Perc(0.001, 0.006), 0.15f).Render(b);
  Hiss(0, 0.01, Tone::Fixed(4500), 2, Adsr::Perc(0.0005, 0.004), 0.5f).Render(b, noise);
  return b;
}

Buffer ToggleBlip(Noise&) {  // "button": a wooden two-step blip for the sound toggle
  Buffer b(0.13);
  Tone a = Note(W::Fm, 0, 0.08, 880, Adsr::Perc(0.001, 0.02), 0.6f);
  a.fmRatio = 1.4, a.fmIndex = 2.5, a.fmDecay = 60;
  a.Render(b);
  // The copy keeps envelope and modulation settings, so only start and pitch differ; 1320 / 880 =
  // 1.5, a fifth up.
  Tone c = a;
  c.start = 0.045;
  c.freq = Tone::Fixed(1320);
  c.Render(b);
  return b;
}

Buffer Decline(Noise&) {  // "ui_decline": two falling buzzy notes
  Buffer b(0.34);
  Tone hi = Note(W::SoftSquare, 0, 0.11, M(64), Adsr{0.004, 0.08, 0.6, 0.03}, 0.5f);
  hi.Render(b);
  // Copied from the first note to keep its timbre, then placed at 0.14 s, four semitones lower.
  Tone lo = hi;
  lo.start = 0.14;
  lo.length = 0.14;
  lo.freq = Tone::Fixed(M(60));
  lo.Render(b);
  // Runs once over the mixed notes to take the edge off their buzz; anything rendered after it
  // would stay unfiltered.
  Biquad(Biquad::Kind::LowPass, 2200, 0.7).Run(b);
  return b;
}

Buffer Decide(Noise&) {  // "Decide": a bright confirming fourth
  Buffer b(0.42);
  Note(W::SoftSquare, 0, 0.08, M(81), Adsr{0.003, 0.05, 0.5, 0.02}, 0.45f).Render(b);
  Tone up = Note(W::SoftSquare, 0.1, 0.2, M(86), Adsr{0.003, 0.12, 0.55, 0.08}, 0.5f);
  up.drive = 1.5;
  up.Render(b);
  // Note 98 is twelve semitones above 86, so this sine doubles the second note an octave higher
  // and adds sparkle without a new pitch.
  Note(W::Sine, 0.1, 0.2, M(98), Adsr::Perc(0.002, 0.08), 0.2f).Render(b);
  Biquad(Biquad::Kind::LowPass, 5000, 0.7).Run(b);
  return b;
}

// ---- board ---------------------------------------------------------------------------

Buffer TouchPop(Noise&) {  // "touch 1": a bubble pop, pitch rising
  Buffer b(0.13);
  Tone pop = Note(W::Sine, 0, 0.07, 0, Adsr::Perc(0.002, 0.028), 0.9f);
  pop.freq = Tone::Glide(330, 1150, 0.06);
  pop.Render(b);
  // Both ends of the glide are doubled and the time is the same, so this layer stays exactly an
  // octave above the pop all the way up.
  Tone edge = pop;
  edge.wave = W::Triangle;
  edge.freq = Tone::Glide(660, 2300, 0.06);
  edge.gain = 0.15f;
  edge.Render(b);
  return b;
}

Buffer MatchChime(Noise&) {  // "match": three bells of a major triad, rolled
  Buffer b(1.05);
  // Steps of four and three semitones make the triad. Each bell is asked to ring for six decays,
  // 1.92 s or more, so the buffer's end cuts it off.
  Bell(0.00, M(84), 0.32, 0.45f).Render(b);
  Bell(0.06, M(88), 0.32, 0.4f).Render(b);
  Bell(0.12, M(91), 0.36, 0.4f).Render(b);
  Effects::Reverb(b, 0.25f, 0.6f);
  return b;
}

Buffer MagicCandy(Noise& noise) {  // "take magic candy": a rising sparkle run
  Buffer b(0.75);
  // A major pentatonic scale: it has no semitone steps, so the overlapping bells do not clash. The
  // loop bound of 8 must match this array.
  const double scale[] = {96, 98, 100, 103, 105, 108, 110, 112};
  for (int i = 0; i < 8; ++i) Bell(0.035 * i, M(scale[i]), 0.07, 0.3f, 2.01, 1.2).Render(b);
  Hiss(0, 0.35, Tone::Glide(6000, 10000, 0.35), 3, Adsr{0.05, 0.2, 0.4, 0.1}, 0.12f).Render(b, noise);
  // Repeats come every 0.09 s at 0.5, 0.15, 0.045 and so on of the dry level.
  Effects::Echo(b, 0.09, 0.3f, 0.5f);
  return b;
}

Buffer Whoosh(Noise& noise) {  // "Short_Whoosh_9": a swept band of noise
  Buffer b(0.5);
  // The path runs to 0.45 s although the note lasts 0.3 s, because the curve is still read while
  // the envelope releases; the falling half of the sweep is heard in that tail.
  Hiss(0, 0.3, Tone::Path({{0, 400}, {0.2, 2600}, {0.45, 900}}), 1.3, Adsr{0.16, 0.2, 0.6, 0.17}, 1.f)
      .Render(b, noise);
  return b;
}

Buffer ClockTick(Noise& noise) {  // "Clock": one crisp tick of a wind-up clock
  Buffer b(0.16);
  // The noise lasts only a few milliseconds and supplies the attack; the two pitched layers below
  // carry the body, the lower one ringing longer.
  Hiss(0, 0.004, Tone::Fixed(3600), 6, Adsr::Perc(0.0005, 0.002), 1.f).Render(b, noise);
  Note(W::Sine, 0, 0.08, 2500, Adsr::Perc(0.0008, 0.014), 0.5f).Render(b);
  Note(W::Triangle, 0, 0.1, 900, Adsr::Perc(0.001, 0.025), 0.35f).Render(b);
  return b;
}

Buffer Counter(Noise&) {  // "Counter_one_shot": a star landing, bright ding
  Buffer b(0.32);
  // The three sines are 1, 2 and 3 times 1760 Hz. Higher ones decay faster, so the ding starts
  // bright and ends almost pure.
  Note(W::Sine, 0, 0.3, 1760, Adsr::Perc(0.001, 0.09), 0.6f).Render(b);
  Note(W::Sine, 0, 0.3, 3520, Adsr::Perc(0.001, 0.05), 0.25f).Render(b);
  Note(W::Sine, 0, 0.3, 5280, Adsr::Perc(0.001, 0.03), 0.1f).Render(b);
  return b;
}

// ---- boosters ------------------------------------------------------------------------

Buffer Freeze(Noise&) {  // "activate_bonus": an icy upward sweep settling into glass
  Buffer b(0.85);
  Tone sweep = Note(W::Fm, 0, 0.45, 0, Adsr{0.02, 0.3, 0.6, 0.1}, 0.4f);
  sweep.freq = Tone::Glide(600, 2400, 0.45);
  sweep.fmRatio = 2, sweep.fmIndex = 1.5;
  sweep.Render(b);
  // The bells enter at 0.33 s, before the sweep arrives at 2400 Hz at 0.45 s, so the two overlap
  // instead of leaving a gap.
  for (double hz : {2637.0, 3136.0, 3520.0}) Bell(0.33, hz, 0.14, 0.2f, 1.5, 0.6).Render(b);
  Effects::Reverb(b, 0.35f, 0.75f);
  return b;
}

Buffer Magnet(Noise& noise) {  // "areablaster_bonus": a diving zap with a humming pull
  Buffer b(0.9);
  Tone dive = Note(W::SoftSquare, 0, 0.4, 0, Adsr{0.005, 0.2, 0.5, 0.1}, 0.4f);
  dive.freq = Tone::Glide(900, 120, 0.45);
  dive.Render(b);
  Tone hum = Note(W::Sine, 0.05, 0.45, 220, Adsr{0.05, 0.3, 0.8, 0.2}, 0.35f);
  // A depth of 0.7 swings the level between 1 and 0.3, thirty times a second, which is heard as a
  // throb.
  hum.tremoloHz = 30, hum.tremoloDepth = 0.7;
  hum.Render(b);
  Hiss(0, 0.15, Tone::Fixed(1200), 0.7, Adsr::Perc(0.002, 0.08), 0.5f, Biquad::Kind::LowPass).Render(b, noise);
  Effects::Echo(b, 0.12, 0.35f, 0.45f);
  return b;
}

Buffer Blaster(Noise&) {  // "blaster": a falling laser shot with an echo
  Buffer b(0.5);
  Tone pew = Note(W::Fm, 0, 0.22, 0, Adsr::Perc(0.002, 0.1), 0.6f);
  pew.freq = Tone::Glide(1800, 250, 0.22);
  // The modulator runs at 1.5 times the gliding pitch, so the timbre keeps its shape as the shot
  // falls. The index drops from 3 to about 0.9 after 0.1 s.
  pew.fmRatio = 1.5, pew.fmIndex = 3, pew.fmDecay = 12;
  pew.Render(b);
  Effects::Echo(b, 0.07, 0.3f, 0.5f);
  return b;
}

Buffer CreateBonus(Noise& noise) {  // "create_bonus": a wobbling magic glissando
  Buffer b(0.9);
  Tone gliss = Note(W::Sine, 0, 0.55, 0, Adsr{0.03, 0.4, 0.7, 0.2}, 0.5f);
  gliss.freq = Tone::Glide(500, 2000, 0.55);
  gliss.vibratoHz = 12, gliss.vibratoSemitones = 0.5;
  gliss.Render(b);
  // Pitches climb in whole tones but start times are random, so the sparkles come out of order.
  // Each bell takes one draw; another draw placed earlier would move them all.
  for (int i = 0; i < 7; ++i) Bell(noise.Range(0.1, 0.6), M(100 + 2 * i), 0.05, 0.2f, 2.4, 1).Render(b);
  Effects::Reverb(b, 0.3f, 0.7f);
  return b;
}

// ---- level flow ----------------------------------------------------------------------

Buffer ContinueGranted(Noise& noise) {  // "Update Cut": a whoosh into a major stab
  Buffer b(0.85);
  Hiss(0, 0.2, Tone::Glide(300, 3000, 0.3), 1.5, Adsr{0.15, 0.2, 0.6, 0.1}, 0.6f).Render(b, noise);
  // The stab lands at 0.27 s, just before the noise sweep reaches its top at 0.3 s, so the whoosh
  // leads straight into it.
  for (double n : {72.0, 76.0, 79.0, 84.0}) Brass(0.27, 0.2, M(n), 0.2f).Render(b);
  Effects::Reverb(b, 0.25f, 0.6f);
  return b;
}

Buffer GameOver(Noise&) {  // "GameOver": a falling minor arpeggio onto a low wobble
  Buffer b(1.35);
  const double notes[] = {67, 63, 60};
  // Notes start at 0, 0.18 and 0.36 s; the low note follows at 0.56 s, an octave under the last of
  // them.
  for (int i = 0; i < 3; ++i) Note(W::SoftSquare, 0.18 * i, 0.14, M(notes[i]), Adsr{0.005, 0.1, 0.6, 0.04}, 0.45f).Render(b);
  Tone low = Note(W::SoftSquare, 0.56, 0.45, M(48), Adsr{0.01, 0.3, 0.7, 0.3}, 0.5f);
  low.vibratoHz = 4, low.vibratoSemitones = 0.4;
  low.drive = 2;
  low.Render(b);
  Biquad(Biquad::Kind::LowPass, 1800, 0.7).Run(b);
  return b;
}

Buffer SadSting(Noise&) {  // "Lose Orchestral": strings sinking through a minor cadence
  Buffer b(2.3);
  // The chords start at 0, 0.85 and 1.5 s, and the slow release of each runs into the next, which
  // hides the joins. The last chord has no third and leaves the ending bare.
  for (double n : {60.0, 63.0, 67.0}) Strings(0, 0.8, M(n), 0.15f).Render(b);
  for (double n : {56.0, 60.0, 65.0}) Strings(0.85, 0.7, M(n), 0.15f).Render(b);
  for (double n : {48.0, 55.0, 60.0}) Strings(1.5, 0.4, M(n), 0.16f).Render(b);
  // Pairs of start time and note. The first, third and fourth notes start together with a chord.
  const std::pair<double, double> melody[] = {{0, 79}, {0.45, 77}, {0.85, 75}, {1.5, 74}};
  for (auto [t, n] : melody) Strings(t, 0.35, M(n), 0.14f).Render(b);
  // Filtering before the reverb means the tail is built from the darkened strings.
  Biquad(Biquad::Kind::LowPass, 2200, 0.7).Run(b);
  Effects::Reverb(b, 0.3f, 0.8f);
  return b;
}

// The quick drop from 110 to 65 Hz in 0.08 s imitates a skin relaxing after the stroke.
Tone Timpani(double start, float gain) {
  Tone t = Note(W::Sine, start, 0.4, 0, Adsr::Perc(0.002, 0.16), gain);
  t.freq = Tone::Glide(110, 65, 0.08);
  return t;
}

Buffer WinFanfare(Noise&) {  // "Win Orchestral": ta-ta-ta-taaa on brass, then the full chord
  Buffer b(2.3);
  const std::pair<double, double> calls[] = {{0, 67}, {0.13, 67}, {0.26, 67}};
  for (auto [t, n] : calls) Brass(t, 0.09, M(n), 0.35f).Render(b);
  Brass(0.4, 0.45, M(72), 0.4f).Render(b);
  // Five notes at 0.16 each sum to 0.8, so the full chord does not dwarf the single call at 0.4.
  for (double n : {60.0, 64.0, 67.0, 72.0, 76.0}) Brass(0.95, 0.9, M(n), 0.16f).Render(b);
  Timpani(0.4, 0.5f).Render(b);
  Timpani(0.95, 0.6f).Render(b);
  Effects::Reverb(b, 0.3f, 0.75f);
  return b;
}

Buffer Achievement(Noise&) {  // "Achievement 2": a quick arpeggio opening into a held chord
  Buffer b(1.35);
  const double run[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i) {
    Note(W::Triangle, 0.09 * i, 0.08, M(run[i]), Adsr{0.003, 0.06, 0.5, 0.03}, 0.45f).Render(b);
    // Doubles each step of the run an octave up (+12) at low gain, as an overtone layer and not a
    // second voice.
    Note(W::SoftSquare, 0.09 * i, 0.08, M(run[i] + 12), Adsr{0.003, 0.05, 0.3, 0.03}, 0.12f).Render(b);
  }
  for (double n : {72.0, 76.0, 79.0, 84.0}) {
    Tone t = Note(W::Triangle, 0.38, 0.55, M(n), Adsr{0.01, 0.3, 0.6, 0.3}, 0.2f);
    t.vibratoHz = 5.5, t.vibratoSemitones = 0.12;
    t.Render(b);
  }
  Effects::Reverb(b, 0.3f, 0.7f);
  return b;
}

Buffer MultiplierOpens(Noise&) {  // "Sound -008": an accelerating, rising roll
  Buffer b(1.05);
  double t = 0, gap = 0.1;
  for (int i = 0; i < 16 && t < 0.85; ++i) {
    Note(W::Triangle, t, 0.03, 600 * std::pow(3.0, i / 15.0), Adsr::Perc(0.001, 0.02), 0.5f).Render(b);
    // Gaps shrink as 0.1, 0.086, 0.074 … down to the 0.03 floor, and pitch climbs from 600 to 1800
    // Hz. All 16 hits fit before 0.85 s, leaving t at about 0.74 s, where the closing bell falls
    // as the next beat.
    t += gap;
    gap = std::max(0.03, gap * 0.86);
  }
  Bell(t, M(96), 0.1, 0.35f, 2, 0.8).Render(b);
  return b;
}

Buffer MultiplierApplied(Noise& noise) {  // "Sound -009": a thump and a bright burst
  Buffer b(0.75);
  Tone thump = Note(W::Sine, 0, 0.2, 0, Adsr::Perc(0.002, 0.07), 0.7f);
  thump.freq = Tone::Glide(110, 50, 0.1);
  thump.Render(b);
  Hiss(0, 0.06, Tone::Fixed(800), 0.7, Adsr::Perc(0.001, 0.03), 0.4f, Biquad::Kind::LowPass).Render(b, noise);
  // Starting 0.02 s after the thump lets the low hit speak first.
  for (double n : {88.0, 92.0, 95.0}) Bell(0.02, M(n), 0.18, 0.25f).Render(b);
  Effects::Reverb(b, 0.25f, 0.6f);
  return b;
}

Buffer CoinFountain(Noise& noise) {  // "Coin Fountain": a shower of small coins
  Buffer b(1.05);
  const double pitches[] = {1975.5, 2217.5, 2637.0};
  for (int i = 0; i < 16; ++i) {
    // Slots are 0.05 s apart and the jitter stays under 0.04 s, so coins sound irregular yet never
    // swap order.
    const double t = 0.8 * i / 16 + noise.Range(0, 0.04);
    // The modulus must equal the number of pitches. Time is drawn before pitch for each coin, and
    // changing that order changes the clip for the same seed.
    const double hz = pitches[noise.Next() % 3];
    Note(W::Sine, t, 0.1, hz, Adsr::Perc(0.001, 0.05), 0.3f).Render(b);
    Note(W::Sine, t, 0.1, hz * 2.76, Adsr::Perc(0.001, 0.03), 0.15f).Render(b);  // inharmonic: metal
  }
  Effects::Reverb(b, 0.15f, 0.5f);
  return b;
}

Buffer CorrectDing(Noise&) {  // "Correct": ding-ding, a major third up
  Buffer b(0.6);
  // A whole-number ratio of 2 keeps the FM sidebands on multiples of the pitch, which sounds
  // cleaner than Bell's default of 3.5.
  Bell(0, M(88), 0.18, 0.45f, 2, 0.8).Render(b);
  Bell(0.12, M(92), 0.2, 0.45f, 2, 0.8).Render(b);
  return b;
}

// ---- cats ----------------------------------------------------------------------------

Buffer AnnoyedMeow(Noise&) {  // "cat-ngao": short and nasal, for a button that will not work
  Buffer b(0.45);
  // The formants begin far apart at 300 and 1500 Hz and close to 850 and 1250 Hz by 0.1 s, which
  // opens the vowel while the pitch peaks slightly later.
  Meow(0, 0.3, Tone::Path({{0, 480}, {0.12, 650}, {0.32, 420}}), Tone::Path({{0, 300}, {0.1, 850}, {0.3, 500}}),
       Tone::Path({{0, 1500}, {0.1, 1250}, {0.3, 900}}), 0.6f)
      .Render(b);
  return b;
}

Buffer SadMeow(Noise&) {  // "meow_sad": long and falling
  Buffer b(1.0);
  Tone t = Meow(0, 0.7, Tone::Path({{0, 700}, {0.1, 760}, {0.9, 330}}), Tone::Path({{0, 350}, {0.3, 800}, {0.8, 400}}),
                Tone::Path({{0, 2200}, {0.3, 1300}, {0.8, 800}}), 0.6f);
  t.vibratoHz = 5.5, t.vibratoSemitones = 0.4;
  // The longer release takes the note to about 0.92 s, so the pitch path can finish its fall at
  // 0.9 s while the voice dies away.
  t.env.release = 0.22;
  t.Render(b);
  return b;
}

Buffer CuteMeow(Noise&) {  // "cute-cat-meo": high, rising, pleased
  Buffer b(0.5);
  // The pitch settles at 950 Hz, above its starting 750 Hz, which keeps the ending upbeat.
  Meow(0, 0.34, Tone::Path({{0, 750}, {0.15, 1150}, {0.4, 950}}), Tone::Path({{0, 500}, {0.12, 900}, {0.35, 600}}),
       Tone::Path({{0, 2000}, {0.12, 1500}, {0.35, 1100}}), 0.6f)
      .Render(b);
  return b;
}

Buffer AdBreakMeow(Noise&) {  // "meow_adbreak": a trilled "mrr" then a mid meow
  Buffer b(0.7);
  Tone mrr = Meow(0, 0.14, Tone::Fixed(520), Tone::Fixed(400), Tone::Fixed(1000), 0.5f);
  // Pulsing the level 25 times a second between 1 and 0.2 makes the roll of the trill; pitch and
  // vowel stay fixed.
  mrr.tremoloHz = 25, mrr.tremoloDepth = 0.8;
  mrr.Render(b);
  // Curve times are relative to this note, so its pitch peak at 0.12 is heard at 0.34 s in the
  // clip.
  Meow(0.22, 0.32, Tone::Path({{0, 560}, {0.12, 720}, {0.4, 500}}), Tone::Path({{0, 350}, {0.12, 800}, {0.35, 450}}),
       Tone::Path({{0, 1900}, {0.12, 1300}, {0.35, 850}}), 0.6f)
      .Render(b);
  return b;
}

}  // namespace

const std::vector<Recipe>& Recipes::All() {
  // Built on the first call and kept for the life of the program, so callers may hold the
  // reference.
  static const std::vector<Recipe> all = {
      {"Sounds", "Button2", false, ButtonPress},
      {"Sounds", "cat-ngao", false, AnnoyedMeow},
      {"Sounds", "ui_decline", false, Decline},
      {"Sounds", "touch 1", false, TouchPop},
      {"Sounds", "match", false, MatchChime},
      {"Sounds", "take magic candy", false, MagicCandy},
      {"Sounds", "Short_Whoosh_9", false, Whoosh},
      {"Sounds", "Clock", false, ClockTick},
      {"Sounds", "activate_bonus", false, Freeze},
      {"Sounds", "areablaster_bonus", false, Magnet},
      {"Sounds", "blaster", false, Blaster},
      {"Sounds", "Counter_one_shot", false, Counter},
      {"Sounds", "meow_sad", false, SadMeow},
      {"Sounds", "Update Cut", false, ContinueGranted},
      {"Sounds", "GameOver", false, GameOver},
      {"Sounds", "Lose Orchestral", false, SadSting},
      {"Sounds", "Win Orchestral", false, WinFanfare},
      {"Sounds", "cute-cat-meo", false, CuteMeow},
      {"Sounds", "Sound -008", false, MultiplierOpens},
      {"Sounds", "Sound -009", false, MultiplierApplied},
      {"Sounds", "Coin Fountain", false, CoinFountain},
      {"Sounds", "Achievement 2", false, Achievement},
      {"Sounds", "Decide", false, Decide},
      {"Sounds", "meow_adbreak", false, AdBreakMeow},
      {"Sounds", "Correct", false, CorrectDing},
      {"Sounds", "create_bonus", false, CreateBonus},
      {"Musics", "button", false, ToggleBlip},
  };
  return all;
}

}  // namespace tt::synth
