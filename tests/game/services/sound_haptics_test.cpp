#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/haptics/haptics_service.h"
#include "engine/storage/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/services/haptic_manager.h"
#include "game/services/sound_manager.h"
#include "game/services/toggle_buttons.h"

using namespace engine;
using namespace game;

namespace {

Template Beep(const std::string& name, float seconds, bool loop = false) {
  return Template{name, [name, seconds, loop](GameObject& root) {
    auto& source = root.AddComponent<AudioSource>();
    source.clip = AudioClip::FromSamples(std::vector<float>(size_t(seconds * 8000), 0.25f), 8000, 1, name);
    source.loop = loop;
  }};
}

class SoundHapticsTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::Use(&store); }
  void TearDown() override { Prefs::Use(nullptr); }
  SoundManager& MakeSound() {
    Template t{"Sound", [](GameObject& root) {
      auto& s = root.AddComponent<SoundManager>();
      s.sounds = {Beep("confirm", 0.2f), Beep("long", 10.0f)};
      s.steamerSFX = Beep("steamer", 1.0f, true);
    }};
    return *Instantiate(t).GetComponent<SoundManager>();
  }
  KeyValueStore store;
  HeadlessRunner runner{0.1f};
};

TEST_F(SoundHapticsTest, SoundIsOnWithoutTheKeyAndMuteIsSavedTheSameEitherWay) {
  SoundManager& sound = MakeSound();
  runner.Step();
  EXPECT_FALSE(sound.muted);
  EXPECT_FLOAT_EQ(AudioService(runner.engine()).masterVolume(), 1.0f);

  sound.ToggleMusicMuted();
  EXPECT_EQ(store.GetInt("isMuted", -1), 1);
  EXPECT_FLOAT_EQ(AudioService(runner.engine()).masterVolume(), 0.0f);

  auto& button = GameObject::CreateWith<RectTransform>("Mute");
  auto& image = button.AddComponent<UIImage>();
  auto& toggle = button.AddComponent<ToggleMuteButton>();
  toggle.sprite_Muted = std::make_shared<Sprite>();
  toggle.sprite_NotMuted = std::make_shared<Sprite>();
  runner.Step();
  EXPECT_EQ(image.sprite, toggle.sprite_Muted);
  toggle.MuteUnmute();
  EXPECT_EQ(image.sprite, toggle.sprite_NotMuted);
  EXPECT_EQ(store.GetInt("isMuted", -1), 0);
  EXPECT_FLOAT_EQ(AudioService(runner.engine()).masterVolume(), 1.0f);
}

TEST_F(SoundHapticsTest, SavedMuteIsReadAtStart) {
  store.SetInt("isMuted", 1);
  SoundManager& sound = MakeSound();
  runner.Step();
  EXPECT_TRUE(sound.muted);
  EXPECT_FLOAT_EQ(AudioService(runner.engine()).masterVolume(), 0.0f);
}

TEST_F(SoundHapticsTest, OneShotObjectsGoAfterThreeSecondsEvenWhenLonger) {
  SoundManager& sound = MakeSound();
  runner.Step();
  sound.TriggerSound(1);  // a 10 s clip
  ASSERT_EQ(sound.transform().childCount(), 1);
  EXPECT_TRUE(sound.transform().GetChild(0).GetComponent<AudioSource>()->isPlaying());
  runner.RunFor(2.9f);
  EXPECT_EQ(sound.transform().childCount(), 1);
  runner.RunFor(0.3f);
  EXPECT_EQ(sound.transform().childCount(), 0);
  EXPECT_EQ(AudioService(runner.engine()).playingCount(), 0);  // the sound stopped with it
  sound.TriggerSound(9);
  EXPECT_TRUE(runner.logs().Contains("No sound 9"));
}

TEST_F(SoundHapticsTest, LoopsRunUntilStoppedAndASecondStartLeavesTheFirstPlaying) {
  SoundManager& sound = MakeSound();
  runner.Step();
  sound.StartSteamer();
  sound.StartSteamer();
  runner.RunFor(3.0f);
  EXPECT_EQ(AudioService(runner.engine()).playingCount(), 2);
  sound.StopSteamer();
  runner.Step();
  EXPECT_EQ(AudioService(runner.engine()).playingCount(), 1);
}

TEST_F(SoundHapticsTest, OnlyOneSoundManagerForTheRun) {
  SoundManager& first = MakeSound();
  MakeSound();
  runner.Step();
  EXPECT_EQ(SoundManager::instance.get(), &first);
  EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
}

TEST_F(SoundHapticsTest, HapticsRespectTheSavedBlockAndRepeatWhileHeld) {
  auto& haptics = GameObject::Create("Haptics").AddComponent<HapticManager>();
  runner.Step();
  Haptics& device = HapticsService(runner.engine());
  device.ClearRecorded();
  haptics.LightHaptic();
  haptics.HeavyHaptic();
  haptics.continousHapticInterval = 0.2f;
  haptics.StartContinousHaptic();
  runner.RunFor(0.65f);
  haptics.StopContinousHaptic();
  runner.RunFor(1.0f);
  auto kinds = device.recordedTypes();
  ASSERT_GE(kinds.size(), 5u);
  EXPECT_EQ(kinds[0], HapticType::LightImpact);
  EXPECT_EQ(kinds[1], HapticType::HeavyImpact);
  EXPECT_EQ(kinds.size(), 6u);  // 0, 0.2, 0.4, 0.6 s of holding
  haptics.ToggleHaptic();
  EXPECT_EQ(store.GetInt("hapticBlocked"), 1);
  EXPECT_TRUE(runner.logs().Contains("HAPTIC BLOCKED : True"));
  device.ClearRecorded();
  haptics.ButtonHaptic();
  haptics.StartContinousHaptic();
  runner.RunFor(1.0f);
  EXPECT_TRUE(device.recordedTypes().empty());
}

TEST_F(SoundHapticsTest, BlockedRepeatKeepsRunningThroughAStopWhileBlocked) {
  auto& haptics = GameObject::Create("Haptics").AddComponent<HapticManager>();
  runner.Step();
  haptics.StartContinousHaptic();
  haptics.ToggleHaptic();        // blocked now: the stop below is ignored...
  haptics.StopContinousHaptic();
  haptics.ToggleHaptic();        // ...so the repeat is still there when unblocked
  Haptics& device = HapticsService(runner.engine());
  device.ClearRecorded();
  runner.RunFor(0.5f);
  EXPECT_FALSE(device.recordedTypes().empty());
}

}  // namespace
