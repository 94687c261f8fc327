/*
 * Checks the emoji canvas: its repeating spawn timer, the visibility of its emoji, and the
 * coroutine that creates heart bursts. The fixture gives it three particle systems that each leave
 * one countable particle per play, then disables it so that every test chooses when to enable it.
 * Enabling starts the timer and shows the emoji, and disabling undoes both.
 */
#include "game/social/emoji_canvas.h"

#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/render/particle_system.h"

using namespace engine;
using namespace game;

namespace {

class EmojiCanvasTest : public ::testing::Test {
 protected:
  EmojiCanvasTest() : runner(0.05f) {
    for (int i = 0; i < 3; ++i) {
      auto& ps = GameObject::Create("Emoji" + std::to_string(i), &overlay.transform()).AddComponent<ParticleSystem>();
      ps.main.playOnAwake = false;
      ps.main.loop = false;
      ps.main.duration = 0.2f;  // over before the next play
      ps.emission.rateOverTime = 0.0f;
      ps.emission.bursts = {ParticleBurst{0.0f, 1, 1, 0.01f}};
      // Far longer than any test runs, so particles never expire and the count adds up all plays
      // so far.
      ps.main.startLifetime = MinMaxFloat(30.0f);
      canvas.emojiParticle.emplace_back(ps);
    }
    canvas.SetEnabled(false);
  }
  int Emitted() {
    int n = 0;
    for (auto& p : canvas.emojiParticle) n += p->particleCount();  // one long-lived particle per play
    return n;
  }

  // Members are built in the order they are declared, so the runner exists before the objects, and
  // all three before the constructor body uses them.
  HeadlessRunner runner;
  GameObject& overlay = GameObject::Create("EmojiCanvas");
  EmojiCanvas& canvas = overlay.AddComponent<EmojiCanvas>();
};

TEST_F(EmojiCanvasTest, EnablingTwiceLeavesOneTimerAndDisablingHidesTheEmoji) {
  canvas.SetEnabled(true);
  canvas.SetEnabled(false);
  EXPECT_FALSE(canvas.IsInvoking("SpawnEmoji"));
  for (auto& p : canvas.emojiParticle) EXPECT_FALSE(p->gameObject().activeSelf());
  canvas.SetEnabled(true);
  canvas.SpawnEmojiFunc(0.5f);  // asking again replaces the timer
  runner.Step(2);
  EXPECT_TRUE(canvas.IsInvoking("SpawnEmoji"));
  for (auto& p : canvas.emojiParticle) EXPECT_TRUE(p->gameObject().activeSelf());
  EXPECT_GE(Emitted(), 1);
  canvas.CancelEmojiFunc();
  // Without a name this asks about every timer, so a leftover second one would show up here too.
  EXPECT_FALSE(canvas.IsInvoking());
  canvas.SetEnabled(false);
  for (auto& p : canvas.emojiParticle) EXPECT_FALSE(p->gameObject().activeSelf());
}

TEST_F(EmojiCanvasTest, TheHeartExplosionCreatesItsBurstsOneHundredthApart) {
  int created = 0;
  canvas.heartBurst = Template{"Heart", [&](GameObject&) { ++created; }};
  canvas.explosionPoint = overlay.transform();
  canvas.heartNum = 3;
  // One frame now equals the gap between bursts, so each step can bring at most one more.
  runner.SetFrameTime(0.01f);
  canvas.StartCoroutine(canvas.SpawnExplosion());
  // The first burst comes as soon as the coroutine starts, before a frame has passed.
  EXPECT_EQ(created, 1);
  runner.Step();
  EXPECT_EQ(created, 2);
  // Only one burst is left to come. The extra frames show that the count stops at heartNum.
  runner.Step(5);
  EXPECT_EQ(created, 3);
  // The three emoji from the fixture plus three hearts, which are created as children of the
  // canvas.
  EXPECT_EQ(overlay.transform().childCount(), 3 + 3);
}

}  // namespace
