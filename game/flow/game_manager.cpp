/*
 * Runs one load of the game scene from saved progress to the completed day. Awake restores the
 * rack triple, the unlock stage and the counters into the catalogue and rack records; Start then
 * stamps the chosen character on those records, settles the day index and builds the thrift shop
 * from them, so the two must run in that order. SpawnNewLevel copies a catalogue entry into a
 * fresh level, StartGame plays the opening, and NextLevel saves the result and reloads the scene,
 * where a new manager reads it back. The day index and the catalogue index are separate numbers:
 * the day is a member, while the entry to spawn arrives as an argument.
 */
#include "game/flow/game_manager.h"

#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/storage/prefs.h"
#include "engine/ui/text.h"
#include "game/character/character_builder.h"
#include "game/character/player_character.h"
#include "game/economy/coin_text.h"
#include "game/economy/unlock_system.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/saved_keys.h"
#include "game/flow/saved_values.h"
#include "game/flow/steps_manager.h"
#include "game/services/mission_analytics.h"
#include "game/services/utils.h"
#include "game/social/emoji_canvas.h"
#include "game/styling/custom_state_tag.h"
#include "game/thriftshop/flea_intro.h"

namespace game {

using namespace engine;

namespace {
// Size of `clothes`, so slots in a catalogue entry's targets run from 0 to 4. Garment names past
// the fifth are not processed.
constexpr int kGarmentSlots = 5;
// Characters count from 0 and head types for them from 1, so the highest head value written,
// (kCharacterChoices - 1) + 1, must still be a valid one. Adding a head without a character, or
// the reverse, stops the build here.
static_assert(keys::kCharacterChoices == kAppearanceCount<HeadType> - 1);

// The rack starts over at 0, 1, 2 when the next triple would run past the catalogue: after the
// last triple, and for a saved triple already at or past the end (say from a longer catalogue),
// which would otherwise grow for ever.
bool RackTripleRunsPastCatalogue(int cloth3, std::size_t catalogueSize) {
  // With 9 entries, cloth3 = 5 gives 8, which is below 9, so 6, 7, 8 comes next; cloth3 = 8 gives
  // 11 and the rack starts over. The sum is made in 64 bits because a very large saved value plus
  // 3 would overflow an int.
  return std::int64_t(cloth3) + 3 >= std::int64_t(catalogueSize);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and start

void GameManager::Awake() {
  instance = this;
  // The marker outlives scene loads, so the first manager of a session finds none and later ones
  // do. The search goes by tag, which is why the tag is set on the new instance. SpawnNewLevel
  // uses the result to hold back the upgrade panel on the first load.
  if (!GameObject::FindWithTag("SessionChecker")) {
    GameObject& marker = Instantiate(sessionChecker);
    marker.tag = "SessionChecker";
    DontDestroyOnLoad(marker);
    firstTimeLoad = true;
  } else {
    firstTimeLoad = false;
  }

  // Rack places point into the catalogue; one outside it would show an empty place for ever.
  const int entries = int(levels.size());
  cloth1 = SavedValues::Index(keys::Cloth1Rack, 0, entries);
  cloth2 = SavedValues::Index(keys::Cloth2Rack, 1, entries);
  cloth3 = SavedValues::Index(keys::Cloth3Rack, 2, entries);
  // Written back so the store and the members hold the same triple, whatever was saved before.
  Prefs::SetInt(keys::Cloth1Rack, cloth1);
  Prefs::SetInt(keys::Cloth2Rack, cloth2);
  Prefs::SetInt(keys::Cloth3Rack, cloth3);
  // FillRackSlot and spawnInitialLevel use front(), which is undefined on an empty vector, so one
  // record must exist before either runs.
  if (fleaMarket.empty()) fleaMarket.emplace_back();
  FillRackSlot(1, cloth1);
  FillRackSlot(2, cloth2);
  FillRackSlot(3, cloth3);

  // Must come before a level is spawned: SpawnNewLevel copies the hair, accessory and belt flags
  // out of the catalogue.
  ApplyToUnlock(Prefs::GetInt(keys::ToUnlock, 0));
  clothes.assign(kGarmentSlots, nullptr);
  photoCount = SavedValues::Counter(keys::PhotoCount);
  levelCount = SavedValues::Counter(keys::levelCount);
  ShowNotif();
}

// Needs levelCount loaded first. It can turn the badge on but not off, and since a VIP day leaves
// levelCount alone, the badge also shows on a load after such a day while the count is still 1.
void GameManager::ShowNotif() {
  if (levelCount == 1) Utils::SetVisible(notif, true);
}

namespace {
// The fields of one rack slot of the rack record.
struct RackSlot {
  // These are references, so assigning through a RackSlot changes the rack record itself. One must
  // not be kept across a change to the size of `fleaMarket`, which may move the record.
  std::vector<std::string>& clothes;
  std::vector<std::string>& parents;
  std::vector<MaterialRef>& materials;
  std::int32_t& levelNumber;
  bool& isVip;
  std::string& vipName;
};

// Slots count from 1. A number other than 1 or 2 selects the third slot.
RackSlot SlotOf(FleaMarket& r, int slot) {
  switch (slot) {
    case 1: return {r.clothes1, r.clothes1Parent, r.clothesMat1, r.levelNumber1, r.isVip1, r.vipName1};
    case 2: return {r.clothes2, r.clothes2Parent, r.clothesMat2, r.levelNumber2, r.isVip2, r.vipName2};
    default: return {r.clothes3, r.clothes3Parent, r.clothesMat3, r.levelNumber3, r.isVip3, r.vipName3};
  }
}
}  // namespace

// Copies one catalogue entry into a slot of the first rack record. An index with no entry, as with
// an empty catalogue, is logged and the slot keeps what it held. The index itself is stored as the
// slot's level number, which ties the clothes on the rack to their entry.
void GameManager::FillRackSlot(int slot, int index) {
  if (index < 0 || index >= int(levels.size())) {
    Log("Rack slot " + std::to_string(slot) + " points at catalogue entry " + std::to_string(index) +
        ", which does not exist");
    return;
  }
  const Level& level = levels[size_t(index)];
  RackSlot s = SlotOf(fleaMarket.front(), slot);
  s.clothes = level.mainConfig.hangeredClothesName;
  s.parents = level.mainConfig.hangeredParentName;
  s.materials = level.mainConfig.clothesMat;
  s.levelNumber = index;
  s.isVip = level.mainConfig.isVIP;
  s.vipName = level.VIPName;
}

// Stages are cumulative: 1 unlocks hair, 2 hair and accessories, 3 belts as well. A stage outside
// 1 to 3 unlocks nothing.
void GameManager::ApplyToUnlock(int stage) {
  // Stages only ever add unlocks here; clearing is resetUnlock's job.
  if (stage >= 1 && stage <= 3) unlockHair();
  if (stage >= 2 && stage <= 3) unlockAcce();
  if (stage == 3) unlockBelts();
}

// Character 0 becomes head 1, skin 1 and hair 2; hair runs one ahead of the other two. With
// `includeRackHair` false the rack records keep the hair they have.
void GameManager::SetCharacterOnRecords(int c, bool includeRackHair) {
  for (Level& l : levels) {
    l.charBuild.headType = c + 1;
    l.charBuild.hairType = c + 2;
    l.charBuild.skinType = c + 1;
  }
  for (FleaMarket& f : fleaMarket) {
    f.charBuild.headType = c + 1;
    f.charBuild.skinType = c + 1;
    if (includeRackHair) f.charBuild.hairType = c + 2;
  }
}

// The character goes on the records before spawnInitialLevel, which dresses the shop's model from
// the first rack record.
void GameManager::Start() {
  SetCharacterOnRecords(SavedValues::Index(keys::Icon, 0, keys::kCharacterChoices), true);
  CheckLevel();
  FadeOut();
  Transform& self = transform();
  // Destruction takes effect at the end of the frame, so the child count does not shrink during
  // the loop and no child is skipped.
  for (int i = 0; i < self.childCount(); ++i) Destroy(self.GetChild(i).gameObject());
  spawnInitialLevel();

  // The saved flag makes this a one-time grant; ResetPlayerPrefLevel deletes the flag, so the next
  // Start grants again. The balance is stored before the notifications, so a listener that reads
  // the store finds the new amount.
  if (Prefs::GetInt(keys::firstGive, 0) == 0) {
    if (Text* t = balanceText.get()) t->text = CoinText(balance);
    Prefs::SetInt(keys::balance, balance);
    Prefs::SetInt(keys::firstGive, 1);
    if (auto* upgrades = UpgradeManager::instance.get()) {
      upgrades->SyncLocalVariables();
      upgrades->UpdateUI();
    }
    UpdateBalance.Invoke();
    // Every balance display follows the upgrade manager's notification, so the grant shows
    // everywhere at once.
    UpgradeManager::UpdateBalance.Invoke();
  }
}

void GameManager::FadeOut() {
  if (Animator* f = fader.get()) {
    f->SetTrigger("fadeOut");
    Ref<GameObject> faderObject(f->gameObject());
    // The overlay is switched off half a second after the trigger, since hiding it at once would
    // cut the fade. The callback holds the object itself, not the manager.
    Invoke("OffFader", 0.5f, [faderObject] { Utils::SetVisible(faderObject, false); });
  }
}

// ---------------------------------------------------------------------------------------------
// Content

void GameManager::spawnInitialLevel() {
  if (!thriftShopTemplate) {
    Log("No thrift shop template");
    return;
  }
  GameObject& shop = Instantiate(thriftShopTemplate, &transform());
  // The current content is always the first child, even before the old content's destruction
  // has taken effect at the end of the frame.
  shop.transform().SetAsFirstSibling();
  currentThriftShop = shop;
  // The rack sits on the first child of the shop's first child.
  Transform& shopRoot = shop.transform();
  // Both counts are checked because the rack is two levels down; a shop built differently simply
  // gets no clothes hung here.
  if (shopRoot.childCount() > 0 && shopRoot.GetChild(0).childCount() > 0)
    if (auto* rack = shopRoot.GetChild(0).GetChild(0).GetComponent<FleaIntro>()) {
      const FleaMarket& r = fleaMarket.front();
      rack->spawnClothes(r.clothes1Parent, r.clothes1, 1, r.clothesMat1, r.levelNumber1, r.isVip1, r.vipName1);
      rack->spawnClothes(r.clothes2Parent, r.clothes2, 2, r.clothesMat2, r.levelNumber2, r.isVip2, r.vipName2);
      rack->spawnClothes(r.clothes3Parent, r.clothes3, 3, r.clothesMat3, r.levelNumber3, r.isVip3, r.vipName3);
    }
  if (auto* builder = shop.GetComponent<CharacterBuilder>()) {
    // The look has to be on the builder before BuildCharacter, which builds the model from it.
    PlayerCharacter::Dress(*builder, fleaMarket.front().charBuild);
    builder->BuildCharacter();
  }
}

void GameManager::spawnLevel(int index) {
  // Undoes ShowPhotoModeEnvironment, which disables the emoji canvas.
  if (auto* emoji = EmojiCanvas::instance.get(); emoji && enabled()) emoji->SetEnabled(true);
  Utils::SetVisible(mainGameEnvironment, true);
  Utils::SetVisible(thriftShop, false);
  SpawnNewLevel(index);
}

// Calling an empty std::function throws, so without a library the result is null, and
// SpawnNewLevel then leaves the garment with the template's material.
std::shared_ptr<Material> GameManager::ResolveMaterial(const std::string& name) const {
  return materialLibrary ? materialLibrary(name) : nullptr;
}

void GameManager::SpawnNewLevel(int index) {
  // A debugging level replaces the whole spawn: no journal entry is begun, no outfit keys are
  // cleared and no catalogue entry is read.
  if (LevelManager* debug = levelForDebugging.get()) {
    debug->StartLevel();
    return;
  }
  if (index < 0 || index >= int(levels.size())) {
    Log("Catalogue entry " + std::to_string(index) + " does not exist");
    return;
  }
  const Level& L = levels[size_t(index)];
  const MainConfiguration& c = L.mainConfig;
  // The journal gets the day counted from 1 and the catalogue index counted from 0. On day index 4
  // with entry 7 it receives 5 and 7.
  PlayJournal::BeginDay(currentLevelIndex + 1, index, isVIP);
  // Cleared before the level exists, so it cannot pick up outfit choices saved on an earlier day.
  for (std::string_view key : keys::kOutfitKeys) Prefs::SetInt(key, 0);

  GameObject& level = Instantiate(LevelTemplate, &transform());
  // FinishCharacterChange recognises a running level by its place as first child.
  level.transform().SetAsFirstSibling();
  FadeOut();

  LevelManager* lm = level.GetComponent<LevelManager>();
  levelManagerScript = lm;
  // These settings are copied before StartLevel is called further down, so the level starts with
  // them in place. The unlock flags are copies too: a later unlockHair or resetUnlock does not
  // reach this level.
  if (lm) {
    lm->top = c.customTop;
    lm->bottom = c.customBottom;
    lm->dress = c.customDress;
    lm->waist = c.customWaist;
    lm->hip = c.customHip;
    lm->shoe = c.customShoe;
    lm->hair = c.customHair;
    lm->acce = c.customAcce;
    lm->isSailorMoon = c.isSailormoon;
    lm->unlockBelts = L.belts;
    lm->unlockAccessories = L.accesories;
    lm->unlockHair = L.hair;
    lm->handsOnKinds = L.handsOn;
    lm->delaySkip();
  }
  charBuilder = level.GetComponent<CharacterBuilder>();
  if (CharacterBuilder* b = charBuilder.get()) PlayerCharacter::Dress(*b, L.charBuild);

  // Garments live under the template's second child (the model).
  Transform* model = level.transform().childCount() > 1 ? &level.transform().GetChild(1) : nullptr;
  clothes.assign(kGarmentSlots, nullptr);
  // A garment missing from the template leaves its slot null instead of moving the others up, so
  // slot numbers in the entry's targets still match its list of names.
  for (int i = 0; i < int(c.clothesName.size()) && i < kGarmentSlots; ++i) {
    Transform* garment = model ? model->Find(c.clothesName[size_t(i)]) : nullptr;
    if (!garment) {
      Log("Garment " + c.clothesName[size_t(i)] + " is not in the level template");
      continue;
    }
    clothes[size_t(i)] = garment->gameObject();
    if (auto* r = garment->GetComponent<SkinnedMeshRenderer>())
      if (auto m = ResolveMaterial(c.clothesMat[size_t(i)])) r->SetSharedMaterial(m);
    garment->gameObject().tag = "ActualCloth";
    // Leaves the entry's first garment inactive; the repeat on later passes changes nothing more.
    if (Transform* first = model->Find(c.clothesName[0])) first->gameObject().SetActive(false);
    if (!c.changeInitial.empty() && i < int(c.changeInitial.size()) && c.changeInitial[size_t(i)])
      if (auto* r = garment->GetComponent<SkinnedMeshRenderer>())
        r->SetBlendShapeWeight(c.targetBlendChange[size_t(i)], c.changeValue[size_t(i)]);
  }
  // Sets blend shapes on the garment in one slot. Shapes and weights are paired up to the shorter
  // list, so 3 shapes with 2 weights set two. A bad slot, a missing garment or one without a
  // skinned mesh is passed over.
  auto applySet = [this](bool on, int slot, const std::vector<int>& shapes, const std::vector<float>& weights) {
    if (!on || slot < 0 || slot >= kGarmentSlots || !clothes[size_t(slot)]) return;
    auto* r = clothes[size_t(slot)]->GetComponent<SkinnedMeshRenderer>();
    if (!r) return;
    for (size_t k = 0; k < shapes.size() && k < weights.size(); ++k) r->SetBlendShapeWeight(shapes[k], weights[k]);
  };
  // The second set runs last, so its weight wins when both name the same shape on the same
  // garment.
  applySet(c.changeBlend1, c.targetBlend1, c.blendshapeNum1, c.blendValue1);
  applySet(c.changeBlend2, c.targetBlend2, c.blendshapeNum2, c.blendValue2);

  if (lm) {
    if (c.isSailormoon)
      for (auto& o : lm->hangerSailor) Utils::SetVisible(o, true);
    if (GameObject* resizer = lm->resizer.get())
      for (const std::string& name : c.flipName)
        if (Transform* part = resizer->transform().Find(name)) part->gameObject().SetActive(true);
    // Turns a slot number into the garment's transform, or null when the slot is out of range or
    // empty. It reads `clothes`, so the garment loop must have run.
    auto target = [this](int slot) -> Transform* {
      if (slot < 0 || slot >= kGarmentSlots || !clothes[size_t(slot)]) return nullptr;
      return &clothes[size_t(slot)]->transform();
    };
    if (c.customTop) {
      for (auto& tag : lm->customTop)
        if (tag) tag->modelTarget = target(c.topTarget);
      for (auto& tag : lm->customBottom)
        if (tag) tag->modelTarget = target(c.bottomTarget);
    }
    if (c.customDress)
      for (auto& tag : lm->customDress)
        if (tag) tag->modelTarget = target(c.dressTarget);
  }
  Utils::SetVisible(avatarPanel, currentLevelIndex == 0);
  // Comes after the tags have their targets. The upgrade panel follows only when the level asks
  // for it and this is not the session's first load.
  if (lm) lm->StartLevel();
  if (lm && lm->showUpgradePanel && !firstTimeLoad)
    if (auto* upgrades = UpgradeManager::instance.get()) upgrades->ToUpgradePanel();
  // The unlock system must have the day before SetLevelHeader2 reads its progress.
  if (auto* unlocks = UnlockSystem::instance.get()) unlocks->SetLevel(currentLevelIndex);
  SetLevelHeader2();
}

// Writes the store only; the members keep the current triple until the next load. From 0, 1, 2 it
// saves 3, 4, 5, and a second call in the same load saves 3, 4, 5 again instead of skipping ahead.
void GameManager::moveLevels(int /*index*/) {
  if (RackTripleRunsPastCatalogue(cloth3, levels.size())) {
    Prefs::SetInt(keys::Cloth1Rack, 0);
    Prefs::SetInt(keys::Cloth2Rack, 1);
    Prefs::SetInt(keys::Cloth3Rack, 2);
  } else {
    Prefs::SetInt(keys::Cloth1Rack, cloth1 + 3);
    Prefs::SetInt(keys::Cloth2Rack, cloth2 + 3);
    Prefs::SetInt(keys::Cloth3Rack, cloth3 + 3);
  }
}

// ---------------------------------------------------------------------------------------------
// Play

void GameManager::StartGame(bool skipIntro) {
  isStarted = true;
  MissionAnalytics* analytics = MissionAnalytics::instance.get();
  if (isVIP) {
    const int v = SavedValues::Int(keys::VIPLevel, 1, 1, SavedValues::kMaxCounter);
    if (!skipIntro && analytics) analytics->optionalMissionStart(v, currentLevelIndex + 1, VIPName);
  } else if (analytics) {
    // NextLevel reports a level up only after raising the day index, so its first report is level
    // 2. Level 1 has to be reported here.
    if (currentLevelIndex == 0) analytics->LevelUp(1);
    if (!skipIntro) analytics->MissionStarted(currentLevelIndex + 1);
  }
  StartCoroutine(StartSequence(skipIntro));
}

// With `skipIntro` the environments change after one frame. Otherwise the transition overlay is
// switched on first and gets a second to play before the change, then is told to leave and is
// hidden three seconds later.
Routine GameManager::StartSequence(bool skipIntro) {
  for (auto& o : objectsToDeactivateUponStart) Utils::SetVisible(o, false);
  if (skipIntro) {
    if (LevelManager* lm = levelManagerScript.get())
      if (Animator* a = lm->characterAnim.get()) a->SetTrigger("start");
    co_await WaitForEndOfFrame{};
    Utils::SetVisible(levelTracker, false);
    Utils::SetVisible(mainGameEnvironment, true);
    Utils::SetVisible(menuEnvironment, false);
    if (auto* steps = StepsManager::instance.get()) steps->NextStep();
    co_await WaitForSeconds{0.5f};
    co_return;
  }
  Utils::SetVisible(levelTracker, false);
  if (Animator* t = transitionAnim.get()) t->gameObject().SetActive(true);
  co_await WaitForSeconds{1.0f};
  Utils::SetVisible(mainGameEnvironment, true);
  Utils::SetVisible(menuEnvironment, false);
  if (auto* steps = StepsManager::instance.get()) steps->NextStep();
  if (Animator* t = transitionAnim.get()) {
    t->SetTrigger("out");
    Ref<GameObject> transitionObject(t->gameObject());
    Invoke("DisableTransition", 3.0f, [transitionObject] { Utils::SetVisible(transitionObject, false); });
  }
  co_await WaitForSeconds{0.5f};
}

// A VIP day raises the VIP and photo counters but not the day index, so the same ordinary day is
// still to come. An ordinary day raises the day index, the level count and the photo count.
void GameManager::NextLevel() {
  PlayJournal::EndDay(numOfWrongAdjustments);
  MissionAnalytics* analytics = MissionAnalytics::instance.get();
  if (isVIP) {
    const int v = SavedValues::Int(keys::VIPLevel, 1, 1, SavedValues::kMaxCounter);
    if (analytics) analytics->optionalLevelComplete(v, currentLevelIndex + 1, VIPName);
    ++photoCount;
    // One atomic change: a crash never leaves the counters disagreeing.
    auto tx = Prefs::BeginTransaction();
    Prefs::SetInt(keys::VIPLevel, v + 1);
    Prefs::SetInt(keys::PhotoCount, photoCount);
    tx.Commit();
  } else {
    // Reported before the increment, and the level up after it: finishing day index 3 sends
    // mission 4 completed and then level 5.
    if (analytics) analytics->MissionCompleted(currentLevelIndex + 1);
    ++currentLevelIndex;
    ++levelCount;
    ++photoCount;
    auto tx = Prefs::BeginTransaction();
    Prefs::SetInt(keys::levelCount, levelCount);
    Prefs::SetInt(keys::level, currentLevelIndex);
    Prefs::SetInt(keys::PhotoCount, photoCount);
    tx.Commit();
    if (analytics) analytics->LevelUp(currentLevelIndex + 1);
  }
  // Must follow the commit, because the next manager reads these counters from the store in Awake
  // and Start.
  SceneManager::LoadScene(1);
}

// Saves nothing itself, so the reloaded scene starts from the progress already in the store.
void GameManager::RestartLevel() { SceneManager::LoadScene(1); }

// With 10 entries this becomes true at day index 10, which the player sees as day 11.
bool GameManager::CheckIfLevelLooped() const { return currentLevelIndex >= int(levels.size()); }

// A day index that is already zero or more is kept, so one preset on the component takes
// precedence over the saved day.
void GameManager::CheckLevel() {
  if (currentLevelIndex >= 0) return;
  if (!Prefs::HasKey(keys::level)) Prefs::SetInt(keys::level, 0);
  currentLevelIndex = SavedValues::Counter(keys::level);
}

// Like the other two unlocks, this changes the catalogue in memory and saves nothing; the saved
// stage brings it back on the next load.
void GameManager::unlockHair() {
  for (Level& l : levels) l.hair = true;
}
void GameManager::unlockAcce() {
  for (Level& l : levels) l.accesories = true;
}
void GameManager::unlockBelts() {
  for (Level& l : levels) l.belts = true;
}

// The saved stage is cleared along with the flags, or the next Awake would apply the unlocks
// again.
void GameManager::resetUnlock() {
  for (Level& l : levels) l.accesories = l.belts = l.hair = false;
  Prefs::SetInt(keys::ToUnlock, 0);
}

// Changes the record alone: the default clothes appear when spawnInitialLevel next hangs the rack,
// and the next load refills the record from the saved triple. The character build stays as it was.
void GameManager::resetLevels() {
  if (fleaMarket.empty()) fleaMarket.emplace_back();
  FleaMarket& f = fleaMarket.front();
  f.clothes1Parent = defaultFlea.clothes1Parent;
  f.clothes1 = defaultFlea.clothes1;
  f.clothes2Parent = defaultFlea.clothes2Parent;
  f.clothes2 = defaultFlea.clothes2;
  f.clothes3Parent = defaultFlea.clothes3Parent;
  f.clothes3 = defaultFlea.clothes3;
  f.clothesMat1 = defaultFlea.clothesMat1;
  f.clothesMat2 = defaultFlea.clothesMat2;
  f.clothesMat3 = defaultFlea.clothesMat3;
  f.levelNumber1 = defaultFlea.levelNumber1;
  f.levelNumber2 = defaultFlea.levelNumber2;
  f.levelNumber3 = defaultFlea.levelNumber3;
}

// Deletes the whole store, including the chosen character, the rack triple and the first-grant
// flag. The members keep their values until the scene is loaded again.
void GameManager::ResetPlayerPrefLevel() {
  Prefs::DeleteAll();
  Prefs::SetInt(keys::level, 0);
  Prefs::SetInt(keys::levelCount, 0);
}

}  // namespace game
