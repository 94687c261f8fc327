/*
 * Logs the object's name and delay on start, then raises the callback at once or, for a positive
 * delay, from a coroutine.
 */
#include "game/flow/awake_event.h"

#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

using namespace engine;

void AwakeEvent::Start() {
  std::ostringstream line;
  line << name() << " " << _delay;
  Log(line.str());
  if (_delay > 0.0f)
    StartCoroutine(Delayed());
  else
    Raise();
}

Routine AwakeEvent::Delayed() {
  Log(name() + " Start");
  co_await WaitForSeconds{_delay};
  Log(name() + " End");
  Raise();
}

void AwakeEvent::Raise() {
  // Calling an empty std::function would throw.
  if (_onAwake) _onAwake();
}

}  // namespace game
