/*
 * Keeps a list of playing voices and mirrors it onto SDL_mixer channels when a device is open.
 * Play records the request, tries to start it on a channel and adds the voice whether or not that
 * worked; Update then ages the voices, removes finished one-shots and frees unused converted
 * chunks. AudioSystem owns the shared AudioState, while each LoopHandle holds only a weak
 * reference and an id, so handles turn inert once the system is destroyed.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "engine/audio/wav.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// SDL_mixer is one global mixer; only one system may drive it.
bool gDeviceOwned = false;

constexpr int kMaxMixChannels = 256;
// Float time steps add up to a hair under the clip length; a sound counts as done this close.
constexpr double kEndTolerance = 1e-6;

float ClampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Scales 0..1 to the mixer's integer range, whose maximum is 128: 0.5 becomes 64.
int MixVolume(float v) { return int(std::lround(double(v) * MIX_MAX_VOLUME)); }

}  // namespace

struct AudioState {
  struct Voice {
    SoundId id = 0;
    AudioClip clip;
    float volume = 1.0f;
    bool loop = false;
    double elapsed = 0.0;
    int channel = -1;             // mixer channel, -1 when not on the device
    bool finishedOnDevice = false;
  };
  struct CachedChunk {
    // Weak, so the cache does not keep a clip alive; its expiry tells Update that the chunk can be
    // freed.
    std::weak_ptr<const AudioClip::Data> clip;
    Mix_Chunk* chunk = nullptr;  // null when the clip could not be converted
  };

  AudioConfig config;
  bool device = false;
  int channelCount = 0;
  float master = 1.0f;
  // Starts at 1 because 0 is reserved for "no sound".
  SoundId nextId = 1;
  std::vector<Voice> voices;
  std::vector<PlayRecord> records;
  std::unordered_map<std::uint64_t, CachedChunk> chunks;

  bool OpenDevice() {
    if (gDeviceOwned) {
      Log("Audio: the device is already in use; running silently");
      return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log(std::string("Audio: no audio device (") + SDL_GetError() + "); running silently");
      return false;
    }
    if (Mix_OpenAudio(config.frequency, MIX_DEFAULT_FORMAT, 2, config.chunkSize) != 0) {
      Log(std::string("Audio: cannot open the mixer (") + Mix_GetError() + "); running silently");
      // Undone here because CloseDevice returns early when device is false.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    channelCount = Mix_AllocateChannels(std::clamp(config.mixChannels, 1, kMaxMixChannels));
    Mix_MasterVolume(MixVolume(master));
    gDeviceOwned = true;
    return true;
  }

  void CloseDevice() {
    // A silent system must not shut down the mixer or clear gDeviceOwned, since another system may
    // own them.
    if (!device) return;
    // Channels are halted before their chunks are freed, and chunks are freed while the mixer is
    // still open.
    Mix_HaltChannel(-1);
    for (auto& [id, cached] : chunks)
      if (cached.chunk) Mix_FreeChunk(cached.chunk);
    chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = false;
    gDeviceOwned = false;
  }

  // Converts a clip to the device format once; later plays reuse the chunk.
  Mix_Chunk* ChunkFor(const AudioClip& clip) {
    auto it = chunks.find(clip.id());
    // The stored chunk may be null: a failed conversion is remembered too, so it is not retried
    // and logged on every play.
    if (it != chunks.end()) return it->second.chunk;
    CachedChunk cached{clip.data_, nullptr};
    // Wrapping the samples as an in-memory WAV lets the mixer's loader do the conversion to the
    // device's rate and format.
    const std::vector<std::uint8_t> wav = EncodeWav(clip, WavSampleFormat::Float32);
    if (SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), int(wav.size()))) {
      cached.chunk = Mix_LoadWAV_RW(rw, 1);
    }
    if (!cached.chunk)
      Log("Audio: cannot convert clip '" + clip.name() + "' (" + Mix_GetError() + ")");
    chunks.emplace(clip.id(), cached);
    return cached.chunk;
  }

  int FreeChannel() {
    int channel = Mix_GroupAvailable(-1);
    // Doubles the channels when all are busy, for example 32, 64, 128, 256. At the limit the
    // result stays -1.
    if (channel == -1 && channelCount < kMaxMixChannels) {
      channelCount = Mix_AllocateChannels(std::min(channelCount * 2, kMaxMixChannels));
      channel = Mix_GroupAvailable(-1);
    }
    return channel;
  }

  void StartOnDevice(Voice& voice) {
    // Each early return leaves channel at -1. The voice is then inaudible but still tracked, and a
    // one-shot ends by elapsed time. Empty clips stop here and never enter the chunk cache.
    if (!device || voice.clip.empty()) return;
    Mix_Chunk* chunk = ChunkFor(voice.clip);
    if (!chunk) return;
    const int channel = FreeChannel();
    if (channel == -1) {
      Log("Audio: no free channel for '" + voice.clip.name() + "'");
      return;
    }
    // The volume goes first so the first mixed buffer is already at the right level.
    Mix_Volume(channel, MixVolume(voice.volume));
    if (Mix_PlayChannel(channel, chunk, voice.loop ? -1 : 0) == -1) {
      Log("Audio: cannot play '" + voice.clip.name() + "' (" + Mix_GetError() + ")");
      return;
    }
    // A free channel that one of our voices still names means that voice's sound has ended on
    // the device and Update has not noticed yet.
    for (Voice& other : voices) {
      if (other.channel == channel) {
        // If the old voice kept this number, stopping it or changing its volume would hit the new
        // sound instead.
        other.channel = -1;
        other.finishedOnDevice = true;
      }
    }
    voice.channel = channel;
  }

  Voice* Find(SoundId id) {
    auto it = std::find_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices.end() ? nullptr : &*it;
  }

  SoundId Play(const AudioClip& clip, float volume, bool loop) {
    volume = ClampVolume(volume);
    // Drops the older half in one go, so the shift is not paid on every call: at 4096 entries,
    // 2048 remain before the new one is added. A limit of 0 turns trimming off.
    if (config.recordLimit > 0 && records.size() >= config.recordLimit)
      records.erase(records.begin(), records.begin() + std::ptrdiff_t(records.size() / 2));
    records.push_back({clip.name(), volume, loop, volume * master});
    Voice voice;
    voice.id = nextId++;
    voice.clip = clip;
    voice.volume = volume;
    voice.loop = loop;
    // Runs before the voice joins the list, so the search for a stale channel owner sees only
    // other voices.
    StartOnDevice(voice);
    voices.push_back(std::move(voice));
    return voices.back().id;
  }

  bool Stop(SoundId id) {
    auto it = std::find_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices.end()) return false;
    // Halted before the erase, because the voice holds the only record of its channel.
    if (device && it->channel >= 0) Mix_HaltChannel(it->channel);
    voices.erase(it);
    return true;
  }

  void StopAll() {
    if (device)
      for (const Voice& v : voices)
        if (v.channel >= 0) Mix_HaltChannel(v.channel);
    voices.clear();
  }

  void SetVolume(SoundId id, float volume) {
    Voice* voice = Find(id);
    if (!voice) return;
    voice->volume = ClampVolume(volume);
    if (device && voice->channel >= 0) Mix_Volume(voice->channel, MixVolume(voice->volume));
  }

  void Update(float dt) {
    // Negative or non-finite steps count as 0, so elapsed cannot run backwards or become NaN.
    const double step = std::isfinite(dt) && dt > 0.0f ? double(dt) : 0.0;
    for (Voice& v : voices) {
      v.elapsed += step;
      // Notices sounds that ended on the device. A loop marked this way still stays listed until
      // it is stopped.
      if (device && v.channel >= 0 && !Mix_Playing(v.channel)) {
        v.channel = -1;
        v.finishedOnDevice = true;
      }
    }
    // A finished one-shot's channel is left alone: at most the last few milliseconds of its tail
    // are still being mixed, and cutting them would click.
    std::erase_if(voices, [](const Voice& v) {
      // Elapsed time ends a one-shot even without a device. A 1 s clip is done at 0.9999995 s, and
      // an empty clip goes at the next Update. Erasing here, before the chunk sweep, drops the
      // voice's clip reference so its chunk can be freed in the same call.
      return !v.loop && (v.finishedOnDevice || v.elapsed >= v.clip.length() - kEndTolerance);
    });
    // Chunks whose clip is gone can be freed; no voice can be playing them.
    for (auto it = chunks.begin(); it != chunks.end();) {
      if (it->second.clip.expired()) {
        if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
        it = chunks.erase(it);
      } else {
        ++it;
      }
    }
  }
};

// ---- LoopHandle

LoopHandle::LoopHandle(LoopHandle&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

LoopHandle& LoopHandle::operator=(LoopHandle&& other) noexcept {
  if (this != &other) {
    // The loop held so far is stopped first; otherwise it would play on with no handle to end it.
    Stop();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

LoopHandle::~LoopHandle() { Stop(); }

void LoopHandle::Stop() {
  if (auto state = state_.lock()) state->Stop(id_);
  // Dropping the reference makes later calls do nothing, though id() still returns the old number.
  state_.reset();
}

void LoopHandle::SetVolume(float volume) {
  if (auto state = state_.lock()) state->SetVolume(id_, volume);
}

bool LoopHandle::isPlaying() const {
  auto state = state_.lock();
  return state && state->Find(id_) != nullptr;
}

// ---- AudioSystem

AudioSystem::AudioSystem(AudioConfig config) : state_(std::make_shared<AudioState>()) {
  // Stored first because OpenDevice reads the frequency, chunk size and channel count from it.
  state_->config = config;
  if (config.openDevice) state_->device = state_->OpenDevice();
}

AudioSystem::~AudioSystem() {
  // Voices go before the device closes, while their channels can still be halted.
  state_->StopAll();
  state_->CloseDevice();
}

bool AudioSystem::hasDevice() const { return state_->device; }

SoundId AudioSystem::PlayOneShot(const AudioClip& clip, float volume) {
  return state_->Play(clip, volume, false);
}

LoopHandle AudioSystem::PlayLoop(const AudioClip& clip, float volume) {
  return LoopHandle(state_, state_->Play(clip, volume, true));
}

bool AudioSystem::Stop(SoundId id) { return state_->Stop(id); }

void AudioSystem::StopAll() { state_->StopAll(); }

void AudioSystem::SetVolume(SoundId id, float volume) { state_->SetVolume(id, volume); }

bool AudioSystem::isPlaying(SoundId id) const { return state_->Find(id) != nullptr; }

float AudioSystem::EffectiveVolume(SoundId id) const {
  const AudioState::Voice* voice = state_->Find(id);
  return voice ? voice->volume * state_->master : 0.0f;
}

int AudioSystem::playingCount() const { return int(state_->voices.size()); }

void AudioSystem::SetMasterVolume(float volume) {
  // Voice volumes are left untouched, so raising the master restores each sound's level. A voice
  // at 0.5 under a master of 0.5 has an effective volume of 0.25.
  state_->master = ClampVolume(volume);
  if (state_->device) Mix_MasterVolume(MixVolume(state_->master));
}

float AudioSystem::masterVolume() const { return state_->master; }

void AudioSystem::Update(float unscaledDt) { state_->Update(unscaledDt); }

const std::vector<PlayRecord>& AudioSystem::recorded() const { return state_->records; }

void AudioSystem::ClearRecorded() { state_->records.clear(); }

}  // namespace engine
