/*
 * Moves a cursor along a polyline by one progress value from 0 to 1. SetLineRenderer turns the
 * guide into world points with normalized distances, Update raises the value from input, and
 * Evaluate maps it to a place and facing. At 1, Finish disables the component and a routine plays
 * the cut, waits, then notifies the listeners.
 */
#include "game/tailoring/line_follower.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "game/tailoring/cutting_manager.h"

namespace game {

using namespace engine;

void LineFollower::Start() {
  if (LineRenderer* line = _lineRenderer.get()) SetLineRenderer(*line);
  if (Transform* c = _cursor.get()) _cursorAnimator = c->GetComponentInChildren<Animator>(true);
}

void LineFollower::OnEnable() {
  if (LineRenderer* line = _lineRenderer.get()) line->gameObject().SetActive(true);
}

void LineFollower::OnDisable() {
  if (LineRenderer* line = _lineRenderer.get()) line->gameObject().SetActive(false);
}

void LineFollower::SetLineRenderer(LineRenderer& line) {
  _value = 0.0f;
  _positions = line.positions();
  if (!line.useWorldSpace)
    for (Vec3& p : _positions) p = line.transform().TransformPoint(p);
  // Repeating the first point gives the closing segment a length, so the cursor travels back to
  // its start.
  if (line.loop && !_positions.empty()) _positions.push_back(_positions.front());
  _distances.assign(_positions.size(), 0.0f);
  for (size_t j = 1; j < _positions.size(); ++j)
    _distances[j] = _distances[j - 1] + glm::length(_positions[j] - _positions[j - 1]);
  _length = _distances.empty() ? 0.0f : _distances.back();
  // Distances become fractions of the whole: segments of length 3 and 1 give 0, 0.75 and 1. A line
  // without length is left undivided to avoid dividing by zero.
  if (_length > 0.0f)
    for (float& d : _distances) d /= _length;
  else
    Log("LineFollower on " + name() + ": the guide line has no length");
  _lineRenderer = line;
}

const LineResult& LineFollower::Evaluate(float t) {
  const size_t n = _positions.size();
  if (n < 2) {
    _result.Position = n ? _positions[0] : transform().position();
    return _result;
  }
  Vec3 position, direction;
  if (t <= 0.0f) {
    position = _positions[0];
    direction = _positions[1] - _positions[0];
  } else if (t >= 1.0f) {
    position = _positions[n - 1];
    direction = _positions[n - 1] - _positions[n - 2];
  } else {
    // Finds the first segment whose end lies beyond t. With distances 0, 0.75, 1 and t = 0.9, k is
    // 2 and u is 0.15 / 0.25 = 0.6.
    size_t k = 1;
    while (k < n - 1 && !(t < _distances[k])) ++k;
    const float span = _distances[k] - _distances[k - 1];
    const float u = span > 0.0f ? Mathf::Clamp01((t - _distances[k - 1]) / span) : 0.0f;
    position = _positions[k - 1] + (_positions[k] - _positions[k - 1]) * u;
    direction = _positions[k] - _positions[k - 1];
  }
  _result.Position = position;
  // Coinciding points give no direction, so the previous rotation is kept.
  if (glm::length(direction) > 0.0f) _result.Rotation = QuatLookRotation(direction, Vec3(0, 0, 1));
  return _result;
}

void LineFollower::Update() {
  bool advance = false;
  if (_swipe) {
    // The press frame only stores the start height. Later frames compare with that height, not
    // with the last frame, so a finger resting below it keeps the cut going.
    if (Input::GetMouseButtonDown(0)) _mousePosition = Input::mousePosition();
    else if (Input::GetMouseButton(0)) advance = Input::mousePosition().y < _mousePosition.y;
  } else {
    advance = Input::GetMouseButton(0);
  }
  if (advance) _value = Mathf::Clamp01(_value + _speed * Time::deltaTime);
  if (Animator* a = _cursorAnimator.get()) a->SetBool("holding", advance);
  if (LineRenderer* line = _lineRenderer.get())
    if (auto m = line->material()) m->SetFloat("_Progress", _value);
  const LineResult& r = Evaluate(_value);
  if (Transform* c = _cursor.get()) {
    c->SetPosition(r.Position);
    // Eases the turn at corners: at speed 10 and a 0.02 second frame, the cursor covers a fifth of
    // the remaining angle.
    c->SetRotation(Slerp(c->rotation(), r.Rotation, Mathf::Clamp01(_rotationSpeed * Time::deltaTime)));
    c->gameObject().SetActive(true);
  }
  if (_value >= 1.0f) Finish();
}

void LineFollower::Finish() {
  if (finishing_) return;
  // Finish is public, so this flag keeps a second call during the delay from starting another
  // routine.
  finishing_ = true;
  SetEnabled(false);
  StartCoroutine(FinishRoutine());
}

Routine LineFollower::FinishRoutine() {
  if (Transform* c = _cursor.get()) c->gameObject().SetActive(false);
  if (Transform* cut = _cut.get())
    if (auto* a = cut->GetComponent<Animator>()) a->SetEnabled(true);
  co_await WaitForSeconds{_finishDelay};
  // The line's own listeners run before the group is told.
  _onFinish.Invoke();
  if (Animator* a = _cursorAnimator.get()) a->SetBool("holding", false);
  if (_isFinal) {
    if (auto* group = GetComponentInParent<CuttingManager>()) group->OnCut();
    else Log("LineFollower on " + name() + ": a final cut outside a CuttingManager");
  }
}

}  // namespace game
