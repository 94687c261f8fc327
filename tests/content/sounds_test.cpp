/*
 * Checks the sample data of the effect, voice and machine-loop clips without playing them: they
 * must be non-empty, finite, loud enough, within range and short, and the three loops must also
 * wrap round smoothly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/sounds/sound_effects.h"

namespace {

// A failed ASSERT leaves only this helper, so the caller's loop still goes on to the next clip.
void ExpectAudible(const engine::AudioClip& clip) {
  ASSERT_FALSE(clip.empty()) << clip.name();
  float peak = 0.0f;
  for (float s : clip.samples()) {
    ASSERT_TRUE(std::isfinite(s)) << clip.name();
    peak = std::max(peak, std::fabs(s));
  }
  EXPECT_GT(peak, 0.1f) << clip.name();
  EXPECT_LE(peak, 1.0f) << clip.name();
  EXPECT_LT(clip.length(), 3.0f) << clip.name();
}

TEST(SoundsTest, EverySoundTheGameUsesIsAudibleAndInRange) {
  ASSERT_GE(content::EffectClips().size(), 6u);  // indices 0..5 are played
  for (const auto& c : content::EffectClips()) ExpectAudible(c);
  for (const auto& c : content::HappyVoiceClips()) ExpectAudible(c);
  for (const auto& c : content::SadVoiceClips()) ExpectAudible(c);
  for (const auto* c : {&content::SteamerLoop(), &content::PainterLoop(), &content::PrinterLoop()}) ExpectAudible(*c);
}

TEST(SoundsTest, LoopsJoinWithoutAClick) {
  for (const auto* c : {&content::SteamerLoop(), &content::PainterLoop(), &content::PrinterLoop()}) {
    auto s = c->samples();
    ASSERT_GT(s.size(), 2u);
    // The jump across the seam is no larger than the largest step inside the loop.
    float largest = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
    // The factor allows one percent over: a largest step of 0.050 permits a seam jump of 0.0505.
    EXPECT_LE(std::fabs(s.front() - s.back()), largest * 1.01f) << c->name();
  }
}

}  // namespace
