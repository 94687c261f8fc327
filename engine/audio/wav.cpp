/*
 * Serialises an audio clip into an in-memory WAV byte buffer. EncodeWav writes a 44-byte header
 * and then the samples in clip order, sending every field through the small Put helpers, which
 * append to one vector. The sizes are computed first because the header precedes the data.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Shifting fixes the order as low byte first, which RIFF requires, whatever the host's endianness.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v & 0xff));
  out.push_back(std::uint8_t(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t((v >> (8 * i)) & 0xff));
}

// The array bound admits only four-character literals; the terminator is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(tag[i]));  // insert() trips a GCC 12 -O2 false warning
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip, WavSampleFormat format) {
  const bool isFloat = format == WavSampleFormat::Float32;
  // Fallbacks keep the header's channel count and rate non-zero for an empty clip.
  const std::uint16_t channels = std::uint16_t(std::max(clip.channels(), 1));
  const std::uint32_t rate = std::uint32_t(clip.sampleRate() > 0 ? clip.sampleRate() : 44100);
  const std::uint16_t bytesPerSample = isFloat ? 4 : 2;
  const std::span<const float> samples = clip.samples();
  const std::uint32_t dataBytes = std::uint32_t(samples.size() * bytesPerSample);

  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts everything after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
  // then the samples.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, isFloat ? 3 : 1);  // IEEE float or integer PCM
  Put16(out, channels);
  Put32(out, rate);
  // Bytes per second: 44100 Hz stereo Int16 gives 176400.
  Put32(out, rate * channels * bytesPerSample);
  Put16(out, std::uint16_t(channels * bytesPerSample));
  Put16(out, std::uint16_t(bytesPerSample * 8));
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : samples) {
    if (isFloat) {
      std::uint32_t raw;
      std::memcpy(&raw, &s, sizeof raw);
      Put32(out, raw);
    } else {
      // The same scale the decoder divides by, so a round trip is exact to half a step.
      const long v = std::clamp(std::lround(double(s) * 32768.0), -32768L, 32767L);
      // Full-scale 1.0 scales to 32768, clamps to 32767 and is stored as FF 7F.
      Put16(out, std::uint16_t(std::int16_t(v)));
    }
  }
  return out;
}

}  // namespace engine
