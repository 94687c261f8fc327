#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/synth.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// The device runs are meant for SDL's dummy driver, never the speakers of whoever runs the
// tests; an explicit choice in the environment still wins.
const bool kDummyAudio = setenv("SDL_AUDIODRIVER", "dummy", 0) == 0;

AudioClip Clip(float seconds, const std::string& name = "clip") {
  synth::Signal s = synth::Tone(synth::Wave::Sine, 440.0f, seconds, 8000);
  synth::Gain(s, 0.5f);
  return AudioClip::FromSamples(std::move(s), 8000, 1, name);
}

// Every behaviour runs twice: silently, and with whatever device SDL gives (the dummy driver
// under CTest). The bookkeeping must not differ.
class AudioSystemModes : public ::testing::TestWithParam<bool> {
 protected:
  AudioSystem audio{AudioConfig{.openDevice = GetParam()}};
};

TEST_P(AudioSystemModes, OneShotIsReleasedOnceItsLengthHasPassed) {
  const SoundId id = audio.PlayOneShot(Clip(0.5f), 0.8f);
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(audio.isPlaying(id));
  // Float steps that sum to slightly less than 0.5 in float must still count as 0.5.
  for (int i = 0; i < 49; ++i) audio.Update(0.01f);
  EXPECT_TRUE(audio.isPlaying(id));
  EXPECT_EQ(audio.playingCount(), 1);
  audio.Update(0.01f);
  EXPECT_FALSE(audio.isPlaying(id));
  EXPECT_EQ(audio.playingCount(), 0);
  EXPECT_FALSE(audio.Stop(id));
}

TEST_P(AudioSystemModes, OneShotsOfDifferentLengthsEndIndependently) {
  const SoundId shortOne = audio.PlayOneShot(Clip(0.1f));
  const SoundId longOne = audio.PlayOneShot(Clip(0.3f));
  audio.Update(0.2f);
  EXPECT_FALSE(audio.isPlaying(shortOne));
  EXPECT_TRUE(audio.isPlaying(longOne));
  audio.Update(0.2f);
  EXPECT_FALSE(audio.isPlaying(longOne));
}

TEST_P(AudioSystemModes, LoopPlaysUntilStopped) {
  LoopHandle loop = audio.PlayLoop(Clip(0.25f, "hiss"), 0.6f);
  for (int i = 0; i < 300; ++i) audio.Update(1.0f / 30.0f);
  EXPECT_TRUE(loop.isPlaying());
  EXPECT_TRUE(audio.isPlaying(loop.id()));
  loop.Stop();
  EXPECT_FALSE(loop.isPlaying());
  EXPECT_FALSE(audio.isPlaying(loop.id()));
  loop.Stop();  // a second stop is harmless
  loop.SetVolume(1.0f);
  EXPECT_EQ(audio.playingCount(), 0);
}

TEST_P(AudioSystemModes, DroppingOrReplacingALoopHandleStopsItsLoop) {
  SoundId first;
  {
    LoopHandle loop = audio.PlayLoop(Clip(0.25f));
    first = loop.id();
    LoopHandle moved = std::move(loop);
    EXPECT_TRUE(audio.isPlaying(first));  // moving keeps it playing
    EXPECT_FALSE(loop.isPlaying());
  }
  EXPECT_FALSE(audio.isPlaying(first));

  LoopHandle held = audio.PlayLoop(Clip(0.25f));
  const SoundId replaced = held.id();
  held = audio.PlayLoop(Clip(0.25f));
  EXPECT_FALSE(audio.isPlaying(replaced));
  EXPECT_TRUE(held.isPlaying());
  EXPECT_EQ(audio.playingCount(), 1);
}

TEST_P(AudioSystemModes, StopByIdAndStopAll) {
  LoopHandle loop = audio.PlayLoop(Clip(0.25f));
  const SoundId a = audio.PlayOneShot(Clip(1.0f));
  const SoundId b = audio.PlayOneShot(Clip(1.0f));
  EXPECT_TRUE(audio.Stop(a));
  EXPECT_FALSE(audio.isPlaying(a));
  EXPECT_TRUE(audio.isPlaying(b));
  EXPECT_TRUE(audio.Stop(loop.id()));
  EXPECT_FALSE(loop.isPlaying());

  LoopHandle other = audio.PlayLoop(Clip(0.25f));
  audio.StopAll();
  EXPECT_FALSE(audio.isPlaying(b));
  EXPECT_FALSE(other.isPlaying());
  EXPECT_EQ(audio.playingCount(), 0);
  // New sounds get new ids; old ids stay dead.
  const SoundId c = audio.PlayOneShot(Clip(1.0f));
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_FALSE(audio.isPlaying(b));
}

TEST_P(AudioSystemModes, MasterVolumeZeroSilencesEverythingAndComesBack) {
  LoopHandle loop = audio.PlayLoop(Clip(0.25f, "steamer"), 0.5f);
  EXPECT_FLOAT_EQ(audio.EffectiveVolume(loop.id()), 0.5f);

  audio.SetMasterVolume(0.0f);
  EXPECT_EQ(audio.EffectiveVolume(loop.id()), 0.0f);
  EXPECT_TRUE(loop.isPlaying());  // muted, not stopped
  const SoundId during = audio.PlayOneShot(Clip(0.2f, "pop"), 1.0f);
  EXPECT_EQ(audio.EffectiveVolume(during), 0.0f);
  EXPECT_EQ(audio.recorded().back().effectiveVolume, 0.0f);
  if (audio.hasDevice()) {
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
  }

  audio.Update(1.0f);
  audio.SetMasterVolume(1.0f);
  EXPECT_TRUE(loop.isPlaying());
  EXPECT_FLOAT_EQ(audio.EffectiveVolume(loop.id()), 0.5f);
  if (audio.hasDevice()) {
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
  }

  audio.SetMasterVolume(0.5f);
  loop.SetVolume(0.8f);
  EXPECT_FLOAT_EQ(audio.EffectiveVolume(loop.id()), 0.4f);
}

TEST_P(AudioSystemModes, RecordsEveryPlayWithClampedVolumes) {
  LoopHandle loop = audio.PlayLoop(Clip(0.25f, "printer"), 0.3f);
  audio.PlayOneShot(Clip(0.1f, "chime"), 1.5f);
  audio.PlayOneShot(Clip(0.1f, "click"), -1.0f);
  audio.PlayOneShot(Clip(0.1f, "odd"), std::nanf(""));
  audio.PlayOneShot(AudioClip(), 1.0f);
  const std::vector<PlayRecord>& r = audio.recorded();
  ASSERT_EQ(r.size(), 5u);
  struct Expected {
    const char* name;
    float volume;
    bool loop;
  };
  const Expected expected[] = {{"printer", 0.3f, true}, {"chime", 1.0f, false},
                               {"click", 0.0f, false}, {"odd", 0.0f, false},
                               {"", 1.0f, false}};
  for (std::size_t i = 0; i < r.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r[i].clipName, expected[i].name);
    EXPECT_FLOAT_EQ(r[i].volume, expected[i].volume);
    EXPECT_EQ(r[i].loop, expected[i].loop);
  }
  audio.ClearRecorded();
  EXPECT_TRUE(audio.recorded().empty());
  EXPECT_TRUE(loop.isPlaying());  // clearing the record touches no sound
}

TEST_P(AudioSystemModes, EmptyClipPlaysForNoTime) {
  const SoundId id = audio.PlayOneShot(AudioClip::FromWav({}, "missing.wav"));
  EXPECT_TRUE(audio.isPlaying(id));
  audio.Update(0.0f);
  EXPECT_FALSE(audio.isPlaying(id));
  // A loop of nothing is still a loop until stopped, so Start/Stop pairs stay balanced.
  LoopHandle loop = audio.PlayLoop(AudioClip());
  audio.Update(5.0f);
  EXPECT_TRUE(loop.isPlaying());
}

TEST_P(AudioSystemModes, BadTimeStepsDoNotAdvance) {
  const SoundId id = audio.PlayOneShot(Clip(0.5f));
  audio.Update(-10.0f);
  audio.Update(std::nanf(""));
  audio.Update(-INFINITY);
  EXPECT_TRUE(audio.isPlaying(id));
}

TEST_P(AudioSystemModes, ManySimultaneousSoundsAllPlay) {
  std::vector<LoopHandle> loops;
  for (int i = 0; i < 70; ++i) loops.push_back(audio.PlayLoop(Clip(0.25f), 0.01f));
  EXPECT_EQ(audio.playingCount(), 70);
  // More than the starting channel count: the mixer grows rather than dropping sounds.
  if (audio.hasDevice()) {
    EXPECT_EQ(Mix_Playing(-1), 70);
  }
  loops.clear();
  EXPECT_EQ(audio.playingCount(), 0);
  if (audio.hasDevice()) {
    EXPECT_EQ(Mix_Playing(-1), 0);
  }
}

TEST_P(AudioSystemModes, ClipOutlivedBySoundAndHandleOutlivingSystem) {
  LoopHandle loop;
  {
    // The clip's last copy goes away while it plays; the system keeps it alive.
    AudioClip clip = Clip(0.3f);
    const SoundId id = audio.PlayOneShot(clip);
    clip = AudioClip();
    audio.Update(0.1f);
    EXPECT_TRUE(audio.isPlaying(id));
    audio.Update(0.3f);
    EXPECT_FALSE(audio.isPlaying(id));
  }
  {
    AudioSystem second{AudioConfig{.openDevice = false}};
    loop = second.PlayLoop(Clip(0.3f));
    EXPECT_TRUE(loop.isPlaying());
  }
  EXPECT_FALSE(loop.isPlaying());
  loop.SetVolume(0.5f);
  loop.Stop();
}

INSTANTIATE_TEST_SUITE_P(Modes, AudioSystemModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Device" : "Silent"; });

TEST(AudioSystem, SilentModeNeverTouchesTheDevice) {
  ASSERT_TRUE(kDummyAudio);
  AudioSystem audio{AudioConfig{.openDevice = false}};
  EXPECT_FALSE(audio.hasDevice());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(AudioSystem, OnlyOneSystemOwnsTheDevice) {
  AudioSystem first;
  if (!first.hasDevice()) GTEST_SKIP() << "no audio device here";
  LogCapture log;
  {
    AudioSystem second;
    EXPECT_FALSE(second.hasDevice());
    EXPECT_TRUE(log.Contains("already in use"));
    const SoundId id = second.PlayOneShot(Clip(0.2f));
    EXPECT_TRUE(second.isPlaying(id));
  }
  // The second one closing must not have closed the first one's device.
  LoopHandle loop = first.PlayLoop(Clip(0.25f));
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST(AudioSystem, DeviceChannelEndsWithTheSound) {
  AudioSystem audio;
  if (!audio.hasDevice()) GTEST_SKIP() << "no audio device here";
  const SoundId id = audio.PlayOneShot(Clip(2.0f));
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio.Stop(id);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// When frames lag behind the device (a stall), the device's word that a channel finished
// releases the sound even though Update has not yet counted its length.
TEST(AudioSystem, DeviceFinishingFirstReleasesTheSound) {
  AudioSystem audio;
  if (!audio.hasDevice()) GTEST_SKIP() << "no audio device here";
  const SoundId id = audio.PlayOneShot(Clip(0.05f));
  LoopHandle loop = audio.PlayLoop(Clip(0.05f));
  for (int i = 0; i < 300 && audio.isPlaying(id); ++i) {
    SDL_Delay(10);
    audio.Update(0.0f);
  }
  EXPECT_FALSE(audio.isPlaying(id));
  EXPECT_TRUE(loop.isPlaying());
}

TEST(AudioSystem, RecordKeepsTheNewestEntriesWithinItsLimit) {
  AudioSystem audio{AudioConfig{.openDevice = false, .recordLimit = 10}};
  for (int i = 0; i < 25; ++i) audio.PlayOneShot(Clip(0.01f, "s" + std::to_string(i)));
  EXPECT_LE(audio.recorded().size(), 10u);
  EXPECT_EQ(audio.recorded().back().clipName, "s24");
}

}  // namespace
}  // namespace engine
