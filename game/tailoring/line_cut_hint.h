#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class Cursor;
class LineFollower;

// The line-tracing step's instruction. It says and shows the gesture the current line takes (a
// plain hold, or for a swipe line a drag down and then a hold), keeps its pill clear of the line
// on screen, and shows the hand beside the line until the line starts to fill.
class LineCutHint : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> pill;  // anchored to the screen-wide step panel
  engine::Ref<engine::Text> label;
  engine::Ref<Cursor> hand;  // anchored to the same panel
  std::string holdText = "Hold to trace the line";
  std::string swipeText = "Drag down, then hold";
  // The pill's heights as fractions of the screen: low unless the line runs there.
  float lowAnchorY = 0.12f, highAnchorY = 0.77f;
  // The line's progress at which the hand has done its job.
  float handLeavesAt = 0.1f;

  // Shows how to trace `line`, the line now played.
  void Show(LineFollower& line);
  bool showsSwipe() const { return swipe_; }

 protected:
  void LateUpdate() override;

 private:
  // The line's points on screen: the lowest and highest y, and the largest x.
  struct OnScreen {
    float minY = 0.0f, maxY = 0.0f, maxX = 0.0f;
    bool valid = false;
  };
  OnScreen LineOnScreen() const;
  void Place(const OnScreen& line);

  engine::Ref<LineFollower> line_;
  bool swipe_ = false;
  bool started_ = false;  // a line was shown before
  bool handOut_ = false;  // the hand is shown, or on its way
};

}  // namespace game
