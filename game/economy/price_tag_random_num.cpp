/*
 * Draws the number once at start and keeps it in randomNum even when no text is attached.
 */
#include "game/economy/price_tag_random_num.h"

#include <string>

#include "engine/ui/text.h"
#include "game/thriftshop/scenery_random.h"

namespace game {

using namespace engine;

void PriceTagRandomNum::Start() {
  randomNum = RandomInt(2, 9);
  if (Text* t = PriceTagText.get()) t->text = "$" + std::to_string(randomNum);
}

}  // namespace game
