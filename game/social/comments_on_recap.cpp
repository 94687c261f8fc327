/*
 * Fills a recap bubble as it wakes, using one random index for picture, name and line. With no
 * pictures it changes nothing and randomNumber keeps its value.
 */
#include "game/social/comments_on_recap.h"

#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/services/sound_manager.h"
#include "game/thriftshop/scenery_random.h"

namespace game {

void CommentsOnRecap::Awake() {
  if (DisplayImage.empty()) return;
  randomNumber = RandomInt(0, int(DisplayImage.size()) - 1);
  // The name and line lists may be shorter: with 5 pictures and 3 names, index 4 sets the picture
  // and leaves the name text alone.
  const size_t i = size_t(randomNumber);
  if (engine::UIImage* image = Image.get()) image->sprite = DisplayImage[i];
  // Authored lines; shown as written, tags and all.
  if (engine::Text* name = Name.get(); name && i < DisplayName.size()) {
    name->supportRichText = false;
    name->text = DisplayName[i];
  }
  if (engine::Text* line = Comments.get(); line && i < DisplayComments.size()) {
    line->supportRichText = false;
    line->text = DisplayComments[i];
  }
}

void CommentsOnRecap::PopSound() {
  if (auto* s = SoundManager::instance.get()) s->TriggerSound(0);
}

}  // namespace game
