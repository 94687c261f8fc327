/*
 * Loads the level catalogue and registers the two scene builders, returning an empty string on
 * success; a failed load returns its error before anything is registered.
 */
#include "content/content.h"

#include <memory>

#include "content/scenes/scenes.h"
#include "engine/core/scene_manager.h"

namespace content {

std::string RegisterScenes(const ContentSettings& settings) {
  std::string error;
  auto catalogue = game::LevelCatalogue::LoadFromAssets(settings.assetsDir, &error);
  if (!catalogue) return error;
  auto shared = std::make_shared<game::LevelCatalogue>(std::move(*catalogue));
  engine::SceneManager::RegisterScene(0, "Loading", [] { BuildLoadingScene(); });
  // The lambda keeps a shared pointer, so the catalogue outlives this function.
  engine::SceneManager::RegisterScene(1, "Game", [shared] { BuildGameScene(*shared); });
  return {};
}

}  // namespace content
