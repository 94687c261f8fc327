/*
 * Dresses one rack slot per spawnClothes call: it finds each garment piece by parent and piece
 * name, shows it, and gives it and its mirror the same materials. The pieces it found stay in that
 * slot's clotheTemp list, which onTapToTurnOff later uses to show them again. The level and VIP
 * data go onto the hanger's DetectClothesReference, and a VIP garment also raises a flag on the
 * game manager.
 */
#include "game/thriftshop/flea_intro.h"

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_manager.h"
#include "game/thriftshop/detect_clothes_reference.h"

namespace game {

using namespace engine;

namespace {
constexpr int kPiecesPerSlot = 5;

Transform* PieceUnder(GameObject* root, const std::string& parentName, const std::string& name) {
  if (!root) return nullptr;
  Transform* parent = root->transform().Find(parentName);
  return parent ? parent->Find(name) : nullptr;
}
}  // namespace

void FleaIntro::spawnClothes(const std::vector<std::string>& clothesParent,
                             const std::vector<std::string>& clothesName, int index,
                             const std::vector<MaterialRef>& mat, int level, bool isVip,
                             const std::string& VIPName) {
  if (index < 1 || index > 3) {
    Log("Rack slot " + std::to_string(index) + " does not exist");
    return;
  }
  GameObject* hanger = (index == 1 ? clothesH1 : index == 2 ? clothesH2 : clothesH3).get();
  auto& temp = index == 1 ? clotheTemp1 : index == 2 ? clotheTemp2 : clotheTemp3;
  // Refilled with five nulls, so temp[i] always matches clothesName[i] and a piece that is not
  // found leaves a null that onTapToTurnOff skips. Names past the fifth are ignored.
  temp.assign(kPiecesPerSlot, nullptr);
  for (size_t i = 0; i < clothesName.size() && i < size_t(kPiecesPerSlot); ++i) {
    const std::string& parentName = i < clothesParent.size() ? clothesParent[i] : std::string();
    Transform* piece = PieceUnder(hanger, parentName, clothesName[i]);
    if (!piece) {
      Log("Hanger piece " + parentName + "/" + clothesName[i] + " is not on rack slot " + std::to_string(index));
      continue;
    }
    temp[i] = piece->gameObject();
    piece->gameObject().SetActive(true);
    // An active piece under an inactive parent would still not show.
    if (Transform* parent = piece->parent()) parent->gameObject().SetActive(true);
    std::shared_ptr<Material> material =
        materialLibrary && i < mat.size() ? materialLibrary(mat[i]) : nullptr;
    // With no material for this index the piece is shown with the ones it has, and its mirror is
    // left alone.
    if (!material) continue;
    if (auto* r = piece->GetComponent<SkinnedMeshRenderer>()) {
      auto materials = r->sharedMaterials();
      // Only the first material is replaced; the others keep their places, and the mirror receives
      // the whole list.
      if (materials.empty()) materials.push_back(material);
      else materials[0] = material;
      r->SetSharedMaterials(materials);
      if (Transform* mirror = PieceUnder(clothesModel.get(), parentName, clothesName[i]))
        if (auto* m = mirror->GetComponent<SkinnedMeshRenderer>()) m->SetSharedMaterials(materials);
    }
  }
  (index == 1 ? levelNum1 : index == 2 ? levelNum2 : levelNum3) = level;
  if (hanger)
    if (auto* ref = hanger->GetComponent<DetectClothesReference>()) {
      ref->SceneNumber = level;
      // Slots count from 1 here but from 0 on the hanger, so slot 3 is stored as 2.
      ref->ClothesNumOnRack = index - 1;
      ref->isVIP = isVip;
      ref->VIPName = VIPName;
    }
  if (isVip) {
    if (UIImage* badge = (index == 1 ? vip1 : index == 2 ? vip2 : vip3).get()) {
      badge->sprite = vipSprite;
      if (badge->transform().childCount() > 0) Destroy(badge->transform().GetChild(0).gameObject());
    }
    // Raised but not lowered here, so one VIP garment among the three slots is enough, whatever
    // order they are filled in.
    isThereVIP = true;
    if (auto* gm = GameManager::instance.get()) gm->isThereVIP = true;
  }
}

void FleaIntro::onTapToTurnOn(int slot) {
  // Any slot other than 0 or 1 selects clothes3.
  auto& list = slot == 0 ? clothes1 : slot == 1 ? clothes2 : clothes3;
  for (auto& o : list)
    if (o) o->SetActive(true);
}

void FleaIntro::onTapToTurnOff() {
  for (auto* list : {&clothes1, &clothes2, &clothes3})
    for (auto& o : *list)
      if (o) o->SetActive(false);
  for (auto* list : {&clotheTemp1, &clotheTemp2, &clotheTemp3})
    for (auto& o : *list)
      if (o) o->SetActive(true);
}

void FleaIntro::Update() {
  // Development shortcut: straight into level 1.
  if (!Input::GetKeyDown(KeyCode::P)) return;
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  if (gm->transform().childCount() > 0) Destroy(gm->transform().GetChild(0).gameObject());
  gm->spawnLevel(1);
}

}  // namespace game
