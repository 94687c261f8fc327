#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

namespace engine {
class Animator;
class LineRenderer;
}  // namespace engine

namespace game {

// Where the cursor of a line cut sits for one progress value.
struct LineResult {
  engine::Vec3 Position{0.0f};
  engine::Quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A line-tracing cut: while the finger is held (in swipe mode: held below where it was pressed)
// a cursor travels along the guide line at _speed, the line fills behind it, and at the end the
// cut-off piece animates and _onFinish fires. The last cut of a CuttingManager group also fires
// the group's event.
class LineFollower : public engine::Component {
 public:
  engine::Ref<engine::LineRenderer> _lineRenderer;
  engine::Ref<engine::Transform> _cursor;
  bool _swipe = false;
  float _speed = 0.5f;
  float _rotationSpeed = 10.0f;
  float _value = 0.0f;
  engine::Ref<engine::Transform> _cut;  // its animator is switched on when the cut finishes
  bool _isFinal = false;
  float _finishDelay = 0.5f;
  engine::Event<> _onFinish;

  // Takes a new guide line (in world space) and resets the progress.
  void SetLineRenderer(engine::LineRenderer& line);
  // The cursor's place and facing at progress t; the one result record is reused.
  const LineResult& Evaluate(float t);
  // Stops at once and finishes as if the end was reached.
  void Finish();

  const std::vector<engine::Vec3>& positions() const { return _positions; }
  const std::vector<float>& distances() const { return _distances; }
  float length() const { return _length; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Routine FinishRoutine();

  std::vector<engine::Vec3> _positions;
  std::vector<float> _distances;
  float _length = 0.0f;
  LineResult _result;
  engine::Ref<engine::Animator> _cursorAnimator;
  engine::Vec3 _mousePosition{0.0f};
  bool finishing_ = false;
};

}  // namespace game
