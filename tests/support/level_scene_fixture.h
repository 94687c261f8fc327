#pragma once

// The real game scene brought to a given day or level and on to one styling sheet, the way the
// styling and character tests need it: the thrift shop played with the pointer, the hands-on
// steps skipped (their own scene tests play them), and what the player sees read off the scene.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/objects.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/character/character_builder.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/saved_keys.h"
#include "game/flow/steps_manager.h"
#include "game/social/outro.h"
#include "game/styling/customize_step.h"
#include "game/thriftshop/intro.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/thrift_shop_player.h"

namespace hemloft::testing {

class LevelSceneFixture : public GameSceneFixture {
 protected:
  game::GameManager& gm() { return *game::GameManager::instance; }
  game::Step* step() {
    game::StepsManager* steps = game::StepsManager::instance.get();
    return steps ? steps->GetCurrentStep() : nullptr;
  }

  // The saved progress of a player at the start of day `day` (1-based) who played the days
  // before, then the game scene as it loads for that day.
  void StartDay(int day) {
    const int done = day - 1;
    store.SetInt(game::keys::level, done);
    store.SetInt(game::keys::levelCount, done);
    store.SetInt(game::keys::PhotoCount, done);
    store.SetInt(game::keys::Cloth1Rack, 3 * done);
    store.SetInt(game::keys::Cloth2Rack, 3 * done + 1);
    store.SetInt(game::keys::Cloth3Rack, 3 * done + 2);
    if (done > 0) {
      store.SetInt(game::keys::firstGive, 1);
      store.SetInt(game::keys::balance, 3000);
      store.SetInt(game::keys::CharNotif, 1);
    }
    runner.engine().LoadSceneNow(1);
    runner.Step(2);
  }

  // Catalogue entry `level` straight from the thrift screen, as its pick spawns it.
  void Spawn(int level) {
    engine::Destroy(gm().transform().GetChild(0).gameObject());
    gm().spawnLevel(level);
    runner.Step(3);
    gm().ShowAvatarPage(false);
  }

  game::CharacterBuilder* ContentBuilder() {
    engine::Transform& self = gm().transform();
    return self.childCount() > 0 ? self.GetChild(0).GetComponent<game::CharacterBuilder>() : nullptr;
  }

  static bool IsHandsOn(game::Step* step) {
    game::LevelManager* level = game::LevelManager::instance.get();
    if (!step || !level) return false;
    for (const auto& h : level->handsOn)
      if (h.step.get() == step) return true;
    return false;
  }

  // Plays on (the thrift shop with the pointer, the level's intro with a tap, the hands-on steps
  // and the other styling steps skipped) until the styling step of `state` shows its sheet,
  // after the transition of the step before has gone. With `verdict`, the first hands-on step
  // shows that verdict first, as a missed gauge does, and its badge and highlight fade.
  game::CustomizeStep* PlayToSheet(game::CustomizeStates state, const char* verdict = nullptr) {
    bool judged = verdict == nullptr;
    for (int i = 0; i < 8000; ++i) {
      services.DeliverAll();
      game::Step* current = step();
      if (auto* styling = dynamic_cast<game::CustomizeStep*>(current);
          styling && styling->currentState != int(game::CustomizeStates::selectionState)) {
        if (styling->currentState != int(state)) {
          game::StepsManager::instance->NextStep();
        } else if (SheetOf(*styling) && SheetOf(*styling)->activeInHierarchy() && !engine::GameObject::Find("Transition")) {
          runner.Step(30);  // the camera settles on the part
          return styling;
        }
      } else if (PlayThriftShop(runner) || i % 40 != 0) {
      } else if (gm().avatarPanel && gm().avatarPanel->activeInHierarchy()) {
        runner.Tap(ScreenCentreOf(*engine::GameObject::Find("Close")));
      } else if (auto* intro = dynamic_cast<game::Intro*>(current); intro && intro->canClick && intro->nextButton) {
        runner.Tap(ScreenCentreOf(*intro->nextButton));
      } else if (IsHandsOn(current)) {
        if (!judged) {
          gm().TriggerFeedback(false, verdict);
          runner.RunFor(1.6f);
          judged = true;
        }
        game::StepsManager::instance->NextStep();
      } else if (dynamic_cast<game::Outro*>(current)) {
        ADD_FAILURE() << "the level has no sheet of state " << int(state);
        return nullptr;
      }
      runner.Step();
    }
    ADD_FAILURE() << "stuck at " << (step() ? step()->gameObject().name : "no step");
    return nullptr;
  }

  // The option group of the step's state (the fabrics of a garment state).
  static engine::GameObject* SheetOf(game::CustomizeStep& s) {
    switch (game::CustomizeStates(s.currentState)) {
      case game::CustomizeStates::topState: return s.topTex.get();
      case game::CustomizeStates::bottomState: return s.botTex.get();
      case game::CustomizeStates::dressState: return s.dresTex.get();
      case game::CustomizeStates::shoeState: return s.shoe.get();
      case game::CustomizeStates::accState: return s.acce.get();
      case game::CustomizeStates::hairState: return s.hair.get();
      case game::CustomizeStates::waistBeltState: return s.waist.get();
      case game::CustomizeStates::hipBeltState: return s.hip.get();
      default: return nullptr;
    }
  }

  // The options of a group that show the tick.
  static std::vector<int> Ticked(engine::GameObject& group) {
    std::vector<int> out;
    for (int i = 0; i < group.transform().childCount(); ++i)
      if (auto* t = group.transform().GetChild(i).GetComponent<engine::Toggle>(); t && t->isOn) out.push_back(i);
    return out;
  }

  // Where a point of the world shows on the screen, in pixels.
  static engine::Vec2 OnScreen(const engine::Vec3& world) {
    const engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
};

}  // namespace hemloft::testing
