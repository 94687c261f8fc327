#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/math/math.h"

namespace engine {
struct Sprite;
}

namespace game {

class StepUIComponents;

// The row of icons across the top of the level screen: one entry per hands-on step of the level
// (resizing, colouring, printing, ironing, cutting), the active one enlarged and the ones not
// reached yet greyed out. Built from the sequencer's step list the first time a hands-on step
// activates it; level steps show and hide it from their start and end hooks.
//
// The row follows steps, not positions in the list: each entry remembers the step object it
// stands for, and the enlarged entry is the one whose step is the sequencer's current step. A
// level's middle steps also hold styling steps and the photo shoot, which have no entry, so
// pairing list position k with step k + 1 would light the wrong icon (or none) once one of them
// precedes a hands-on step. Steps without an entry also take no room in the row, so it stays
// centred on the hands-on steps, and while one of them is active nothing is enlarged.
class StepsTracker : public engine::Component {
 public:
  static inline engine::Ref<StepsTracker> instance;

  // --- settings ---
  // One entry: a StepUIComponents on its root; the root's first child holds, as its second
  // child, the part the highlight enlarges.
  engine::Template trackerObj;
  std::shared_ptr<engine::Sprite> resizeSprite, coloringSprite, printingSprite, ironingSprite, cuttingSprite,
      smoothingSprite, decorateSprite, paintSprite;
  // Distance between neighbouring entries; the row moves left by half of it per added entry.
  float entrySpacing = 150.0f;
  float highlightSize = 1.25f;

  // --- state ---
  // The entries of tracked steps in step order; a second colouring step's entry is here too,
  // hidden, standing in for the first one's.
  std::vector<engine::Ref<engine::GameObject>> stepsInOrder;
  bool isPopulated = false;
  // The entry of each kind (the last one, should a kind appear twice).
  engine::Ref<engine::GameObject> resizeUI, colorUI, printUI, ironUI, cutUI, smoothUI, decorateUI, paintUI;
  // The scale being applied by the highlight (z stays 1).
  engine::Vec3 highlightScale{1.0f};

  // Hides the row on the intro and the recap (and when no step is active); otherwise shows it,
  // building it the first time.
  void ActivateStepTracker();
  void DeactivateStepTracker();
  // Creates one entry per step between the first and the last step of the sequencer. Once only.
  void PopulateTracker();
  // Places one new entry (already named after its step) in the row and gives it its icon.
  void FillTrackerObj(engine::GameObject& entry);
  // The icon of the entry's step kind; remembers tracked entries and appends them to
  // stepsInOrder. Names outside the step kinds are logged and get no icon.
  std::shared_ptr<engine::Sprite> FindSprite(engine::GameObject& entry);
  // The entry standing for `step` (the shared colour entry for a second colouring step), or null
  // for a step without one.
  StepUIComponents* EntryFor(const engine::GameObject& step) const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Highlight();

  // Each tracked step with the entry that lights up for it.
  struct Tracked {
    engine::Ref<engine::GameObject> step, entry;
  };
  std::vector<Tracked> trackedSteps_;
  float nextX_ = 0.0f;
  int placedEntries_ = 0;
};

}  // namespace game
