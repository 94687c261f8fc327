/*
 * Recolours one garment part during its turn in the step. SetupClotheChanger opens the turn by
 * storing the step in triggererScript, which ChangeColor and ExitClotheChanger both require;
 * Finish closes it and calls back into the step, which picks the next part.
 */
#include "game/tailoring/color_changer.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/flow/play_journal.h"
#include "game/tailoring/clothes_color_changer.h"

namespace game {

using namespace engine;

void ColorChanger::Start() {
  // The arrow shows only while the step has made this part the active one.
  if (GameObject* a = arrow.get(); a && !triggererScript) a->SetActive(false);
}

void ColorChanger::SetupClotheChanger(ClothesColorChanger& step) {
  triggererScript = step;
  shaderParameter = shaderType == ShaderType::ColorShader ? "_Color" : "_BaseColor";
  if (GameObject* a = arrow.get()) a->SetActive(true);
}

void ColorChanger::ChangeColor(const Color& c) {
  if (isDone_ || !triggererScript) return;  // only the active part takes colours
  if (Renderer* r = rendererToChangeColor.get()) {
    auto materials = r->materials();
    if (materialIndex >= 0 && materialIndex < int(materials.size()) && materials[size_t(materialIndex)])
      materials[size_t(materialIndex)]->SetColor(shaderParameter, c);
    else
      Log(gameObject().name + ": no material " + std::to_string(materialIndex));
  }
  if (ParticleSystem* fx = colorChangeFX.get()) fx->Play();
  const Vec4 d = Vec4(c.r - correctColor.r, c.g - correctColor.g, c.b - correctColor.b, c.a - correctColor.a);
  // The squared distance over all four channels, alpha included, must stay under 1e-10, so the
  // colours may differ by about 0.00001. A single channel off by 1/255 gives about 0.000015 and
  // already fails.
  const bool correct = glm::dot(d, d) < 1e-10f;
  Log(std::string("Is correct : ") + (correct ? "True" : "False"));
  if (correct) {
    PlayJournal::Verdict("green");
    Finish();
  }
}

void ColorChanger::ExitClotheChanger() {
  if (isDone_ || !triggererScript) return;
  PlayJournal::Verdict("yellow");  // left as it was
  Finish();
}

void ColorChanger::Finish() {
  if (GameObject* a = arrow.get()) a->SetActive(false);
  // Must be set before CheckIfDone below, which looks for the first part not done and would
  // otherwise hand the turn straight back to this one.
  isDone_ = true;
  if (ClothesColorChanger* step = triggererScript.get()) step->CheckIfDone();
}

}  // namespace game
