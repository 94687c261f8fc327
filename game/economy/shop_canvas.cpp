/*
 * Shows one shop tab at a time and returns the model to her own look before the next one opens.
 * Awake reads the worn top and bottom materials and hands them to the editor as its defaults;
 * Start then dresses the model, records which items she has on, hides the tabs still locked and
 * selects the first visible one. SelectItemPanelType closes and resets everything before it shows
 * the chosen tab, so nothing tried on carries over. It also sets the game manager's rotateBack
 * flag, which makes Update turn the model to the front again.
 */
#include "game/economy/shop_canvas.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/storage/prefs.h"
#include "game/character/character_builder.h"
#include "game/character/character_clothe.h"
#include "game/character/player_character.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "game/services/haptic_manager.h"
#include "game/services/sound_manager.h"
#include "game/social/photo_mode.h"
#include "game/styling/bottom_and_top.h"

namespace game {

using namespace engine;

namespace {

// A quaternion and its negative are the same rotation, so the target is negated when the dot
// product is below zero and the turn takes the shorter way. Blending the components shortens the
// result, hence the normalize.
Quat Nlerp(const Quat& from, const Quat& to, float t) {
  t = Mathf::Clamp01(t);
  const Quat target = glm::dot(from, to) < 0.0f ? -to : to;
  return glm::normalize(Quat(from.w + (target.w - from.w) * t, from.x + (target.x - from.x) * t,
                             from.y + (target.y - from.y) * t, from.z + (target.z - from.z) * t));
}

void SetAll(const std::vector<Ref<GameObject>>& list, bool on) {
  for (const auto& o : list)
    if (GameObject* g = o.get()) g->SetActive(on);
}

SkinnedMeshRenderer* RendererOf(const std::vector<Ref<GameObject>>& clothes, size_t slot) {
  GameObject* g = slot < clothes.size() ? clothes[slot].get() : nullptr;
  return g ? g->GetComponent<SkinnedMeshRenderer>() : nullptr;
}

}  // namespace

void ShopCanvas::Awake() {
  instance = this;
  clotheNumber = Prefs::GetInt(keys::Icon, 0);
  CharacterClothe* clothe = characterClothe.get();
  // A saved number outside the list leaves the colours white and the textures null, and these
  // still go to the editor below.
  if (clothe && clotheNumber >= 0 && clotheNumber < int(clothe->clotheLists.size())) {
    const auto& clothes = clothe->clotheLists[size_t(clotheNumber)].clothes;
    // Element 1 is the top, element 0 the bottom.
    if (auto* top = RendererOf(clothes, 1); top && top->sharedMaterial()) {
      TopMaterialColor = top->sharedMaterial()->color();
      TopTexture = top->sharedMaterial()->mainTexture();
    }
    if (auto* bottom = RendererOf(clothes, 0); bottom && bottom->sharedMaterial()) {
      BottomMaterialColor = bottom->sharedMaterial()->color();
      BottomTexture = bottom->sharedMaterial()->mainTexture();
    }
  }
  if (BottomAndTop* editor = bottomAndTop.get()) {
    editor->defaultTopTexture = TopTexture;
    editor->defaultBottomTexture = BottomTexture;
    editor->defaultTopColor = TopMaterialColor;
    editor->defaultBottomColor = BottomMaterialColor;
  }
}

void ShopCanvas::Start() {
  if (game::CharacterBuilder* builder = CharacterBuilder.get()) {
    PlayerCharacter::Dress(*builder);
    builder->BuildCharacter();
  }
  // This has to follow the dressing above: whatever is active now counts as her own look, and
  // GoBackDefault switches exactly these objects back on.
  ownLook_.clear();
  for (auto* list : {&shoe, &acc, &hipBelt, &waistBelt, &hair})
    for (const auto& o : *list)
      if (GameObject* g = o.get(); g && g->activeSelf()) ownLook_.push_back(o);

  TurnOffAllBarSelection();
  unlockNumber = Prefs::GetInt(keys::ToUnlock, 0);
  // Tabs of what the level track has not opened yet; the hip belts are always on sale.
  std::vector<int> hidden;
  // With the default tab numbers, 1 hides tabs 1 and 3 and keeps hair at 0; from 3 upward nothing
  // is hidden.
  if (unlockNumber <= 0) hidden = {hairBarNum, accBarNum, waistBeltBarNum};
  else if (unlockNumber == 1) hidden = {accBarNum, waistBeltBarNum};
  else if (unlockNumber == 2) hidden = {waistBeltBarNum};
  for (int tab : hidden)
    if (tab >= 0 && tab < int(barSelection.size()))
      if (GameObject* b = barSelection[size_t(tab)].get()) b->SetActive(false);

  if (GameObject* h = hanger.get()) h->SetActive(false);
  if (Animator* a = character.get()) a->SetTrigger("shopIdle");
  if (Animator* f = fader.get()) f->SetTrigger("fadeOut");
  TurnOffAllCameras();
  TurnOffAllItemPanels();
  // The first tab on the bar: a hidden one must not open its sheet without its button.
  int first = 0;
  // Stops at the last tab without testing it, so the index stays in range even if every button is
  // hidden. With default numbers and nothing unlocked, tabs 0 and 1 are skipped and the search
  // reaches tab 2.
  while (first + 1 < int(barSelection.size()) && barSelection[size_t(first)] && !barSelection[size_t(first)]->activeSelf())
    ++first;
  SelectItemPanelType(first);
}

void ShopCanvas::OnDestroy() {
  // A later canvas may have taken over the instance in its own Awake, and that one must stay
  // registered.
  if (instance.get() == this) instance = nullptr;
}

void ShopCanvas::TurnOffAllBarSelection() {
  for (const auto& b : barSelection)
    if (GameObject* g = b.get(); g && g->transform().childCount() > 1) g->transform().GetChild(1).gameObject().SetActive(false);
}

void ShopCanvas::TurnOffAllCameras() { SetAll(camera, false); }
void ShopCanvas::TurnOffAllItemPanels() { SetAll(itemPanel, false); }

void ShopCanvas::SelectItemPanelType(int typeIndex) {
  Animator* model = character.get();
  // The last tab but one, index 3 of five, plays the idle on each visit. The others play it only
  // while canTrigger is set and use it up, until delayTriggerTrue sets it again.
  if (typeIndex + 2 == int(barSelection.size())) {
    if (model) model->SetTrigger("goBackShopIdle");
  } else if (canTrigger) {
    if (model) model->SetTrigger("goBackShopIdle");
    canTrigger = false;
  }
  if (GameManager* gm = GameManager::instance.get()) gm->rotateBack = true;
  TurnOffAllItemPanels();
  TurnOffAllCameras();
  TurnOffAllBarSelection();
  GoBackDefault();
  if (CharacterClothe* clothe = characterClothe.get()) clothe->ChangeBackDefault();
  if (BottomAndTop* editor = bottomAndTop.get()) editor->GoBackDefault();
  if (PhotoMode* photo = photoMode.get()) photo->SetBackPoseAndBackDrop();

  const size_t i = size_t(typeIndex);
  // A negative index has closed and reset everything by now and opens no tab.
  if (typeIndex < 0) return;
  if (i < barSelection.size())
    if (GameObject* b = barSelection[i].get(); b && b->transform().childCount() > 1)
      b->transform().GetChild(1).gameObject().SetActive(true);
  // A tab without a panel clears the reference, which makes CurrentTab return -1.
  currentItemPanel = i < itemPanel.size() ? itemPanel[i] : Ref<GameObject>();
  if (GameObject* panel = currentItemPanel.get()) panel->SetActive(true);
  if (i < camera.size())
    if (GameObject* c = camera[i].get()) c->SetActive(true);
}

void ShopCanvas::GoBackDefault() {
  for (auto* list : {&shoe, &acc, &hipBelt, &waistBelt, &hair})
    for (const auto& o : *list)
      if (GameObject* g = o.get(); g && g->activeSelf()) g->SetActive(false);
  // Her own items are in the same lists that were just switched off, so they can only come back on
  // after that loop.
  SetAll(ownLook_, true);
  if (GameManager* gm = GameManager::instance.get()) gm->OffGreenScreen();
}

int ShopCanvas::CurrentTab() const {
  GameObject* current = currentItemPanel.get();
  if (!current) return -1;
  for (size_t i = 0; i < itemPanel.size(); ++i)
    if (itemPanel[i].get() == current) return int(i);
  return -1;
}

void ShopCanvas::Update() {
  GameManager* gm = GameManager::instance.get();
  Transform* m = model.get();
  if (!gm || !m || !gm->rotateBack) return;
  // Each frame covers a fraction of the angle that is left, so the turn slows down as it nears the
  // front view.
  m->localRotation = Nlerp(m->localRotation, oriDefaultRotation, rotateBackSpeed * Time::deltaTime);
}

Routine ShopCanvas::delayTriggerTrue() {
  co_await WaitForSeconds{4.0f};
  canTrigger = true;
}

void ShopCanvas::LeaveShop() {
  if (HapticManager* h = HapticManager::instance.get()) h->LightHaptic();
  if (SoundManager* s = SoundManager::instance.get()) s->TriggerSound(0);
  if (GameManager* gm = GameManager::instance.get()) {
    gm->OffGreenScreen();
    gm->OutShop();
  }
}

}  // namespace game
