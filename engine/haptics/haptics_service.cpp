#include "engine/haptics/haptics_service.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {

namespace {
struct HapticsServiceSlot {
  std::shared_ptr<Haptics> haptics;
  Subscription update;
};
}  // namespace

Haptics& HapticsService(Engine& engine) {
  if (auto* slot = engine.GetService<HapticsServiceSlot>()) return *slot->haptics;
  auto slot = std::make_shared<HapticsServiceSlot>();
  // The game asks for one vibration of a kind and nothing else: no controller rumble.
  HapticsConfig config;
  config.useControllers = false;
  slot->haptics = std::make_shared<Haptics>(config);
  Haptics* h = slot->haptics.get();
  slot->update = engine.AddFrameHook(FrameStage::PostRender, [h] { h->Update(Time::unscaledDeltaTime); });
  engine.SetService(slot);
  return *h;
}

}  // namespace engine
