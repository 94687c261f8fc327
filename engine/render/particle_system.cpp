/*
 * Simulates particles on the CPU and turns the live ones into a single mesh of camera-facing
 * quads. Update passes the frame time to Simulate, which first moves and retires the existing
 * particles, then advances the emission clock and emits for the rate and the bursts. The random
 * choices all draw from one generator state, so adding or reordering a draw changes the effect a
 * seed gives. CollectDrawItems rebuilds the quads in world space for the camera it is given.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_item.h"

namespace engine {

ParticleSystem::ParticleSystem() : quads_("Particles") {}

void ParticleSystem::Awake() {
  if (main.playOnAwake) Play();
}

void ParticleSystem::Update() {
  Simulate(main.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

float ParticleSystem::Random01() {
  // Zero means not seeded yet. Xorshift can never leave zero, so the fallback seed is forced odd.
  // Once seeded, the generator runs on, and a later change of randomSeed has no effect.
  if (rng_ == 0) {
    rng_ = randomSeed != 0 ? randomSeed : std::uint32_t(GetInstanceID() * 2654435761u) | 1u;
  }
  // xorshift32: cheap, and the same seed gives the same effect.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return float(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
  // Resuming keeps the cycle clock, the carried fraction and the burst counts as Pause left them.
  if (paused_) {
    paused_ = false;
    playing_ = true;
    return;
  }
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0.0f;
  rateCarry_ = 0.0f;
  cycleEnded_ = false;
  delayLeft_ = std::max(0.0f, main.startDelay);
  emitted_ = 0;
  burstCyclesDone_.assign(emission.bursts.size(), 0);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  paused_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Pause() {
  if (IsAlive()) {
    paused_ = true;
    playing_ = false;
  }
}

void ParticleSystem::Clear() {
  particles_.clear();
  emitted_ = 0;
}

bool ParticleSystem::isEmitting() const {
  return playing_ && !paused_ && !cycleEnded_ && emission.enabled;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // A particle over the cap is dropped before any random draw, so hitting the cap does not advance
  // the generator.
  if (int(particles_.size()) >= std::max(0, main.maxParticles)) return;
  Particle p;
  Vec3 pos(0.0f), dir(0, 0, 1);
  auto randomUnit = [this] {
    // Uniform on the sphere.
    const float z = Random01() * 2.0f - 1.0f, a = Random01() * 2.0f * Mathf::PI;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3(r * std::cos(a), r * std::sin(a), z);
  };
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ParticleShapeType::Point: dir = randomUnit(); break;
      case ParticleShapeType::Sphere:
        dir = randomUnit();
        // The cube root spreads points evenly through the volume: half the radius encloses an
        // eighth of it, and a draw of 0.125 lands exactly there.
        pos = dir * shape.radius * std::cbrt(Random01());
        break;
      case ParticleShapeType::Hemisphere:
        dir = randomUnit();
        dir.z = std::fabs(dir.z);
        pos = dir * shape.radius * std::cbrt(Random01());
        break;
      case ParticleShapeType::Cone: {
        // The square root makes points uniform over the disc's area; without it they would crowd
        // the centre.
        const float a = Random01() * 2.0f * Mathf::PI, r = std::sqrt(Random01());
        // Stops at 89 degrees because the tangent grows without bound towards 90.
        const float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        pos = Vec3(std::cos(a) * r * shape.radius, std::sin(a) * r * shape.radius, 0.0f);
        // Directions fan out with the distance from the axis, as from an apex behind the disc.
        dir = glm::normalize(Vec3(std::cos(a) * r * spread, std::sin(a) * r * spread, 1.0f));
        break;
      }
      case ParticleShapeType::Box:
        // Box leaves dir at its default, so these particles all fly along +Z.
        pos = (Vec3(Random01(), Random01(), Random01()) - 0.5f) * shape.boxSize;
        break;
    }
  }
  p.velocity = dir * Pick(main.startSpeed);
  p.position = pos;
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    // World-space particles take the object's pose once, at birth, and do not follow it
    // afterwards.
    p.position = transform().TransformPoint(pos);
    p.velocity = transform().TransformDirection(p.velocity);
  }
  // The lower limit keeps Simulate from dividing by a zero lifetime.
  p.lifetime = std::max(Pick(main.startLifetime), 1e-3f);
  p.startSize = p.size = Pick(main.startSize);
  // One draw serves all channels, so the colour lies on the line between min and max.
  const float c = Random01();
  p.startColor = p.color = Color::Lerp(main.startColor.min, main.startColor.max, c);
  p.rotation = Pick(main.startRotation);
  particles_.push_back(p);
  ++emitted_;
}

void ParticleSystem::Simulate(float dt) {
  if (paused_) return;
  dt *= std::max(0.0f, main.simulationSpeed);
  if (dt <= 0.0f) return;

  // Motion of the living first: particles born this step start where they are born.
  Vec3 gravity(0.0f, -9.81f * main.gravityModifier, 0.0f);
  // Local particles move in object space, so the world's down direction has to be turned into that
  // space first.
  if (main.simulationSpace == ParticleSimulationSpace::Local && main.gravityModifier != 0.0f)
    gravity = transform().InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    if (overLifetime.enabled) {
      const float k = Mathf::Clamp01(p.age / p.lifetime);
      const Color m = Color::Lerp(overLifetime.startColor, overLifetime.endColor, k);
      p.color = {p.startColor.r * m.r, p.startColor.g * m.g, p.startColor.b * m.b, p.startColor.a * m.a};
      p.size = p.startSize * Mathf::LerpUnclamped(overLifetime.startSize, overLifetime.endSize, k);
    }
  }
  // Expired particles go before emission, which frees their places under maxParticles for this
  // step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (playing_ && !cycleEnded_) {
    float remaining = dt;
    // The delay uses up the step first: 0.3 s of delay and a 0.5 s step leave 0.2 s for emission.
    if (delayLeft_ > 0.0f) {
      const float used = std::min(delayLeft_, remaining);
      delayLeft_ -= used;
      remaining -= used;
    }
    const float duration = std::max(main.duration, 0.01f);
    if (burstCyclesDone_.size() != emission.bursts.size())
      burstCyclesDone_.resize(emission.bursts.size(), 0);
    // A long step is cut at cycle ends. For a looping 1 s cycle at 0.8 s, a step of 0.5 s runs as
    // 0.2 s to the end and 0.3 s in the next cycle.
    while (remaining > 0.0f && !cycleEnded_) {
      const float step = std::min(remaining, duration - cycleTime_);
      const float t1 = cycleTime_ + step;
      const bool cycleEnds = t1 >= duration - 1e-6f;
      // The clock runs on while emission is disabled but burst counts do not, so bursts already
      // due fire when it is enabled again within the cycle.
      if (emission.enabled) {
        rateCarry_ += std::max(0.0f, emission.rateOverTime) * step;
        // At 10 per second, a 0.25 s step adds 2.5: two particles leave now and 0.5 carries over.
        // The small bias keeps a sum just below a whole number from losing a particle to rounding.
        const int n = int(std::floor(rateCarry_ + 1e-4f));
        // The bias can push the difference slightly below zero, hence the clamp.
        rateCarry_ = std::max(0.0f, rateCarry_ - float(n));
        Emit(n);
        for (size_t j = 0; j < emission.bursts.size(); ++j) {
          const ParticleBurst& b = emission.bursts[j];
          int& done = burstCyclesDone_[j];
          while (done < std::max(b.cycles, 1)) {
            // With time 1, interval 0.5 and 3 cycles, the burst fires at 1, 1.5 and 2 seconds.
            const float at = b.time + float(done) * std::max(b.interval, 0.0f);
            // A burst fires in the step that reaches its time; one at the very end of the
            // cycle still belongs to it.
            if (!(at < t1 || (cycleEnds && at <= duration))) break;
            Emit(b.count);
            ++done;
          }
        }
      }
      cycleTime_ = t1;
      remaining -= step;
      if (cycleEnds) {
        if (main.loop) {
          cycleTime_ = 0.0f;
          std::fill(burstCyclesDone_.begin(), burstCyclesDone_.end(), 0);
        } else {
          cycleTime_ = duration;
          cycleEnded_ = true;
        }
      }
    }
  }
  // A finished run still counts as playing until its last particle is gone.
  if (playing_ && cycleEnded_ && particles_.empty()) playing_ = false;
}

Bounds ParticleSystem::localBounds() const {
  if (particles_.empty()) return Bounds();
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Particle& p : particles_) {
    const Vec3 pos = main.simulationSpace == ParticleSimulationSpace::World
                         ? transform().InverseTransformPoint(p.position)
                         : p.position;
    lo = glm::min(lo, pos - Vec3(p.size * 0.75f));
    hi = glm::max(hi, pos + Vec3(p.size * 0.75f));
  }
  return Bounds((lo + hi) * 0.5f, hi - lo);
}

Bounds ParticleSystem::bounds() const {
  if (main.simulationSpace == ParticleSimulationSpace::Local) return Renderer::bounds();
  if (particles_.empty()) return Bounds(transform().position(), Vec3(0.0f));
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Particle& p : particles_) {
    // Covers the quad at any rotation, since its corners lie about 0.707 of the size from the
    // centre.
    lo = glm::min(lo, p.position - Vec3(p.size * 0.75f));
    hi = glm::max(hi, p.position + Vec3(p.size * 0.75f));
  }
  return Bounds((lo + hi) * 0.5f, hi - lo);
}

void ParticleSystem::CollectDrawItems(const Camera& camera, RenderItemSink& sink) {
  const auto& mats = sharedMaterials();
  if (mats.empty() || !mats[0] || particles_.empty()) return;
  const Transform& cam = camera.transform();
  const Vec3 right = cam.right(), up = cam.up(), eye = cam.position();
  const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
  const Mat4 model = local ? transform().localToWorldMatrix() : Mat4(1.0f);

  struct Billboard {
    Vec3 pos;
    const Particle* p;
    float dist;
  };
  std::vector<Billboard> order;
  order.reserve(particles_.size());
  for (const Particle& p : particles_) {
    const Vec3 w = local ? Vec3(model * Vec4(p.position, 1.0f)) : p.position;
    // Depth along the view direction, not the distance to the eye.
    order.push_back({w, &p, glm::dot(w - eye, cam.forward())});
  }
  // Blended particles look right only back to front; additive ones do not care.
  if (mats[0]->blendMode() != BlendMode::Additive)
    std::sort(order.begin(), order.end(), [](const Billboard& a, const Billboard& b) { return a.dist > b.dist; });

  std::vector<Vec3> verts, norms;
  std::vector<Vec2> uvs;
  std::vector<Color> cols;
  std::vector<std::uint32_t> idx;
  const size_t n = order.size();
  verts.reserve(n * 4);
  norms.reserve(n * 4);
  uvs.reserve(n * 4);
  cols.reserve(n * 4);
  idx.reserve(n * 6);
  const Vec3 facing = -cam.forward();
  for (const Billboard& b : order) {
    const float h = b.p->size * 0.5f;
    Vec3 r = right, u = up;
    if (b.p->rotation != 0.0f) {
      const float a = b.p->rotation * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
      r = right * c + up * s;
      u = up * c - right * s;
    }
    const auto base = std::uint32_t(verts.size());
    // Corners go bottom-left, top-left, top-right, bottom-right, which the uvs and the two
    // triangles below rely on.
    verts.insert(verts.end(), {b.pos - (r + u) * h, b.pos + (u - r) * h, b.pos + (r + u) * h,
                               b.pos + (r - u) * h});
    uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    for (int k = 0; k < 4; ++k) {
      cols.push_back(b.p->color);
      norms.push_back(facing);
    }
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // Uvs and indices repeat the same pattern for each quad, so they change only with the number of
  // quads. The count has to be compared before SetVertices replaces the vertices.
  const bool sameCount = quads_.vertexCount() == int(verts.size());
  quads_.SetVertices(std::move(verts));
  quads_.SetNormals(std::move(norms));
  quads_.SetColors(std::move(cols));
  if (!sameCount) {
    quads_.SetUVs(std::move(uvs));
    quads_.SetTriangles(std::move(idx));
  }
  // The corners are already in world space, so the model matrix is the identity. The item points
  // at quads_, which the next call rewrites, so it must be drawn before then.
  sink.Add(quads_, 0, *mats[0], Mat4(1.0f));
}

std::unique_ptr<Component> ParticleSystem::Clone() const {
  // Copies settings only: the clone starts without particles, not playing, and with an unseeded
  // generator.
  auto c = std::make_unique<ParticleSystem>();
  c->CopyRendererSettings(*this);
  c->main = main;
  c->emission = emission;
  c->shape = shape;
  c->overLifetime = overLifetime;
  c->randomSeed = randomSeed;
  return c;
}

}  // namespace engine
