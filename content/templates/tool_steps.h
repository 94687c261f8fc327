#pragma once

// The level's steaming, smoothing and decoration steps with their tools, cameras, effects and
// step UI, and the model's reaction bubble that their verdicts play on.

#include "content/templates/templates.h"
#include "engine/core/game_object.h"

#include <memory>
#include <string>

#include "game/tailoring/camera_focus.h"

namespace engine {
class Animator;
class AnimatorController;
class Mesh;
class ParticleSystem;
class RectTransform;
class Texture2D;
}  // namespace engine
namespace game {
class FreeMovementDrag;
class Step;
class ToolStep;
class Tweener;
}  // namespace game

namespace content {

// The steamer step ("Ironing"): framings for every camera focus, the dragged rig with the
// steamer, its switch, heat gauge, fire and stars. The level's first garment is creased when
// the level starts (when the step is played) and ironed.
game::Step& AddIroningStep(const StepLists& lists, engine::Transform& model);
// The smoothing-iron step ("Smoothing"): the first garment's mesh is wrinkled when the step
// starts and the iron presses the wrinkles out; the step ends once it has been on the garment
// long enough.
game::Step& AddSmoothingStep(const StepLists& lists);
// The decoration choice ("Decorate"): four pieces for the front of the first garment, a row of
// buttons, and the customer's wish shown on the step's screen.
game::Step& AddDecorationStep(const StepLists& lists, engine::Transform& model);

// ---- shared by the tool steps --------------------------------------------------------------

// The rig of a hand-held tool, built under the step's object and wired into the step: camera
// framings and tool starts for every focus, the finger-dragged ray origin with the drag limits
// of each focus, the target that follows the garment's surface, the tool model easing after
// it, and the out position.
struct ToolRig {
  engine::GameObject* rayOrigin = nullptr;
  game::FreeMovementDrag* drag = nullptr;
  engine::Transform* target = nullptr;
  engine::GameObject* tool = nullptr;
  game::Tweener* tween = nullptr;
};
ToolRig AddToolRig(game::ToolStep& toolStep, const std::string& toolName, std::shared_ptr<engine::Mesh> mesh);
// A tool step's camera framing (the camera's position and where it looks).
struct ToolFraming {
  engine::Vec3 from, at;
};
ToolFraming FramingOf(game::CameraFocus focus);
// The framing that suits a garment (by the hanger it hangs on).
game::CameraFocus FocusFor(const std::string& garmentName);
// The level's first garment (the one the tools work on), once the level has been dressed.
engine::GameObject* FirstGarment();
// The step object's UI entry (the last one added).
engine::RectTransform& LastEntry(const StepLists& lists);
// Step screens sit over the play area: only their buttons may catch the finger, or the tools
// would think every press is on the UI.
void PassThrough(engine::RectTransform& rect);
// A soft round dot for particles.
std::shared_ptr<engine::Texture2D> SoftDot();
// A particle system that does not play on its own, with its texture (additive or alpha).
engine::ParticleSystem& Particles(const std::string& name, engine::Transform& parent,
                                  std::shared_ptr<engine::Texture2D> texture, bool additive);
// A burst of golden stars around a point.
engine::ParticleSystem& StarBurst(const std::string& name, engine::Transform& parent, int count);
// A hint that shrinks away (trigger "out"), for the first time a tool comes on.
std::shared_ptr<const engine::AnimatorController> HintOutController();
// A vertex-coloured model of the tool art.
engine::GameObject& Model(const std::string& name, engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh);

// A bubble above the model's head that shows a happy, sad or angry face on the triggers
// "happy", "sad" and "mad" (the level's head animator).
engine::Animator& AddReactionBubble(engine::Transform& model);

// The decoration a garment's customer asks for (index into DecorationNames()).
int WantedDecoration(std::string_view garmentName);

}  // namespace content
