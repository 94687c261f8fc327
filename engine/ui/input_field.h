#pragma once

#include <string>
#include <tuple>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/property.h"
#include "engine/ui/selectable.h"

namespace engine {

class Text;

// A one-line (or multi-line) text entry. Pressing it focuses it; while focused it takes the
// engine input's typed text (the platform runs SDL text input while IsTextInputWanted() is
// true), Backspace deletes the last character, Return ends the edit (a new line in multi-line
// fields), Escape ends it too, and pressing anywhere else ends it. `textComponent` shows the
// text as typed (tags are not interpreted); `placeholder` shows while the text is empty.
class InputField : public Selectable {
 public:
  enum class LineType { SingleLine, MultiLineNewline };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  // Assigning replaces the text (cut to characterLimit) and notifies onValueChanged.
  Property<std::string> text{"", [this](const std::string& v) { SetText(v, true); }};
  // Most characters (code points) kept; 0 for no limit.
  int characterLimit = 0;
  LineType lineType = LineType::SingleLine;
  Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
  float caretWidth = 3.0f;      // canvas units
  float caretBlinkRate = 1.7f;  // blinks per second
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  void SetTextWithoutNotify(const std::string& v) { SetText(v, false); }
  // Whether the caret shows at this moment (it blinks while focused).
  bool caretVisible() const;

  // True while a field of the current engine is focused.
  static bool IsTextInputWanted();

  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void Start() override;
  void OnDisable() override;
  void Update() override;

 private:
  void SetText(const std::string& v, bool notify);
  void UpdateLabel();

  bool focused_ = false;
  double focusTime_ = 0.0;
  bool applied_ = false;
};

// The caret of an input field, drawn over its text component (added there when the field first
// takes focus).
class InputCaret : public Graphic {
 public:
  Ref<InputField> field;

 protected:
  void OnPopulateMesh(UIMesh& mesh, const Rect& rect, const MeshContext& context) override;
  bool StateChanged() override;

 private:
  std::tuple<bool, Vec2, float, Color, float> last_{};
};

}  // namespace engine
