#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/template.h"

namespace content {

// The game's sounds, synthesized once and shared (no recordings ship with the game).
// One-shots by the sound manager's index: 0 confirm chime, 1 snip-done sparkle, 2 resize pop,
// 3 soft tick, 4 coin, 5 recap fanfare.
const std::vector<engine::AudioClip>& EffectClips();
// Short voice-like chirps of the model: pleased and disappointed.
const std::vector<engine::AudioClip>& HappyVoiceClips();
const std::vector<engine::AudioClip>& SadVoiceClips();
// Seamless loops of the tools.
const engine::AudioClip& SteamerLoop();
const engine::AudioClip& PainterLoop();
const engine::AudioClip& PrinterLoop();

// A sound object: an AudioSource that starts when created.
engine::Template SoundObject(const engine::AudioClip& clip, bool loop, float volume = 0.8f);

}  // namespace content
