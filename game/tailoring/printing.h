#pragma once

#include <memory>
#include <vector>

#include "game/tailoring/tool_step.h"

namespace engine {
class Animator;
class PaintEmitter;
class Renderer;
class SpherePainter;
class Texture2D;
class UIImage;
}  // namespace engine

namespace game {

class Painter;

// The print step: a hint shows the wanted pattern, the pattern buttons load the roller, and
// holding the finger on the garment rolls the pattern onto its print layer. Once the roller has
// come on the confirm button shows; undo wipes the print and hides it again. Confirming judges
// the pattern selected at that moment: a wrong one makes the model sad and counts two.
class Printing : public ToolStep {
 public:
  static constexpr int kLayer = 0;  // the print layer

  std::vector<std::shared_ptr<engine::Texture2D>> texture;  // one per pattern button
  std::int32_t correctIndex = 0;
  // The roller's brush; its blend texture carries the pattern.
  engine::Ref<engine::SpherePainter> painterScript;
  engine::Ref<engine::Renderer> toolRenderer;  // the roller's drum; optional
  engine::Ref<engine::UIImage> tipImage;
  engine::Ref<engine::Transform> groupSelectorParent;
  engine::Ref<engine::GameObject> confirmationButton;
  // The pattern panel: "in" shows it, "out" hides it.
  engine::Ref<engine::Animator> UIAnimator;
  engine::Ref<Painter> painter;  // the roller's switch
  // Painted once, wipes the whole print layer.
  engine::Ref<engine::PaintEmitter> undoPrinter;
  std::int32_t currentIndex = 0;

  void OnStepStart() override;
  void OnStepEnd() override;
  // A pattern button: the roller takes pattern `index`.
  void ChangeDecal(int index);
  void UndoPrint();
  void Confirm();
  void ShowConfirmationButton();
  engine::Routine DoneRoutine();
  // Authored but never started.
  engine::Routine BlinkRoutine();

  void OnToolSwitchedOn() override { ShowConfirmationButton(); }

 protected:
  void TargetLayer(engine::GameObject& garment, int layer) override;
};

}  // namespace game
