#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

// One line of a social feed: a random name in purple, then a random comment. Drawn once, when
// the line is created; then its animator is switched on to bring it in.
class RandomText : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  std::vector<std::string> comments;
  std::vector<std::string> names;
  engine::Ref<engine::Animator> anim;

  // The line as written into `text`.
  static std::string Line(const std::string& name, const std::string& comment);

 protected:
  void Awake() override;
};

}  // namespace game
