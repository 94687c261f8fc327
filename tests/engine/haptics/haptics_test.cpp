/*
 * Drives Haptics through its public calls: Vibrate, StartContinuous and StopContinuous add to a
 * record, while Update advances the time that ends a held vibration. The tests compare that
 * record, the isContinuous state and the captured log lines with what was requested. Time is fed
 * to Update in seconds, so nothing has to sleep. Devices stay closed except in the one test that
 * opens them on purpose.
 */
#include "engine/haptics/haptics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Saved settings and authored data store the kind as a number.
static_assert(int(HapticType::Selection) == 0 && int(HapticType::LightImpact) == 4 &&
              int(HapticType::HeavyImpact) == 6 && int(HapticType::None) == 9);

// Paired by index with kNames, so both arrays must keep the same order and length.
constexpr HapticType kAllTypes[] = {
    HapticType::Selection,   HapticType::Success,      HapticType::Warning,
    HapticType::Failure,     HapticType::LightImpact,  HapticType::MediumImpact,
    HapticType::HeavyImpact, HapticType::RigidImpact,  HapticType::SoftImpact,
    HapticType::None};

const char* const kNames[] = {"Selection",    "Success",     "Warning",     "Failure",
                              "LightImpact",  "MediumImpact", "HeavyImpact", "RigidImpact",
                              "SoftImpact",   "None"};

HapticsConfig Headless() { return HapticsConfig{.openDevices = false}; }

class HapticKinds : public ::testing::TestWithParam<int> {};

TEST_P(HapticKinds, VibrateIsRecordedAndLoggedByName) {
  // The parameter is an index into both arrays, not the enum's own number.
  const HapticType type = kAllTypes[GetParam()];
  const std::string name = kNames[GetParam()];
  EXPECT_EQ(HapticTypeName(type), name);
  Haptics haptics(Headless());
  // Capture begins after construction, so a line logged by the constructor cannot upset the count
  // below.
  LogCapture log;
  haptics.Vibrate(type);
  ASSERT_EQ(haptics.recorded().size(), 1u);
  EXPECT_EQ(haptics.recorded()[0], (HapticCall{HapticCallKind::Vibrate, type}));
  // None is still recorded like the other kinds, but it must not write a log line.
  if (type == HapticType::None) {
    EXPECT_TRUE(log.lines().empty());
  } else {
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Haptic " + name);
  }
}

// Range excludes its end, so this runs indices 0 to 9; a new kind needs a larger bound as well as
// new array entries. The names become test name suffixes and must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(All, HapticKinds, ::testing::Range(0, 10),
                         [](const auto& info) { return std::string(kNames[info.param]); });

TEST(Haptics, PulsesAreFeltAndImpactsGrowWithWeight) {
  for (HapticType type : kAllTypes) {
    const HapticPulse pulse = HapticPulseFor(type);
    SCOPED_TRACE(std::string(HapticTypeName(type)));
    if (type == HapticType::None) {
      EXPECT_EQ(pulse.strength, 0.0f);
      EXPECT_EQ(pulse.seconds, 0.0f);
      continue;
    }
    EXPECT_GT(pulse.strength, 0.0f);
    EXPECT_LE(pulse.strength, 1.0f);
    EXPECT_GT(pulse.seconds, 0.0f);
    EXPECT_LE(pulse.seconds, 0.2f);  // a tap, not a buzz
    EXPECT_GE(pulse.sharpness, 0.0f);
    EXPECT_LE(pulse.sharpness, 1.0f);
  }
  EXPECT_LT(HapticPulseFor(HapticType::LightImpact).strength,
            HapticPulseFor(HapticType::MediumImpact).strength);
  EXPECT_LT(HapticPulseFor(HapticType::MediumImpact).strength,
            HapticPulseFor(HapticType::HeavyImpact).strength);
  // Rigid and soft impacts are told apart by sharpness; their strengths are not compared.
  EXPECT_GT(HapticPulseFor(HapticType::RigidImpact).sharpness,
            HapticPulseFor(HapticType::SoftImpact).sharpness);
  EXPECT_EQ(HapticTypeName(HapticType(42)), "Unknown");
}

TEST(Haptics, RecordsCallsInOrder) {
  Haptics haptics(Headless());
  haptics.Vibrate(HapticType::LightImpact);
  haptics.StartContinuous(0.5f, 0.25f, 2.0f);
  haptics.Vibrate(HapticType::HeavyImpact);
  haptics.StopContinuous();
  haptics.Vibrate(HapticType::None);
  // Fields left out take HapticCall's defaults, so the stop entry matches only if it carries no
  // leftover strength or duration.
  const std::vector<HapticCall> expected{
      {HapticCallKind::Vibrate, HapticType::LightImpact},
      {HapticCallKind::StartContinuous, HapticType::None, 0.5f, 0.25f, 2.0f},
      {HapticCallKind::Vibrate, HapticType::HeavyImpact},
      {HapticCallKind::StopContinuous},
      {HapticCallKind::Vibrate, HapticType::None}};
  EXPECT_EQ(haptics.recorded(), expected);
  // The start entry also holds type None but is not listed: the single None here comes from the
  // last Vibrate.
  EXPECT_EQ(haptics.recordedTypes(),
            (std::vector<HapticType>{HapticType::LightImpact, HapticType::HeavyImpact,
                                     HapticType::None}));
  haptics.ClearRecorded();
  EXPECT_TRUE(haptics.recorded().empty());
}

TEST(Haptics, ContinuousEndsAfterItsDurationOrWhenStopped) {
  Haptics haptics(Headless());
  haptics.StartContinuous(0.7f, 0.5f, 1.0f);
  EXPECT_TRUE(haptics.isContinuous());
  // Nine steps reach about 0.9 s of 1.0 s, and the next 0.15 s passes the end at about 1.05 s. The
  // margins keep float rounding from deciding the result.
  for (int i = 0; i < 9; ++i) haptics.Update(0.1f);
  EXPECT_TRUE(haptics.isContinuous());
  haptics.Update(0.15f);
  EXPECT_FALSE(haptics.isContinuous());

  // Zero (or a non-finite) duration holds until stopped.
  for (float held : {0.0f, -1.0f, INFINITY, std::nanf("")}) {
    SCOPED_TRACE(held);
    haptics.StartContinuous(0.7f, 0.5f, held);
    // All four inputs are stored as 0, which also keeps NaN out of the record, where it would
    // never compare equal.
    EXPECT_EQ(haptics.recorded().back().duration, 0.0f);
    for (int i = 0; i < 100; ++i) haptics.Update(1.0f);
    EXPECT_TRUE(haptics.isContinuous());
    haptics.StopContinuous();
    EXPECT_FALSE(haptics.isContinuous());
  }
}

TEST(Haptics, ContinuousValuesAreClampedAndARestartReplaces) {
  Haptics haptics(Headless());
  haptics.StartContinuous(3.0f, -2.0f, 5.0f);
  EXPECT_EQ(haptics.recorded().back(),
            (HapticCall{HapticCallKind::StartContinuous, HapticType::None, 1.0f, 0.0f, 5.0f}));
  // Leaves 1 s of the first vibration. If the restart kept that remainder, the 1.5 s step below
  // would end it too early; with the new 2 s, 0.5 s is left.
  haptics.Update(4.0f);
  haptics.StartContinuous(std::nanf(""), 0.5f, 2.0f);  // the new duration counts from now
  EXPECT_EQ(haptics.recorded().back().intensity, 0.0f);
  haptics.Update(1.5f);
  EXPECT_TRUE(haptics.isContinuous());
  haptics.Update(0.6f);
  EXPECT_FALSE(haptics.isContinuous());
}

TEST(Haptics, StopWithoutContinuousIsRecordedButSilent) {
  Haptics haptics(Headless());
  LogCapture log;
  haptics.StopContinuous();
  EXPECT_EQ(haptics.recorded().size(), 1u);
  EXPECT_TRUE(log.lines().empty());
  haptics.StartContinuous(0.5f, 0.5f, 0.0f);
  haptics.StopContinuous();
  EXPECT_TRUE(log.Contains("Haptic continuous stop"));
}

TEST(Haptics, OpeningRealDevicesNeverFails) {
  // Must exist before Haptics, because the missing device is reported during construction.
  LogCapture log;
  Haptics haptics;
  if (!haptics.hasDevice()) {
    EXPECT_TRUE(log.Contains("Haptics: no vibration device"));
  }
  // A vibration and a held one work the same with or without hardware.
  haptics.Vibrate(HapticType::Success);
  haptics.StartContinuous(0.4f, 0.6f, 0.5f);
  haptics.Vibrate(HapticType::RigidImpact);
  // 40 frames at 1/60 s make about 0.67 s, past the 0.5 s duration.
  for (int i = 0; i < 40; ++i) haptics.Update(1.0f / 60.0f);
  EXPECT_FALSE(haptics.isContinuous());
  EXPECT_EQ(haptics.recorded().size(), 3u);
}

TEST(Haptics, RecordKeepsTheNewestEntriesWithinItsLimit) {
  Haptics haptics(HapticsConfig{.openDevices = false, .recordLimit = 8});
  SetLogEcho(false);
  // With the last Failure this makes 21 calls against a limit of 8. Only the upper bound and the
  // newest entry are checked, so the record may trim several old entries at once.
  for (int i = 0; i < 20; ++i) haptics.Vibrate(HapticType::Selection);
  haptics.Vibrate(HapticType::Failure);
  SetLogEcho(true);
  EXPECT_LE(haptics.recorded().size(), 8u);
  EXPECT_EQ(haptics.recorded().back().type, HapticType::Failure);
}

}  // namespace
}  // namespace engine
