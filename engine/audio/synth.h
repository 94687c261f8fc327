#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Building blocks for the game's procedural sounds. Every function works on a mono signal at a
// sample rate the caller keeps; a finished signal becomes a clip through AudioClip::FromSamples.
// Invalid durations or rates (negative, non-finite) give empty signals rather than failing.
namespace engine::synth {

using Signal = std::vector<float>;

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class Glide { Linear, Exponential };

// Frequency in Hz at `t` seconds from the start of the signal.
using FrequencyCurve = std::function<float(float t)>;

// Number of samples for `seconds` at `sampleRate` (0 for invalid input; at most ten minutes).
std::size_t SampleCount(float seconds, int sampleRate);

Signal Silence(float seconds, int sampleRate);

// A phase-continuous oscillator of amplitude 1, so a changing frequency never clicks. For
// Wave::Noise the frequency is how often a new random value is drawn (sample-and-hold); at or
// above the sample rate that is white noise. The seed makes noise reproducible.
Signal Oscillate(Wave wave, const FrequencyCurve& frequency, float seconds, int sampleRate,
                 std::uint32_t seed = 1);
Signal Tone(Wave wave, float frequency, float seconds, int sampleRate, std::uint32_t seed = 1);
// Glides from startHz to endHz over the signal; exponential glides sound even to the ear.
Signal Sweep(Wave wave, float startHz, float endHz, float seconds, int sampleRate,
             Glide glide = Glide::Exponential, std::uint32_t seed = 1);
// White noise in [-1, 1].
Signal Noise(float seconds, int sampleRate, std::uint32_t seed = 1);

// Attack, decay and release in seconds; sustain is a level in 0..1.
struct Adsr {
  float attack = 0.01f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.1f;

  // Level at `t` seconds of a note released at `releaseAt` seconds. A release that starts
  // before attack or decay finish falls from the level reached so far.
  float LevelAt(float t, float releaseAt) const;
};

// Shapes the whole signal as one note whose release ends with the signal.
void ApplyEnvelope(Signal& signal, const Adsr& envelope, int sampleRate);
void Gain(Signal& signal, float gain);
// Adds `source` times `gain` into `target` from `atSeconds`, growing `target` as needed.
void MixInto(Signal& target, const Signal& source, float atSeconds, int sampleRate,
             float gain = 1.0f);
// `times` copies back to back.
Signal Repeat(const Signal& signal, int times);
// One-pole filters (6 dB per octave): soft enough for noise shaping without ringing.
void LowPass(Signal& signal, float cutoffHz, int sampleRate);
void HighPass(Signal& signal, float cutoffHz, int sampleRate);
// Amplitude wobble: the level swings between 1 - depth and 1 at `rateHz`.
void Tremolo(Signal& signal, float rateHz, float depth, int sampleRate);
// Scales so the largest magnitude is `peak`; a silent signal stays silent.
void Normalize(Signal& signal, float peak = 0.9f);
// Crossfades the last `crossfadeSeconds` into the start and drops them, so the signal repeats
// without a click at the seam. Signals shorter than two crossfades are left as they are.
void MakeLoopable(Signal& signal, float crossfadeSeconds, int sampleRate);

float Peak(const Signal& signal);
float Rms(const Signal& signal);

}  // namespace engine::synth
