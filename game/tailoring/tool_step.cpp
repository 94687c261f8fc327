/*
 * Prepares and winds up a step played with a hand-held tool. BeginToolStep applies the drag
 * limits, frames the camera, switches the garments' paint layer on and finally recentres the tool.
 * The step's focus is used as a child index for both the camera angles and the tool starts, so the
 * children of both parents must follow the order of that enum. EndToolStep only switches the layer
 * off; putting the tool away and wiping the layer are separate calls.
 */
#include "game/tailoring/tool_step.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/paint/paint_surface.h"
#include "game/flow/level_manager.h"
#include "game/flow/steps_manager.h"
#include "game/services/tweener.h"
#include "game/tailoring/follow_raycast.h"
#include "game/styling/free_movement_drag.h"

namespace game {

using namespace engine;

// Does nothing without a level. When the bubble's animator is the head animator itself, the second
// trigger is left out so that it is not set twice.
void TriggerHead(const char* trigger) {
  LevelManager* level = LevelManager::instance.get();
  if (!level) return;
  if (Animator* head = level->headAnim.get()) head->SetTrigger(trigger);
  // The face bubble over the model says the same, when the level has one.
  if (GameObject* model = level->characterObject.get())
    if (Transform* bubble = model->transform().Find("Reaction"))
      if (auto* face = bubble->gameObject().GetComponent<Animator>(); face && face != level->headAnim.get())
        face->SetTrigger(trigger);
}

// With three children, indices 0 to 2 are valid; index 3 is logged and gives null, and the callers
// then leave positions as they are.
Transform* ToolStep::FocusChild(Transform* parent, const char* what) const {
  const int index = static_cast<int>(camFocus);
  if (!parent || index < 0 || index >= parent->childCount()) {
    Log(gameObject().name + ": no " + what + " for framing " + std::to_string(index));
    return nullptr;
  }
  return &parent->GetChild(index);
}

void ToolStep::ChangeCameraAngle() {
  Transform* angle = FocusChild(cameraAnglesParent.get(), "camera angle");
  StepsManager* steps = StepsManager::instance.get();
  GameObject* cam = steps ? steps->GetCurrentStepCamera() : nullptr;
  if (!angle || !cam) return;
  cam->transform().SetPosition(angle->position());
  cam->transform().SetEulerAngles(angle->eulerAngles());
}

// The centre target takes only x and y from the start point; its z stays fixed at -0.626 whatever
// the focus.
void ToolStep::RecenterTool() {
  Transform* origin = FocusChild(toolOriginParent.get(), "tool start");
  if (!origin) return;
  const Vec3 p = origin->position();
  if (Transform* t = girlTarget.get()) t->SetPosition(p);
  if (Transform* t = girlCenterTarget.get()) t->SetPosition({p.x, p.y, -0.626f});
}

// A garment without the layer is only logged and the step still starts.
void ToolStep::BeginToolStep(int layer) {
  isDone = false;
  if (FreeMovementDrag* drag = toolTargetScript.get()) drag->SetMinMax(static_cast<int>(camFocus));
  ChangeCameraAngle();
  for (const auto& ref : objectsToAffect)
    if (GameObject* g = ref.get())
      if (!SetLayerEnabled(*g, layer, true)) Log(g->name + ": no paint layer " + std::to_string(layer));
  // The list's size decides, not the number of live garments: two entries with one of them empty
  // still leave the brush unaimed.
  if (objectsToAffect.size() == 1)
    if (GameObject* g = objectsToAffect[0].get()) TargetLayer(*g, layer);
  RecenterTool();
}

void ToolStep::EndToolStep(int layer) {
  for (const auto& ref : objectsToAffect)
    if (GameObject* g = ref.get()) SetLayerEnabled(*g, layer, false);
}

// The follower is switched off before the target moves, so that the two do not compete for its
// position.
void ToolStep::PutToolAway() {
  if (Tweener* tool = toolTweener.get()) tool->speed = 1.5f;
  Transform* target = toolTarget.get();
  if (!target) return;
  if (auto* follower = target->gameObject().GetComponent<FollowRaycast>()) follower->isActivated = false;
  if (Transform* out = toolTargetOutPos.get()) target->SetPosition(out->position());
}

namespace {
// Gives null for a garment without a paint surface or with too few layers. Only the upper bound is
// checked, so the layer must be 0 or more.
PaintLayer* LayerOf(GameObject& garment, int layer) {
  auto* surface = garment.GetComponent<PaintSurface>();
  return surface && layer < surface->layerCount() ? surface->layer(layer) : nullptr;
}
}  // namespace

bool ToolStep::SetLayerEnabled(GameObject& garment, int layer, bool on) {
  PaintLayer* l = LayerOf(garment, layer);
  if (!l) return false;
  l->SetEnabled(on);
  return true;
}

void ToolStep::ClearToolLayer(int layer) {
  for (const auto& ref : objectsToAffect)
    if (GameObject* g = ref.get())
      if (PaintLayer* l = LayerOf(*g, layer)) l->Clear();
}

}  // namespace game
