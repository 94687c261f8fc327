/*
 * Small helpers shared by the colouring and printing steps: finding a choice's swatch, aiming a
 * brush, settling painted layers, and reporting mistakes and taps. They keep no state, and a
 * missing manager or component makes the call do nothing.
 */
#include "game/tailoring/paint_step_support.h"

#include "engine/core/log.h"
#include "engine/paint/paint_brush.h"
#include "engine/paint/paint_surface.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_manager.h"
#include "game/services/haptic_manager.h"
#include "game/services/sound_manager.h"

namespace game {

using namespace engine;

UIImage* SwatchOfButton(Transform* groupSelectorParent, int index) {
  Transform* row = groupSelectorParent;
  // Walks three levels down by first child; a level without children ends the walk with null,
  // which the next test reports.
  for (int depth = 0; depth < 3 && row; ++depth) row = row->childCount() > 0 ? &row->GetChild(0) : nullptr;
  if (!row || index < 0 || index >= row->childCount() || row->GetChild(index).childCount() == 0) {
    Log("no swatch for choice " + std::to_string(index));
    return nullptr;
  }
  return row->GetChild(index).GetChild(0).gameObject().GetComponent<UIImage>();
}

// A garment with fewer layers than asked for is skipped, so the list may mix garments.
void KeepPaintedLayer(const std::vector<Ref<GameObject>>& garments, int layer) {
  for (const auto& ref : garments)
    if (GameObject* g = ref.get())
      if (auto* surface = g->GetComponent<PaintSurface>())
        if (PaintLayer* l = layer < surface->layerCount() ? surface->layer(layer) : nullptr)
          l->SetEnabled(l->hasPaint());
}

void AimBrush(PaintBrush* brush, GameObject& garment, int layer) {
  auto* surface = garment.GetComponent<PaintSurface>();
  // A layer number at or past the count leaves the brush on its former target.
  if (brush && surface && layer < surface->layerCount()) brush->SetTargetTexture(surface->sharedLayer(layer));
}

void AddWrongAdjustments(int count) {
  if (GameManager* gm = GameManager::instance.get()) gm->numOfWrongAdjustments += count;
}

void TapFeedback(int sound) {
  if (SoundManager* s = SoundManager::instance.get()) s->TriggerSound(sound);
  if (HapticManager* h = HapticManager::instance.get()) h->LightHaptic();
}

}  // namespace game
