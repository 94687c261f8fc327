/*
 * Checks how spawnClothes dresses one rack slot and repeats its materials on the mirror model, and
 * how the tap handlers swap rack pieces and hand copies. The fixture starts with every parent and
 * piece switched off, so whatever is active later was turned on by the code under test. Parents,
 * pieces and materials are passed as parallel lists, and rack slots are counted from 1.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/flow/game_manager.h"
#include "game/thriftshop/detect_clothes_reference.h"
#include "game/thriftshop/flea_intro.h"

using namespace engine;
using namespace game;

namespace {

// Three hangers with two parents each, every parent holding pieces "A" and "B"; a mirror model
// with the same layout.
class FleaIntroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& rack = GameObject::Create("Rack").AddComponent<FleaIntro>();
    flea = &rack;
    // Pointers to the three separate slot fields let one loop fill them.
    Ref<GameObject>* slots[3] = {&rack.clothesH1, &rack.clothesH2, &rack.clothesH3};
    for (int i = 0; i < 3; ++i) *slots[i] = Hanger("Hanger" + std::to_string(i + 1), true);
    rack.clothesModel = Hanger("Mirror", false);
    // Returns a material carrying the requested name, so a renderer's material name shows which
    // entry it was given.
    rack.materialLibrary = [](const std::string& name) {
      auto m = Material::Create(shaders::kLit, name);
      return m;
    };
  }
  GameObject& Hanger(const std::string& name, bool withReference) {
    GameObject& h = GameObject::Create(name);
    // Only rack hangers carry level data. The mirror model just copies the look.
    if (withReference) h.AddComponent<DetectClothesReference>();
    for (const char* p : {"HangerUpper", "HangerLower"}) {
      GameObject& parent = GameObject::Create(p, &h.transform());
      parent.SetActive(false);
      for (const char* piece : {"A", "B"}) {
        GameObject& g = GameObject::Create(piece, &parent.transform());
        g.AddComponent<SkinnedMeshRenderer>();
        g.SetActive(false);
      }
    }
    return h;
  }
  // Builds the path of a piece and uses the result unchecked, so it suits only pieces the fixture
  // has created.
  Transform& Piece(const Ref<GameObject>& hanger, const char* parent, const char* piece) {
    return *hanger->transform().Find(std::string(parent) + "/" + piece);
  }

  HeadlessRunner runner;
  FleaIntro* flea = nullptr;
};

TEST_F(FleaIntroTest, DressesTheSlotAndMirrorsItsMaterials) {
  // Entries pair up by index: HangerUpper/A gets Silk_Black and HangerLower/B gets Denim_Blue.
  // Slot 2 means clothesH2, whose place on the rack is stored as 1, counted from zero.
  flea->spawnClothes({"HangerUpper", "HangerLower"}, {"A", "B"}, 2, {"Silk_Black", "Denim_Blue"}, 7, false, "");
  Transform& top = Piece(flea->clothesH2, "HangerUpper", "A");
  Transform& bottom = Piece(flea->clothesH2, "HangerLower", "B");
  // Active in the hierarchy requires the parent to be on too, so this covers both the piece and
  // the parent it hangs under.
  EXPECT_TRUE(top.gameObject().activeInHierarchy());
  EXPECT_TRUE(bottom.gameObject().activeInHierarchy());
  EXPECT_FALSE(Piece(flea->clothesH2, "HangerUpper", "B").gameObject().activeSelf());
  EXPECT_FALSE(Piece(flea->clothesH1, "HangerUpper", "A").gameObject().activeSelf());  // other slots untouched
  EXPECT_EQ(top.GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name, "Silk_Black");
  EXPECT_EQ(Piece(flea->clothesModel, "HangerLower", "B").GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name,
            "Denim_Blue");
  // The list has five entries although only two pieces were dressed, so its size does not tell how
  // many are in use.
  ASSERT_EQ(flea->clotheTemp2.size(), 5u);
  EXPECT_EQ(flea->clotheTemp2[0].get(), &top.gameObject());
  EXPECT_EQ(flea->levelNum2, 7);
  auto* ref = flea->clothesH2->GetComponent<DetectClothesReference>();
  EXPECT_EQ(ref->SceneNumber, 7);
  EXPECT_EQ(ref->ClothesNumOnRack, 1);
  EXPECT_FALSE(flea->isThereVIP);
}

TEST_F(FleaIntroTest, VipSlotMarksTheRackAndTheManager) {
  // The manager is created only in this test. The others dress slots without one, so spawnClothes
  // has to work either way.
  auto& gm = GameObject::Create("GM").AddComponent<GameManager>();
  flea->spawnClothes({"HangerUpper"}, {"A"}, 3, {"Glitter_Gold"}, 4, true, "Starlight Gown");
  EXPECT_TRUE(flea->isThereVIP);
  EXPECT_TRUE(gm.isThereVIP);
  auto* ref = flea->clothesH3->GetComponent<DetectClothesReference>();
  EXPECT_TRUE(ref->isVIP);
  EXPECT_EQ(ref->VIPName, "Starlight Gown");
}

// Bad input must leave a log entry and let the call return. The cases are a piece that the hanger
// lacks, a slot past the third, and a material list shorter than the piece list.
TEST_F(FleaIntroTest, MissingPiecesAndBadSlotsAreLoggedNotFatal) {
  flea->spawnClothes({"HangerUpper"}, {"Nope"}, 1, {"Cotton_Red"}, 0, false, "");
  EXPECT_TRUE(runner.logs().Contains("Hanger piece HangerUpper/Nope is not on rack slot 1"));
  flea->spawnClothes({}, {"A"}, 4, {}, 0, false, "");
  EXPECT_TRUE(runner.logs().Contains("Rack slot 4 does not exist"));
  flea->spawnClothes({"HangerUpper"}, {"A"}, 1, {}, 2, false, "");  // no material: piece still shows
  EXPECT_TRUE(Piece(flea->clothesH1, "HangerUpper", "A").gameObject().activeInHierarchy());
}

TEST_F(FleaIntroTest, TurnOnAndOffSwitchTheHandCopies) {
  flea->spawnClothes({"HangerUpper"}, {"A"}, 1, {"Cotton_Red"}, 0, false, "");
  GameObject& held = GameObject::Create("Held");
  held.SetActive(false);
  // The list is filled by hand with a single copy, so index 0 is the one valid argument for the
  // tap below.
  flea->clothes1 = {Ref<GameObject>(held)};
  flea->onTapToTurnOn(0);
  EXPECT_TRUE(held.activeSelf());
  // Hides the rack piece as if it had been taken. Turning off must then both hide the held copy
  // and bring this piece back.
  Piece(flea->clothesH1, "HangerUpper", "A").gameObject().SetActive(false);
  flea->onTapToTurnOff();
  EXPECT_FALSE(held.activeSelf());
  EXPECT_TRUE(Piece(flea->clothesH1, "HangerUpper", "A").gameObject().activeSelf());
}

}  // namespace
