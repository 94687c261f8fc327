#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct Scene {
  int buildIndex = -1;
  std::string name;
  bool isValid() const { return buildIndex >= 0; }
};

// A scene load running in the background. Progress climbs to 0.9 and holds there until
// allowSceneActivation is true; then the scene switches at the end of that frame and isDone.
struct AsyncOperation {
  float progress = 0.0f;
  bool isDone = false;
  bool allowSceneActivation = true;
  int buildIndex = -1;
};

// Scenes by build index. Registration is process-wide (content registers its builders once);
// loading acts on the current engine.
class SceneManager {
 public:
  // `build` creates the scene's root objects; it runs inside a build, so every Awake of the
  // scene happens after all of it exists and before any Start.
  static void RegisterScene(int buildIndex, std::string name, std::function<void()> build);
  static bool IsRegistered(int buildIndex);
  static void ClearRegistry();

  // Switches scenes at the end of the current frame: every object not kept across loads is
  // destroyed, then the new scene is built. An unknown index is refused with a log line.
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // By registered name; an unknown name is refused like an unknown index.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  // The build index registered under that name, or -1.
  static int BuildIndexOf(std::string_view name);
  static Scene GetActiveScene();

  // How many frames an asynchronous load takes to reach 0.9.
  static inline int asyncLoadFrames = 6;
};

}  // namespace engine
