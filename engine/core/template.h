#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;

// A factory for a hierarchy (what an editor would call a prefab): `build` fills a fresh root
// object named `name`. Instantiate runs it and then wakes every new component.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
  // The root is a UI object (a RectTransform), for templates that a layout or a UI parent holds.
  bool uiRoot = false;

  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
