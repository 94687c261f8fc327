// The styling step's option changes: each settles whether the option is a rewarded one, whether
// the registry still locks it and whether an interstitial may run, then shows it on the model and
// saves it under the outfit keys.

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/storage/prefs.h"
#include "engine/ui/toggle.h"
#include "game/character/player_character.h"
#include "game/economy/checkmark.h"
#include "game/economy/item_locked_state.h"
#include "game/economy/unlockable_items.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/saved_keys.h"
#include "game/services/haptic_manager.h"
#include "game/styling/customize_step.h"
#include "publisher/services.h"

namespace game {

using namespace engine;

namespace {

GameManager* GM() { return GameManager::instance.get(); }
bool InShop() { return GM() && GM()->isShop; }
UnlockableItems* Registry() { return UnlockableItems::instance.get(); }
// Mission numbers start at 1: a levelCount of 4 is reported as mission 5, and 1 is used when there
// is no game manager.
int MissionId() { return GM() ? GM()->levelCount + 1 : 1; }
void LightHaptic() {
  if (HapticManager* h = HapticManager::instance.get()) h->LightHaptic();
}
// The range 1 to 3 covers topState, bottomState and dressState, the states that have texture and
// colour groups.
bool IsGarmentState(int state) { return state >= 1 && state <= 3; }

void ResetAllBadges() {
  for (ItemLockedState* s : FindObjectsOfType<ItemLockedState>()) s->ResetLocked();
}

// Saves one outfit choice and notes it in the run's journal of the level. The shop only tries
// things on its own model: the outfit of the next level stays as the player chose it.
void SaveOutfit(std::string_view key, int value) {
  if (InShop()) return;
  Prefs::SetInt(key, value);
  // The journal gets the whole outfit, not just the changed key. It is read back after SetInt so
  // that the new value is included; keys never saved count as 0.
  Json styled = Json::object();
  for (std::string_view k : keys::kOutfitKeys) styled[std::string(k)] = Prefs::GetInt(k, 0);
  PlayJournal::SetField("styled", styled);
}

// Without a registry nothing counts as locked, here and in the two checks below, so the options
// still work in a scene that has none.
bool ColourLocked(int state, int index) {
  UnlockableItems* r = Registry();
  return r && r->ColorCheckStateLocked(state, index);
}
bool TextureLocked(int state, int index) {
  UnlockableItems* r = Registry();
  return r && r->TextureCheckStateLocked(state, index);
}
bool WornLocked(int state, int index) {
  UnlockableItems* r = Registry();
  return r && r->CheckStateLocked(state, index);
}
// The first two flags tell the registry which kind of option is meant: true, false for a colour,
// true, true for a texture and false, false for a worn item. RequestRewarded passes the same
// pairs.
void PromptColour(int state, int index) {
  if (UnlockableItems* r = Registry()) r->PromptUnlock(state, index, true, false, false, false);
}
void PromptTexture(int state, int index) {
  if (UnlockableItems* r = Registry()) r->PromptUnlock(state, index, true, true, false, false);
}
void PromptWorn(int state, int index) {
  if (UnlockableItems* r = Registry()) r->PromptUnlock(state, index, false, false, false, false);
}

}  // namespace

// Returns null for a missing group, an index out of range or a child without ItemLockedState.
// Callers treat null as an option that needs no ad.
ItemLockedState* CustomizeStep::OptionOf(GameObject* group, int index) const {
  if (!group || index < 0 || index >= group->transform().childCount()) return nullptr;
  return group->transform().GetChild(index).GetComponent<ItemLockedState>();
}

GameObject* CustomizeStep::TextureGroup() const {
  switch (CustomizeStates(currentState)) {
    case CustomizeStates::topState: return topTex.get();
    case CustomizeStates::bottomState: return botTex.get();
    case CustomizeStates::dressState: return dresTex.get();
    default: return nullptr;
  }
}

GameObject* CustomizeStep::ColourGroup() const {
  switch (CustomizeStates(currentState)) {
    case CustomizeStates::topState: return topCol.get();
    case CustomizeStates::bottomState: return botCol.get();
    case CustomizeStates::dressState: return dressCol.get();
    default: return nullptr;
  }
}

// The Checkmark sits three parents above the option group. The climb stops early at the root, and
// then nothing is unticked.
void CustomizeStep::DisableCheckmarkOf(GameObject* group, int index) {
  Transform* t = group ? &group->transform() : nullptr;
  for (int i = 0; i < 3 && t; ++i) t = t->parent();
  if (t)
    if (auto* check = t->GetComponent<Checkmark>()) check->DisableCheckmark(index);
}

// True means only that the ad was requested; the reward arrives later in the callback. Callers
// therefore must not save or unlock anything on a true result.
bool CustomizeStep::RequestRewarded(const char* location, int index, GameObject* group, bool isColour,
                                    bool isWorn, NoAdsReset reset) {
  auto& ads = publisher::Services::Get();
  const bool ready = ads.IsRewardedAdReady();
  const std::string where = location;
  ads.LogEvent(publisher::kAnalyticsTarget, "rvClicked",
               {{"location", where}, {"adReady", ready ? 1 : 0}, {"lastMissionID", MissionId()}});
  // While this is set, the interstitial callbacks skip their unlock prompt, so the player is not
  // offered a purchase for an option an ad is paying for.
  isRewarded = true;
  if (!ready) {
    if (reset != NoAdsReset::none) DisableCheckmarkOf(group, index);
    if (reset == NoAdsReset::checkmarkAndBadges) ResetAllBadges();
    if (noAdsCanvas) Instantiate(noAdsCanvas, &transform());
    return false;
  }
  // Both the step and its option group may be destroyed while the ad plays, so the callback holds
  // Refs and looks them up when it runs.
  Ref<CustomizeStep> self(this);
  Ref<GameObject> groupRef(group);
  ads.ShowRewardedAd(where, [self, groupRef, where, index, isColour, isWorn](bool earned) {
    CustomizeStep* s = self.get();
    if (!s) return;
    UnlockableItems* r = Registry();
    // Colours are handled apart because they are already on the model: without a reward, the
    // earlier look must come back. Textures and worn items were not applied yet, so for them only
    // the tick is removed.
    if (isColour) {
      if (!earned) s->TakeBackTriedColour(groupRef.get(), index);
      if (!earned || !r) return;
      r->PromptUnlockRewarded(s->currentState, index, true, false, false, false);
      publisher::Services::Get().LogEvent(publisher::kAnalyticsTarget, "rvWatched",
                                          {{"location", where}, {"lastMissionID", MissionId()}});
      return;
    }
    if (earned) {
      if (isWorn && GM()) GM()->isFlagged = true;
      // For a texture both flags are true and for a worn item both are false, as in PromptTexture
      // and PromptWorn.
      if (r) r->PromptUnlockRewarded(s->currentState, index, !isWorn, !isWorn, false, false);
      publisher::Services::Get().LogEvent(publisher::kAnalyticsTarget, "rvWatched",
                                          {{"location", where}, {"lastMissionID", MissionId()}});
    } else {
      s->DisableCheckmarkOf(groupRef.get(), index);
    }
    ResetAllBadges();
  });
  return true;
}

void CustomizeStep::TryOnColour(int index) {
  auto* renderer = targetModel ? targetModel->GetComponent<SkinnedMeshRenderer>() : nullptr;
  // Must be taken before anything changes. currentMaterial is copied because WriteColour edits it
  // in place, while a pointer is enough for the worn material, since ApplyNewMaterialToModel puts
  // a new one on the renderer and leaves the old one untouched.
  tryOn_ = {index, currentColorIndex, currentColor,
            currentMaterial ? Material::Instantiate(*currentMaterial) : nullptr,
            renderer ? renderer->sharedMaterial() : nullptr};
  LightHaptic();
  currentColorIndex = index;
  // Writes to the step's own material first; ApplyNewMaterialToModel then puts a copy of it on the
  // garment. In the other order the model would show the previous colour.
  WriteColour(index);
  ApplyNewMaterialToModel();
}

void CustomizeStep::TakeBackTriedColour(GameObject* group, int tried) {
  isRewarded = false;
  // Taking the record out and leaving an empty one, whose tried index is -1, means that the same
  // try-on cannot be undone twice.
  ColourTryOn before = std::exchange(tryOn_, {});
  // Only the try-on still on show goes; a colour chosen since stays.
  if (before.tried != tried || currentColorIndex != tried) return;
  currentColorIndex = before.colourIndex;
  currentColor = before.colour;
  // The old properties are copied back into the same object rather than replacing the pointer,
  // because materialList, and possibly another step's list, holds this material too.
  if (Material* m = currentMaterial.get(); m && before.templateCopy) m->CopyPropertiesFromMaterial(*before.templateCopy);
  if (auto* renderer = targetModel ? targetModel->GetComponent<SkinnedMeshRenderer>() : nullptr; renderer && before.worn)
    renderer->SetSharedMaterial(before.worn);
  if (group) {
    // The tick goes back to the option the look came from, when it came from one (the garment's
    // own look is no option).
    Transform& t = group->transform();
    const Textures& list = patternState ? colorTextures : CurrentColorList();
    const int b = before.colourIndex;
    // Both the index and the texture must match. After a try-on of 5 over option 2, toggle 5 goes
    // off and 2 comes on; if the earlier index was -1, no toggle is switched on.
    const bool fromOption = b >= 0 && b < int(list.size()) && list[size_t(b)] == before.colour;
    if (tried >= 0 && tried < t.childCount())
      if (auto* toggle = t.GetChild(tried).GetComponent<Toggle>()) toggle->SetIsOnWithoutNotify(false);
    if (fromOption && b < t.childCount() && b != tried)
      if (auto* toggle = t.GetChild(b).GetComponent<Toggle>()) toggle->SetIsOnWithoutNotify(true);
  }
  DisableCheckmarkOf(group, tried);
}

// ---------------------------------------------------------------------------------------------
// Colours and textures

void CustomizeStep::ChangeColorTexture(int index) {
  // Reached in two ways: by a tap on a colour, and from ChangeMaterial with changeColorFromTex
  // set, to carry the current colour over to a new material. Only a tap asks for an interstitial
  // or tries on a rewarded colour.
  if (IsGarmentState(currentState)) {
    ItemLockedState* option = OptionOf(ColourGroup(), index);
    if (option && option->isRewarded) {
      if (!RequestRewarded(ItemLockedState::color, index, ColourGroup(), true, false, NoAdsReset::none)) return;
      if (!changeColorFromTex) {
        // Tried on at once, as a tapped colour always is, but nothing is saved before the ad
        // pays: the reward unlocks it and applies it again, and no reward takes it back.
        TryOnColour(index);
        return;
      }
    } else {
      isRewarded = false;
    }
  }
  if (!changeColorFromTex) {
    Ref<CustomizeStep> self(this);
    // The code below does not wait for this callback, which only offers the unlock when the colour
    // is still locked. The lock is checked inside it because the state may have changed while the
    // ad ran.
    publisher::Services::Get().ShowInterstitial("changeColor", [self, index] {
      CustomizeStep* s = self.get();
      if (s && !InShop() && !s->isRewarded && ColourLocked(s->currentState, index)) PromptColour(s->currentState, index);
    });
  } else if (!InShop()) {
    // On the way from ChangeMaterial, a rewarded or locked colour stops here before it is saved or
    // written. ChangeMaterial still puts the new material on the model afterwards.
    if (isRewarded) return;
    if (ColourLocked(currentState, index)) {
      PromptColour(currentState, index);
      return;
    }
  }
  LightHaptic();
  currentColorIndex = index;
  // The state decides which garment's key is written; outside the three garment states nothing is
  // saved.
  switch (CustomizeStates(currentState)) {
    case CustomizeStates::topState: SaveOutfit(keys::TopColor, index); break;
    case CustomizeStates::bottomState: SaveOutfit(keys::BotColor, index); break;
    case CustomizeStates::dressState: SaveOutfit(keys::DressColor, index); break;
    default: break;
  }
  WriteColour(index);
  ApplyNewMaterialToModel();
  isRewarded = false;
  changeColorFromTex = false;
}

// Changes only the step's own material, so ApplyNewMaterialToModel must follow before the model
// shows it. Which list the index refers to depends on the family flags, so AssignState must have
// run for the current material.
void CustomizeStep::WriteColour(int index) {
  Material* m = currentMaterial.get();
  if (!m) return;
  const Textures& list = patternState ? colorTextures : CurrentColorList();
  // -1 (the garment's own texture is no option) keeps the material's own look.
  if (index < 0 || index >= int(list.size()) || !list[size_t(index)]) return;
  const std::shared_ptr<Texture>& colour = list[size_t(index)];
  if (patternState) {
    // The pattern art is tinted by the colour option's own colour.
    if (patternIndex >= 0 && patternIndex < int(patternTextures.size()))
      m->SetTexture("_Texture", patternTextures[size_t(patternIndex)]);
    if (auto* t2d = dynamic_cast<Texture2D*>(colour.get()))
      m->SetColor("_Color", t2d->GetPixelBilinear(0.5f, 0.5f));
    // Patterns end here, so their base map and currentColor stay unchanged.
    return;
  }
  // The colour lives in the texture; the material's own tint keeps only its opacity.
  m->SetTexture("_BaseMap", colour);
  // A tint of (0.8, 0.2, 0.2, 0.6) becomes (1, 1, 1, 0.6), so the texture's colour is not
  // multiplied by the old tint. An opacity of 0 becomes 1, which keeps the garment from vanishing.
  const Color tint = m->GetColor("_BaseColor");
  m->SetColor("_BaseColor", Color(1, 1, 1, tint.a > 0.0f ? tint.a : 1.0f));
  currentColor = colour;
}

// Outside the shop the option must pass the reward and lock checks before anything is saved or
// shown; in the shop it goes straight onto the model. An index without a material is logged and
// leaves the look unchanged.
void CustomizeStep::ChangeMaterial(int index) {
  if (index < 0 || index >= int(materialList.size()) || !materialList[size_t(index)]) {
    Log("No material option " + std::to_string(index) + " on " + gameObject().name);
    return;
  }
  if (!InShop()) {
    GameObject* group = TextureGroup();
    if (IsGarmentState(currentState)) {
      ItemLockedState* option = OptionOf(group, index);
      if (option && option->isRewarded) {
        if (!RequestRewarded(ItemLockedState::texture, index, group, false, false, NoAdsReset::checkmarkAndBadges))
          return;
      } else {
        isRewarded = false;
      }
    }
    GameManager* gm = GM();
    // With isUnlocked set, the change runs without an interstitial. The flag is good for one
    // change: it is cleared as soon as an option passes the lock check.
    if (gm && gm->isUnlocked) {
      if (isRewarded) return;
      if (TextureLocked(currentState, index)) {
        PromptTexture(currentState, index);
        return;
      }
      gm->isUnlocked = false;
    } else {
      // A rewarded option stops here with its ad requested; neither the saved outfit nor the
      // material has been touched.
      if (isRewarded) return;
      Ref<CustomizeStep> self(this);
      publisher::Services::Get().ShowInterstitial("ChangeMaterial", [self, index] {
        CustomizeStep* s = self.get();
        if (s && !InShop() && !s->isRewarded && TextureLocked(s->currentState, index))
          PromptTexture(s->currentState, index);
      });
      // A locked texture is not tried on: the change ends here, and the callback above makes the
      // offer.
      if (TextureLocked(currentState, index)) return;
    }
    switch (CustomizeStates(currentState)) {
      case CustomizeStates::topState: SaveOutfit(keys::TopNum, index); break;
      case CustomizeStates::bottomState: SaveOutfit(keys::BotNum, index); break;
      case CustomizeStates::dressState: SaveOutfit(keys::DressNum, index); break;
      default: break;
    }
  }
  currentMaterial = materialList[size_t(index)];
  // Materials from index 8 on are patterns, so 8 gives pattern 0 and 10 gives pattern 2. Lower
  // indices give a negative number, which WriteColour's range check rejects.
  patternIndex = index - 8;
  // The family flags must match the new material before ChangeColorTexture runs, because
  // WriteColour chooses its colour list by them.
  AssignState();
  changeColorFromTex = true;
  ChangeColorTexture(currentColorIndex);
  // Needed even though ChangeColorTexture applies the material itself, because that call can
  // return early for a rewarded or locked colour.
  ApplyNewMaterialToModel();
  isRewarded = false;
}

void CustomizeStep::ApplyNewMaterialToModel() {
  Transform* target = targetModel.get();
  auto* renderer = target ? target->GetComponent<SkinnedMeshRenderer>() : nullptr;
  if (!renderer || !currentMaterial) return;
  // The model gets its own copy, so later edits to currentMaterial stay invisible until this runs
  // again, and TryOnColour can keep the worn one as it was.
  auto copy = Material::Instantiate(*currentMaterial);
  // Another step that later copies this garment's material reads the family from its name.
  copy->name = currentMaterial->name;
  // Entries whose material no longer exists are dropped on each call, so the list does not grow
  // with every option tried.
  applied_.erase(std::remove_if(applied_.begin(), applied_.end(), [](auto& w) { return w.expired(); }), applied_.end());
  // Recorded before the pointer is moved to the renderer, so that AddDefaultMaterial can recognise
  // the material as the step's own.
  applied_.push_back(copy);
  renderer->SetSharedMaterial(std::move(copy));
}

// ---------------------------------------------------------------------------------------------
// Worn items

namespace {
struct WornInfo {
  CustomizeStates state;
  std::string_view key;
  const char* interstitial;
  const char* rewarded;
  // When true, a set isChanging on the game manager skips the ad and unlock checks for this kind,
  // and the flag is cleared after the item is shown.
  bool changingGuard;
};
}  // namespace

void CustomizeStep::ShoeChange(int index) { WornChange(Worn::shoe, index); }
void CustomizeStep::AccessoriesChange(int index) { WornChange(Worn::accessory, index); }
void CustomizeStep::HairChange(int index) { WornChange(Worn::hair, index); }
void CustomizeStep::WaistBeltChange(int index) { WornChange(Worn::waist, index); }
void CustomizeStep::HipBeltChange(int index) { WornChange(Worn::hip, index); }

void CustomizeStep::WornChange(Worn kind, int index) {
  // The rows must stay in the order of the Worn enum, since the kind is used directly as the
  // index.
  static const WornInfo kInfo[] = {
      {CustomizeStates::shoeState, keys::ShoeNum, "ChangeShoe", ItemLockedState::shoe, true},
      {CustomizeStates::accState, keys::AcceNum, "ChangeAccessories", ItemLockedState::acce, true},
      {CustomizeStates::hairState, keys::HairNum, "ChangeHair", ItemLockedState::hair, true},
      {CustomizeStates::waistBeltState, keys::WaistNum, "ChangeWaist", ItemLockedState::waist, false},
      {CustomizeStates::hipBeltState, keys::HipNum, "ChangeHip", ItemLockedState::hip, false},
  };
  const WornInfo& info = kInfo[int(kind)];
  GameObject* group = kind == Worn::shoe        ? shoe.get()
                      : kind == Worn::accessory ? acce.get()
                      : kind == Worn::hair      ? hair.get()
                      : kind == Worn::waist     ? waist.get()
                                                : hip.get();
  GameManager* gm = GM();
  if (InShop()) {
    // A try-on: locked items show too, and nothing is offered or paid here (the shop's buy
    // button does that).
    ShowWorn(kind, index);
    isRewarded = false;
    if (gm) gm->isChanging = false;
    return;
  }
  // Here flagged means that the item may be shown. The manager holds a copy because the ad
  // callbacks, which run outside this call, write to it.
  bool flagged = !WornLocked(currentState, index);
  if (gm) gm->isFlagged = flagged;
  // Restoring skips the ads and prompts but not the lock: an item that is still locked leaves
  // flagged false and is not shown.
  const bool restoring = info.changingGuard && gm && gm->isChanging;
  if (!restoring) {
    ItemLockedState* option = OptionOf(group, index);
    if (group && option && option->isRewarded) {
      const NoAdsReset reset = kind == Worn::shoe ? NoAdsReset::checkmark : NoAdsReset::checkmarkAndBadges;
      if (!RequestRewarded(info.rewarded, index, group, false, true, reset)) return;
      // Even an ad option the lock lists leave free waits for its reward.
      flagged = false;
      if (gm) gm->isFlagged = false;
    } else {
      isRewarded = false;
    }
    // As in ChangeMaterial, a set isUnlocked replaces the interstitial and is used up by the first
    // item that passes the lock check.
    if (gm && gm->isUnlocked) {
      if (isRewarded) return;
      if (WornLocked(currentState, index)) {
        gm->isFlagged = true;
        PromptWorn(currentState, index);
        return;
      }
      gm->isUnlocked = false;
    } else if (!isRewarded) {
      Ref<CustomizeStep> self(this);
      publisher::Services::Get().ShowInterstitial(info.interstitial, [self, index] {
        CustomizeStep* s = self.get();
        if (!s || s->isRewarded || !WornLocked(s->currentState, index)) return;
        if (GameManager* g = GM()) g->isFlagged = true;
        PromptWorn(s->currentState, index);
      });
    }
  }
  // The manager's value is read again because the calls above may have changed it since flagged
  // was worked out.
  flagged = gm ? gm->isFlagged : flagged;
  if (!flagged) return;
  LightHaptic();
  // The choice is saved only while the step is in the category the item belongs to, though the
  // item is shown either way. For hair, option 3 is saved as 3 but kept as hair 2, and option 0 is
  // kept as 0.
  if (currentState == int(info.state)) {
    SaveOutfit(info.key, index);
    // The hair she chooses for her look stays hers on the days after (option 1 is the hair she
    // came with, which already is).
    if (kind == Worn::hair && index != 1) PlayerCharacter::KeepHair(index >= 2 ? index - 1 : 0);
  }
  ShowWorn(kind, index);
  isRewarded = false;
  if (info.changingGuard && gm) gm->isChanging = false;
}

// Shows one item of a list and hides the rest. An index outside the list hides them all, which
// leaves that category empty.
void CustomizeStep::ShowWorn(Worn kind, int index) {
  Objects& list = kind == Worn::shoe        ? shoeList
                  : kind == Worn::accessory ? accessoryList
                  : kind == Worn::hair      ? hairList
                  : kind == Worn::waist     ? waistBeltList
                                            : hipBeltList;
  int shown = index;
  // Hair options are shifted by one against the list: option 1 is slot 0, the hair set by
  // AddDefaultHair, and option 3 is slot 2. Option 0 depends on the saved icon, so icon 2 gives
  // slot 58.
  if (kind == Worn::hair) shown = index >= 1 ? index - 1 : Prefs::GetInt(keys::Icon, 0) + 56;
  // The same object may stand in several places of a list; it shows when any of them is chosen.
  GameObject* chosen = shown >= 0 && shown < int(list.size()) ? list[size_t(shown)].get() : nullptr;
  for (auto& o : list)
    if (GameObject* g = o.get(); g && g != chosen) g->SetActive(false);
  if (chosen) chosen->SetActive(true);
}

// Waist and hip belts share one list here, and exactly the entry at index is shown; an index
// outside the list hides them all. A set isChanging skips the interstitial and is cleared at the
// end.
void CustomizeStep::BeltsChangeForShop(int index) {
  GameManager* gm = GM();
  if (!(gm && gm->isChanging)) {
    Ref<CustomizeStep> self(this);
    publisher::Services::Get().ShowInterstitial("ChangeBelt", [self, index] {
      CustomizeStep* s = self.get();
      if (s && !s->isRewarded && WornLocked(s->currentState, index)) PromptWorn(s->currentState, index);
    });
  }
  LightHaptic();
  // A waist belt's number is counted from the length of waistBeltList: with 5 entries, index 4 is
  // saved as 0 and index 6 as 2. Hip belts keep their index. SaveOutfit ignores both while the
  // shop is open.
  if (currentState == int(CustomizeStates::waistBeltState))
    SaveOutfit(keys::WaistNum, index - int(waistBeltList.size()) + 1);
  else if (currentState == int(CustomizeStates::hipBeltState))
    SaveOutfit(keys::HipNum, index);
  for (int i = 0; i < int(BeltsListForShop.size()); ++i)
    if (GameObject* g = BeltsListForShop[size_t(i)].get()) g->SetActive(i == index);
  isRewarded = false;
  if (gm) gm->isChanging = false;
}

}  // namespace game
