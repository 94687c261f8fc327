/*
 * Keeps a process-wide list of living lights, which the constructor joins and the destructor
 * leaves, and picks the active ones from it on request.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {
namespace {
std::vector<Light*>& Registry() {
  static std::vector<Light*> all;
  return all;
}
}  // namespace

Light::Light() { Registry().push_back(this); }

Light::~Light() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Vec3 Light::direction() const { return transform().forward(); }

std::vector<Light*> Light::activeLights() {
  std::vector<Light*> out;
  for (Light* l : Registry())
    if (l->isActiveAndEnabled()) out.push_back(l);
  auto brightness = [](const Light* l) {
    // Intensity times the strongest channel: white at 0.5 scores 0.5 and pure red at 1 scores 1,
    // so the red light comes first.
    return l->intensity * std::max({l->color.r, l->color.g, l->color.b});
  };
  // A stable sort leaves equally bright lights in registration order, so ties do not swap places
  // between calls.
  std::stable_sort(out.begin(), out.end(),
                   [&](const Light* a, const Light* b) { return brightness(a) > brightness(b); });
  return out;
}

std::unique_ptr<Component> Light::Clone() const {
  auto c = std::make_unique<Light>();
  c->type = type;
  c->color = color;
  c->intensity = intensity;
  return c;
}

}  // namespace engine
