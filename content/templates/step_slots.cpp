/*
 * Builds the scene objects that a sequence of steps hangs on, then adds slots to it one at a time.
 * The sequencer creates separate parents for steps, cameras and step UI and hands them out as
 * StepLists. A slot appends one child to each of the three, so the same index finds a step, its
 * camera and its UI. Callers may take the last UI child as theirs only straight after adding the
 * slot.
 */
#include "content/templates/templates.h"
#include "content/ui/ui_builder.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/sprites.h"
#include "game/flow/steps_manager.h"

namespace content {

using namespace engine;
using namespace content::ui;

Sequencer MakeSequencer(GameObject& root) {
  GameObject& sequencer = GameObject::Create("Sequencer", &root.transform());
  auto& steps = sequencer.AddComponent<game::StepsManager>();
  GameObject& stepParent = GameObject::Create("Steps", &sequencer.transform());
  GameObject& cameraParent = GameObject::Create("Cameras", &sequencer.transform());
  Canvas& canvas = MakeCanvas("CanvasStep", &root.transform(), 1);
  steps.stepParent = stepParent;
  steps.cameraParent = cameraParent;
  steps.stepUI = canvas.gameObject();
  return {steps, StepLists{&stepParent.transform(), &cameraParent.transform(), &canvas.transform()}};
}

GameObject& AddStepSlot(const StepLists& lists, const std::string& name, Vec3 cameraPosition, Vec3 lookAt,
                        const std::string& hint) {
  GameObject& step = GameObject::Create(name, lists.steps);
  step.SetActive(false);

  GameObject& cam = GameObject::Create(name + "Camera", lists.cameras);
  cam.transform().localPosition = cameraPosition;
  // LookAt wants a world point, so a target given in the camera parent's space is converted first.
  cam.transform().LookAt(cam.transform().parent() ? cam.transform().parent()->TransformPoint(lookAt) : lookAt);
  cam.AddComponent<VirtualCamera>().priority = 10;

  RectTransform& entry = MakeStretched(name + "UI", *lists.ui);
  entry.gameObject().SetActive(false);
  if (!hint.empty()) {
    RectTransform& pill = MakeRect("Hint", entry, {0.5f, 0.12f}, {0, 0}, {760, 120});
    AddImage(pill, Sprites::RoundedRect(48), Color(1, 1, 1, 0.88f));
    AddText(MakeStretched("Label", pill), hint, 44, palette::ink);
    pill.gameObject().GetComponent<UIImage>()->raycastTarget = false;
  }
  return step;
}

}  // namespace content
