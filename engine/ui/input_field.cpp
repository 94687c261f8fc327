/*
 * Edits a text value from keyboard input while the field has focus, and draws its blinking caret.
 * Selecting the field activates it; Update then gathers the frame's typing into a copy and passes
 * it to SetText, which cleans it, stores it, refreshes the label and notifies. Deselecting,
 * disabling, loss of interactability or an ending key leads to DeactivateInputField, which fires
 * onEndEdit. InputCaret sits on the text's object and reads the caret position from that text's
 * layout.
 */
#include "engine/ui/input_field.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"

namespace engine {

bool InputField::IsTextInputWanted() {
  UISystem* ui = UISystem::Find();
  return ui && ui->focusedField() && ui->focusedField()->isFocused();
}

void InputField::SetText(const std::string& v, bool notify) {
  std::u32string chars = DecodeUtf8(v);
  if (lineType == LineType::SingleLine) std::erase(chars, U'\n');
  // The limit counts code points, not bytes, and 0 or less means none: with a limit of 3, "héllo"
  // becomes "hél", which is 4 bytes.
  if (characterLimit > 0 && chars.size() > size_t(characterLimit)) chars.resize(size_t(characterLimit));
  std::string clean = EncodeUtf8(chars);
  // Compares after cleaning, so typing past the limit changes nothing and notifies no one.
  if (clean == text.get()) return;
  text.Store(clean);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text.get());
}

void InputField::Start() { UpdateLabel(); }

void InputField::UpdateLabel() {
  if (Text* t = textComponent.get()) {
    t->supportRichText = false;
    t->text = text;
  }
  if (Graphic* p = placeholder.get()) p->SetEnabled(text->empty());
  applied_ = true;
}

bool InputField::caretVisible() const {
  if (!focused_) return false;
  if (caretBlinkRate <= 0.0f) return true;
  // A rate of 0.5 gives a period of 2 seconds, with the caret shown for the first. Unscaled time
  // keeps it blinking when game time is stopped.
  const double period = 1.0 / caretBlinkRate;
  const double phase = std::fmod(Time::unscaledTimeAsDouble - focusTime_, period);
  return phase < period * 0.5;
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable() || !isActiveAndEnabled()) return;
  focused_ = true;
  focusTime_ = Time::unscaledTimeAsDouble;
  if (Engine::Current()) UISystem::Get().SetFocusedField(this);
  if (Text* t = textComponent.get()) {
    // A caret left from an earlier focus is reused, so refocusing does not pile up components.
    InputCaret* caret = t->GetComponent<InputCaret>();
    if (!caret) caret = &t->gameObject().AddComponent<InputCaret>();
    caret->field = this;
    caret->raycastTarget = false;
  }
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before anything else is called, so a nested call returns at once and onEndEdit fires
  // once per edit.
  focused_ = false;
  if (UISystem* ui = UISystem::Find(); ui && ui->focusedField() == this) ui->SetFocusedField(nullptr);
  onEndEdit.Invoke(text.get());
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  Selectable::Update();
  if (!applied_) UpdateLabel();
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  std::string next = text;
  for (char32_t c : DecodeUtf8(Input::inputString())) {
    // Control characters never come in as text; new lines only in multi-line fields.
    if (c < 0x20 || c == 0x7F) continue;
    AppendUtf8(next, c);
  }
  // Runs after the typed characters, so it removes the newest one, and takes all the bytes of its
  // code point.
  if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty())
    next.resize(next.size() - LastCodePointLength(next));
  bool end = Input::GetKeyDown(KeyCode::Escape);
  if (Input::GetKeyDown(KeyCode::Return)) {
    if (lineType == LineType::MultiLineNewline)
      next.push_back('\n');
    else
      end = true;
  }
  // The frame's changes are stored before the edit ends, so onValueChanged comes before onEndEdit.
  if (next != text.get()) {
    SetText(next, true);
    focusTime_ = Time::unscaledTimeAsDouble;  // the caret shows right after typing
  }
  if (end) {
    // Ending the edit also drops the selection, so the next press on the field focuses it again.
    if (UISystem* ui = UISystem::Find(); ui && ui->selected() == &gameObject()) ui->SetSelected(nullptr);
    DeactivateInputField();
  }
}

bool InputCaret::StateChanged() {
  InputField* f = field.get();
  auto* t = GetComponent<Text>();
  const bool visible = f && t && f->caretVisible();
  Vec2 pos(0.0f);
  float height = 0.0f;
  if (visible) {
    const TextLayout& l = t->layout();
    pos = l.caret;
    height = l.caretHeight;
  }
  // Each blink flips visible and so triggers a rebuild. While hidden, position and height are held
  // at zero, so text moving underneath causes none.
  return Track(last_, {visible, pos, height, f ? f->caretColor : Color(), f ? f->caretWidth : 0.0f});
}

void InputCaret::OnPopulateMesh(UIMesh& mesh, const Rect&, const MeshContext&) {
  // Relies on UpdateMesh calling StateChanged first, which fills last_ for this frame.
  auto [visible, pos, height, c, width] = last_;
  if (!visible) return;
  // The caret spans the line from a little below the baseline to the top of the glyphs.
  const float descent = height * 0.2f;
  mesh.SetTexture(nullptr);
  // With height 20 the quad runs from 4 below the baseline to 16 above it.
  mesh.AddQuad({pos.x, pos.y - descent, width, height}, {0, 0, 1, 1}, c);
}

}  // namespace engine
