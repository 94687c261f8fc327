#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

enum class WavSampleFormat { Int16, Float32 };

// Writes a clip as a canonical RIFF/WAVE file (one "fmt " and one "data" chunk) that
// AudioClip::FromWav reads back. Used for device upload and by tools that bake sounds to disk.
// An empty clip gives a valid file with no samples.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip,
                                    WavSampleFormat format = WavSampleFormat::Int16);

}  // namespace engine
