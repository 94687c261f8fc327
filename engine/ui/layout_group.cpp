/*
 * Works out how much room a row or column of children needs and places them inside the group's
 * rect. LayoutChildren picks the children, ChildSizes gives each one's min, preferred and flexible
 * size, and Totals combines these into the sizes the group reports for itself. ArrangeChildren
 * uses the same totals to turn the real rect into one slot per child, then writes the result
 * through SetChildAlongAxis.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Fraction of spare room that goes before the content: axis 0 from the left, axis 1 from the top.
float AlignFraction(TextAnchor a, int axis) {
  const Vec2 f = TextAnchorFraction(a);
  return axis == 0 ? f.x : 1.0f - f.y;
}

float PaddingStart(const RectOffset& p, int axis) { return axis == 0 ? p.left : p.top; }
float PaddingTotal(const RectOffset& p, int axis) { return axis == 0 ? p.horizontal() : p.vertical(); }
float SizeOf(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

}  // namespace

// Keeps sibling order. The pointers are not owned, so a list is good only while the children
// exist.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  Transform& self = transform();
  for (int i = 0; i < self.childCount(); ++i) {
    Transform& child = self.GetChild(i);
    auto* rt = dynamic_cast<RectTransform*>(&child);
    if (!rt || !child.gameObject().activeSelf() || LayoutUtility::IgnoresLayout(*rt)) continue;
    out.push_back(rt);
  }
  return out;
}

// Both anchors go to the left or top edge, so sizeDelta becomes the full size and the offset no
// longer depends on the parent's size. Local y grows upwards, hence the negation: pos 10, size 40
// and pivot 0.5 give an anchoredPosition.y of -30.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  if (axis == 0) {
    child.anchorMin.x = child.anchorMax.x = 0.0f;
    child.sizeDelta.x = size;
    child.anchoredPosition.x = pos + size * child.pivot.x;
  } else {
    child.anchorMin.y = child.anchorMax.y = 1.0f;
    child.sizeDelta.y = size;
    child.anchoredPosition.y = -(pos + size * (1.0f - child.pivot.y));
  }
}

float LayoutGroup::StartOffset(int axis, float required, const Rect& rect) const {
  // Content longer than the room makes this negative, so centred content sticks out equally at
  // both ends. With a 200 rect, padding 10 on each side and 100 required, 80 is left and centred
  // content starts at 50.
  const float surplus = SizeOf(rect, axis) - required - PaddingTotal(padding, axis);
  return PaddingStart(padding, axis) + surplus * AlignFraction(childAlignment, axis);
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(
    RectTransform& child, int axis) const {
  Sizes s;
  if (controls(axis)) {
    s.min = LayoutUtility::GetMinSize(child, axis);
    s.preferred = LayoutUtility::GetPreferredSize(child, axis);
    s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
  } else {
    // An uncontrolled child has equal min and preferred, so it never gets squeezed. sizeDelta
    // stands for its full size once the anchors coincide, as SetChildAlongAxis leaves them.
    s.min = s.preferred = child.sizeDelta[axis];
  }
  // A weight of at least 1 lets children with no flexible size share spare room equally; a larger
  // weight of their own is kept.
  if (expands(axis)) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
  const bool mainAxis = axis == (vertical_ ? 1 : 0);
  const auto children = LayoutChildren();
  Sizes t;
  for (RectTransform* child : children) {
    const Sizes s = ChildSizes(*child, axis);
    if (mainAxis) {
      t.min += s.min;
      t.preferred += s.preferred;
      t.flexible += s.flexible;
    } else {
      // Across the stacking direction children do not add up: the largest one decides.
      t.min = std::max(t.min, s.min);
      t.preferred = std::max(t.preferred, s.preferred);
      t.flexible = std::max(t.flexible, s.flexible);
    }
  }
  // The size check also keeps the unsigned size() - 1 from wrapping round when there are no
  // children.
  if (mainAxis && children.size() > 1) {
    const float gaps = spacing * float(children.size() - 1);
    t.min += gaps;
    t.preferred += gaps;
  }
  // Padding is part of the totals from here on, so callers compare them with the full rect size,
  // not the inner one.
  const float pad = PaddingTotal(padding, axis);
  t.min += pad;
  t.preferred = std::max(t.preferred + pad, t.min);
  return t;
}

void HorizontalOrVerticalLayoutGroup::ArrangeChildren(RectTransform& /*self*/, const Rect& rect) {
  auto children = LayoutChildren();
  // Changes which child comes first along the main axis; on the cross axis each child is placed
  // independently of the others.
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  for (int axis = 0; axis < 2; ++axis) {
    const float size = SizeOf(rect, axis);
    const float inner = size - PaddingTotal(padding, axis);
    const float align = AlignFraction(childAlignment, axis);
    if (axis != (vertical_ ? 1 : 0)) {
      for (RectTransform* child : children) {
        const Sizes s = ChildSizes(*child, axis);
        if (controls(axis)) {
          const float required = std::clamp(inner, s.min, s.flexible > 0.0f ? size : s.preferred);
          SetChildAlongAxis(*child, axis, StartOffset(axis, required, rect), required);
        } else {
          const float own = child->sizeDelta[axis];
          SetChildAlongAxis(*child, axis, StartOffset(axis, own, rect), own);
        }
      }
      continue;
    }
    // Main axis: shrink from preferred towards min when short of room, hand spare room to the
    // flexible children, and align the whole run when nothing takes the spare room.
    const Sizes totals = Totals(axis);
    float pos = PaddingStart(padding, axis);
    float minToPreferred = 1.0f;
    float perFlexible = 0.0f;
    // For example, size 250 with total min 100 and preferred 300 gives 0.75, so a child with min
    // 50 and preferred 100 gets a slot of 87.5.
    if (size < totals.preferred) {
      minToPreferred = totals.preferred > totals.min
                           ? std::clamp((size - totals.min) / (totals.preferred - totals.min), 0.0f, 1.0f)
                           : 0.0f;
    } else if (totals.flexible > 0.0f) {
      perFlexible = (size - totals.preferred) / totals.flexible;
    } else {
      // StartOffset accounts for the padding itself, so it is taken out of the total first to
      // avoid counting it twice.
      pos = StartOffset(axis, totals.preferred - PaddingTotal(padding, axis), rect);
    }
    for (RectTransform* child : children) {
      const Sizes s = ChildSizes(*child, axis);
      const float slot = s.min + (s.preferred - s.min) * minToPreferred + s.flexible * perFlexible;
      if (controls(axis)) {
        SetChildAlongAxis(*child, axis, pos, slot);
      } else {
        // The child keeps its own length and is aligned within its slot: 60 in a slot of 100,
        // centred, starts 20 in. The run still advances by the whole slot.
        const float own = child->sizeDelta[axis];
        SetChildAlongAxis(*child, axis, pos + (slot - own) * align, own);
      }
      pos += slot + spacing;
    }
  }
}

}  // namespace engine
