/*
 * Keeps a list of enabled event systems as a service on the current engine and forwards the static
 * UI calls to the UISystem. Enabling a component appends it to the list and disabling removes it,
 * so current() reports the oldest one still enabled. The queries look the UISystem up with Find
 * and answer false, null or an empty list when there is none.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Enabled components per engine, oldest first.
struct EventSystems {
  std::vector<Ref<EventSystem>> list;
};

EventSystems* Registry(bool create) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (auto* r = e->GetService<EventSystems>()) return r;
  if (!create) return nullptr;
  e->SetService<EventSystems>(std::make_shared<EventSystems>());
  return e->GetService<EventSystems>();
}

}  // namespace

void EventSystem::OnEnable() {
  auto* r = Registry(true);
  std::erase_if(r->list, [](const Ref<EventSystem>& e) { return !e; });
  if (!r->list.empty()) Log("More than one EventSystem in the scene; the first one's settings apply");
  // Appending keeps the earlier component at the front, so a second one changes nothing until the
  // first is disabled.
  r->list.emplace_back(this);
  UISystem::Get();
}

void EventSystem::OnDisable() {
  // Looks the list up without creating it, since with no list there is nothing to remove.
  if (auto* r = Registry(false))
    std::erase_if(r->list, [this](const Ref<EventSystem>& e) { return !e || e.get() == this; });
}

EventSystem* EventSystem::current() {
  auto* r = Registry(false);
  if (!r) return nullptr;
  // Null entries are swept out only on enable and disable, so they have to be skipped here.
  for (auto& e : r->list)
    if (e) return e.get();
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject() {
  UISystem* ui = UISystem::Find();
  return ui && ui->IsPrimaryPointerOverGameObject();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  UISystem* ui = UISystem::Find();
  return ui && ui->IsPointerOverGameObject(pointerId);
}

GameObject* EventSystem::currentSelectedGameObject() {
  UISystem* ui = UISystem::Find();
  return ui ? ui->selected() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (Engine::Current()) UISystem::Get().SetSelected(object);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPosition) {
  UISystem* ui = UISystem::Find();
  return ui ? ui->RaycastAll(screenPosition) : std::vector<RaycastResult>{};
}

const PointerEventData* EventSystem::GetPointer(int pointerId) {
  UISystem* ui = UISystem::Find();
  return ui ? ui->pointer(pointerId) : nullptr;
}

}  // namespace engine
