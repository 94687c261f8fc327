#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// Names one playing sound; ids are never reused, so a stale id simply reads as "not playing".
// 0 names nothing.
using SoundId = std::uint64_t;

struct AudioConfig {
  // False runs silently without touching SDL audio (tests, headless runs).
  bool openDevice = true;
  int frequency = 48000;
  int chunkSize = 1024;
  // Mixer channels to start with; more are added when they run out.
  int mixChannels = 32;
  // recorded() keeps at most this many entries, dropping the oldest, so a long run stays small.
  std::size_t recordLimit = 4096;
};

// What was asked of the system, in call order, for tests.
struct PlayRecord {
  std::string clipName;
  float volume = 0.0f;           // as requested, clamped to 0..1
  bool loop = false;
  float effectiveVolume = 0.0f;  // volume times the master volume at the time of the call
};

struct AudioState;

// A looping sound. Move-only; the loop stops when its handle is dropped, so a loop owned by a
// game object cannot outlive it. Safe to use after the audio system is gone (it then does
// nothing and reports not playing).
class [[nodiscard]] LoopHandle {
 public:
  LoopHandle() = default;
  LoopHandle(LoopHandle&& other) noexcept;
  LoopHandle& operator=(LoopHandle&& other) noexcept;
  LoopHandle(const LoopHandle&) = delete;
  LoopHandle& operator=(const LoopHandle&) = delete;
  ~LoopHandle();

  // Stops the loop; later calls do nothing.
  void Stop();
  // Volume 0..1 before the master volume; takes effect at once.
  void SetVolume(float volume);
  // True until stopped (by this handle, Stop(id) or StopAll).
  bool isPlaying() const;
  SoundId id() const { return id_; }

 private:
  friend class AudioSystem;
  LoopHandle(std::weak_ptr<AudioState> state, SoundId id) : state_(std::move(state)), id_(id) {}

  std::weak_ptr<AudioState> state_;
  SoundId id_ = 0;
};

// Plays clips through SDL_mixer. Without a device (not wanted, or opening failed) it keeps the
// very same bookkeeping silently: a sound "plays" for its clip's length as measured by Update,
// so game logic and tests behave the same everywhere. Only one system at a time owns the
// device; a second one runs silently. Main thread only.
class AudioSystem {
 public:
  explicit AudioSystem(AudioConfig config = {});
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // True when sound actually reaches a device.
  bool hasDevice() const;

  // Plays the clip once at volume 0..1; the sound is released after its length has passed in
  // Update (or earlier, when the device reports the channel finished).
  SoundId PlayOneShot(const AudioClip& clip, float volume = 1.0f);
  // Plays the clip repeatedly until the handle stops it or is dropped.
  LoopHandle PlayLoop(const AudioClip& clip, float volume = 1.0f);
  // Stops a one-shot or a loop; false when the id is not playing.
  bool Stop(SoundId id);
  void StopAll();
  // Changes the volume of a playing sound (0..1, before the master volume).
  void SetVolume(SoundId id, float volume);

  bool isPlaying(SoundId id) const;
  // Volume times master volume of a playing sound; 0 when it is not playing.
  float EffectiveVolume(SoundId id) const;
  // Sounds currently playing, one-shots and loops.
  int playingCount() const;

  // 0..1 over every sound; 0 silences everything at once, loops included, and they are
  // audible again when the volume comes back. Sounds keep their time while muted.
  void SetMasterVolume(float volume);
  float masterVolume() const;

  // Advances playback by real (unscaled) time: sounds keep playing while the game is paused.
  // Called once per frame.
  void Update(float unscaledDt);

  const std::vector<PlayRecord>& recorded() const;
  void ClearRecorded();

 private:
  std::shared_ptr<AudioState> state_;
};

}  // namespace engine
