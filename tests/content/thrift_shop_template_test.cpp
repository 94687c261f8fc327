// The thrift shop's wiring: what the rack, the hand and the steps need from the template.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/templates/templates.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/physics/collider.h"
#include "engine/anim/animator.h"
#include "engine/ui/text.h"
#include "game/thriftshop/anim_trigger.h"
#include "game/thriftshop/clothe_selection.h"
#include "game/thriftshop/graduating_students_student_info.h"
#include "game/thriftshop/random_text.h"
#include "game/thriftshop/detect_clothes_reference.h"
#include "game/thriftshop/flea_intro.h"
#include "game/thriftshop/wheel_rotation_script.h"

using namespace engine;

namespace {

// Instantiates the shop template alone, without the game scene, and runs one frame before looking
// anything up. A failed ASSERT in SetUp skips the test body, but TearDown still runs and turns the
// log echo back on.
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
  // These pointers are borrowed from the instantiated shop and are valid only as long as its
  // objects live.
  GameObject* shop = nullptr;
  game::ClotheSelection* pick = nullptr;
  game::WheelRotationScript* wheel = nullptr;
};

TEST_F(ThriftShopTemplateTest, RackDressingSitsWhereTheGameManagerLooks) {
  // The path goes by child position, not by name, so putting another child first in the template
  // breaks it.
  EXPECT_NE(shop->transform().GetChild(0).GetChild(0).GetComponent<game::FleaIntro>(), nullptr);
}

TEST_F(ThriftShopTemplateTest, HangersAreTappableOneAtATimeAndTheHandCopiesEveryPiece) {
  // The colliders and the rack's clothes are parallel lists: entry i of both must be the same
  // hanger object.
  ASSERT_EQ(wheel->Colliders.size(), 3u);
  ASSERT_EQ(pick->ClothesOnRack.size(), 3u);
  const Transform& hand = pick->ClothesOnHand->transform();
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Collider& c = *wheel->Colliders[i];
    EXPECT_TRUE(c.CompareTag("Clothes"));
    // Only the hanger at slot 0 starts out tappable; the other two colliders must be off.
    EXPECT_EQ(c.enabled(), i == 0);
    EXPECT_EQ(&c.gameObject(), pick->ClothesOnRack[i].get());
    ASSERT_NE(c.GetComponent<game::DetectClothesReference>(), nullptr);
    const Transform& hanger = c.transform();
    for (int p = 0; p < hanger.childCount(); ++p) {
      const Transform& part = hanger.GetChild(p);
      // Pieces are matched by name, two levels deep. Renaming a piece on the rack without renaming
      // its copy in the hand fails here. Extra pieces in the hand are not noticed.
      const Transform* copy = hand.Find(part.gameObject().name);
      ASSERT_NE(copy, nullptr) << part.gameObject().name;
      for (int k = 0; k < part.childCount(); ++k)
        EXPECT_NE(copy->Find(part.GetChild(k).gameObject().name), nullptr) << part.GetChild(k).gameObject().name;
    }
  }
}

TEST_F(ThriftShopTemplateTest, LeftTurnBringsTheNextSlotToTheFront) {
  // Drops the height, so that only the place around the wheel is compared.
  auto flat = [](Vec3 p) { return Vec3(p.x, 0.0f, p.z); };
  const Vec3 front = flat(wheel->Colliders[0]->transform().position());
  // Three left turns make a full circle: slot 1 comes to the front, then slot 2, and the third
  // turn brings slot 0 back to where it started.
  for (int slot : {1, 2, 0}) {
    wheel->TurnLeftOnce();
    // The turn runs over several frames, so positions are compared only after it has ended.
    ASSERT_TRUE(runner.StepUntil([&] { return !wheel->rotating; }, 200));
    const Vec3 now = flat(wheel->Colliders[size_t(slot)]->transform().position());
    EXPECT_LT(glm::length(now - front), 0.01f) << "slot " << slot;
  }
}

TEST_F(ThriftShopTemplateTest, NoAdsNoteGoesByItself) {
  ASSERT_TRUE(pick->noAdsCanvas);
  GameObject& note = Instantiate(pick->noAdsCanvas, &pick->transform());
  // The Ref becomes false once the note is destroyed, whereas the plain reference would dangle.
  Ref<GameObject> kept(note);
  runner.RunFor(2.4f);
  EXPECT_TRUE(kept);
  // The note is still there at 2.4 seconds and must be gone by 2.7, so its lifetime has to fall
  // between the two.
  runner.RunFor(0.3f);
  EXPECT_FALSE(kept);
}

TEST_F(ThriftShopTemplateTest, TheStreetCommentIsWrittenOnceAndPopsIn) {
  // The true argument includes inactive objects in the search.
  auto* line = shop->GetComponentInChildren<game::RandomText>(true);
  ASSERT_NE(line, nullptr);
  ASSERT_FALSE(line->names.empty());
  ASSERT_FALSE(line->comments.empty());
  const std::string& text = line->text->text;
  bool known = false;
  for (const auto& n : line->names)
    for (const auto& c : line->comments) known = known || text == game::RandomText::Line(n, c);
  EXPECT_TRUE(known) << text;
  EXPECT_TRUE(line->anim->enabled());
}

TEST_F(ThriftShopTemplateTest, TheKeeperGlancesRoundBetweenBreathsThroughHerRelay) {
  auto* relay = shop->GetComponentInChildren<game::AnimTrigger>(true);
  ASSERT_NE(relay, nullptr);
  auto* keeper = relay->GetComponent<Animator>();
  ASSERT_NE(keeper, nullptr);
  EXPECT_TRUE(keeper->IsInState("Idle"));
  bool glanced = false;
  // Waits at most 300 frames, five seconds at 60 a second, and stops at the first frame of the
  // glance.
  for (int i = 0; i < 60 * 5 && !glanced; ++i) {
    runner.Step();
    glanced = keeper->IsInState("OtherIdle");
  }
  ASSERT_TRUE(glanced) << "the idle clip's event sends her to the glance";
  EXPECT_TRUE(runner.StepUntil([&] { return keeper->IsInState("Idle"); }, 60 * 3)) << "and its own event brings her back";
}

TEST_F(ThriftShopTemplateTest, PassersByWalkAtTheirOwnPace) {
  // Walkers join the street over time, and the comparison below needs at least two of them.
  runner.RunFor(12.0f);
  std::vector<float> speeds;
  for (auto* walker : FindObjectsOfType<game::GraduatingStudents_StudentInfo>()) {
    Animator* a = walker->anim.get();
    ASSERT_NE(a, nullptr);
    const float v = a->GetFloat("idleSpeed");
    EXPECT_GE(v, game::GraduatingStudents_StudentInfo::kMinIdleSpeed);
    EXPECT_LE(v, game::GraduatingStudents_StudentInfo::kMaxIdleSpeed);
    speeds.push_back(v);
  }
  ASSERT_GE(speeds.size(), 2u) << "the street has walkers by now";
  // The smallest and largest speeds are equal only if all walkers share one pace, so this fails
  // when the speed is not varied at all.
  EXPECT_NE(*std::min_element(speeds.begin(), speeds.end()), *std::max_element(speeds.begin(), speeds.end()));
}

}  // namespace
