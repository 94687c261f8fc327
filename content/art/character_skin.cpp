// Skin tones and the skin material.

#include <array>
#include <mutex>
#include <string>

#include "content/art/canvas.h"
#include "content/art/character_parts.h"
#include "engine/core/log.h"

namespace content {
namespace {

// Light to deep, warm and cool undertones alternating a little so neighbours read apart.
constexpr std::array<std::array<int, 3>, kSkinCount> kTones{{
    {250, 222, 204},
    {241, 200, 172},
    {226, 178, 142},
    {205, 150, 112},
    {178, 122, 88},
    {146, 96, 66},
    {112, 72, 50},
    {82, 52, 38},
}};

bool ValidSkin(int i) {
  return i >= 1 && i <= kSkinCount;
}

// The tone with a soft mottling, so large areas of skin do not look like plastic.
std::shared_ptr<engine::Texture2D> SkinBase(int skinIndex) {
  const Color tone = SkinTone(skinIndex);
  Canvas c(64, 64, tone);
  c.Apply([&](int x, int y, const Color& p) {
    // The 64 pixels over 16 make 4 noise units across the tile, matching the 4 passed on, so the
    // pattern meets itself when the texture repeats.
    const float n = PeriodicFbm(float(x) / 16.0f, float(y) / 16.0f, 4, 3, 11 + skinIndex) - 0.5f;
    const float k = 1.0f + n * 0.06f;
    // Red swings most and blue least, so the mottling shifts warmth as well as brightness: n = 0.5
    // raises red by 3% but blue by only 2%.
    return Color(p.r * k, p.g * (1.0f + n * 0.05f), p.b * (1.0f + n * 0.04f), 1.0f);
  });
  auto t = c.ToTexture(engine::TextureWrapMode::Repeat);
  t->name = "SkinBase" + std::to_string(skinIndex);
  return t;
}

}  // namespace

// Out of range falls back to tone 1, which is valid, so the recursion stops after one step.
Color SkinTone(int skinIndex) {
  if (!ValidSkin(skinIndex)) return SkinTone(1);
  const auto& t = kTones[size_t(skinIndex - 1)];
  return Color::FromBytes(t[0], t[1], t[2]);
}

// Also falls back to tone 1, before the index reaches the cache array, so callers always get a
// tone rather than null.
std::shared_ptr<engine::Texture2D> SkinBaseTexture(int skinIndex) {
  static std::array<std::shared_ptr<engine::Texture2D>, kSkinCount> cache;
  static std::mutex mutex;
  if (!ValidSkin(skinIndex)) skinIndex = 1;
  std::lock_guard lock(mutex);
  auto& slot = cache[size_t(skinIndex - 1)];
  if (!slot) slot = SkinBase(skinIndex);
  return slot;
}

std::shared_ptr<engine::Material> SkinMaterial(int skinIndex) {
  static std::array<std::shared_ptr<engine::Material>, kSkinCount> cache;
  static std::mutex mutex;
  if (!ValidSkin(skinIndex)) {
    engine::Log("SkinMaterial: no skin " + std::to_string(skinIndex) + " (1.." +
                std::to_string(kSkinCount) + ")");
    return nullptr;
  }
  // Fetched before this function's own lock is taken, so the two mutexes are never held together.
  auto base = SkinBaseTexture(skinIndex);
  std::lock_guard lock(mutex);
  auto& slot = cache[size_t(skinIndex - 1)];
  if (!slot) {
    // One material per tone, shared by every caller: a texture or value set on it later shows
    // wherever that tone is used.
    slot = engine::Material::Create(engine::shaders::kSkin, "Skin" + std::to_string(skinIndex));
    slot->SetTexture("_texture2D", base);
    // White, because the tone is already in the texture and a second tint would darken it.
    slot->SetColor("_BaseColor", Color::white());
    slot->SetFloat("_Smoothness", 0.25f);
  }
  return slot;
}

}  // namespace content
