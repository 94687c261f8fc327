/*
 * Generates and processes single-channel sample buffers with functions that share no state between
 * calls. SampleCount converts durations to sizes, Tone and Sweep pass a frequency curve to
 * Oscillate, and the remaining functions shape, mix or measure an existing signal. An invalid
 * sample rate gives an empty signal from the generators and leaves the buffer unchanged in the
 * processors.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kMaxSeconds = 600.0f;

bool ValidRate(int sampleRate) { return sampleRate > 0 && sampleRate <= 384000; }

float Finite(float v, float fallback = 0.0f) { return std::isfinite(v) ? v : fallback; }

// Small, fast and identical on every platform, so a seed always gives the same sound.
struct XorShift {
  std::uint32_t state;
  // Zero is replaced because xorshift maps a zero state to zero forever.
  explicit XorShift(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits fit a float exactly, giving values from -1 up to just below 1; 8388608 maps
    // to 0.
    return float(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
};

// Expects phase in 0..1, one cycle. Noise returns 0 here because Oscillate produces it from held
// random values.
float Shape(Wave wave, float phase) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Square:
      return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Triangle:
      // Starts at 0 rising, like the sine, so a note does not begin with a jump.
      if (phase < 0.25f) return 4.0f * phase;
      // Falls from 1 at phase 0.25 through 0 at 0.5 to -1 at 0.75, where the last segment climbs
      // back to 0.
      if (phase < 0.75f) return 2.0f - 4.0f * phase;
      return 4.0f * phase - 4.0f;
    case Wave::Saw: {
      // The half-cycle shift makes the saw start at 0: phase 0 gives p = 0.5 and output 0, and the
      // drop to -1 comes at phase 0.5.
      const float p = phase + 0.5f;
      return 2.0f * (p - std::floor(p)) - 1.0f;
    }
    case Wave::Noise:
      break;
  }
  return 0.0f;
}

}  // namespace

std::size_t SampleCount(float seconds, int sampleRate) {
  if (!ValidRate(sampleRate) || !std::isfinite(seconds) || seconds <= 0.0f) return 0;
  // Multiplied in double because long signals exceed the whole numbers a float can hold exactly.
  // Half a second at 44100 Hz gives 22050; anything longer than kMaxSeconds is cut to it.
  return std::size_t(std::lround(double(std::min(seconds, kMaxSeconds)) * sampleRate));
}

Signal Silence(float seconds, int sampleRate) {
  return Signal(SampleCount(seconds, sampleRate), 0.0f);
}

Signal Oscillate(Wave wave, const FrequencyCurve& frequency, float seconds, int sampleRate,
                 std::uint32_t seed) {
  const std::size_t n = SampleCount(seconds, sampleRate);
  Signal out(n);
  if (n == 0 || !frequency) return out;
  XorShift random(seed);
  float held = random.Next();
  double phase = 0.0;
  const double rate = double(sampleRate);
  for (std::size_t i = 0; i < n; ++i) {
    const float f = std::max(Finite(frequency(float(double(i) / rate))), 0.0f);
    // Noise holds one random value for a whole cycle, so the frequency sets how often the value
    // changes.
    out[i] = wave == Wave::Noise ? held : Shape(wave, float(phase));
    // Adding up the phase, rather than multiplying frequency by time, keeps the wave continuous
    // while the frequency changes.
    phase += double(f) / rate;
    if (phase >= 1.0) {
      // Uses floor instead of subtracting 1 because a frequency above the sample rate advances
      // several cycles at once: 2.3 wraps to 0.3.
      phase -= std::floor(phase);
      if (wave == Wave::Noise) held = random.Next();
    }
  }
  return out;
}

Signal Tone(Wave wave, float frequency, float seconds, int sampleRate, std::uint32_t seed) {
  return Oscillate(wave, [frequency](float) { return frequency; }, seconds, sampleRate, seed);
}

Signal Sweep(Wave wave, float startHz, float endHz, float seconds, int sampleRate, Glide glide,
             std::uint32_t seed) {
  const float length = std::max(Finite(seconds), 1e-6f);
  // A ratio needs two positive ends; otherwise the glide falls back to linear.
  const bool exponential = glide == Glide::Exponential && startHz > 0.0f && endHz > 0.0f;
  const float ratio = exponential ? endHz / startHz : 1.0f;
  return Oscillate(
      wave,
      [=](float t) {
        const float u = std::clamp(t / length, 0.0f, 1.0f);
        // Halfway from 200 to 800 Hz, the exponential glide gives 200 * 4^0.5 = 400 Hz and the
        // linear one 500 Hz.
        return exponential ? startHz * std::pow(ratio, u) : startHz + (endHz - startHz) * u;
      },
      seconds, sampleRate, seed);
}

Signal Noise(float seconds, int sampleRate, std::uint32_t seed) {
  Signal out(SampleCount(seconds, sampleRate));
  XorShift random(seed);
  for (float& s : out) s = random.Next();
  return out;
}

float Adsr::LevelAt(float t, float releaseAt) const {
  const float a = std::max(Finite(attack), 0.0f);
  const float d = std::max(Finite(decay), 0.0f);
  const float s = std::clamp(Finite(sustain), 0.0f, 1.0f);
  const float r = std::max(Finite(release), 0.0f);
  auto held = [&](float u) {
    if (u < 0.0f) return 0.0f;
    if (u < a) return u / a;
    // With attack 0.1, decay 0.1 and sustain 0.5, the level at 0.15 s is 0.75. A zero attack or
    // decay makes its range empty, so neither division sees a zero.
    if (u < a + d) return 1.0f - (1.0f - s) * (u - a) / d;
    return s;
  };
  if (t < releaseAt) return held(t);
  if (r <= 0.0f) return 0.0f;
  // Fades from the level reached at releaseAt, even in mid-attack, so the release begins without a
  // jump.
  return held(releaseAt) * std::max(0.0f, 1.0f - (t - releaseAt) / r);
}

void ApplyEnvelope(Signal& signal, const Adsr& envelope, int sampleRate) {
  if (!ValidRate(sampleRate)) return;
  const float duration = float(signal.size()) / float(sampleRate);
  // Places the release so that it finishes with the signal: 1 s with a 0.2 s release starts fading
  // at 0.8 s. A release longer than the signal starts at 0.
  const float releaseAt = std::max(0.0f, duration - std::max(Finite(envelope.release), 0.0f));
  for (std::size_t i = 0; i < signal.size(); ++i)
    signal[i] *= envelope.LevelAt(float(i) / float(sampleRate), releaseAt);
}

void Gain(Signal& signal, float gain) {
  gain = Finite(gain);
  for (float& s : signal) s *= gain;
}

void MixInto(Signal& target, const Signal& source, float atSeconds, int sampleRate, float gain) {
  if (!ValidRate(sampleRate)) return;
  // A negative or non-finite start time becomes offset 0.
  const std::size_t offset = SampleCount(atSeconds, sampleRate);
  gain = Finite(gain);
  // Grows the target with silence to fit the source and never shortens it.
  if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
  for (std::size_t i = 0; i < source.size(); ++i) target[offset + i] += source[i] * gain;
}

Signal Repeat(const Signal& signal, int times) {
  Signal out;
  if (times <= 0) return out;
  out.reserve(signal.size() * std::size_t(times));
  for (int i = 0; i < times; ++i) out.insert(out.end(), signal.begin(), signal.end());
  return out;
}

void LowPass(Signal& signal, float cutoffHz, int sampleRate) {
  if (!ValidRate(sampleRate)) return;
  const float cutoff = std::clamp(Finite(cutoffHz), 0.0f, float(sampleRate) * 0.5f);
  // Each output moves this fraction of the way to the input. A cutoff of 0 gives 0 and mutes the
  // signal; half the sample rate gives about 0.957.
  const float a = 1.0f - std::exp(-kTwoPi * cutoff / float(sampleRate));
  float y = 0.0f;
  for (float& s : signal) {
    y += a * (s - y);
    s = y;
  }
}

void HighPass(Signal& signal, float cutoffHz, int sampleRate) {
  if (!ValidRate(sampleRate)) return;
  // LowPass works in place, so it needs a copy; what remains after subtracting the lows is the
  // high part.
  Signal low = signal;
  LowPass(low, cutoffHz, sampleRate);
  for (std::size_t i = 0; i < signal.size(); ++i) signal[i] -= low[i];
}

void Tremolo(Signal& signal, float rateHz, float depth, int sampleRate) {
  if (!ValidRate(sampleRate)) return;
  const float rate = std::max(Finite(rateHz), 0.0f);
  const float amount = std::clamp(Finite(depth), 0.0f, 1.0f);
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const float t = float(i) / float(sampleRate);
    // The gain starts at 1 and dips to 1 - amount half a period later, so a depth of 0.4 swings
    // between 1 and 0.6.
    signal[i] *= 1.0f - amount * (0.5f - 0.5f * std::cos(kTwoPi * rate * t));
  }
}

void Normalize(Signal& signal, float peak) {
  const float current = Peak(signal);
  // Silence has no level to scale from and would divide by zero.
  if (current <= 0.0f) return;
  Gain(signal, std::max(Finite(peak), 0.0f) / current);
}

void MakeLoopable(Signal& signal, float crossfadeSeconds, int sampleRate) {
  const std::size_t m = SampleCount(crossfadeSeconds, sampleRate);
  const std::size_t n = signal.size();
  // Shorter signals stay unchanged, since the faded head and tail would overlap.
  if (m == 0 || n < 2 * m) return;
  // The head fades in from the tail, so the last kept sample is followed, on wrap-around, by
  // what originally followed it.
  for (std::size_t i = 0; i < m; ++i) {
    // For m = 4 the weights are 0.125, 0.375, 0.625 and 0.875, so the loop opens mostly on the
    // tail and ends the fade mostly on the head.
    const float w = (float(i) + 0.5f) / float(m);
    signal[i] = signal[i] * w + signal[n - m + i] * (1.0f - w);
  }
  signal.resize(n - m);
}

float Peak(const Signal& signal) {
  float peak = 0.0f;
  for (float s : signal) peak = std::max(peak, std::fabs(Finite(s)));
  return peak;
}

float Rms(const Signal& signal) {
  if (signal.empty()) return 0.0f;
  // Summed in double so that small squares are not lost against a large running total.
  double sum = 0.0;
  for (float s : signal) sum += double(s) * double(s);
  return float(std::sqrt(sum / double(signal.size())));
}

}  // namespace engine::synth
