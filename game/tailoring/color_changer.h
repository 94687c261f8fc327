#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace engine {
class ParticleSystem;
class Renderer;
}  // namespace engine

namespace game {

class ClothesColorChanger;

enum class ShaderType : std::int32_t { BaseColorShader = 0, ColorShader = 1 };

// One garment part of the direct recolouring step. While it is the active part its arrow shows;
// it is done when it gets exactly the wanted colour, or when the player leaves it as it is.
class ColorChanger : public engine::Component {
 public:
  engine::Ref<engine::Renderer> rendererToChangeColor;
  ShaderType shaderType = ShaderType::BaseColorShader;
  std::int32_t materialIndex = 0;
  engine::Color correctColor = engine::Color::white();
  engine::Ref<engine::ParticleSystem> colorChangeFX;
  engine::Ref<engine::GameObject> arrow;
  engine::Ref<ClothesColorChanger> triggererScript;
  std::string shaderParameter;

  bool IsDone() const { return isDone_; }
  // Makes this the active part of `step`.
  void SetupClotheChanger(ClothesColorChanger& step);
  // The colour control: the part takes colour `c`; an exact match finishes it.
  void ChangeColor(const engine::Color& c);
  // Leaves the part as it is.
  void ExitClotheChanger();

 protected:
  void Start() override;

 private:
  void Finish();
  bool isDone_ = false;
};

}  // namespace game
