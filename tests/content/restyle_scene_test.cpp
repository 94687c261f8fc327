// The single-garment restyle steps through the real game scene, with the pointer: a level that
// lists one restyles that garment with a fabric and a colour from its sheet; a level that does
// not list them never shows them.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/objects.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/toggle.h"
#include "game/economy/item_locked_state.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/steps_manager.h"
#include "game/social/outro.h"
#include "game/styling/single_garment_customize.h"
#include "game/tailoring/color_selector.h"
#include "game/tailoring/texture_selector.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/thrift_shop_player.h"

using namespace engine;
using hemloft::testing::ScreenCentreOf;

namespace {

// Drives the game scene to a single-garment restyle step, plays that step with pointer taps, and
// compares material names before and after. Spawn replaces what is being played with a given
// level, SkipTo advances the steps manager to the wanted step, and PlayRestyle taps a fabric, a
// colour and Done. The parameterised test runs levels that list such a step, while the last test
// walks through a level that does not. The helpers read the GameManager and StepsManager
// singletons afresh at each call, so the scene has to be loaded first, which SetUp does.
class RestyleScene : public hemloft::testing::GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    runner.engine().LoadSceneNow(1);
    runner.Step(2);
  }
  game::GameManager& gm() { return *game::GameManager::instance; }
  game::Step* step() { return game::StepsManager::instance->GetCurrentStep(); }
  void Spawn(int level) {
    // The manager's first child is what is being played, so it is destroyed before the new level
    // is spawned. The frames after that let the change settle before step() is read.
    Destroy(gm().transform().GetChild(0).gameObject());
    gm().spawnLevel(level);
    runner.Step(3);
    gm().ShowAvatarPage(false);
  }
  // Skips ahead (the steps before are other tests' business) to the first step of type T.
  template <class T>
  T* SkipTo() {
    // The loop ends on a match, on the Outro or after 24 advances. The cast after it gives null
    // when the guard ran out, so a caller has to check the result before using it.
    for (int guard = 0; guard < 24 && !dynamic_cast<T*>(step()); ++guard) {
      if (dynamic_cast<game::Outro*>(step())) return nullptr;
      game::StepsManager::instance->NextStep();
      runner.Step(2);
    }
    return dynamic_cast<T*>(step());
  }
  // The first option of the group that is free to use, past the garment's own (option 0).
  static GameObject* FreeOption(GameObject& group) {
    for (int i = 1; i < group.transform().childCount(); ++i) {
      GameObject& option = group.transform().GetChild(i).gameObject();
      // An option without a lock component is passed over just like a locked one; null means
      // nothing past option 0 is free.
      auto* lock = option.GetComponent<game::ItemLockedState>();
      if (lock && !lock->LockedState()) return &option;
    }
    return nullptr;
  }
  static std::string Worn(const Transform& garment) {
    return garment.GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name;
  }
  // Opens by itself a second after it starts; a fabric, a colour, then Done.
  void PlayRestyle(game::SingleGarmentCustomize& restyle, std::string& fabric, int& colour) {
    // The choices go back through reference parameters because a gtest ASSERT needs a void
    // function. The search includes inactive children, since the sheet is still closed at this
    // point.
    auto* fabrics = restyle.customizeUI->GetComponentInChildren<game::TextureSelector>(true);
    auto* colours = restyle.customizeUI->GetComponentInChildren<game::ColorSelector>(true);
    ASSERT_TRUE(fabrics && colours);
    EXPECT_EQ(fabrics->stepRef.get(), &restyle);
    EXPECT_EQ(colours->stepRef.get(), &restyle);
    ASSERT_TRUE(runner.StepUntil([&] { return fabrics->gameObject().activeInHierarchy(); }, 120));
    ASSERT_NE(restyle.targetModel.get(), nullptr);
    GameObject* f = FreeOption(fabrics->gameObject());
    ASSERT_NE(f, nullptr);
    runner.Tap(ScreenCentreOf(*f));
    runner.Step(3);
    // The option's place among its siblings doubles as its index in materialList, so the sheet and
    // the list must keep the same order. The colour below relies on the same rule for
    // currentColorIndex.
    fabric = restyle.materialList[size_t(f->transform().GetSiblingIndex())]->name;
    GameObject* c = FreeOption(colours->gameObject());
    ASSERT_NE(c, nullptr);
    runner.Tap(ScreenCentreOf(*c));
    runner.Step(3);
    colour = c->transform().GetSiblingIndex();
    // Climbs from the fabric group's parent to the nearest ancestor that has a Done child, and
    // ends at null if the root is passed.
    Transform* sheet = fabrics->transform().parent();
    while (sheet && !sheet->Find("Done")) sheet = sheet->parent();
    ASSERT_NE(sheet, nullptr);
    runner.Tap(ScreenCentreOf(sheet->Find("Done")->gameObject()));
    runner.Step(3);
  }
};

struct RestyleCase {
  const char* name;
  int level;  // catalogue index
  bool top;   // the top's restyle, else the bottom's
};
class RestyleCases : public RestyleScene, public ::testing::WithParamInterface<RestyleCase> {};

TEST_P(RestyleCases, TheListedRestyleChangesOnlyItsGarmentWithThePointer) {
  const RestyleCase& c = GetParam();
  game::PlayJournal::Clear();
  // The day is opened before the level is spawned so that the restyle has an entry to be recorded
  // in; Days().back() is read after EndDay has closed it.
  game::PlayJournal::BeginDay(1, c.level, false);
  Spawn(c.level);
  game::SingleGarmentCustomize* restyle = c.top ? static_cast<game::SingleGarmentCustomize*>(SkipTo<game::TopCustomize>())
                                                : SkipTo<game::BottomCustomize>();
  ASSERT_NE(restyle, nullptr);
  // Slot 0 holds the top and slot 1 the bottom: for CroppedHoodie (top is true) mine is slot 0 and
  // other is slot 1, for MidiSkirt the reverse.
  Transform& mine = gm().clothes[c.top ? 0 : 1]->transform();
  Transform& other = gm().clothes[c.top ? 1 : 0]->transform();
  const std::string otherBefore = Worn(other);
  std::string fabric;
  int colour = -1;
  PlayRestyle(*restyle, fabric, colour);
  EXPECT_EQ(restyle->targetModel.get(), &mine);
  // With a start position of 0, rfind can match at the front alone, so this is a prefix test: the
  // fabric's name followed by a suffix passes.
  EXPECT_EQ(Worn(mine).rfind(fabric, 0), 0u) << Worn(mine) << " is not a copy of " << fabric;
  EXPECT_EQ(restyle->currentColorIndex, colour);
  EXPECT_EQ(Worn(other), otherBefore) << "the other garment is left alone";
  EXPECT_NE(step(), restyle);
  game::PlayJournal::EndDay(0);
  EXPECT_TRUE(game::PlayJournal::Days().back().contains(c.top ? "restyledTop" : "restyledBottom"));
}

INSTANTIATE_TEST_SUITE_P(Garments, RestyleCases,
                         ::testing::Values(RestyleCase{"CroppedHoodie", 14, true}, RestyleCase{"MidiSkirt", 11, false},
                                           RestyleCase{"DenimShorts", 21, false}),
                         [](const ::testing::TestParamInfo<RestyleCase>& info) { return std::string(info.param.name); });

TEST_F(RestyleScene, ALevelThatDoesNotListThemNeverShowsTheRestyleSteps) {
  Spawn(0);
  runner.Step(2);
  for (int guard = 0; guard < 24 && !dynamic_cast<game::Outro*>(step()); ++guard) {
    // The check comes before the advance, so the step that the level opens with is covered too.
    EXPECT_EQ(dynamic_cast<game::SingleGarmentCustomize*>(step()), nullptr) << step()->gameObject().name;
    game::StepsManager::instance->NextStep();
    runner.Step(2);
  }
}

}  // namespace
