/*
 * Reads the flow singletons for the two halves of a frame's label independently: the step's name
 * is kept even when a feed or room covers that step. A missing singleton just fails its test, so
 * with nothing loaded yet the label is an empty step and "loading".
 */
#include "app/frame_label.h"

#include "engine/core/game_object.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/steps_manager.h"
#include "game/social/gallery_manager.h"
#include "game/thriftshop/new_intro.h"

namespace app {

FrameLabel CurrentFrameLabel() {
  FrameLabel label;
  game::StepsManager* steps = game::StepsManager::instance.get();
  game::Step* step = steps ? steps->GetCurrentStep() : nullptr;
  if (step) label.step = step->gameObject().name;
  // Screens that open over a step come first: their frames are theirs, whatever step runs below.
  game::GalleryManager* gallery = game::GalleryManager::instance.get();
  engine::GameObject* feed = gallery ? gallery->galleryObj.get() : nullptr;
  game::UpgradeManager* room = game::UpgradeManager::instance.get();
  game::GameManager* gm = game::GameManager::instance.get();
  // The first match wins, so an open feed hides an open room.
  if (feed && feed->activeInHierarchy())
    label.screen = "feed";
  else if (room && room->isRoomOpen())
    label.screen = "room";
  else if (gm && gm->isShop)
    label.screen = "shop";
  else if (dynamic_cast<game::NewIntro*>(step))
    label.screen = "thrift shop";
  else
    label.screen = step ? "level" : "loading";
  return label;
}

}  // namespace app
