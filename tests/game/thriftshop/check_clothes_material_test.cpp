/*
 * Checks how the trigger in front of the rack pairs a hanger's pieces with the hand's copies, and
 * how a pick then copies their look across. Hanger and trigger are both created at the origin, so
 * they overlap from the start and the frame run by SetUp already fills the lists. Tests move the
 * hanger to x = 5 to end the overlap, and set the static CanCheck flag to stand for a pick, which
 * takes effect when the next frame runs.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/thriftshop/check_clothes_material.h"

using namespace engine;
using namespace game;

namespace {

// A hanger whose upper part shows piece A (piece B is hidden), a rig child that is not a piece,
// and the hand's copy of every piece, all hidden and in a plain material.
class CheckClothesMaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flag is static and outlives the component, so it is reset both before and after each
    // test to keep one test's pick out of the next.
    CheckClothesMaterial::CanCheck = false;
    hanger = &Tree("Hanger", true);
    hanger->tag = "Clothes";
    hanger->AddComponent<BoxCollider>();
    hand = &Tree("Hand", false);
    GameObject& front = GameObject::Create("Front");
    check = &front.AddComponent<CheckClothesMaterial>();
    check->ClothesOnHand = *hand;
    front.AddComponent<BoxCollider>().isTrigger = true;
    runner.Step();
  }
  void TearDown() override { CheckClothesMaterial::CanCheck = false; }

  // Builds the same layout for hanger and hand, so that a path such as HangerUpper/A exists in
  // both. In a dressed tree only the upper part and its A pieces are switched on, and each
  // material is named after its place, for example HangerUpperB. In the other tree everything
  // below the root is off and every material is called Plain.
  GameObject& Tree(const std::string& name, bool dressed) {
    GameObject& root = GameObject::Create(name);
    for (const char* parentName : {"HangerUpper", "HangerLower"}) {
      GameObject& parent = GameObject::Create(parentName, &root.transform());
      parent.SetActive(dressed && std::string(parentName) == "HangerUpper");
      for (const char* piece : {"A", "B", "metarig"}) {
        GameObject& p = GameObject::Create(piece, &parent.transform());
        auto& r = p.AddComponent<SkinnedMeshRenderer>();
        r.SetSharedMaterial(Material::Create(shaders::kLit, dressed ? std::string(parentName) + piece : "Plain"));
        p.SetActive(dressed && std::string(piece) == "A");
      }
    }
    return root;
  }
  // The result of Find is used unchecked, so the path must exist. It may lead to hidden objects,
  // which the tests rely on for B and for the hand.
  GameObject& Piece(GameObject& root, const char* path) { return root.transform().Find(path)->gameObject(); }
  std::string MaterialOf(GameObject& root, const char* path) {
    return Piece(root, path).GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name;
  }

  HeadlessRunner runner;
  GameObject* hanger = nullptr;
  GameObject* hand = nullptr;
  CheckClothesMaterial* check = nullptr;
};

TEST_F(CheckClothesMaterialTest, FrontHangerPairsItsShownPartsPiecesWithTheHandsCopies) {
  ASSERT_EQ(check->ParentName.size(), 1u);  // the hidden lower part is not in front
  EXPECT_EQ(check->ParentName[0].get(), &Piece(*hanger, "HangerUpper"));
  EXPECT_EQ(check->ClothesOnHandParent[0].get(), &Piece(*hand, "HangerUpper"));
  ASSERT_EQ(check->clothesChild.size(), 2u);  // no rig
  ASSERT_EQ(check->ClothesOnHandChild.size(), 2u);
  EXPECT_EQ(check->clothesChild[1].get(), &Piece(*hanger, "HangerUpper/B"));
  EXPECT_EQ(check->ClothesOnHandChild[1].get(), &Piece(*hand, "HangerUpper/B"));
}

TEST_F(CheckClothesMaterialTest, PickCopiesMaterialsAndVisibilityOnce) {
  runner.Step(3);
  // The lists were already filled in SetUp, so this shows that pairing alone copies nothing.
  EXPECT_EQ(MaterialOf(*hand, "HangerUpper/A"), "Plain");  // nothing before a pick
  CheckClothesMaterial::CanCheck = true;
  runner.Step();
  // The component clears the flag itself, which makes one pick copy once.
  EXPECT_FALSE(CheckClothesMaterial::CanCheck);
  EXPECT_EQ(MaterialOf(*hand, "HangerUpper/A"), "HangerUpperA");
  EXPECT_EQ(MaterialOf(*hand, "HangerUpper/B"), "HangerUpperB");
  EXPECT_TRUE(Piece(*hand, "HangerUpper/A").activeSelf());
  EXPECT_FALSE(Piece(*hand, "HangerUpper/B").activeSelf());
  // The rig has a renderer of its own, so it keeps the plain material only because it was left out
  // of the lists.
  EXPECT_EQ(MaterialOf(*hand, "HangerUpper/metarig"), "Plain");
  EXPECT_EQ(MaterialOf(*hand, "HangerLower/A"), "Plain");
}

TEST_F(CheckClothesMaterialTest, HangerLeavingTheFrontEmptiesTheLists) {
  hanger->transform().localPosition = {5, 0, 0};
  runner.Step();
  EXPECT_TRUE(check->ParentName.empty());
  EXPECT_TRUE(check->clothesChild.empty());
  EXPECT_TRUE(check->ClothesOnHandChild.empty());
  // A pick with nothing in front must leave the hand as it was.
  CheckClothesMaterial::CanCheck = true;
  runner.Step();
  EXPECT_EQ(MaterialOf(*hand, "HangerUpper/A"), "Plain");
}

TEST_F(CheckClothesMaterialTest, PickThatTakesTheHangerOffTheRackStillCopiesIt) {
  // Deactivating the hanger differs from moving it away: the pairs collected earlier have to last
  // until the pick has been copied.
  hanger->SetActive(false);  // into the keeper's hand, in the frame of the pick
  CheckClothesMaterial::CanCheck = true;
  runner.Step(2);
  EXPECT_EQ(MaterialOf(*hand, "HangerUpper/A"), "HangerUpperA");
  EXPECT_TRUE(Piece(*hand, "HangerUpper/A").activeSelf());
  // Back on the rack: collected once, not twice.
  hanger->SetActive(true);
  runner.Step();
  EXPECT_EQ(check->clothesChild.size(), 2u);
}

TEST_F(CheckClothesMaterialTest, HandWithoutTheCopyKeepsTheListsAligned) {
  DestroyImmediate(Piece(*hand, "HangerUpper/A"));
  // The lists still hold the pairs made in SetUp, so the hanger leaves and comes back to have them
  // collected again without the copy.
  hanger->transform().localPosition = {5, 0, 0};
  runner.Step();
  hanger->transform().localPosition = {0, 0, 0};
  runner.Step();
  ASSERT_EQ(check->ClothesOnHandChild.size(), 2u);
  // The missing copy leaves an empty entry. Without it B's copy would move to index 0 and be
  // paired with the hanger's A.
  EXPECT_EQ(check->ClothesOnHandChild[0].get(), nullptr);
  CheckClothesMaterial::CanCheck = true;
  runner.Step();
  EXPECT_EQ(MaterialOf(*hand, "HangerUpper/B"), "HangerUpperB");
}

}  // namespace
