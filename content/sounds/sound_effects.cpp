/*
 * Synthesizes mono sounds at 44.1 kHz and hands them out as shared clips. Each recipe builds a
 * Signal from tones, sweeps or noise and shapes it with envelopes and filters; Clip then levels it
 * and turns it into an AudioClip. The accessors keep their clips in function-local statics, so the
 * first call pays for the synthesis and later calls return the same objects. SoundObject wraps a
 * clip and its playback settings in a Template.
 */
#include "content/sounds/sound_effects.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/game_object.h"

namespace content {

using namespace engine;
using namespace engine::synth;

namespace {
constexpr int kRate = 44100;

// Levelling comes last, so the gains inside a recipe set the balance between its layers and not
// the final loudness.
AudioClip Clip(Signal s, const char* name) {
  Normalize(s, 0.8f);
  return AudioClip::FromSamples(std::move(s), kRate, 1, name);
}

Signal Note(float hz, float seconds, Adsr env, Wave wave = Wave::Sine) {
  Signal s = Tone(wave, hz, seconds, kRate);
  ApplyEnvelope(s, env, kRate);
  return s;
}

Signal Chime() {
  Signal s;
  // The second note enters at 0.06 s while the first still sounds, and ends at 0.46 s.
  MixInto(s, Note(880.0f, 0.35f, {0.005f, 0.08f, 0.3f, 0.2f}), 0.0f, kRate);
  MixInto(s, Note(1318.5f, 0.4f, {0.005f, 0.1f, 0.25f, 0.25f}), 0.06f, kRate, 0.7f);
  return s;
}

Signal Sparkle() {
  Signal s;
  const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
  for (int i = 0; i < 4; ++i) MixInto(s, Note(notes[i], 0.18f, {0.002f, 0.05f, 0.2f, 0.1f}), 0.05f * float(i), kRate, 0.6f);
  return s;
}

Signal Pop() {
  Signal s = Sweep(Wave::Sine, 320.0f, 900.0f, 0.12f, kRate);
  ApplyEnvelope(s, {0.002f, 0.04f, 0.2f, 0.05f}, kRate);
  return s;
}

Signal Tick() {
  // The fixed seed gives the same noise on each run.
  Signal s = Noise(0.03f, kRate, 7);
  HighPass(s, 2000.0f, kRate);
  ApplyEnvelope(s, {0.001f, 0.01f, 0.1f, 0.015f}, kRate);
  return s;
}

Signal Coin() {
  Signal s;
  MixInto(s, Note(987.8f, 0.08f, {0.002f, 0.02f, 0.6f, 0.03f}, Wave::Square), 0.0f, kRate, 0.4f);
  MixInto(s, Note(1318.5f, 0.3f, {0.002f, 0.05f, 0.4f, 0.2f}, Wave::Square), 0.07f, kRate, 0.4f);
  LowPass(s, 5000.0f, kRate);
  return s;
}

Signal Fanfare() {
  Signal s;
  const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
  // Notes start 0.13 s apart and the first three last 0.16 s, so they overlap slightly; the last
  // is held from 0.39 to 0.99 s.
  for (int i = 0; i < 4; ++i)
    MixInto(s, Note(notes[i], i == 3 ? 0.6f : 0.16f, {0.01f, 0.05f, 0.6f, 0.15f}, Wave::Triangle), 0.13f * float(i), kRate);
  return s;
}

// A little "mm-hm!" or "aw…": a vowel-ish buzz gliding up or down.
Signal Voice(float from, float to, float seconds, std::uint32_t seed) {
  Signal s = Sweep(Wave::Saw, from, to, seconds, kRate, Glide::Exponential, seed);
  LowPass(s, 1400.0f, kRate);
  Tremolo(s, 7.0f, 0.25f, kRate);
  ApplyEnvelope(s, {0.03f, 0.06f, 0.7f, 0.12f}, kRate);
  return s;
}

Signal SteamHiss() {
  Signal s = Noise(2.0f, kRate, 11);
  HighPass(s, 1800.0f, kRate);
  Tremolo(s, 0.5f, 0.3f, kRate);
  // Made loopable last, because filtering or tremolo afterwards would change the matched ends.
  MakeLoopable(s, 0.2f, kRate);
  return s;
}

Signal SprayHiss() {
  Signal s = Noise(1.5f, kRate, 13);
  LowPass(s, 6000.0f, kRate);
  HighPass(s, 600.0f, kRate);
  MakeLoopable(s, 0.15f, kRate);
  return s;
}

Signal PrinterRhythm() {
  Signal s = Silence(1.0f, kRate);
  for (int i = 0; i < 4; ++i) {
    // A different seed per clack keeps the four hits from sounding identical.
    Signal clack = Noise(0.05f, kRate, 17 + std::uint32_t(i));
    LowPass(clack, 2500.0f, kRate);
    ApplyEnvelope(clack, {0.001f, 0.02f, 0.2f, 0.02f}, kRate);
    MixInto(s, clack, 0.25f * float(i), kRate, 0.8f);
  }
  // At 110 Hz the hum completes 110 whole cycles in the one-second buffer, so it meets itself at
  // the loop point.
  Signal hum = Tone(Wave::Triangle, 110.0f, 1.0f, kRate);
  MixInto(s, hum, 0.0f, kRate, 0.15f);
  return s;
}
}  // namespace

const std::vector<AudioClip>& EffectClips() {
  // Callers pick effects by position, so the order here is part of the interface.
  static const std::vector<AudioClip> clips = {Clip(Chime(), "confirm"), Clip(Sparkle(), "done"),
                                               Clip(Pop(), "pop"),       Clip(Tick(), "tick"),
                                               Clip(Coin(), "coin"),     Clip(Fanfare(), "fanfare")};
  return clips;
}

const std::vector<AudioClip>& HappyVoiceClips() {
  static const std::vector<AudioClip> clips = {Clip(Voice(220.0f, 330.0f, 0.35f, 1), "happy1"),
                                               Clip(Voice(260.0f, 390.0f, 0.28f, 2), "happy2")};
  return clips;
}

const std::vector<AudioClip>& SadVoiceClips() {
  static const std::vector<AudioClip> clips = {Clip(Voice(300.0f, 180.0f, 0.45f, 3), "sad1"),
                                               Clip(Voice(260.0f, 170.0f, 0.5f, 4), "sad2")};
  return clips;
}

const AudioClip& SteamerLoop() {
  static const AudioClip clip = Clip(SteamHiss(), "steamer");
  return clip;
}
const AudioClip& PainterLoop() {
  static const AudioClip clip = Clip(SprayHiss(), "painter");
  return clip;
}
const AudioClip& PrinterLoop() {
  static const AudioClip clip = Clip(PrinterRhythm(), "printer");
  return clip;
}

Template SoundObject(const AudioClip& clip, bool loop, float volume) {
  // The clip is captured by value, so the template does not depend on the caller's reference
  // staying alive.
  return Template{clip.name(), [clip, loop, volume](GameObject& root) {
    auto& source = root.AddComponent<AudioSource>();
    source.clip = clip;
    source.loop = loop;
    source.volume = volume;
  }};
}

}  // namespace content
