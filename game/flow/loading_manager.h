#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace engine {
class Text;
class UIImage;
struct AsyncOperation;
}  // namespace engine

namespace game {

// The loading screen: after a short pause, loads the game scene in the background and shows its
// progress, then lets it replace the loading scene.
class LoadingManager : public engine::Component {
 public:
  std::string sceneName;
  engine::Ref<engine::Text> loadingText;
  engine::Ref<engine::UIImage> slider;  // fill image

  void StartLoading();

 protected:
  void Start() override { StartLoading(); }

 private:
  engine::Routine Load();
  engine::Coroutine running_;
};

}  // namespace game
