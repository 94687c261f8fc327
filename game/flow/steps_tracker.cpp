#include "game/flow/steps_tracker.h"

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/flow/step.h"
#include "game/flow/step_types.h"
#include "game/flow/step_ui_components.h"
#include "game/flow/steps_manager.h"

namespace game {

using namespace engine;

namespace {

// UI objects keep their place in anchoredPosition (the canvas rewrites localPosition from it).
void ShiftX(Transform& t, float dx) {
  if (auto* rt = dynamic_cast<RectTransform*>(&t))
    rt->anchoredPosition.x += dx;
  else
    t.localPosition.x += dx;
}

// The part of an entry the highlight enlarges: its first child's second child.
Transform* HighlightPart(GameObject& entry) {
  Transform& root = entry.transform();
  if (root.childCount() < 1) return nullptr;
  Transform& holder = root.GetChild(0);
  return holder.childCount() < 2 ? nullptr : &holder.GetChild(1);
}

// Destroying an object flags only that object; its whole subtree goes with it.
bool Leaving(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (t->gameObject().isDestroying()) return true;
  return false;
}

GameObject* CurrentStepObject() {
  StepsManager* steps = StepsManager::instance.get();
  Step* step = steps ? steps->GetCurrentStep() : nullptr;
  return step ? &step->gameObject() : nullptr;
}

}  // namespace

void StepsTracker::Awake() {
  // A tracker on its way out (the previous level's) gives way to the new one.
  StepsTracker* existing = instance.get();
  if (existing && existing != this && !Leaving(existing->gameObject())) {
    Destroy(*this);
    return;
  }
  instance = this;
}

void StepsTracker::ActivateStepTracker() {
  GameObject* step = CurrentStepObject();
  if (!step || step->name == "Outro" || step->name == "Intro") {
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  PopulateTracker();
  // The first frame shown is already right.
  Highlight();
}

void StepsTracker::DeactivateStepTracker() { gameObject().SetActive(false); }

void StepsTracker::PopulateTracker() {
  if (isPopulated) return;
  StepsManager* steps = StepsManager::instance.get();
  if (!steps || !steps->stepParent) {
    Log("Step tracker: no sequencer to follow yet");
    return;
  }
  if (!trackerObj) {
    Log("Step tracker: no entry template; the row stays empty");
    isPopulated = true;
    return;
  }
  // Skipped steps linger until the end of the frame that removed them; they get no entry.
  std::vector<GameObject*> live;
  const Transform& list = steps->stepParent->transform();
  for (int i = 0; i < list.childCount(); ++i)
    if (GameObject& g = list.GetChild(i).gameObject(); !Leaving(g)) live.push_back(&g);

  // The first and the last step (the intro and the recap) get no entry.
  for (size_t i = 1; i + 1 < live.size(); ++i) {
    GameObject& entry = Instantiate(trackerObj, &transform());
    entry.name = live[i]->name;
    const size_t before = stepsInOrder.size();
    FillTrackerObj(entry);
    if (stepsInOrder.size() == before) continue;
    // A hidden entry is a second colouring step's: the colour entry lights up for it.
    trackedSteps_.push_back({live[i], entry.activeSelf() ? Ref<GameObject>(entry) : colorUI});
  }
  isPopulated = true;
}

void StepsTracker::FillTrackerObj(GameObject& entry) {
  // A second colouring step shares the first one's entry.
  if (entry.name == "Coloring2" && colorUI) {
    stepsInOrder.emplace_back(entry);
    entry.SetActive(false);
    return;
  }
  const size_t before = stepsInOrder.size();
  std::shared_ptr<Sprite> icon = FindSprite(entry);
  if (stepsInOrder.size() == before) {
    // Not a hands-on step: no room in the row.
    entry.SetActive(false);
    return;
  }
  auto* parts = entry.GetComponent<StepUIComponents>();
  ShiftX(entry.transform(), nextX_);
  if (placedEntries_ > 0)
    ShiftX(transform(), -entrySpacing * 0.5f);  // keeps the row centred
  else if (parts)
    parts->TurnOffConnector();
  if (parts)
    if (UIImage* image = parts->stepIcon.get()) {
      image->sprite = icon;
      image->SetEnabled(icon != nullptr);
    }
  nextX_ += entrySpacing;
  ++placedEntries_;
}

std::shared_ptr<Sprite> StepsTracker::FindSprite(GameObject& entry) {
  const std::optional<StepTypes> type = ParseStepType(entry.name);
  if (!type) {
    Log(" !! Invalid Step !! ");
    return nullptr;
  }
  auto remember = [&](Ref<GameObject>& slot, const std::shared_ptr<Sprite>& sprite) {
    slot = entry;
    stepsInOrder.emplace_back(entry);
    return sprite;
  };
  switch (*type) {
    case StepTypes::ResizeClothes: return remember(resizeUI, resizeSprite);
    // A second colouring step without a first one stands in for it.
    case StepTypes::Coloring2:
      if (colorUI) return nullptr;
      [[fallthrough]];
    case StepTypes::Coloring: return remember(colorUI, coloringSprite);
    case StepTypes::Printing: return remember(printUI, printingSprite);
    case StepTypes::Ironing: return remember(ironUI, ironingSprite);
    case StepTypes::CutClothes: return remember(cutUI, cuttingSprite);
    case StepTypes::Smoothing: return remember(smoothUI, smoothingSprite);
    case StepTypes::Decorate: return remember(decorateUI, decorateSprite);
    case StepTypes::PaintDress: return remember(paintUI, paintSprite);
    case StepTypes::Intro:
    case StepTypes::Outro: return nullptr;
  }
  return nullptr;
}

StepUIComponents* StepsTracker::EntryFor(const GameObject& step) const {
  for (const Tracked& t : trackedSteps_)
    if (t.step.get() == &step) return t.entry ? t.entry->GetComponent<StepUIComponents>() : nullptr;
  return nullptr;
}

void StepsTracker::Update() { Highlight(); }

void StepsTracker::Highlight() {
  GameObject* current = CurrentStepObject();
  StepUIComponents* lit = current ? EntryFor(*current) : nullptr;
  if (lit)
    if (GameObject* cover = lit->maskCover.get()) cover->SetActive(false);
  for (const Ref<GameObject>& ref : stepsInOrder) {
    GameObject* entry = ref.get();
    if (!entry) continue;
    const bool isLit = lit && &lit->gameObject() == entry;
    highlightScale = isLit ? Vec3(highlightSize, highlightSize, 1.0f) : Vec3(1.0f);
    if (Transform* part = HighlightPart(*entry)) part->localScale = highlightScale;
  }
  highlightScale = Vec3(1.0f);
}

}  // namespace game
