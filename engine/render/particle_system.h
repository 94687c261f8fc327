#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

// A value picked uniformly between min and max for each particle (both equal: a constant).
struct MinMaxFloat {
  float min = 0.0f;
  float max = 0.0f;
  MinMaxFloat() = default;
  MinMaxFloat(float v) : min(v), max(v) {}
  MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
};
struct MinMaxColor {
  Color min = Color::white();
  Color max = Color::white();
  MinMaxColor() = default;
  MinMaxColor(const Color& c) : min(c), max(c) {}
  MinMaxColor(const Color& lo, const Color& hi) : min(lo), max(hi) {}
};

// `count` particles at `time` seconds into each cycle, repeated `cycles` times `interval` apart.
struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
  int cycles = 1;
  float interval = 0.01f;
};

enum class ParticleSimulationSpace { Local, World };
// Where new particles start and which way they fly (in the object's local space; "forward" is
// +Z). Cone: within `angle` degrees of forward, from a disc of `radius`.
enum class ParticleShapeType { Point, Sphere, Hemisphere, Cone, Box };

struct Particle {
  Vec3 position{0.0f};  // in the simulation space
  Vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float startSize = 1.0f;
  float size = 1.0f;
  Color startColor = Color::white();
  Color color = Color::white();
  float rotation = 0.0f;  // degrees, around the view axis
};

// Emits and simulates camera-facing billboard particles in the engine's frame (Update, scaled
// time unless main.useUnscaledTime) and draws them with its material (a particle shader).
// Emission: rateOverTime particles per second (a running fraction carries over between frames)
// plus bursts, while playing and within the duration of the current cycle (looping starts a new
// cycle). Stop() ends emission at once; live particles still run out their lifetime.
class ParticleSystem : public Renderer {
 public:
  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    float startDelay = 0.0f;
    MinMaxFloat startLifetime{5.0f};
    MinMaxFloat startSpeed{5.0f};
    MinMaxFloat startSize{1.0f};
    MinMaxFloat startRotation{0.0f};
    MinMaxColor startColor;
    // Times 9.81 m/s^2 along world -Y.
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
  };
  struct ShapeModule {
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float angle = 25.0f;
    float radius = 1.0f;
    Vec3 boxSize{1.0f};
  };
  // Colour and size multipliers from birth (start) to death (end), linear in age.
  struct OverLifetimeModule {
    bool enabled = false;
    Color startColor = Color::white();
    Color endColor = Color::white();
    float startSize = 1.0f;
    float endSize = 1.0f;
  };

  ParticleSystem();

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  OverLifetimeModule overLifetime;
  // Same seed, same particles (0: a seed from the object's id).
  std::uint32_t randomSeed = 0;

  // Starts (or resumes) emission from the beginning of a cycle unless paused.
  void Play();
  // Stops emitting; with clear, removes the live particles too.
  void Stop(bool clear = false);
  // Freezes emission and motion until Play.
  void Pause();
  void Clear();
  // Emits `count` particles now, playing or not (up to maxParticles).
  void Emit(int count);
  // Advances the system by dt seconds (what Update does with the frame time).
  void Simulate(float dt);

  // Between Play and Stop (or the end of a non-looping run once all particles are gone).
  bool isPlaying() const { return playing_; }
  bool isEmitting() const;
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
  // Playing or with live particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return cycleTime_; }
  // Particles emitted since the last Play or Clear (bursts and rate; Emit included).
  int emittedCount() const { return emitted_; }
  const std::vector<Particle>& particles() const { return particles_; }

  Bounds bounds() const override;
  Bounds localBounds() const override;
  void CollectDrawItems(const Camera& camera, RenderItemSink& sink) override;
  std::unique_ptr<Component> Clone() const override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void EmitOne();
  float Random01();
  float Pick(const MinMaxFloat& v) { return v.min + (v.max - v.min) * Random01(); }

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  float cycleTime_ = 0.0f;
  float delayLeft_ = 0.0f;
  float rateCarry_ = 0.0f;
  int emitted_ = 0;
  std::vector<int> burstCyclesDone_;
  bool cycleEnded_ = false;
  std::uint32_t rng_ = 0;
  Mesh quads_;
};

}  // namespace engine
