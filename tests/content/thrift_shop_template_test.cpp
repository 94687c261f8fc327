// The thrift shop's wiring: what the rack, the hand and the steps need from the template.

#include <gtest/gtest.h>

#include <cmath>

#include "content/templates/templates.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/physics/collider.h"
#include "game/thriftshop/clothe_selection.h"
#include "game/thriftshop/detect_clothes_reference.h"
#include "game/thriftshop/flea_intro.h"
#include "game/thriftshop/wheel_rotation_script.h"

using namespace engine;

namespace {

class ThriftShopTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogEcho(false);
    shop = &Instantiate(content::ThriftShopTemplate());
    runner.Step();
    pick = shop->GetComponentInChildren<game::ClotheSelection>(true);
    ASSERT_NE(pick, nullptr);
    wheel = pick->WheelRotationScript_.get();
    ASSERT_NE(wheel, nullptr);
  }
  void TearDown() override { SetLogEcho(true); }

  HeadlessRunner runner;
  GameObject* shop = nullptr;
  game::ClotheSelection* pick = nullptr;
  game::WheelRotationScript* wheel = nullptr;
};

TEST_F(ThriftShopTemplateTest, RackDressingSitsWhereTheGameManagerLooks) {
  EXPECT_NE(shop->transform().GetChild(0).GetChild(0).GetComponent<game::FleaIntro>(), nullptr);
}

TEST_F(ThriftShopTemplateTest, HangersAreTappableOneAtATimeAndTheHandCopiesEveryPiece) {
  ASSERT_EQ(wheel->Colliders.size(), 3u);
  ASSERT_EQ(pick->ClothesOnRack.size(), 3u);
  const Transform& hand = pick->ClothesOnHand->transform();
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Collider& c = *wheel->Colliders[i];
    EXPECT_TRUE(c.CompareTag("Clothes"));
    EXPECT_EQ(c.enabled(), i == 0);
    EXPECT_EQ(&c.gameObject(), pick->ClothesOnRack[i].get());
    ASSERT_NE(c.GetComponent<game::DetectClothesReference>(), nullptr);
    const Transform& hanger = c.transform();
    for (int p = 0; p < hanger.childCount(); ++p) {
      const Transform& part = hanger.GetChild(p);
      const Transform* copy = hand.Find(part.gameObject().name);
      ASSERT_NE(copy, nullptr) << part.gameObject().name;
      for (int k = 0; k < part.childCount(); ++k)
        EXPECT_NE(copy->Find(part.GetChild(k).gameObject().name), nullptr) << part.GetChild(k).gameObject().name;
    }
  }
}

TEST_F(ThriftShopTemplateTest, LeftTurnBringsTheNextSlotToTheFront) {
  auto flat = [](Vec3 p) { return Vec3(p.x, 0.0f, p.z); };
  const Vec3 front = flat(wheel->Colliders[0]->transform().position());
  for (int slot : {1, 2, 0}) {
    wheel->TurnLeftOnce();
    ASSERT_TRUE(runner.StepUntil([&] { return !wheel->rotating; }, 200));
    const Vec3 now = flat(wheel->Colliders[size_t(slot)]->transform().position());
    EXPECT_LT(glm::length(now - front), 0.01f) << "slot " << slot;
  }
}

TEST_F(ThriftShopTemplateTest, NoAdsNoteGoesByItself) {
  ASSERT_TRUE(pick->noAdsCanvas);
  GameObject& note = Instantiate(pick->noAdsCanvas, &pick->transform());
  Ref<GameObject> kept(note);
  runner.RunFor(2.4f);
  EXPECT_TRUE(kept);
  runner.RunFor(0.3f);
  EXPECT_FALSE(kept);
}

}  // namespace
