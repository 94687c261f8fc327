/*
 * Numbers the toggles below it and reports the one switched on. Start subscribes to each toggle
 * and keeps the subscriptions; OnClick stores the choice in num before telling listeners.
 */
#include "game/styling/group_selector.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace game {

using namespace engine;

void GroupSelector::Start() {
  // Replaces any level set earlier, which leaves toggles 0 to 999 interactable.
  level = 999;
  subscriptions_.clear();
  int i = 0;
  for (Toggle* toggle : GetComponentsInChildren<Toggle>(true)) {
    toggle->interactable = level >= i;
    Ref<Transform> selector(toggle->transform());
    subscriptions_.push_back(toggle->onValueChanged.Subscribe([this, selector](bool isOn) {
      if (Transform* t = selector.get()) OnClick(*t, isOn);
    }));
    ++i;
  }
}

void GroupSelector::OnClick(Transform& selector, bool isOn) {
  if (!isOn) return;
  num = selector.GetSiblingIndex();
  onIndexChange.Invoke(num);
  // Needs two backgrounds, or the division would be by zero. With 5 of them, choice 2 puts the bar
  // at 2 / 4 = 0.5.
  if (animateClick && backgrounds.size() > 1)
    // The bar below the toggles (a slider serves as the scroll bar).
    if (auto* bar = GetComponentInChildren<Slider>(true))
      bar->value = std::fabs(float(num) / float(backgrounds.size() - 1));
}

std::shared_ptr<Sprite> GroupSelector::GetNextIcon() const {
  // The cast comes before the subtraction, so an empty list gives -1 instead of wrapping round.
  if (level < int(backgrounds.size()) - 1) return backgrounds[size_t(level + 1)];
  return nullptr;
}

}  // namespace game
