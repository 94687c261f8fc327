/*
 * Checks sound synthesis by measuring generated signals rather than comparing them with stored
 * waveforms: zero crossings give frequency, peak and RMS give level, and sample-to-sample steps
 * reveal clicks. The earlier tests take one building block at a time, such as an oscillator,
 * envelope, filter or mix. The builders near the end chain those blocks into whole sounds, and one
 * parameterised test holds every result to the same limits before turning it into an AudioClip.
 * Most blocks edit a Signal in place, so the order of calls in a builder shapes the sound; each
 * builder normalizes last, because the earlier steps change the peak.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/audio/audio_clip.h"
#include "tests/support/param_names.h"

namespace engine::synth {
namespace {

// Divides evenly by the fractions used as indices below: kRate / 10 is 4800 samples and kRate / 8
// is 6000.
constexpr int kRate = 48000;

// Counts sign changes between neighbours inside [from, to). Zero counts as positive, so a signal
// resting at 0 adds nothing, and the default end is cut down to the signal's size.
int ZeroCrossings(const Signal& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int count = 0;
  to = std::min(to, s.size());
  for (std::size_t i = from + 1; i < to; ++i)
    if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++count;
  return count;
}

// NaN compares false against both bounds, so it needs the isfinite test to be caught. An empty
// signal passes, which is why callers check the size or level separately.
bool InUnitRange(const Signal& s) {
  for (float v : s)
    if (!std::isfinite(v) || v < -1.0f || v > 1.0f) return false;
  return true;
}

class Waves : public ::testing::TestWithParam<Wave> {};

// A wave at f Hz crosses zero 2f times a second whatever its shape; a phase or rate error in
// the oscillator shows up as a wrong count.
TEST_P(Waves, ToneHasTheRequestedFrequencyAndFullRange) {
  const Signal tone = Tone(GetParam(), 440.0f, 1.0f, kRate);
  ASSERT_EQ(tone.size(), std::size_t(kRate));
  // One second at 440 Hz should give 2 * 440 = 880; the margin of 2 covers crossings that fall
  // right at either end.
  EXPECT_NEAR(ZeroCrossings(tone), 880, 2);
  EXPECT_TRUE(InUnitRange(tone));
  EXPECT_GT(Peak(tone), 0.99f);
  // Pins the starting phase: a square wave begins on its high level, the other three at zero.
  EXPECT_NEAR(tone.front(), GetParam() == Wave::Square ? 1.0f : 0.0f, 1e-6f);
}

// Noise is not among the values, since neighbouring random values need not differ in sign and the
// count would say nothing about pitch.
INSTANTIATE_TEST_SUITE_P(Shapes, Waves,
                         ::testing::Values(Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw),
    ([](const auto& info) { static const char* const k[] = {"Sine", "Square", "Triangle", "Saw", "Noise"}; return std::string(k[int(info.param)]); }));

TEST(Synth, SweepGlidesBetweenItsEndFrequencies) {
  for (Glide glide : {Glide::Linear, Glide::Exponential}) {
    SCOPED_TRACE(glide == Glide::Linear ? "linear" : "exponential");
    auto frequencyAt = [glide](double u) {
      return glide == Glide::Linear ? 200.0 + 1600.0 * u : 200.0 * std::pow(9.0, u);
    };
    const Signal s = Sweep(Wave::Sine, 200.0f, 1800.0f, 2.0f, kRate, glide);
    ASSERT_EQ(s.size(), std::size_t(2 * kRate));
    // Average frequency over a tenth of a second, measured against the ideal glide.
    const std::size_t tenth = kRate / 10;
    // Windows at the start, middle and end. The middle one tells the glides apart: halfway, the
    // linear one is at 1000 Hz and the exponential one at 200 * sqrt(9) = 600 Hz.
    for (std::size_t from : {std::size_t(0), s.size() / 2 - tenth / 2, s.size() - tenth}) {
      double ideal = 0.0;
      // Averages the ideal curve at 100 midpoints across the window, because the frequency keeps
      // moving inside it.
      for (int k = 0; k < 100; ++k)
        ideal += frequencyAt((double(from) + (k + 0.5) * double(tenth) / 100.0) / double(s.size()));
      ideal /= 100.0;
      // Crossings in a tenth of a second, times 10 for a second, halved for two per cycle, gives
      // the factor 5. The first linear window averages 240 Hz, so about 48 crossings; the margin
      // of 10 Hz is two crossings.
      EXPECT_NEAR(ZeroCrossings(s, from, from + tenth) * 5.0, ideal, 10.0) << "from " << from;
    }
    EXPECT_TRUE(InUnitRange(s));
  }
}

TEST(Synth, NoiseIsReproduciblePerSeedAndCentred) {
  const Signal a = Noise(0.5f, kRate, 11);
  EXPECT_EQ(a, Noise(0.5f, kRate, 11));
  EXPECT_NE(a, Noise(0.5f, kRate, 12));
  EXPECT_TRUE(InUnitRange(a));
  double mean = 0.0;
  for (float v : a) mean += v;
  // With 24000 samples the mean of uniform noise strays by about 0.004, so 0.02 leaves ample room.
  EXPECT_NEAR(mean / double(a.size()), 0.0, 0.02);
  EXPECT_NEAR(Rms(a), 1.0f / std::sqrt(3.0f), 0.02f);  // uniform on [-1, 1]
}

TEST(Synth, PitchedNoiseHoldsEachValueForOnePeriod) {
  const Signal s = Tone(Wave::Noise, 100.0f, 1.0f, kRate, 3);
  int changes = 0;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i] != s[i - 1]) ++changes;
  // At 100 Hz a value lasts 480 samples, so one second holds 100 values with 99 changes between
  // them; the margin of 1 allows for that.
  EXPECT_NEAR(changes, 100, 1);
}

TEST(Synth, InvalidDurationsAndRatesGiveEmptySignals) {
  EXPECT_TRUE(Tone(Wave::Sine, 440.0f, -1.0f, kRate).empty());
  EXPECT_TRUE(Tone(Wave::Sine, 440.0f, std::nanf(""), kRate).empty());
  EXPECT_TRUE(Noise(1.0f, 0).empty());
  EXPECT_TRUE(Silence(1.0f, -5).empty());
  // Equal counts show that the duration is capped at 600 s or less, so a mistaken length can't
  // request trillions of samples.
  EXPECT_EQ(SampleCount(1e9f, kRate), SampleCount(600.0f, kRate));
  // A curve that misbehaves gives silence rather than garbage.
  const Signal s = Oscillate(Wave::Sine, [](float) { return std::nanf(""); }, 0.1f, kRate);
  EXPECT_EQ(Peak(s), 0.0f);
}

TEST(Adsr, LevelFollowsTheFourStages) {
  // Attack 0.1 s, decay 0.2 s, sustain level 0.5, release 0.4 s. At t 0.2 the decay is half done:
  // 1 - 0.5 * 0.5 = 0.75. At t 1.2 the release from 1.0 is half done: 0.5 * 0.5 = 0.25.
  const Adsr env{0.1f, 0.2f, 0.5f, 0.4f};
  struct Case {
    float t;
    float releaseAt;
    float level;
  };
  for (Case c : {Case{0.0f, 1.0f, 0.0f}, Case{0.05f, 1.0f, 0.5f}, Case{0.1f, 1.0f, 1.0f},
                 Case{0.2f, 1.0f, 0.75f}, Case{0.3f, 1.0f, 0.5f}, Case{0.9f, 1.0f, 0.5f},
                 Case{1.2f, 1.0f, 0.25f}, Case{1.4f, 1.0f, 0.0f}, Case{3.0f, 1.0f, 0.0f},
                 // Released during the attack: falls from where it got to.
                 Case{0.05f, 0.05f, 0.5f}, Case{0.25f, 0.05f, 0.25f}}) {
    EXPECT_NEAR(env.LevelAt(c.t, c.releaseAt), c.level, 1e-5f)
        << "t " << c.t << " release at " << c.releaseAt;
  }
  // Zero-length stages jump instead of dividing by zero.
  const Adsr instant{0.0f, 0.0f, 0.3f, 0.0f};
  EXPECT_FLOAT_EQ(instant.LevelAt(0.0f, 1.0f), 0.3f);
  // The moment of release already belongs to the release stage, so a zero-length one is silent at
  // once.
  EXPECT_FLOAT_EQ(instant.LevelAt(1.0f, 1.0f), 0.0f);
}

TEST(Adsr, ApplyEnvelopeFadesInAndOutOverTheSignal) {
  Signal s(kRate, 1.0f);
  // The release is placed to end with the signal: it starts at 1 - 0.25 = 0.75 s, so 0.875 s is
  // halfway down from 0.6, at 0.3.
  ApplyEnvelope(s, Adsr{0.05f, 0.1f, 0.6f, 0.25f}, kRate);
  EXPECT_EQ(s.front(), 0.0f);
  EXPECT_LT(s.back(), 0.001f);
  EXPECT_NEAR(s[std::size_t(0.05f * kRate)], 1.0f, 0.01f);
  EXPECT_NEAR(s[std::size_t(0.5f * kRate)], 0.6f, 0.01f);
  EXPECT_NEAR(s[std::size_t(0.875f * kRate)], 0.3f, 0.01f);
}

TEST(Synth, FiltersSeparateLowFromHighFrequencies) {
  const Signal low = Tone(Wave::Sine, 60.0f, 0.5f, kRate);
  const Signal high = Tone(Wave::Sine, 10000.0f, 0.5f, kRate);
  // Takes the signal by value, so each call filters a fresh copy and low and high can be reused.
  auto after = [](Signal s, bool lowPass) {
    lowPass ? LowPass(s, 600.0f, kRate) : HighPass(s, 600.0f, kRate);
    return Rms(s) / std::sqrt(0.5f);  // gain relative to a unit sine
  };
  EXPECT_GT(after(low, true), 0.95f);
  // A first-order slope would leave about 600 / 10000 = 0.06 here and 60 / 600 = 0.1 in the next
  // check, so the limits don't demand a steeper filter.
  EXPECT_LT(after(high, true), 0.08f);
  EXPECT_LT(after(low, false), 0.15f);
  EXPECT_GT(after(high, false), 0.95f);
}

TEST(Synth, MixIntoAddsAtAnOffsetAndGrowsTheTarget) {
  Signal target(10, 0.25f);
  const Signal source(10, 0.5f);
  // Samples 5 to 9 overlap and become 0.25 + 0.5 * 0.5 = 0.5; samples 10 to 14 hold only the
  // scaled source, 0.25.
  MixInto(target, source, 5.0f / kRate, kRate, 0.5f);
  ASSERT_EQ(target.size(), 15u);
  EXPECT_FLOAT_EQ(target[4], 0.25f);
  EXPECT_FLOAT_EQ(target[5], 0.5f);
  EXPECT_FLOAT_EQ(target[9], 0.5f);
  EXPECT_FLOAT_EQ(target[10], 0.25f);
  EXPECT_FLOAT_EQ(target[14], 0.25f);
}

TEST(Synth, NormalizeAndGainAreSafeOnSilence) {
  Signal quiet = Silence(0.1f, kRate);
  // The peak is 0, so scaling by target over peak would divide by zero and fill the signal with
  // NaN.
  Normalize(quiet);
  EXPECT_EQ(Peak(quiet), 0.0f);
  Signal loud = Tone(Wave::Saw, 100.0f, 0.1f, kRate);
  Gain(loud, 3.0f);
  Normalize(loud, 0.8f);
  EXPECT_NEAR(Peak(loud), 0.8f, 1e-5f);
}

TEST(Synth, TremoloSwingsBetweenFullAndReducedLevel) {
  Signal s(kRate, 1.0f);
  // Depth 0.6 means the level dips to 1 - 0.6 = 0.4 and starts from full.
  Tremolo(s, 4.0f, 0.6f, kRate);
  EXPECT_FLOAT_EQ(s[0], 1.0f);
  EXPECT_NEAR(s[kRate / 8], 0.4f, 1e-4f);  // half a period of 4 Hz
  EXPECT_NEAR(s[kRate / 4], 1.0f, 1e-4f);
}

// The jump across the seam, compared with the largest step inside the signal.
float SeamJump(const Signal& s) { return std::fabs(s.front() - s.back()); }
// Gives the yardstick for SeamJump: a seam no rougher than the signal's own steepest step doesn't
// stand out as a click.
float LargestStep(const Signal& s) {
  float step = 0.0f;
  for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
  return step;
}

TEST(Synth, MakeLoopableRemovesTheClickAtTheSeam) {
  // 0.2037 s of 97 Hz ends mid-cycle: wrapping it as is jumps.
  Signal s = Tone(Wave::Sine, 97.0f, 0.2037f, kRate);
  // Proves the input really clicks; otherwise the final check could pass without MakeLoopable
  // doing anything.
  ASSERT_GT(SeamJump(s), 10 * LargestStep(s));
  const std::size_t before = s.size();
  MakeLoopable(s, 0.02f, kRate);
  // The loop is shorter by the fade length, here 960 samples.
  EXPECT_EQ(s.size(), before - std::size_t(0.02f * kRate));
  EXPECT_LE(SeamJump(s), 1.5f * LargestStep(s));

  Signal tiny(100, 0.5f);
  // The fade asked for is 48000 samples, far longer than the signal, which must keep its length.
  MakeLoopable(tiny, 1.0f, kRate);
  EXPECT_EQ(tiny.size(), 100u);
}

// Builders written the way the content folder will write them; each must be audible, finite,
// inside the unit range and long enough to matter.
struct Example {
  const char* name;
  // A plain function pointer, so the sound is built when the test runs, not when the parameters
  // are registered.
  Signal (*build)();
  float minSeconds;
  bool loop;
};

Signal Pop() {
  Signal s = Sweep(Wave::Sine, 900.0f, 180.0f, 0.09f, kRate);
  // The release starts at 0.09 - 0.05 = 0.04 s, after attack and decay finish at 0.032 s, so all
  // four stages fit.
  ApplyEnvelope(s, Adsr{0.002f, 0.03f, 0.3f, 0.05f}, kRate);
  Normalize(s, 0.8f);
  return s;
}

Signal Chime() {
  Signal s;
  // Three partials that ring out at different rates, slightly staggered.
  const float partials[][3] = {{1320.0f, 1.0f, 0.0f}, {1980.0f, 0.5f, 0.015f},
                               {2640.0f, 0.3f, 0.03f}};
  // Each row is frequency, gain and start time in seconds. MixInto grows the empty s as needed,
  // ending at 0.8 + 0.03 = 0.83 s.
  for (const auto& p : partials) {
    Signal partial = Tone(Wave::Sine, p[0], 0.8f, kRate);
    ApplyEnvelope(partial, Adsr{0.003f, 0.3f, 0.2f, 0.45f}, kRate);
    MixInto(s, partial, p[2], kRate, p[1]);
  }
  Normalize(s, 0.7f);
  return s;
}

Signal HappyChirp() {
  // Rising pitch with a quick vibrato, through a low-pass for a warmer, voice-like colour.
  Signal s = Oscillate(
      Wave::Saw,
      [](float t) { return 320.0f + 500.0f * t + 25.0f * std::sin(2.0f * std::numbers::pi_v<float> * 9.0f * t); },
      0.35f, kRate);
  LowPass(s, 1800.0f, kRate);
  ApplyEnvelope(s, Adsr{0.02f, 0.08f, 0.7f, 0.12f}, kRate);
  Normalize(s, 0.75f);
  return s;
}

Signal SteamerHiss() {
  Signal s = Noise(1.5f, kRate, 5);
  HighPass(s, 2500.0f, kRate);
  Tremolo(s, 0.8f, 0.3f, kRate);
  // Follows Tremolo because 1.5 s holds 1.2 swings, leaving the ends at different levels. The
  // result lasts 1.4 s.
  MakeLoopable(s, 0.1f, kRate);
  Normalize(s, 0.5f);
  return s;
}

Signal PrinterRhythm() {
  // A clack every eighth of a second with a motor hum beneath.
  Signal clack = Tone(Wave::Square, 140.0f, 0.03f, kRate);
  MixInto(clack, Noise(0.02f, kRate, 9), 0.0f, kRate, 0.6f);
  ApplyEnvelope(clack, Adsr{0.001f, 0.01f, 0.3f, 0.015f}, kRate);
  Signal bar = Silence(0.125f, kRate);
  MixInto(bar, clack, 0.0f, kRate);
  // Fixes the bar at 6000 samples, so eight repeats match the one-second hum exactly.
  bar.resize(SampleCount(0.125f, kRate));
  Signal s = Repeat(bar, 8);
  Signal hum = Tone(Wave::Triangle, 60.0f, 1.0f, kRate);
  // No MakeLoopable is needed: 60 Hz completes whole cycles in one second, and each bar starts at
  // zero and ends in silence.
  MixInto(s, hum, 0.0f, kRate, 0.2f);
  Normalize(s, 0.7f);
  return s;
}

class Examples : public ::testing::TestWithParam<Example> {};

TEST_P(Examples, ProduceAudibleUnclippedSound) {
  const Example& e = GetParam();
  const Signal s = e.build();
  EXPECT_GE(float(s.size()) / kRate, e.minSeconds);
  EXPECT_TRUE(InUnitRange(s));
  // Silence would pass the range check, so loudness is tested as well.
  EXPECT_GT(Rms(s), 0.02f);
  if (e.loop) {
    EXPECT_LE(SeamJump(s), 1.5f * LargestStep(s));
  }
  const AudioClip clip = AudioClip::FromSamples(s, kRate, 1, e.name);
  // With one channel, a frame is a single sample.
  EXPECT_EQ(clip.frameCount(), s.size());
  EXPECT_EQ(clip.name(), e.name);
}

INSTANTIATE_TEST_SUITE_P(Sounds, Examples,
                         ::testing::Values(Example{"pop", Pop, 0.08f, false},
                                           Example{"chime", Chime, 0.8f, false},
                                           Example{"happy", HappyChirp, 0.3f, false},
                                           Example{"steamer", SteamerHiss, 1.0f, true},
                                           Example{"printer", PrinterRhythm, 1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::synth
