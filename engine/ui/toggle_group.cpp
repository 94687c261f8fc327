/*
 * Keeps a list of weak references to toggles and switches off the others when one comes on.
 * Changes go through Toggle::Set, which calls back into the group, so the list may change during a
 * loop and is copied first.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle& t) {
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
  // SetGroup and OnEnable may both register the same toggle; the second call changes nothing.
  for (auto& r : toggles_)
    if (r.get() == &t) return;
  toggles_.emplace_back(&t);
}

void ToggleGroup::UnregisterToggle(Toggle& t) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& r : toggles_)
    if (r && r->isOn) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (r && r->isOn) out.push_back(r.get());
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (auto& r : toggles_)
    if (r && r->isOn) return r.get();
  return nullptr;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  // Snapshot: callbacks may join or leave the group.
  const std::vector<Ref<Toggle>> snapshot = toggles_;
  // The toggle that came on has stored its value by now, so Set sees one still on and doesn't
  // refuse to switch these off.
  for (auto& r : snapshot)
    if (Toggle* t = r.get(); t && t != &toggle && t->isOn) t->Set(false, sendCallback);
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool saved = allowSwitchOff;
  // Without this, Set would turn the last toggle straight back on.
  allowSwitchOff = true;
  const std::vector<Ref<Toggle>> snapshot = toggles_;
  for (auto& r : snapshot)
    if (Toggle* t = r.get()) t->Set(false, sendCallback);
  allowSwitchOff = saved;
}

void ToggleGroup::EnsureValidState() {
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
  if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
    toggles_.front()->isOn = true;
    return;
  }
  // Several can be on if they were switched while the group was disabled, when Set skips it. The
  // one registered first stays on.
  const auto on = ActiveToggles();
  if (on.size() > 1) NotifyToggleOn(*on.front());
}

}  // namespace engine
