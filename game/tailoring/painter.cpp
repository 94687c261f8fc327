/*
 * Runs a tool's switch from press to release. Update starts a toggle routine, which waits before
 * SwitchOn but calls SwitchOff directly; those two keep emitter, particles, sound, vibration and
 * animation in step with on_. The heat gauge joins last, and on a burn it calls ResetPainter to
 * shut everything down.
 */
#include "game/tailoring/painter.h"

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/paint/decal_painter.h"
#include "engine/paint/paint_emitter.h"
#include "engine/paint/sphere_painter.h"
#include "engine/render/particle_system.h"
#include "engine/ui/event_system.h"
#include "game/services/haptic_manager.h"
#include "game/services/sound_manager.h"
#include "game/tailoring/iron_loader.h"
#include "game/tailoring/tool_step.h"

namespace game {

using namespace engine;

namespace {
bool PointerOverUI() {
  if (Input::touchCount() > 0) return EventSystem::IsPointerOverGameObject(Input::GetTouch(0).fingerId);
  return EventSystem::IsPointerOverGameObject();
}
}  // namespace

void Painter::Update() {
  if (PointerOverUI()) return;
  if (Input::GetMouseButtonDown(0)) {
    // Stopping the earlier routine first is what lets a quick release cancel a switch-on that is
    // still waiting.
    StopAllCoroutines();
    StartCoroutine(TogglePainter(true));
  } else if (Input::GetMouseButtonUp(0)) {
    StopAllCoroutines();
    StartCoroutine(TogglePainter(false));
  }
}

void Painter::OnDisable() {
  // A tool that leaves the scene (its step ended) must not leave its loop and vibration running.
  if (on_) SwitchOff();
}

void Painter::SetTargetTexture(const std::shared_ptr<PaintLayer>& layer) {
  if (SpherePainter* brush = spherePainter.get()) brush->SetTargetTexture(layer);
  if (DecalPainter* brush = decalPainter.get()) brush->SetTargetTexture(layer);
}

void Painter::ResetPainter() {
  StopAllCoroutines();
  // The finger may still be down here, but Update reacts to a new press only, so the tool stays
  // off until then.
  SwitchOff();
}

Routine Painter::TogglePainter(bool on) {
  if (!on) {
    SwitchOff();
    co_return;
  }
  co_await WaitForSeconds{kSwitchOnDelay};
  SwitchOn();
  if (ironLoaderScript) {
    co_await WaitForSeconds{kHeatDelay};
    // Heating starts one second after the press: 0.5 for the tool, then 0.5 more. A release in
    // between stops this routine before it gets here.
    if (IronLoader* loader = ironLoaderScript.get()) loader->isActivated = true;
  }
}

void Painter::SwitchOff() {
  on_ = false;
  if (HapticManager* haptics = HapticManager::instance.get()) haptics->StopContinousHaptic();
  if (PaintEmitter* emitter = painterScript.get()) emitter->SetEnabled(false);
  if (ParticleSystem* ps = particle.get()) ps->Stop();
  StopLoop();
  if (Animator* a = speedAnimator.get()) a->SetFloat("speed", 0.0f);
  // Halts the gauge but does not empty it, so the next press goes on from the heat already
  // reached.
  if (IronLoader* loader = ironLoaderScript.get()) loader->isActivated = false;
}

void Painter::SwitchOn() {
  on_ = true;
  if (Animator* hint = UIAnimator.get()) {
    hint->SetTrigger("out");
    // Dropping the reference makes the hint leave once; Printing::UndoPrint sets it again when the
    // panel returns.
    UIAnimator = nullptr;
  }
  if (HapticManager* haptics = HapticManager::instance.get()) haptics->StartContinousHaptic();
  if (PaintEmitter* emitter = painterScript.get()) emitter->SetEnabled(true);
  if (ParticleSystem* ps = particle.get()) ps->Play();
  if (ToolStep* step = stepScript.get()) step->OnToolSwitchedOn();
  if (Animator* a = speedAnimator.get()) a->SetFloat("speed", 1.0f);
  StartLoop();
}

void Painter::StartLoop() const {
  SoundManager* sound = SoundManager::instance.get();
  if (!sound) return;
  switch (painterType) {
    case PainterType::paint: sound->StartPainter(); break;
    case PainterType::print: sound->StartPrinter(); break;
    default: sound->StartSteamer(); break;
  }
}

// Must pick the same loop as StartLoop, so painterType should not change while the tool is on.
void Painter::StopLoop() const {
  SoundManager* sound = SoundManager::instance.get();
  if (!sound) return;
  switch (painterType) {
    case PainterType::paint: sound->StopPainter(); break;
    case PainterType::print: sound->StopPrinter(); break;
    default: sound->StopSteamer(); break;
  }
}

}  // namespace game
