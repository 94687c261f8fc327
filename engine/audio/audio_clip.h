#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Immutable sound data: interleaved float samples in [-1, 1], mono or stereo, at a sample rate.
// Copies share one buffer, so clips are cheap to hand around; the audio system keys its
// device-format cache on that shared buffer.
class AudioClip {
 public:
  // An empty clip: no name, no samples, zero length.
  AudioClip() = default;

  // Takes interleaved samples; values are clamped to [-1, 1] and non-finite values become 0.
  // Bad parameters (channels not 1 or 2, rate outside 1..384000) give a log line and a silent clip.
  static AudioClip FromSamples(std::vector<float> samples, int sampleRate, int channels,
                               std::string name);
  // The same from 16-bit signed samples.
  static AudioClip FromInt16Samples(const std::vector<std::int16_t>& samples, int sampleRate,
                                    int channels, std::string name);
  // Decodes WAV bytes (PCM 8/16/24/32-bit, float, and what SDL decodes: ADPCM, A-law, mu-law).
  // Files with more than two channels keep the first two. Unreadable bytes give a log line and
  // a silent clip that keeps the name.
  static AudioClip FromWav(std::span<const std::uint8_t> bytes, std::string name);

  const std::string& name() const;
  // Seconds of sound.
  double length() const;
  int sampleRate() const;
  // 1 or 2; 0 for an empty clip.
  int channels() const;
  // Samples per channel.
  std::size_t frameCount() const;
  // Interleaved samples.
  std::span<const float> samples() const;
  bool empty() const { return frameCount() == 0; }
  // Identifies the shared buffer; equal for copies, different for every constructed clip.
  std::uint64_t id() const;

 private:
  struct Data;
  explicit AudioClip(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
  friend struct AudioState;

  std::shared_ptr<const Data> data_;
};

}  // namespace engine
