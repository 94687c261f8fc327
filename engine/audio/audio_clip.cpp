/*
 * Builds immutable sound buffers from float samples, 16-bit samples or WAV bytes and answers
 * queries about them. Both conversions end in FromSamples, which checks rate and channels, drops a
 * partial frame, limits the values and assigns the id. Failures are logged and still return a
 * silent clip, so callers need no error path. A default-constructed clip has no buffer, which is
 * why the accessors test data_ first.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

struct AudioClip::Data {
  std::string name;
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;
  std::uint64_t id = 0;
};

namespace {

constexpr int kMaxSampleRate = 384000;

std::uint64_t NextClipId() {
  static std::atomic<std::uint64_t> next{1};
  // Relaxed order is enough because ids only have to differ. Counting starts at 1 since id()
  // returns 0 for a clip without a buffer.
  return next.fetch_add(1, std::memory_order_relaxed);
}

float Sanitize(float v) {
  // Tested before the clamp because NaN fails every comparison and would pass through it.
  if (!std::isfinite(v)) return 0.0f;
  return std::clamp(v, -1.0f, 1.0f);
}

// Reads one sample of an SDL audio format; `p` points at its first byte.
float ReadSample(const std::uint8_t* p, SDL_AudioFormat format) {
  const int bits = SDL_AUDIO_BITSIZE(format);
  const int bytes = bits / 8;
  std::uint32_t raw = 0;
  for (int i = 0; i < bytes; ++i) {
    const int shift = SDL_AUDIO_ISBIGENDIAN(format) ? (bytes - 1 - i) * 8 : i * 8;
    raw |= std::uint32_t(p[i]) << shift;
  }
  if (SDL_AUDIO_ISFLOAT(format)) {
    float f;
    std::memcpy(&f, &raw, sizeof f);
    return f;
  }
  if (!SDL_AUDIO_ISSIGNED(format)) {
    // Unsigned samples are centred on half the range.
    const double half = double(std::uint64_t(1) << (bits - 1));
    // For 8 bits half is 128: byte 0 gives -1, 128 gives 0 and 255 gives about 0.992.
    return float((double(raw) - half) / half);
  }
  // Sign-extend from `bits` to 32.
  const std::uint32_t signBit = std::uint32_t(1) << (bits - 1);
  // With 16 bits, raw 0xFFFF becomes 0x7FFF - 0x8000 = -1, and 0x8000 becomes -32768, which scales
  // to -1.0.
  const std::int64_t value = std::int64_t(raw ^ signBit) - std::int64_t(signBit);
  return float(double(value) / double(signBit));
}

}  // namespace

AudioClip AudioClip::FromSamples(std::vector<float> samples, int sampleRate, int channels,
                                 std::string name) {
  auto data = std::make_shared<Data>();
  data->id = NextClipId();
  data->name = std::move(name);
  // Has to precede the modulus below, which would divide by zero for 0 channels. A rejected clip
  // keeps its name and id, with rate and channels left at 0.
  if ((channels != 1 && channels != 2) || sampleRate <= 0 || sampleRate > kMaxSampleRate) {
    Log("Audio: clip '" + data->name + "' has " + std::to_string(channels) + " channels at " +
        std::to_string(sampleRate) + " Hz; using silence");
    return AudioClip(std::move(data));
  }
  data->sampleRate = sampleRate;
  data->channels = channels;
  // A trailing half frame cannot be played; drop it.
  samples.resize(samples.size() - samples.size() % std::size_t(channels));
  for (float& s : samples) s = Sanitize(s);
  data->samples = std::move(samples);
  return AudioClip(std::move(data));
}

AudioClip AudioClip::FromInt16Samples(const std::vector<std::int16_t>& samples, int sampleRate,
                                      int channels, std::string name) {
  std::vector<float> floats(samples.size());
  std::transform(samples.begin(), samples.end(), floats.begin(),
                 [](std::int16_t s) { return float(s) / 32768.0f; });
  return FromSamples(std::move(floats), sampleRate, channels, std::move(name));
}

AudioClip AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name) {
  // Holds name by reference, so name may be moved from only in the final return.
  auto silent = [&](const std::string& why) {
    Log("Audio: cannot read WAV '" + name + "': " + why);
    return FromSamples({}, 44100, 1, name);
  };
  if (bytes.empty()) return silent("no data");
  if (bytes.size() > std::size_t(INT_MAX)) return silent("too large");

  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return silent(SDL_GetError());
  SDL_AudioSpec layout{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close rw on success and failure alike. After success, each way out must
  // release buffer with SDL_FreeWAV.
  if (!SDL_LoadWAV_RW(rw, 1, &layout, &buffer, &length)) return silent(SDL_GetError());

  const int bytesPerSample = SDL_AUDIO_BITSIZE(layout.format) / 8;
  const int fileChannels = layout.channels;
  // Keeps frameBytes above zero for the division below and each sample within the 32 bits that
  // ReadSample assembles.
  if (bytesPerSample < 1 || bytesPerSample > 4 || fileChannels < 1 || layout.freq <= 0) {
    SDL_FreeWAV(buffer);
    return silent("unsupported sample layout");
  }
  const int channels = std::min(fileChannels, 2);
  // The stride counts all the file's channels, not just the kept ones: six 16-bit channels step 12
  // bytes per frame while only the first 4 are read.
  const std::size_t frameBytes = std::size_t(bytesPerSample) * std::size_t(fileChannels);
  const std::size_t frames = length / frameBytes;
  std::vector<float> samples;
  samples.reserve(frames * std::size_t(channels));
  for (std::size_t f = 0; f < frames; ++f) {
    const std::uint8_t* frame = buffer + f * frameBytes;
    for (int c = 0; c < channels; ++c)
      samples.push_back(ReadSample(frame + std::size_t(c) * std::size_t(bytesPerSample),
                                   layout.format));
  }
  SDL_FreeWAV(buffer);
  return FromSamples(std::move(samples), layout.freq, channels, std::move(name));
}

const std::string& AudioClip::name() const {
  static const std::string kNoName;
  return data_ ? data_->name : kNoName;
}

double AudioClip::length() const {
  if (!data_ || data_->sampleRate <= 0) return 0.0;
  return double(frameCount()) / double(data_->sampleRate);
}

int AudioClip::sampleRate() const { return data_ ? data_->sampleRate : 0; }

// A clip from an unreadable WAV stores one channel but has no samples, so it reports 0 like any
// empty clip.
int AudioClip::channels() const { return data_ && !data_->samples.empty() ? data_->channels : 0; }

std::size_t AudioClip::frameCount() const {
  if (!data_ || data_->channels <= 0) return 0;
  return data_->samples.size() / std::size_t(data_->channels);
}

// The span points into the shared buffer and is valid only while some copy of the clip is alive.
std::span<const float> AudioClip::samples() const {
  if (!data_) return {};
  return data_->samples;
}

std::uint64_t AudioClip::id() const { return data_ ? data_->id : 0; }

}  // namespace engine
