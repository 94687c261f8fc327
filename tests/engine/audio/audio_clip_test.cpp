/*
 * Checks how audio clips are built from WAV bytes, float samples and 16-bit integers, and how they
 * are written back to WAV. A small builder lays out files by hand, and the decoder's channels,
 * rate, frame count and samples are compared with what went in. The same builder supplies the
 * broken files: bad input has to end in an empty clip that keeps its name and leaves a log line,
 * not in a failure for the caller. The last tests cover sample clean-up, scaling and clip
 * identity.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/wav.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// A WAV writer independent of EncodeWav, so decoding is checked against bytes laid out by hand.
struct WavBuilder {
  // In a WAV header, tag 1 means integer PCM and 3 means IEEE float. The defaults describe 16-bit
  // mono, and tests override single fields before calling Bytes.
  std::uint16_t formatTag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  std::vector<std::uint8_t> data;

  // Writes the low byte first, as RIFF requires: 22050 is 0x5622 and goes out as 22 56. Bytes
  // above the requested count are dropped, which is how a negative 24-bit sample loses its extra
  // sign byte.
  void Put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) const {
    for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t((v >> (8 * i)) & 0xff));
  }
  // Appends one sample given as a raw little-endian integer of `bits` bits.
  void Sample(std::uint32_t raw) { Put(data, raw, bits / 8); }
  void FloatSample(float f) {
    // Copies the bit pattern; a plain conversion to an integer would cut 0.9 down to 0.
    std::uint32_t raw;
    std::memcpy(&raw, &f, 4);
    Put(data, raw, 4);
  }

  // Builds the 44-byte header from the current fields, then appends the data. Nothing is
  // validated, so a test can produce a header with impossible values.
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out;
    out.reserve(44 + data.size());
    // Bytes per frame: 2 channels of 16 bits give 4.
    const std::uint16_t block = std::uint16_t(channels * bits / 8);
    auto tag = [&](const char* t) {
      for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte chunk header: 4 bytes for WAVE, 24 for the fmt chunk
    // and 8 for the data chunk header make 36, plus the samples.
    Put(out, 36 + std::uint32_t(data.size()), 4);
    tag("WAVE");
    tag("fmt ");
    Put(out, 16, 4);
    Put(out, formatTag, 2);
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, rate * block, 4);
    Put(out, block, 2);
    Put(out, bits, 2);
    tag("data");
    Put(out, std::uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
  }
};

struct DecodeCase {
  const char* label;
  std::uint16_t formatTag;
  std::uint16_t bits;
  std::uint16_t channels;
  float tolerance;
};

// The parameterized cases run as Formats/WavDecode, apart from the plain WavDecode tests further
// down.
class WavDecode : public ::testing::TestWithParam<DecodeCase> {};

// Writes a ramp through the whole range in the case's format and checks every decoded sample.
TEST_P(WavDecode, DecodesEverySampleOfTheFormat) {
  const DecodeCase& c = GetParam();
  WavBuilder wav;
  wav.formatTag = c.formatTag;
  wav.bits = c.bits;
  wav.channels = c.channels;
  const int frames = 64;
  std::vector<float> expected;
  // The ramp runs from -0.9 at frame 0 to 0.9 at frame 63, staying clear of full scale so that
  // clamping plays no part.
  for (int f = 0; f < frames; ++f) {
    for (int ch = 0; ch < c.channels; ++ch) {
      // Left ramps up, right ramps down, so swapped channels would show.
      const float v = (ch == 0 ? 1.0f : -1.0f) * (-0.9f + 1.8f * float(f) / float(frames - 1));
      expected.push_back(v);
      if (c.formatTag == 3) {
        wav.FloatSample(v);
      } else if (c.bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128: 0.9 becomes 242.3 and is stored as
        // 242.
        wav.Sample(std::uint32_t(std::lround(v * 127.0f + 128.0f)));
      } else {
        // The largest positive value of the width, 32767 for 16 bits. Working in double matters
        // for 32 bits, where a float could not hold the scale exactly.
        const double scale = double(std::uint64_t(1) << (c.bits - 1)) - 1.0;
        wav.Sample(std::uint32_t(std::int32_t(std::lround(v * scale))));
      }
    }
  }
  const AudioClip clip = AudioClip::FromWav(wav.Bytes(), "ramp");
  // Fatal, because a wrong channel count would make the sample comparison below meaningless.
  ASSERT_EQ(clip.channels(), c.channels);
  EXPECT_EQ(clip.sampleRate(), 22050);
  EXPECT_EQ(clip.frameCount(), std::size_t(frames));
  EXPECT_NEAR(clip.length(), frames / 22050.0, 1e-9);
  EXPECT_EQ(clip.name(), "ramp");
  ASSERT_EQ(clip.samples().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_NEAR(clip.samples()[i], expected[i], c.tolerance) << "sample " << i;
}

// Tolerances follow the step size of each format. Float samples are stored unchanged, so they must
// come back exactly.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavDecode,
    ::testing::Values(DecodeCase{"u8_mono", 1, 8, 1, 1.0f / 100},
                      DecodeCase{"s16_mono", 1, 16, 1, 1e-4f},
                      DecodeCase{"s16_stereo", 1, 16, 2, 1e-4f},
                      DecodeCase{"s24_mono", 1, 24, 1, 1e-6f},
                      DecodeCase{"s32_stereo", 1, 32, 2, 1e-6f},
                      DecodeCase{"f32_stereo", 3, 32, 2, 0.0f}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(WavDecode, KeepsTheFirstTwoChannelsOfSurroundFiles) {
  WavBuilder wav;
  wav.channels = 4;
  for (int f = 0; f < 8; ++f)
    for (std::int32_t v : {1000, -2000, 3000, -4000}) wav.Sample(std::uint32_t(v));
  const AudioClip clip = AudioClip::FromWav(wav.Bytes(), "quad");
  ASSERT_EQ(clip.channels(), 2);
  ASSERT_EQ(clip.frameCount(), 8u);
  EXPECT_NEAR(clip.samples()[0], 1000 / 32768.0f, 1e-6f);
  EXPECT_NEAR(clip.samples()[1], -2000 / 32768.0f, 1e-6f);
  // Index 2 is the first channel of the second frame. Reading 1000 again shows that the decoder
  // skipped 3000 and -4000 and did not run on into them.
  EXPECT_NEAR(clip.samples()[2], 1000 / 32768.0f, 1e-6f);
}

TEST(WavEncode, RoundTripsSynthesizedClips) {
  std::vector<float> stereo;
  for (int i = 0; i < 1000; ++i) {
    stereo.push_back(std::sin(float(i) * 0.05f));
    stereo.push_back(0.5f * std::cos(float(i) * 0.011f));
  }
  const AudioClip original = AudioClip::FromSamples(stereo, 32000, 2, "tone");
  // Float32 must return the same values; Int16 may be off by one step of 1/32768.
  for (auto [format, tolerance] : {std::pair{WavSampleFormat::Float32, 0.0f},
                                   std::pair{WavSampleFormat::Int16, 1.0f / 32768}}) {
    const AudioClip back = AudioClip::FromWav(EncodeWav(original, format), "back");
    ASSERT_EQ(back.channels(), 2);
    ASSERT_EQ(back.sampleRate(), 32000);
    ASSERT_EQ(back.frameCount(), original.frameCount());
    for (std::size_t i = 0; i < stereo.size(); ++i)
      ASSERT_NEAR(back.samples()[i], original.samples()[i], tolerance) << i;
  }
}

TEST(WavEncode, EmptyClipGivesAReadableEmptyFile) {
  LogCapture log;
  const AudioClip back = AudioClip::FromWav(EncodeWav(AudioClip()), "nothing");
  EXPECT_TRUE(back.empty());
  EXPECT_EQ(back.length(), 0.0);
}

std::vector<std::uint8_t> ValidWav() {
  WavBuilder wav;
  // Values stay within -10000 to 9999, starting at -10000, -9669. With 200 two-byte samples the
  // file is 444 bytes long.
  for (int i = 0; i < 200; ++i) wav.Sample(std::uint32_t(std::int32_t((i * 331) % 20000 - 10000)));
  return wav.Bytes();
}

// Bytes that are certainly not a readable WAV: each must give a log line and a silent clip.
TEST(WavDecode, CorruptBytesGiveALogLineAndASilentClip) {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}});
  {
    auto bytes = ValidWav();
    bytes.resize(12);  // RIFF header only
    cases.push_back({"header only", bytes});
  }
  {
    auto bytes = ValidWav();
    // Offset 8 holds the WAVE tag, so the RIFF tag and size before it stay valid.
    std::memcpy(bytes.data() + 8, "AVI ", 4);
    cases.push_back({"not WAVE", bytes});
  }
  {
    WavBuilder wav;
    wav.channels = 0;
    // Real data bytes are present, so the empty result must come from the header field and not
    // from a lack of samples.
    wav.data.assign(64, 0);
    cases.push_back({"zero channels", wav.Bytes()});
  }
  {
    WavBuilder wav;
    wav.bits = 7;
    wav.data.assign(64, 0);
    cases.push_back({"seven bits", wav.Bytes()});
  }
  {
    WavBuilder wav;
    wav.formatTag = 0x1234;
    wav.data.assign(64, 0);
    cases.push_back({"unknown encoding", wav.Bytes()});
  }
  {
    WavBuilder wav;
    wav.rate = 0;
    wav.data.assign(64, 0);
    cases.push_back({"zero rate", wav.Bytes()});
  }
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    // A fresh capture for each case, so a message logged for an earlier one cannot satisfy the
    // check.
    LogCapture log;
    const AudioClip clip = AudioClip::FromWav(bytes, "broken.wav");
    EXPECT_TRUE(clip.empty());
    EXPECT_EQ(clip.length(), 0.0);
    EXPECT_EQ(clip.name(), "broken.wav");
    EXPECT_TRUE(log.Contains("cannot read WAV 'broken.wav'"));
  }
}

// Random damage to a valid file: whatever comes out must be a well-formed clip (ASan watches
// the reads).
TEST(WavDecode, SurvivesRandomDamage) {
  const std::vector<std::uint8_t> good = ValidWav();
  // The destructor turns the echo back on even when a failed ASSERT returns from the test early.
  struct QuietLog {
    QuietLog() { SetLogEcho(false); }
    ~QuietLog() { SetLogEcho(true); }
  } quiet;
  // A fixed seed repeats the same damage on every run. Plain remainders are used because the
  // standard distributions may differ between library implementations.
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    std::vector<std::uint8_t> bytes = good;
    const int edits = 1 + int(random() % 6);
    for (int e = 0; e < edits; ++e) {
      // Mostly the header, where sizes and counts live.
      const std::size_t at = random() % 4 ? random() % 44 : random() % bytes.size();
      bytes[at] = std::uint8_t(random());
    }
    // About a third of the rounds also cut the file to between 0 and 443 bytes, so chunk sizes can
    // point past the end.
    if (random() % 3 == 0) bytes.resize(random() % bytes.size());
    const AudioClip clip = AudioClip::FromWav(bytes, "fuzz");
    if (clip.empty()) continue;
    ASSERT_TRUE(clip.channels() == 1 || clip.channels() == 2);
    ASSERT_EQ(clip.samples().size(), clip.frameCount() * std::size_t(clip.channels()));
    // Written as two comparisons that must hold, so NaN fails as well.
    for (float s : clip.samples()) ASSERT_TRUE(s >= -1.0f && s <= 1.0f) << "round " << round;
  }
}

TEST(AudioClip, FromSamplesRejectsLayoutsItCannotPlay) {
  struct Case {
    int rate;
    int channels;
  };
  // Each row breaks one thing: channel counts of 0 and 3, then a rate that is zero, negative or
  // too high.
  for (Case c : {Case{44100, 0}, Case{44100, 3}, Case{0, 1}, Case{-8000, 2}, Case{400000, 1}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
    LogCapture log;
    const AudioClip clip = AudioClip::FromSamples({0.1f, 0.2f}, c.rate, c.channels, "odd");
    EXPECT_TRUE(clip.empty());
    EXPECT_EQ(clip.name(), "odd");
    EXPECT_TRUE(log.Contains("'odd'"));
  }
}

TEST(AudioClip, FromSamplesSanitizesValuesAndDropsAHalfFrame) {
  const float nan = std::nanf("");
  const AudioClip clip = AudioClip::FromSamples(
      {0.5f, 2.0f, -3.0f, nan, INFINITY, -0.25f, 0.75f}, 8000, 2, "messy");
  ASSERT_EQ(clip.frameCount(), 3u);
  // Seven values make three stereo frames, and the leftover 0.75 is dropped. Finite values are
  // clamped, while NaN and infinity become 0, so infinity does not turn into full volume.
  const std::vector<float> expected{0.5f, 1.0f, -1.0f, 0.0f, 0.0f, -0.25f};
  ASSERT_EQ(std::vector<float>(clip.samples().begin(), clip.samples().end()), expected);
  EXPECT_DOUBLE_EQ(clip.length(), 3.0 / 8000.0);
}

TEST(AudioClip, Int16SamplesMapOntoTheUnitRange) {
  const AudioClip clip = AudioClip::FromInt16Samples({-32768, 0, 16384, 32767}, 8000, 1, "ints");
  ASSERT_EQ(clip.frameCount(), 4u);
  EXPECT_FLOAT_EQ(clip.samples()[0], -1.0f);
  EXPECT_FLOAT_EQ(clip.samples()[1], 0.0f);
  EXPECT_FLOAT_EQ(clip.samples()[2], 0.5f);
  // Dividing by 32768 makes -32768 exactly -1, but 32767 comes out just below 1, hence the
  // tolerance.
  EXPECT_NEAR(clip.samples()[3], 1.0f, 1e-4f);
}

TEST(AudioClip, CopiesShareIdentityAndNewClipsDoNot) {
  const AudioClip a = AudioClip::FromSamples({0.1f}, 8000, 1, "same");
  const AudioClip copy = a;
  const AudioClip b = AudioClip::FromSamples({0.1f}, 8000, 1, "same");
  EXPECT_EQ(copy.id(), a.id());
  // Equal samples and names are not enough: identity belongs to the creation of a clip. Id 0 is
  // what a default-made clip reports.
  EXPECT_NE(b.id(), a.id());
  EXPECT_EQ(AudioClip().id(), 0u);
}

}  // namespace
}  // namespace engine
