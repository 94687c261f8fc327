/*
 * Tests the sound and vibration settings by building the managers and their switches in a headless
 * engine, then comparing the manager's flag, the saved key, the engine's output and the sprite on
 * the switch. Prefs points at a store owned by the fixture, so a test can plant a saved value
 * before a manager starts and read back what was written. Components are created first and take up
 * their state on a runner step, so a step comes before the first expectations. A second fixture
 * takes the same settings through scene reloads, with the switches built before or after the
 * managers.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/haptics/haptics_service.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/services/haptic_manager.h"
#include "game/services/sound_manager.h"
#include "game/services/toggle_buttons.h"

using namespace engine;
using namespace game;

namespace {

// The clip is a constant 0.25 signal, one channel at 8000 samples a second, because only its
// length matters here: 0.2 s gives 1600 samples. Name, length and loop flag are captured by value
// since the builder runs later, when the template is instantiated.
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
  // Prefs holds a pointer into the fixture, so it must be let go before the fixture and its store
  // are destroyed.
  void TearDown() override { Prefs::Use(nullptr); }
  // The position in the list is the number TriggerSound takes: 0 is the short beep and 1 the 10 s
  // one. The returned reference is good only while the manager's object lives, which matters for a
  // second manager, as that one removes itself.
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
  // A default of -1 tells a missing key from a saved 0, so the check proves that a value was
  // written.
  EXPECT_EQ(store.GetInt("isMuted", -1), 1);
  EXPECT_FLOAT_EQ(AudioService(runner.engine()).masterVolume(), 0.0f);

  // The switch is created after the mute, so its first sprite has to come from the manager's
  // current state and not from a press.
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
  // The key has to be in the store before the manager starts; the test makes no toggle, so the
  // muted state can only come from this value.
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
  // 2.9 s stops just short of the three-second limit and the next 0.3 s passes it. The 10 s clip
  // would still be playing at 3.2 s, so the object goes because of the limit and not because its
  // sound ended.
  runner.RunFor(2.9f);
  EXPECT_EQ(sound.transform().childCount(), 1);
  runner.RunFor(0.3f);
  EXPECT_EQ(sound.transform().childCount(), 0);
  EXPECT_EQ(AudioService(runner.engine()).playingCount(), 0);  // the sound stopped with it
  // With two sounds the valid numbers are 0 and 1. A number past the end is logged and must not
  // crash.
  sound.TriggerSound(9);
  EXPECT_TRUE(runner.logs().Contains("No sound 9"));
}

TEST_F(SoundHapticsTest, LoopsRunUntilStoppedAndASecondStartLeavesTheFirstPlaying) {
  SoundManager& sound = MakeSound();
  runner.Step();
  sound.StartSteamer();
  // The second start adds another source without replacing the first. The steamer clip lasts 1 s,
  // so two sources still playing after 3 s also shows that both loop.
  sound.StartSteamer();
  runner.RunFor(3.0f);
  EXPECT_EQ(AudioService(runner.engine()).playingCount(), 2);
  // One stop ends one source, so of the two loops one goes on playing.
  sound.StopSteamer();
  runner.Step();
  EXPECT_EQ(AudioService(runner.engine()).playingCount(), 1);
}

TEST_F(SoundHapticsTest, OnlyOneSoundManagerForTheRun) {
  SoundManager& first = MakeSound();
  // Both managers exist before either has had a frame. The one made first must hold the instance,
  // and the later one must be gone after a single step.
  MakeSound();
  runner.Step();
  EXPECT_EQ(SoundManager::instance.get(), &first);
  EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
}

TEST_F(SoundHapticsTest, HapticsRespectTheSavedBlockAndRepeatWhileHeld) {
  auto& haptics = GameObject::Create("Haptics").AddComponent<HapticManager>();
  runner.Step();
  Haptics& device = HapticsService(runner.engine());
  // Drops whatever was recorded during start-up, so that the indexes checked below count from this
  // test's own calls.
  device.ClearRecorded();
  haptics.LightHaptic();
  haptics.HeavyHaptic();
  haptics.continousHapticInterval = 0.2f;
  haptics.StartContinousHaptic();
  // With a 0.2 s interval, 0.65 s of holding gives a pulse at the start and three repeats. Those
  // four and the two single haptics before them make the six expected below.
  runner.RunFor(0.65f);
  haptics.StopContinousHaptic();
  // A second of running after the stop would add about five more pulses if the repeat were still
  // alive, and the exact count would fail.
  runner.RunFor(1.0f);
  auto kinds = device.recordedTypes();
  // Stops the test here when too little was recorded, since the next lines index into the list.
  ASSERT_GE(kinds.size(), 5u);
  EXPECT_EQ(kinds[0], HapticType::LightImpact);
  EXPECT_EQ(kinds[1], HapticType::HeavyImpact);
  EXPECT_EQ(kinds.size(), 6u);  // 0, 0.2, 0.4, 0.6 s of holding
  haptics.ToggleHaptic();
  EXPECT_EQ(store.GetInt("hapticBlocked"), 1);
  EXPECT_TRUE(runner.logs().Contains("HAPTIC BLOCKED : True"));
  device.ClearRecorded();
  haptics.ButtonHaptic();
  // While blocked, neither a single haptic nor a new hold may reach the device, even over a whole
  // second.
  haptics.StartContinousHaptic();
  runner.RunFor(1.0f);
  EXPECT_TRUE(device.recordedTypes().empty());
}

TEST_F(SoundHapticsTest, BlockingEndsAHeldRepeatSoUnblockingDoesNotBringItBack) {
  auto& haptics = GameObject::Create("Haptics").AddComponent<HapticManager>();
  runner.Step();
  haptics.StartContinousHaptic();
  haptics.ToggleHaptic();        // blocked: the tool's stop below is ignored...
  haptics.StopContinousHaptic();
  haptics.ToggleHaptic();        // ...yet nothing buzzes on once vibration is back
  Haptics& device = HapticsService(runner.engine());
  // Clears the pulses of the first hold, so anything recorded from here on would come from a
  // repeat that outlived the block.
  device.ClearRecorded();
  runner.RunFor(0.5f);
  EXPECT_TRUE(device.recordedTypes().empty());
  haptics.StartContinousHaptic();  // a new hold vibrates again
  runner.RunFor(0.3f);
  EXPECT_FALSE(device.recordedTypes().empty());
}

// Each press shows the state it enters, and the manager and the saved key agree with the picture.
TEST_F(SoundHapticsTest, SwitchSpritesFollowEveryPress) {
  SoundManager& sound = MakeSound();
  auto& haptics = GameObject::Create("Haptics").AddComponent<HapticManager>();
  auto& muteObject = GameObject::CreateWith<RectTransform>("Mute");
  auto& muteImage = muteObject.AddComponent<UIImage>();
  auto& mute = muteObject.AddComponent<ToggleMuteButton>();
  auto& hapticObject = GameObject::CreateWith<RectTransform>("Vibration");
  auto& hapticImage = hapticObject.AddComponent<UIImage>();
  auto& vibration = hapticObject.AddComponent<ToggleHapticButton>();
  // The sprites are compared by pointer, so four separate ones are needed to tell the pictures of
  // the two switches apart.
  for (auto* b : {&mute.sprite_Muted, &mute.sprite_NotMuted, &vibration.sprite_Muted, &vibration.sprite_NotMuted})
    *b = std::make_shared<Sprite>();
  runner.Step();
  EXPECT_EQ(muteImage.sprite, mute.sprite_NotMuted);
  EXPECT_EQ(hapticImage.sprite, vibration.sprite_NotMuted);
  // Odd presses switch off and even ones switch on. Four presses go through the cycle twice, which
  // catches a switch that works once and then drifts away from its manager.
  for (int press = 1; press <= 4; ++press) {
    const bool off = press % 2 == 1;
    mute.MuteUnmute();
    vibration.UpdateHaptic();
    EXPECT_EQ(muteImage.sprite, off ? mute.sprite_Muted : mute.sprite_NotMuted) << press;
    EXPECT_EQ(hapticImage.sprite, off ? vibration.sprite_Muted : vibration.sprite_NotMuted) << press;
    EXPECT_EQ(sound.muted, off);
    EXPECT_EQ(haptics.isBlocked, off);
    EXPECT_EQ(store.GetInt("isMuted", -1), off ? 1 : 0);
    EXPECT_EQ(store.GetInt("hapticBlocked", -1), off ? 1 : 0);
  }
}

// The unused set-up of the vibration switch must not undo a saved "off" the manager already read.
TEST_F(SoundHapticsTest, HapticSwitchSetupKeepsTheSavedBlock) {
  store.SetInt("hapticBlocked", 1);
  auto& haptics = GameObject::Create("Haptics").AddComponent<HapticManager>();
  auto& object = GameObject::CreateWith<RectTransform>("Vibration");
  auto& image = object.AddComponent<UIImage>();
  // The Button is there for Setup to work with; the press further down goes through it and not
  // through a direct call on the switch.
  object.AddComponent<Button>();
  auto& vibration = object.AddComponent<ToggleHapticButton>();
  vibration.sprite_Muted = std::make_shared<Sprite>();
  vibration.sprite_NotMuted = std::make_shared<Sprite>();
  runner.Step();
  vibration.Setup();
  EXPECT_TRUE(haptics.isBlocked);
  EXPECT_EQ(store.GetInt("hapticBlocked"), 1);
  EXPECT_EQ(image.sprite, vibration.sprite_Muted);
  // One press must toggle once. If it toggled twice, the block would be back on and the sprite
  // would still be the muted one.
  object.GetComponent<Button>()->Press();
  EXPECT_FALSE(haptics.isBlocked);
  EXPECT_EQ(image.sprite, vibration.sprite_NotMuted);
}

// A scene with the two managers and the two switches, reloaded the way a new day reloads the
// game scene. The switches are built before the managers in one variant: their start must still
// see the saved state.
class SettingsAcrossReloadTest : public SoundHapticsTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The base set-up comes first so that Prefs has its store before a scene is built. The builder
  // runs again at each load of scene 1, long after this method has returned, hence the copied
  // parameter.
  void SetUp() override {
    SoundHapticsTest::SetUp();
    const bool switchesFirst = GetParam();
    SceneManager::RegisterScene(1, "Game", [this, switchesFirst] {
      if (switchesFirst) BuildSwitches();
      MakeSound();
      GameObject::Create("Haptics").AddComponent<HapticManager>();
      if (!switchesFirst) BuildSwitches();
    });
  }
  // The registered builder captures this fixture, so the registry is cleared before the fixture
  // goes away.
  void TearDown() override {
    SceneManager::ClearRegistry();
    SoundHapticsTest::TearDown();
  }
  // Both switches share the fixture's two sprites. These outlive a reload, so a switch from the
  // new scene can be compared with the same pointers as one from the old scene.
  void BuildSwitches() {
    for (const char* name : {"Mute", "Vibration"}) {
      auto& object = GameObject::CreateWith<RectTransform>(name);
      object.AddComponent<UIImage>();
      if (std::string(name) == "Mute") {
        auto& b = object.AddComponent<ToggleMuteButton>();
        b.sprite_Muted = muted;
        b.sprite_NotMuted = notMuted;
      } else {
        auto& b = object.AddComponent<ToggleHapticButton>();
        b.sprite_Muted = muted;
        b.sprite_NotMuted = notMuted;
      }
    }
  }
  // Looks the switch up by name on every call, because a reload replaces the scene's objects and a
  // kept reference would point at a destroyed one. The object and its image must exist.
  static std::shared_ptr<Sprite> Shown(const char* name) {
    return GameObject::Find(name)->GetComponent<UIImage>()->sprite;
  }
  std::shared_ptr<Sprite> muted = std::make_shared<Sprite>(), notMuted = std::make_shared<Sprite>();
};

TEST_P(SettingsAcrossReloadTest, BothSettingsComeBackAfterAReload) {
  runner.engine().LoadSceneNow(1);
  runner.Step();
  EXPECT_EQ(Shown("Mute"), notMuted);
  EXPECT_EQ(Shown("Vibration"), notMuted);
  // Kept as a plain pointer to show after the reload that the very same manager is still in
  // charge.
  SoundManager* sound = SoundManager::instance.get();
  GameObject::Find("Mute")->GetComponent<ToggleMuteButton>()->MuteUnmute();
  GameObject::Find("Vibration")->GetComponent<ToggleHapticButton>()->UpdateHaptic();

  SceneManager::LoadScene(1);
  runner.Step(2);
  // The run's sound manager stayed (the scene's new copy removed itself) and kept its state; the
  // scene's new haptic manager read the saved block.
  EXPECT_EQ(SoundManager::instance.get(), sound);
  EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
  EXPECT_TRUE(sound->muted);
  EXPECT_FLOAT_EQ(AudioService(runner.engine()).masterVolume(), 0.0f);
  // Ends the test if no haptic manager came up, as the next line dereferences it.
  ASSERT_NE(HapticManager::instance.get(), nullptr);
  EXPECT_TRUE(HapticManager::instance->isBlocked);
  EXPECT_EQ(Shown("Mute"), muted);
  EXPECT_EQ(Shown("Vibration"), muted);

  // Switched back on, a further day starts with both on.
  GameObject::Find("Mute")->GetComponent<ToggleMuteButton>()->MuteUnmute();
  GameObject::Find("Vibration")->GetComponent<ToggleHapticButton>()->UpdateHaptic();
  SceneManager::LoadScene(1);
  runner.Step(2);
  EXPECT_FALSE(sound->muted);
  EXPECT_FALSE(HapticManager::instance->isBlocked);
  EXPECT_EQ(Shown("Mute"), notMuted);
  EXPECT_EQ(Shown("Vibration"), notMuted);
  // Switching back on writes a 0 and does not delete the key, which the -1 default makes visible.
  EXPECT_EQ(store.GetInt("isMuted", -1), 0);
  EXPECT_EQ(store.GetInt("hapticBlocked", -1), 0);
}

// Bool() supplies false and true, so the reload test runs once for each build order.
INSTANTIATE_TEST_SUITE_P(BuildOrder, SettingsAcrossReloadTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "SwitchesBuiltFirst" : "ManagersBuiltFirst";
                         });

}  // namespace
