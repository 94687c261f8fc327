/*
 * Turns pointer stillness into heat, frame by frame, while isActivated is set. Painter sets that
 * flag after its delays and clears it on switch-off; a burn calls back into Painter, so the two
 * control each other.
 */
#include "game/tailoring/iron_loader.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_journal.h"
#include "game/tailoring/painter.h"
#include "game/tailoring/tool_step.h"

namespace game {

using namespace engine;

void IronLoader::Update() {
  if (!isActivated) return;
  const Vec3 pointer = Input::mousePosition();
  const Vec3 moved = pointer - lastMousePos;
  // With speedMultiplier at 1, a still pointer adds 0.5 per second, so an empty gauge reaches
  // kBurnAt in 1.98 seconds; movement drains it at the same rate.
  speed = glm::dot(moved, moved) < 1e-10f ? 0.5f : -0.5f;
  value = Mathf::Clamp01(value + speedMultiplier * speed * Time::deltaTime);
  if (UIImage* image = filler.get()) image->fillAmount = value;
  lastMousePos = pointer;
  if (value >= kBurnAt) Burn();
}

void IronLoader::Burn() {
  Log("Burned the garment");
  value = 0.0f;
  if (UIImage* image = filler.get()) image->fillAmount = 0.0f;
  ++burns_;
  if (GameManager* gm = GameManager::instance.get()) ++gm->numOfWrongAdjustments;
  PlayJournal::Verdict("red");  // the burn is shown by the fire and the face, not the badge
  if (fireFX) {
    GameObject& fire = Instantiate(fireFX);
    if (Transform* at = fireSpawnPoint.get()) fire.transform().SetPosition(at->position());
  }
  TriggerHead("mad");
  // Also cancels a switch-on still waiting in Painter.
  if (Painter* steamer = painterScript.get()) steamer->ResetPainter();
}

}  // namespace game
