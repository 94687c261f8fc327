#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

// Position, rotation and scale relative to the parent, and the hierarchy itself. Children are
// ordered: a child's sibling index is its position among the parent's children.
class Transform : public Component {
 public:
  Vec3 localPosition{0.0f};
  Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale{1.0f};

  Transform* parent() const;
  Transform& root();
  // Moves this object under `newParent` (null: to the scene root) as its last child. With
  // worldPositionStays the world pose is kept, otherwise the local values are.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const;
  // The child at that sibling index; out of range is a programming error (asserts, returns self).
  Transform& GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  // A direct child by name, or a path "a/b/c" below this transform; inactive ones included.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  void DetachChildren();

  Mat4 localMatrix() const;
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const;
  void SetEulerAngles(const Vec3& degrees);
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);
  // Product of the scales up the hierarchy (ignores rotation skew).
  Vec3 lossyScale() const;

  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;

  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const;
  Vec3 InverseTransformDirection(const Vec3& d) const;
  Vec3 TransformVector(const Vec3& v) const;

  enum class Space { Self, World };
  void Translate(const Vec3& delta, Space space = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& worldPosition, const Vec3& worldUp = Vec3(0, 1, 0));

  std::unique_ptr<Component> Clone() const override;
};

}  // namespace engine
