// The thrift shop: a street corner with a shop front, the round rack with three hangers, and the
// shop's own sequencer. Until the rack can be swiped, its step picks the front garment on a tap.

#include "content/art/character_parts.h"
#include "content/art/garments.h"
#include "content/templates/templates.h"
#include "content/ui/ui_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "game/character/character_builder.h"
#include "game/flow/step_start.h"
#include "game/flow/steps_manager.h"
#include "game/flow/tap_steps.h"
#include "game/thriftshop/detect_clothes_reference.h"
#include "game/thriftshop/flea_intro.h"

namespace content {

using namespace engine;

namespace {
GameObject& Solid(const std::string& name, Transform& parent, std::shared_ptr<Mesh> mesh, Color color,
                  Vec3 position, Vec3 scale = Vec3(1.0f)) {
  GameObject& g = GameObject::Create(name, &parent);
  g.transform().localPosition = position;
  g.transform().localScale = scale;
  g.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
  auto material = Material::Create(shaders::kLit, name);
  material->SetColor("_BaseColor", color);
  g.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  return g;
}
// Rack pieces are authored at a third of a garment; the rack is drawn at twice that so it reads
// from the street.
constexpr float kRackScale = 2.0f;

// A wire hanger with its three hanger parents, each holding every hanger piece that hangs there.
GameObject& BuildHanger(const std::string& name, Transform& parent) {
  GameObject& hanger = GameObject::Create(name, &parent);
  hanger.AddComponent<game::DetectClothesReference>();
  GameObject& wire = GameObject::Create("Wire", &hanger.transform());
  wire.AddComponent<MeshFilter>().sharedMesh = HangerMesh();
  wire.AddComponent<MeshRenderer>().SetSharedMaterial(AccessoryMaterial());
  for (const char* parentName : {"HangerUpper", "HangerLower", "HangerFull"}) {
    GameObject& holder = GameObject::Create(parentName, &hanger.transform());
    holder.transform().localPosition = HangerAnchor(parentName);
    holder.SetActive(false);
    for (std::string_view garment : GarmentNames())
      if (HangerParentName(garment) == parentName)
        MakeGarment(HangerPieceName(garment), holder.transform(), true).SetActive(false);
  }
  return hanger;
}

}  // namespace

Template ThriftShopTemplate() {
  return Template{"ThriftShop", [](GameObject& root) {
    auto& keeperBuilder = root.AddComponent<game::CharacterBuilder>();
    // Child 0 holds the rack; its first child carries the rack's dressing (three hangers, each
    // with every hanger piece of the catalogue, shown by the dressing as the rack record says).
    GameObject& rackRoot = GameObject::Create("RackRoot", &root.transform());
    GameObject& rack = GameObject::Create("Rack", &rackRoot.transform());
    rack.transform().localPosition = {0.0f, 0.0f, 0.6f};
    rack.transform().localScale = Vec3(kRackScale);
    auto& dressing = rack.AddComponent<game::FleaIntro>();
    dressing.materialLibrary = [](const std::string& name) { return FabricByName(name); };
    GameObject& frame = GameObject::Create("RackFrame", &rack.transform());
    frame.AddComponent<MeshFilter>().sharedMesh = RackMesh();
    frame.AddComponent<MeshRenderer>().SetSharedMaterial(AccessoryMaterial());
    GameObject& turntable = GameObject::Create("RotateObject", &rack.transform());
    Ref<GameObject>* slots[3] = {&dressing.clothesH1, &dressing.clothesH2, &dressing.clothesH3};
    for (int i = 0; i < 3; ++i) {
      // Slot 0 faces the street; the others follow a quarter turn apart.
      GameObject& hanger = BuildHanger("Hanger" + std::to_string(i + 1), turntable.transform());
      const Quat turn = QuatFromEuler({0.0f, -90.0f * float(i), 0.0f});
      hanger.transform().localRotation = turn;
      hanger.transform().localPosition = turn * Vec3(0.0f, kRackRingHeight, -kRackRingRadius);
      *slots[i] = hanger;
    }
    // The shop keeper's copy of every piece, which the dressing gives the same materials.
    GameObject& handCopy = BuildHanger("ClothesModel", rackRoot.transform());
    handCopy.SetActive(false);
    dressing.clothesModel = handCopy;

    // The shop keeper, built by the shop's character builder, waits beside the rack.
    GameObject& keeper = GameObject::Create("Keeper", &root.transform());
    keeper.transform().localPosition = {-0.8f, 0.0f, 1.5f};
    keeper.transform().SetLocalEulerAngles({0.0f, 12.0f, 0.0f});
    BuildModelCharacter(keeper.transform(), keeperBuilder);

    // The street and the shop front.
    GameObject& street = GameObject::Create("Street", &root.transform());
    Solid("Pavement", street.transform(), primitives::Cube(1.0f), Color(0.86f, 0.82f, 0.8f), {0, -0.05f, 1},
          {8, 0.1f, 6});
    Solid("ShopFront", street.transform(), primitives::Cube(1.0f), Color(0.98f, 0.74f, 0.8f), {0, 1.6f, 2.4f},
          {5, 3.2f, 0.2f});
    Solid("Awning", street.transform(), primitives::Cube(1.0f), Color(0.45f, 0.75f, 0.7f), {0, 3.0f, 2.1f},
          {5.2f, 0.25f, 0.8f});
    Solid("Window", street.transform(), primitives::Cube(1.0f), Color(0.8f, 0.92f, 1.0f), {-1.5f, 1.5f, 2.28f},
          {1.4f, 1.6f, 0.05f});
    Solid("Door", street.transform(), primitives::Cube(1.0f), Color(0.55f, 0.38f, 0.45f), {1.4f, 1.1f, 2.28f},
          {0.9f, 2.0f, 0.05f});

    // The shop's sequencer.
    Sequencer sequencer = MakeSequencer(root);
    GameObject& pick = AddStepSlot(sequencer.lists, "ClotheSelection", {0, 1.5f, -2.2f}, {0, 1.2f, 0.6f},
                                   "Tap to take the front garment");
    pick.AddComponent<game::TapToPickGarmentStep>().rackSlot = 1;
    sequencer.steps.gameObject().AddComponent<game::StepStart>().steps = sequencer.steps;
  }};
}

Template SessionCheckerTemplate() {
  return Template{"SessionChecker", [](GameObject&) {}};
}

}  // namespace content
