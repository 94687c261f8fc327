/*
 * Drives particle systems through fixed time steps and checks how many particles were emitted, how
 * many still live and which play state results. Most tests call Simulate directly, so time moves
 * only by the steps they pass; the play-on-awake test lets the runner's frames do it. Make builds
 * a quiet system, and each test then switches on just the emission it needs. emittedCount adds up
 * over a run, while particleCount falls as particles expire or are cleared.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/render/particle_system.h"
#include "tests/support/param_names.h"

using namespace engine;

namespace {

// A system that emits only what a case asks for: long-lived particles, no emission by default.
class Particles : public ::testing::Test {
 protected:
  // Set up while inactive, as a template would, so Awake sees the settings.
  ParticleSystem& Make(bool playOnAwake = false) {
    auto& go = GameObject::Create("fx");
    go.SetActive(false);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.main.playOnAwake = playOnAwake;
    // Longer than any simulated time here, so the emitted and living counts agree unless a test
    // shortens it.
    ps.main.startLifetime = 100.0f;
    ps.main.duration = 2.0f;
    ps.emission.rateOverTime = 0.0f;
    go.SetActive(true);
    EXPECT_EQ(ps.isPlaying(), playOnAwake);
    return ps;
  }
  // The 0.1 s frame matters only to tests that step the runner.
  HeadlessRunner runner{0.1f};
};

struct RateCase {
  float rate;
  float seconds;
  float step;
  int expected;
};

class RateOverTime : public Particles, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateOverTime, EmitsRateTimesElapsedWithFractionsCarriedOver) {
  ParticleSystem& ps = Make();
  ps.emission.rateOverTime = GetParam().rate;
  // Raised from 2 s so that the 3 s and 5 s cases stay inside a single cycle.
  ps.main.duration = 100.0f;
  ps.Play();
  // Rounded, because the float quotient can land just below a whole number and truncating it would
  // lose a step.
  const int steps = int(std::lround(GetParam().seconds / GetParam().step));
  for (int i = 0; i < steps; ++i) ps.Simulate(GetParam().step);
  EXPECT_EQ(ps.emittedCount(), GetParam().expected);
  EXPECT_EQ(ps.particleCount(), GetParam().expected);
}

// A fraction that never reaches a whole particle stays pending: 0.5 per second over 3 s makes 1.5,
// so one is emitted.
INSTANTIATE_TEST_SUITE_P(Rates, RateOverTime,
                         ::testing::Values(RateCase{10, 1.0f, 0.1f, 10}, RateCase{10, 1.0f, 1.0f / 60, 10},
                                           RateCase{3, 1.0f, 1.0f / 60, 3},  // 0.05 per frame adds up
                                           RateCase{0.5f, 3.0f, 0.1f, 1}, RateCase{0, 5.0f, 0.1f, 0},
                                           RateCase{100, 0.5f, 0.25f, 50}),
    [](const auto& info) { const auto& c = info.param; return "Rate" + hemloft::testing::NumberName(c.rate) + "_For" + hemloft::testing::NumberName(c.seconds) + "s_Step" + hemloft::testing::NumberName(c.step); });

TEST_F(Particles, BurstsFireOncePerCycleAtTheirTimes) {
  ParticleSystem& ps = Make();
  // The fields are time, count, cycles and interval.
  ps.emission.bursts = {{0.0f, 5, 1, 0.0f}, {0.5f, 3, 2, 0.25f}};  // 5 at 0; 3 at 0.5 and 0.75
  ps.main.loop = true;
  ps.Play();
  ps.Simulate(0.1f);
  EXPECT_EQ(ps.emittedCount(), 5) << "a burst at time 0 fires on the first step";
  ps.Simulate(0.5f);  // reaches 0.6
  EXPECT_EQ(ps.emittedCount(), 8);
  ps.Simulate(0.2f);  // reaches 0.8
  EXPECT_EQ(ps.emittedCount(), 11);
  // Time reaches 2.1 s, which is 0.1 s into the second cycle. Only the burst of 5 at time 0 has
  // come round again, so 11 becomes 16.
  ps.Simulate(1.3f);  // through the end of the 2 s cycle into the next
  EXPECT_EQ(ps.emittedCount(), 16) << "a looping system repeats its bursts every cycle";
}

TEST_F(Particles, NonLoopingRunEndsAfterItsDurationAndItsParticles) {
  ParticleSystem& ps = Make();
  ps.main.loop = false;
  ps.main.duration = 1.0f;
  ps.main.startLifetime = 0.5f;
  ps.emission.rateOverTime = 10.0f;
  ps.Play();
  for (int i = 0; i < 10; ++i) ps.Simulate(0.1f);
  EXPECT_EQ(ps.emittedCount(), 10);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying()) << "still playing while particles live";
  // The last particles appear at about 1.0 s and live 0.5 s, so another 0.6 s outlasts them.
  for (int i = 0; i < 6; ++i) ps.Simulate(0.1f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(Particles, StopEndsEmissionButParticlesRunOut) {
  ParticleSystem& ps = Make();
  ps.main.startLifetime = 1.0f;
  ps.emission.rateOverTime = 20.0f;
  ps.Play();
  ps.Simulate(0.5f);
  EXPECT_EQ(ps.particleCount(), 10);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  // Simulation goes on after Stop: the particles keep ageing but are still short of their 1 s
  // lifetime.
  ps.Simulate(0.5f);
  EXPECT_EQ(ps.emittedCount(), 10) << "nothing new after Stop";
  EXPECT_EQ(ps.particleCount(), 10);
  ps.Simulate(0.6f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());

  ps.Play();
  // 20 per second for 0.1 s gives 2, not 12: Play after a stop also restarts the emitted count.
  ps.Simulate(0.1f);
  EXPECT_EQ(ps.emittedCount(), 2) << "Play starts a fresh run";
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0) << "stop and clear";
}

TEST_F(Particles, EmitWorksWhenNotPlayingAndRespectsTheCap) {
  ParticleSystem& ps = Make();
  ps.main.maxParticles = 7;
  ps.Emit(5);
  EXPECT_EQ(ps.particleCount(), 5);
  // Only two places are left below the cap of 7, so three of these five are not created.
  ps.Emit(5);
  EXPECT_EQ(ps.particleCount(), 7);
  EXPECT_FALSE(ps.isPlaying());
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, PlayOnAwakeRunsInTheEngineFrameAndPauseFreezes) {
  ParticleSystem& ps = Make(true);
  ps.emission.rateOverTime = 10.0f;  // read while simulating, so it may change any time
  EXPECT_TRUE(ps.isPlaying());
  runner.Step(10);  // 1 s at 0.1 s per frame (the first frame runs Start, then Update)
  EXPECT_EQ(ps.emittedCount(), 10);
  ps.Pause();
  EXPECT_TRUE(ps.isPaused());
  runner.Step(10);
  EXPECT_EQ(ps.emittedCount(), 10);
  // After a pause, Play resumes the same run: the count goes on from 10 to 15 and does not
  // restart.
  ps.Play();
  runner.Step(5);
  EXPECT_EQ(ps.emittedCount(), 15);
  ps.gameObject().SetActive(false);
  runner.Step(5);
  EXPECT_EQ(ps.emittedCount(), 15) << "an inactive system does not simulate";
}

TEST_F(Particles, GravityPullsAndLifetimeRemoves) {
  ParticleSystem& ps = Make();
  ps.shape.enabled = false;  // straight along +Z
  ps.main.startSpeed = 1.0f;
  ps.main.gravityModifier = 1.0f;
  ps.main.startLifetime = 1.0f;
  ps.main.simulationSpace = ParticleSimulationSpace::World;
  ps.Emit(1);
  for (int i = 0; i < 5; ++i) ps.Simulate(0.1f);
  ASSERT_EQ(ps.particleCount(), 1);
  const Particle& p = ps.particles()[0];
  EXPECT_NEAR(p.position.z, 0.5f, 1e-4f);
  // Free fall over 0.5 s is 0.5 * 9.81 * 0.25, about 1.23. The particle must have dropped at least
  // 90% of that, about 1.10, since stepped motion need not match the formula exactly.
  EXPECT_LT(p.position.y, -0.5f * 9.81f * 0.25f * 0.9f);
  for (int i = 0; i < 6; ++i) ps.Simulate(0.1f);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, SameSeedSameParticles) {
  ParticleSystem& a = Make();
  ParticleSystem& b = Make();
  for (ParticleSystem* ps : {&a, &b}) {
    // The seed has to be set before the first Emit. All of a's particles are drawn before b's, so
    // if both took values from one running sequence, b would continue where a stopped and differ.
    ps->randomSeed = 1234;
    ps->main.startSize = MinMaxFloat(0.1f, 2.0f);
    ps->shape.shapeType = ParticleShapeType::Sphere;
    ps->Emit(20);
  }
  for (int i = 0; i < 20; ++i) {
    // Compared exactly, with no tolerance, because the same seed must repeat the same values.
    EXPECT_EQ(a.particles()[size_t(i)].size, b.particles()[size_t(i)].size);
    EXPECT_EQ(a.particles()[size_t(i)].velocity, b.particles()[size_t(i)].velocity);
    EXPECT_GE(a.particles()[size_t(i)].size, 0.1f);
    EXPECT_LE(a.particles()[size_t(i)].size, 2.0f);
  }
}

}  // namespace
