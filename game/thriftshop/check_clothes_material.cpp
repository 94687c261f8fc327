#include "game/thriftshop/check_clothes_material.h"

#include "engine/physics/collider.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace game {

using namespace engine;

void CheckClothesMaterial::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Clothes")) return;
  // Only the front hanger's collider is enabled, so a new one replaces what was collected.
  Clear();
  Transform& hanger = other.transform();
  Transform* hand = ClothesOnHand ? &ClothesOnHand->transform() : nullptr;
  for (int i = 0; i < hanger.childCount(); ++i) {
    GameObject& parent = hanger.GetChild(i).gameObject();
    if (!parent.activeSelf()) continue;
    Transform* handParent = hand ? hand->Find(parent.name) : nullptr;
    ParentName.emplace_back(parent);
    ClothesOnHandParent.emplace_back(handParent ? &handParent->gameObject() : nullptr);
    for (int j = 0; j < parent.transform().childCount(); ++j) {
      GameObject& piece = parent.transform().GetChild(j).gameObject();
      if (piece.name == "metarig") continue;
      Transform* copy = handParent ? handParent->Find(piece.name) : nullptr;
      clothesChild.emplace_back(piece);
      ClothesOnHandChild.emplace_back(copy ? &copy->gameObject() : nullptr);
    }
  }
}

void CheckClothesMaterial::OnTriggerExit(Collider& other) {
  if (!other.CompareTag("Clothes")) return;
  // A pick takes the hanger off the rack in the frame it asks for the copy; that garment is
  // still the one in front.
  if (!other.gameObject().activeInHierarchy()) return;
  Clear();
}

void CheckClothesMaterial::Clear() {
  clothesChild.clear();
  ClothesOnHandChild.clear();
  ParentName.clear();
  ClothesOnHandParent.clear();
}

void CheckClothesMaterial::Update() {
  if (!CanCheck) return;
  for (size_t i = 0; i < ClothesOnHandChild.size() && i < clothesChild.size(); ++i) {
    GameObject* copy = ClothesOnHandChild[i].get();
    GameObject* piece = clothesChild[i].get();
    if (!copy || !piece) continue;
    // The hand holds every piece of the catalogue; only the ones the hanger shows appear.
    copy->SetActive(piece->activeSelf());
    auto* from = piece->GetComponent<SkinnedMeshRenderer>();
    auto* to = copy->GetComponent<SkinnedMeshRenderer>();
    if (from && to) to->SetSharedMaterials(from->sharedMaterials());
  }
  CanCheck = false;
}

}  // namespace game
