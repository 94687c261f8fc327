#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/button.h"

namespace content::ui {

// What an editor's button events would be: the clicks of the buttons of one screen bound to the
// operations they call, alive as long as the screen's object.
class ButtonActions : public engine::Component {
 public:
  void On(engine::Button& button, std::function<void()> action) {
    bindings_.push_back(button.onClick.Subscribe(std::move(action)));
  }

 private:
  std::vector<engine::Subscription> bindings_;
};

}  // namespace content::ui
