/*
 * Gives an engine one lazily created AudioSystem, updated after rendering, and plays a component's
 * clip through it. Play starts either a loop or a one-shot after stopping the previous sound, so a
 * source has at most one sound at a time.
 */
#include "engine/audio/audio_source.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {

namespace {
struct AudioServiceSlot {
  std::shared_ptr<AudioSystem> system;
  // Declared after system so that it is destroyed first, before the object its hook points to.
  Subscription update;
};
}  // namespace

AudioSystem& AudioService(Engine& engine) {
  if (auto* slot = engine.GetService<AudioServiceSlot>()) return *slot->system;
  auto slot = std::make_shared<AudioServiceSlot>();
  slot->system = std::make_shared<AudioSystem>();
  AudioSystem* system = slot->system.get();
  slot->update = engine.AddFrameHook(FrameStage::PostRender, [system] { system->Update(Time::unscaledDeltaTime); });
  engine.SetService(slot);
  return *system;
}

void AudioSource::Play() {
  Engine* e = Engine::Current();
  if (!e || clip.empty()) return;
  Stop();
  AudioSystem& audio = AudioService(*e);
  if (loop)
    loopHandle_ = audio.PlayLoop(clip, volume);
  else
    oneShot_ = audio.PlayOneShot(clip, volume);
}

void AudioSource::Stop() {
  loopHandle_.Stop();
  if (oneShot_) {
    // A one-shot is known only by its id, so stopping it needs the engine's service, unlike
    // loopHandle_.
    if (Engine* e = Engine::Current()) AudioService(*e).Stop(*oneShot_);
    oneShot_.reset();
  }
}

bool AudioSource::isPlaying() const {
  if (loopHandle_.isPlaying()) return true;
  Engine* e = Engine::Current();
  return oneShot_ && e && AudioService(*e).isPlaying(*oneShot_);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Copies settings only; the copy starts with no sound of its own.
std::unique_ptr<Component> AudioSource::Clone() const {
  auto copy = std::make_unique<AudioSource>();
  copy->clip = clip;
  copy->volume = volume;
  copy->loop = loop;
  copy->playOnAwake = playOnAwake;
  return copy;
}

}  // namespace engine
