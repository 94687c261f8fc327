#include "game/tailoring/ironing.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/paint/decal_painter.h"
#include "engine/paint/paint_surface.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/slider.h"
#include "game/flow/play_journal.h"
#include "game/flow/steps_manager.h"
#include "game/services/sound_manager.h"

namespace game {

using namespace engine;

void Ironing::OnStepStart() {
  Step::OnStepStart();
  BeginToolStep(kLayer);
  if (objectsToAffect.empty())
    Log(gameObject().name + ": nothing to iron");
  else
    // Every garment needs its own share of moving contact.
    progressSpeed /= float(objectsToAffect.size());
  SetProgress(0.0f);
}

void Ironing::OnStepEnd() {
  EndToolStep(kLayer);
  // Once done, the smooth normal map carries the result: the steam paint under it is hidden
  // for good and would only hold its pixels (and their GPU copies) until the level ends.
  if (isDone && doneTexture) ClearToolLayer(kLayer);
  Step::OnStepEnd();
}

void Ironing::TargetLayer(GameObject& garment, int layer) {
  DecalPainter* brush = painterScript.get();
  auto* surface = garment.GetComponent<PaintSurface>();
  if (brush && surface) brush->SetTargetTexture(surface->sharedLayer(layer));
}

void Ironing::SetProgress(float value) {
  progress_ = value;
  if (Slider* slider = progressSlider.get()) slider->value = value;
}

void Ironing::Update() {
  const Vec3 pointer = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) lastMousePos = pointer;
  if (Input::GetMouseButton(0) && !isDone) {
    const Vec3 moved = pointer - lastMousePos;
    if (glm::dot(moved, moved) >= 1e-10f && activated) {
      SetProgress(progress_ + progressSpeed * (Time::deltaTime * 0.5f));
      if (progress_ >= kDoneAt && !isDone) {
        isDone = true;  // at once, so the routine starts only once
        StartCoroutine(DoneRoutine());
      }
    }
  }
  lastMousePos = pointer;
}

Routine Ironing::DoneRoutine() {
  if (SoundManager* sound = SoundManager::instance.get()) sound->TriggerSound(0);
  isDone = true;
  PlayJournal::Verdict("green");
  if (ParticleSystem* stars = starFX.get()) stars->Play();
  for (const auto& ref : objectsToAffect)
    if (GameObject* g = ref.get())
      if (auto* renderer = g->GetComponent<Renderer>())
        if (doneTexture) renderer->material()->SetTexture("_BumpMap", doneTexture);
  PutToolAway();
  TriggerHead("happy");
  co_await WaitForSeconds{2.0f};
  if (StepsManager* steps = StepsManager::instance.get()) steps->NextStep();
}

Routine Ironing::BlinkRoutine() { co_return; }

}  // namespace game
