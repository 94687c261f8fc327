#pragma once

namespace app {

// How the built-in player plays. Default knows where the game listens and presses there; Person
// plays from what the screen shows, with a hand's speed, jitter and the odd wrong tap.
enum class AutoplayStyle { Default, Person };

}  // namespace app
