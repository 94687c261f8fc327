#pragma once

// The level's hands-on steps: hold-to-cut, line tracing and resizing, one cut, line and
// adjustment per catalogue garment (only the level's own garments play), with the tools and
// the model's head reactions they use.

#include <set>
#include <string>

#include "content/templates/templates.h"

namespace game {
class LevelManager;
}

namespace content {

struct TailoringContext {
  game::LevelManager& runtime;
  const StepLists& lists;
  engine::GameObject& root;
  engine::Transform& model;
  const std::set<std::string>& garments;
};

// The head reactions ("happy", "sad", "mad") and the tutorial hand, set on the runtime.
void AddTailoringHelpers(const TailoringContext& c);
// Each adds its step slot at the end of the lists and registers it with its hands-on kind.
void AddCutStep(const TailoringContext& c);
void AddLineCutStep(const TailoringContext& c);
void AddResizeStep(const TailoringContext& c);

}  // namespace content
