/*
 * Derives world poses by walking up the parent chain and edits the hierarchy that chain is made
 * of. Nothing is cached: a change to a local value shows in the next world query of the object and
 * its descendants, and a query costs more the deeper the object sits. World setters convert their
 * input through the parent and store local values. Game objects are owned by unique_ptrs in their
 * parent's child list or in the engine's root list, so reparenting and reordering move those
 * pointers. Both need a current engine.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = gameObject().parent_;
  return p ? &p->transform() : nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return *t;
}

int Transform::childCount() const { return static_cast<int>(gameObject().children_.size()); }

Transform& Transform::GetChild(int index) const {
  auto& kids = gameObject().children_;
  assert(index >= 0 && index < int(kids.size()));
  if (index < 0 || index >= int(kids.size())) {
    Log("Transform child out of bounds: " + std::to_string(index) + " of " + gameObject().name);
    return const_cast<Transform&>(*this);
  }
  return kids[size_t(index)]->transform();
}

// The walk starts at this transform, so it counts as a child of itself. SetParent relies on that
// to refuse an object as its own parent.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent()) return;
  if (newParent && newParent->IsChildOf(*this)) {
    Log("Can't parent " + gameObject().name + " under its own descendant");
    return;
  }
  Engine::Impl& w = Engine::Current()->impl();
  // The world pose is computed from the current parents, so it has to be read before Detach
  // changes them.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  const bool wasActive = gameObject().activeInHierarchy();

  // From here until one of the lists takes it, `owned` is the sole owner of the game object.
  std::unique_ptr<GameObject> owned = w.Detach(gameObject());
  if (!owned) return;
  if (newParent) {
    owned->parent_ = &newParent->gameObject();
    newParent->gameObject().children_.push_back(std::move(owned));
  } else {
    w.roots.push_back(std::move(owned));
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1.0f);
    // Divides out the new parent's scale per axis: world scale 2 under a parent of scale 4 gives
    // local 0.5. An axis the parent flattens to 0 can't be restored and gets 0 instead of a
    // division by zero.
    for (int i = 0; i < 3; ++i) localScale[i] = ps[i] != 0.0f ? worldScale[i] / ps[i] : 0.0f;
  }
  // The object's effective activity can change merely by moving between active and inactive
  // parents. This comes last, so activation work finds the final parent and pose.
  const bool nowActive = gameObject().activeInHierarchy();
  if (wasActive != nowActive) {
    if (nowActive)
      w.ActivateTree(gameObject());
    else
      w.DeactivateTree(gameObject());
  }
}

int Transform::GetSiblingIndex() const {
  Engine::Impl& w = Engine::Current()->impl();
  auto& list = w.SiblingsOf(gameObject());
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &gameObject()) return int(i);
  return -1;
}

// The index is the position after the move, since the object is taken out before it is inserted.
// Moving A to 2 in A B C D leaves B C D, then gives B C A D.
void Transform::SetSiblingIndex(int index) {
  Engine::Impl& w = Engine::Current()->impl();
  auto& list = w.SiblingsOf(gameObject());
  int from = GetSiblingIndex();
  if (from < 0) return;
  index = std::clamp(index, 0, int(list.size()) - 1);
  // Moving the pointer out first leaves an empty slot for erase; otherwise erase would delete the
  // object.
  auto owned = std::move(list[size_t(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
// The large index is cut down to the last position by the clamp in SetSiblingIndex.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Takes one name per round and follows the first child that has it, without going back: if two
// children are called "a" and only the second contains "b", "a/b" yields null. An empty path
// returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (auto& child : t->gameObject().children_)
      if (child->name == part) {
        next = &child->transform();
        break;
      }
    t = next;
  }
  return const_cast<Transform*>(t);
}

void Transform::DetachChildren() {
  while (childCount() > 0) GetChild(0).SetParent(nullptr, true);
}

// Applied to a point, the scale acts first, then the rotation, then the translation. Unrotated,
// with scale 2 and position (5,0,0), the point (1,0,0) lands on (7,0,0).
Mat4 Transform::localMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

Mat4 Transform::localToWorldMatrix() const {
  Transform* p = parent();
  return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// An object's own rotation and scale don't affect where it is, so just the parent's matrix is
// applied.
Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vec3& pos) {
  Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(pos) : pos;
}

Quat Transform::rotation() const {
  Transform* p = parent();
  return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quat& q) {
  Transform* p = parent();
  // Solves parent rotation * local = q for the local part: under a parent turned 90 degrees about
  // Y, a world turn of 120 about Y is stored as 30. Normalizing keeps rounding errors from
  // building up over repeated turns.
  localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::SetEulerAngles(const Vec3& d) { SetRotation(QuatFromEuler(d)); }
Vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation); }
void Transform::SetLocalEulerAngles(const Vec3& d) { localRotation = QuatFromEuler(d); }

Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? p->lossyScale() * localScale : localScale;
}

Vec3 Transform::forward() const { return glm::normalize(rotation() * Vec3(0, 0, 1)); }
Vec3 Transform::right() const { return glm::normalize(rotation() * Vec3(1, 0, 0)); }
Vec3 Transform::up() const { return glm::normalize(rotation() * Vec3(0, 1, 0)); }

Vec3 Transform::TransformPoint(const Vec3& p) const {
  return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}
// Rotation alone, so the length is kept. TransformVector applies scale as well, and its w of 0
// drops the translation that TransformPoint gets with w = 1.
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
  return glm::inverse(rotation()) * d;
}
Vec3 Transform::TransformVector(const Vec3& v) const {
  return Vec3(localToWorldMatrix() * Vec4(v, 0.0f));
}

// Self turns the delta by the world rotation but doesn't scale it, so a step of 1 covers one world
// unit even under a scaled parent.
void Transform::Translate(const Vec3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(const Vec3& e, Space space) {
  if (space == Space::Self)
    localRotation = glm::normalize(localRotation * QuatFromEuler(e));
  else
    SetRotation(QuatFromEuler(e) * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  if (space == Space::Self)
    localRotation = glm::normalize(localRotation * QuatAngleAxis(degrees, axis));
  else
    SetRotation(QuatAngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = QuatAngleAxis(degrees, axis);
  // Rotates the offset from the pivot: a half turn about Y around (1,0,0) takes (3,0,0) to
  // (-1,0,0). The rotation below then turns the object by the same amount.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 d = target - position();
  // A target at the object's own position gives no direction, so the rotation is left as it is.
  if (glm::length(d) < Mathf::Epsilon) return;
  SetRotation(QuatLookRotation(d, worldUp));
}

// Copies the local pose and nothing of the hierarchy, which is held by the game object.
std::unique_ptr<Component> Transform::Clone() const {
  auto t = std::make_unique<Transform>();
  t->localPosition = localPosition;
  t->localRotation = localRotation;
  t->localScale = localScale;
  return t;
}

}  // namespace engine
