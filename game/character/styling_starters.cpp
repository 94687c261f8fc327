/*
 * One second after start, opens the sibling styling step on `customTag`, unless the step is
 * missing or skipped.
 */
#include "game/character/styling_starters.h"

#include "engine/core/log.h"
#include "game/styling/styling_step.h"

namespace game {

using namespace engine;

void StylingStarter::Start() {
  custom = GetComponent<StylingStep>();
  if (!custom) Log("Styling starter on " + gameObject().name + " finds no styling step");
  Invoke("customChange", 1.0f, [this] { customChange(); });
}

void StylingStarter::customChange() {
  StylingStep* step = custom.get();
  // `skipStep` is read here, after the delay, so a skip set within that second still counts.
  if (!step || step->skipStep) return;
  CustomStateTag* tag = customTag.get();
  if (!tag) {
    Log("Styling starter on " + gameObject().name + " has no state to open");
    return;
  }
  step->ChangeState(*tag);
}

}  // namespace game
