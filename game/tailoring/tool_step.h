#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/flow/step.h"
#include "game/tailoring/camera_focus.h"

namespace game {

class FreeMovementDrag;
class Tweener;

// The shared part of the steps played with a hand-held tool dragged over the garment (ironing,
// colouring, printing): the camera framing and drag limits of the step's focus, the tool rig
// recentred on the focus, the step's own texture layer of each garment switched on for the step,
// and the tool put away at the end. Each garment object of objectsToAffect carries the three
// paint layers (0 print, 1 steam, 2 colour).
class ToolStep : public Step {
 public:
  std::vector<engine::Ref<engine::GameObject>> objectsToAffect;
  engine::Ref<engine::Transform> cameraAnglesParent;
  CameraFocus camFocus = CameraFocus::wholeBody;
  engine::Ref<engine::Transform> toolTarget;
  engine::Ref<engine::Transform> toolTargetOutPos;
  engine::Ref<Tweener> toolTweener;
  engine::Ref<FreeMovementDrag> toolTargetScript;
  engine::Ref<engine::Transform> toolOriginParent;
  engine::Ref<engine::Transform> girlTarget, girlCenterTarget;
  bool blink = false;
  float floatLerper = 0.0f;
  bool isDone = false;

  // The current step camera takes the pose of the focus's framing.
  void ChangeCameraAngle();
  // The tool rig goes back to the focus's start position.
  void RecenterTool();
  // Called by the tool switch each time the tool comes on; colouring and printing react here.
  virtual void OnToolSwitchedOn() {}

 protected:
  // Start of a tool step: drag limits and framing of the focus, the step's layer switched on,
  // the brush aimed at it when there is one garment, and the tool recentred.
  void BeginToolStep(int layer);
  // The step's layer switched off again on every garment.
  void EndToolStep(int layer);
  // The follower lets go and the tool glides to its out position.
  void PutToolAway();
  // Switches layer `layer` of every garment; true when the garment has that layer.
  static bool SetLayerEnabled(engine::GameObject& garment, int layer, bool on);
  // Wipes the step's layer on every garment (its pixels and GPU copies go until painted again).
  void ClearToolLayer(int layer);
  // Aims the step's brush at a garment's layer (only with one garment to affect).
  virtual void TargetLayer(engine::GameObject& /*garment*/, int /*layer*/) {}
  // The transform child `camFocus` of `parent`, or null (with a log line) when it is missing.
  engine::Transform* FocusChild(engine::Transform* parent, const char* what) const;
};

// Fires a trigger ("happy", "sad", "mad") on the level model's head animator and on its face
// bubble ("Reaction" under the model), when they are there.
void TriggerHead(const char* trigger);

}  // namespace game
