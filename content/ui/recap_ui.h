#pragma once

#include "engine/core/template.h"
#include "engine/ui/rect_transform.h"

namespace game {
class Outro;
}

namespace content {

// The recap screen inside the recap step's UI entry, wired into `outro`: the header, the post
// card with the picture, the player's name, likes, the payout and a comment, the comment
// bubbles or the unlock track, the sell buttons, the unlock pop-up, the coin pile, the flash
// and the notice of a picture that could not be saved.
// The day (1-based) whose recap shows the advertisement notice.
inline constexpr int kAdNoticeDay = 20;
void BuildRecapUI(engine::RectTransform& entry, game::Outro& outro);

// One burst of hearts that removes itself when it is over.
engine::Template HeartBurstTemplate();

}  // namespace content
