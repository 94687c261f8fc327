/*
 * Picks a random comment and name once, in Awake, and writes them as one rich-text line. Both
 * lists must have entries, since an empty one would give the draw the range 0 to -1.
 */
#include "game/thriftshop/random_text.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/thriftshop/scenery_random.h"

namespace game {

using namespace engine;

std::string RandomText::Line(const std::string& name, const std::string& comment) {
  return "<color=purple>" + name + ": </color>" + comment;
}

void RandomText::Awake() {
  if (comments.empty() || names.empty()) {
    Log("RandomText on " + gameObject().name + " has no " + (comments.empty() ? "comments" : "names") +
        "; its line stays as authored");
  } else {
    // The comment is drawn first, then the name.
    const std::string& comment = comments[size_t(RandomInt(0, int(comments.size()) - 1))];
    // RandomInt includes both ends, so three names draw from 0 to 2.
    const std::string& name = names[size_t(RandomInt(0, int(names.size()) - 1))];
    if (Text* t = text.get()) t->text = Line(name, comment);
  }
  if (Animator* a = anim.get()) a->SetEnabled(true);
}

}  // namespace game
