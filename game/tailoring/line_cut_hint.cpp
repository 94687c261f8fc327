#include "game/tailoring/line_cut_hint.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/cursor.h"
#include "game/tailoring/line_follower.h"

namespace game {

using namespace engine;

namespace {

// A rect's span on screen along one axis.
struct Span {
  float lo = 0.0f, hi = 0.0f;
  float size() const { return hi - lo; }
};

Span ScreenSpan(const RectTransform& r, int axis) {
  const auto c = r.GetWorldCorners();
  Span s{c[0][axis], c[0][axis]};
  for (const Vec3& p : c) s.lo = std::min(s.lo, p[axis]), s.hi = std::max(s.hi, p[axis]);
  return s;
}

const RectTransform* PanelOf(const RectTransform* r) {
  return r ? dynamic_cast<const RectTransform*>(r->parent()) : nullptr;
}

}  // namespace

void LineCutHint::Show(LineFollower& line) {
  line_ = line;
  swipe_ = line._swipe;
  if (Text* t = label.get()) t->text = swipe_ ? swipeText : holdText;
  if (Cursor* h = hand.get()) {
    h->_state = swipe_ ? CursorState::SlideHold : CursorState::Hold;
    if (Animator* a = h->GetComponent<Animator>()) a->SetTrigger(CursorStateName(h->_state));
    // The first line's hand appears by itself after its delay; a later one comes back at once.
    if (started_ && !handOut_) h->SetVisible(true, true);
  }
  started_ = true;
  handOut_ = true;
  Place(LineOnScreen());
}

LineCutHint::OnScreen LineCutHint::LineOnScreen() const {
  OnScreen s;
  const LineFollower* line = line_.get();
  const Camera* cam = Camera::main();
  if (!line || !cam) return s;
  for (const Vec3& p : line->positions()) {
    const Vec3 at = cam->WorldToScreenPoint(p);
    if (at.z <= 0.0f) continue;  // behind the camera
    if (!s.valid) s = {at.y, at.y, at.x, true};
    s.minY = std::min(s.minY, at.y);
    s.maxY = std::max(s.maxY, at.y);
    s.maxX = std::max(s.maxX, at.x);
  }
  return s;
}

void LineCutHint::Place(const OnScreen& line) {
  if (!line.valid) return;
  // Clear of the line by a fingertip's width or so, at any screen size.
  const float margin = 0.04f * float(Screen::height);
  if (RectTransform* p = pill.get())
    if (const RectTransform* panel = PanelOf(p)) {
      const Span area = ScreenSpan(*panel, 1);
      // Where the pill would be at the low spot, measured from where it is now.
      const Span now = ScreenSpan(*p, 1);
      const float shift = (lowAnchorY - p->anchorMin.y) * area.size();
      const bool lineIsLow = line.minY - margin < now.hi + shift && line.maxY + margin > now.lo + shift;
      p->anchorMin.y = p->anchorMax.y = lineIsLow ? highAnchorY : lowAnchorY;
    }
  // The hand: beside the line's right end and above it, so its gesture never hides the line.
  if (Cursor* h = hand.get())
    if (auto* r = dynamic_cast<RectTransform*>(&h->transform()))
      if (const RectTransform* panel = PanelOf(r)) {
        const Span across = ScreenSpan(*panel, 0), up = ScreenSpan(*panel, 1);
        if (across.size() <= 0.0f || up.size() <= 0.0f) return;
        const float x = (line.maxX - across.lo) / across.size() + 0.08f;
        const float y = (line.maxY + 0.1f * float(Screen::height) - up.lo) / up.size();
        r->anchorMin = r->anchorMax = Vec2(std::clamp(x, 0.15f, 0.85f), std::clamp(y, 0.2f, 0.85f));
      }
}

void LineCutHint::LateUpdate() {
  LineFollower* line = line_.get();
  if (!line) return;
  // Placed every frame: the camera may still be gliding to the step when the line starts.
  Place(LineOnScreen());
  if (handOut_ && line->_value >= handLeavesAt) {
    handOut_ = false;
    if (Cursor* h = hand.get()) h->SetVisible(false, false);
  }
}

}  // namespace game
