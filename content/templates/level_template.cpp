// A level: the runtime on the root, the sequencer (child 0) and the model (child 1) wearing its own
// outfit, with every garment of the catalogue hidden under it until the level's own are shown.

#include <set>

#include "content/animations.h"
#include "content/templates/paint_steps.h"
#include "content/templates/tailoring_steps.h"
#include "content/templates/templates.h"
#include "content/templates/tool_steps.h"
#include "content/ui/level_header_ui.h"
#include "content/ui/level_intro_ui.h"
#include "content/ui/step_tracker_ui.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animator.h"
#include "game/character/change_outfit.h"
#include "game/character/character_builder.h"
#include "game/flow/level_manager.h"
#include "game/flow/steps_manager.h"
#include "game/flow/tap_steps.h"

namespace content {

using namespace engine;

namespace {

// Styling sub-steps in the runtime's fixed order.
constexpr const char* kStylingSteps[8] = {"TopCustomize",   "BottomCustomize", "DressCustomize",
                                          "WaistBeltCustomize", "HipBeltCustomize", "ShoeCustomize",
                                          "HairCustomize",  "AccessoryCustomize"};
constexpr const char* kStylingHints[8] = {"Tap to style the top",   "Tap to style the bottom",
                                          "Tap to style the dress", "Tap to add a waist belt",
                                          "Tap to add a hip belt",  "Tap to pick shoes",
                                          "Tap to pick a hairstyle", "Tap to add accessories"};

std::set<std::string> GarmentNames(const game::LevelCatalogue& catalogue) {
  std::set<std::string> names;
  for (const game::Level& l : catalogue.levels())
    for (const std::string& n : l.mainConfig.clothesName) names.insert(n);
  return names;
}

}  // namespace

Template LevelTemplate(const game::LevelCatalogue& catalogue) {
  const std::set<std::string> garments = GarmentNames(catalogue);
  return Template{"Level", [garments](GameObject& root) {
    auto& runtime = root.AddComponent<game::LevelManager>();
    auto& builder = root.AddComponent<game::CharacterBuilder>();
    builder.isIntro = true;  // her own hair is the styling step's first hair option
    runtime.characterBuildingScript = builder;

    // Child 0: the sequencer; child 1: the model (the art faces -Z, toward the cameras).
    Sequencer sequencer = MakeSequencer(root);
    runtime.stepManagerScript = sequencer.steps;
    GameObject& model = GameObject::Create("Model", &root.transform());
    model.transform().SetSiblingIndex(1);
    runtime.characterObject = model;
    runtime.characterAnim = model.AddComponent<Animator>(CharacterController());
    AddReactionBubble(model.transform());  // the tool steps' faces; the head animator nods
    for (const std::string& name : garments) MakeGarment(name, model.transform(), false).SetActive(false);
    BuildModelCharacter(model.transform(), builder);
    auto& outfit = root.AddComponent<game::ChangeOutfit>();
    outfit.player = model;
    runtime.changeOutfit = outfit;

    GameObject& resizer = GameObject::Create("Resizer", &root.transform());
    for (const char* part : {"Flip_Sleeves", "Flip_Hem", "Flip_Collar", "Flip_Legs", "Flip_Straps", "Flip_Ruffle"})
      GameObject::Create(part, &resizer.transform()).SetActive(false);
    runtime.resizer = resizer;

    const StepLists& lists = sequencer.lists;
    const Vec3 full{0, 1.25f, -3.4f}, fullLook{0, 1.0f, 0};
    AddLevelIntro(root, lists, full, fullLook);
    const TailoringContext tailoring{runtime, lists, root, model.transform(), garments};
    AddTailoringHelpers(tailoring);
    AddCutStep(tailoring);
    AddLineCutStep(tailoring);
    AddResizeStep(tailoring);
    runtime.RegisterHandsOn("iron", AddIroningStep(lists, model.transform()));
    runtime.RegisterHandsOn("smooth", AddSmoothingStep(lists));
    runtime.RegisterHandsOn("color", AddColoringStep(lists));
    runtime.RegisterHandsOn("colorParts", AddColorPartsStep(lists, model.transform()));
    runtime.RegisterHandsOn("print", AddPrintingStep(lists));
    runtime.RegisterHandsOn("paint", AddPaintDressStep(lists));
    runtime.RegisterHandsOn("decorate", AddDecorationStep(lists, model.transform()));
    for (int i = 0; i < 8; ++i) {
      auto& styling = AddStepSlot(lists, kStylingSteps[i], full, fullLook, kStylingHints[i])
                          .AddComponent<game::TapToAdvanceStep>();
      runtime.custom.emplace_back(styling);
    }
    AddStepSlot(lists, "PhotoMode", full, fullLook, "Tap to take the photo").AddComponent<game::TapToAdvanceStep>();
    AddStepSlot(lists, "Outro", full, fullLook, "Tap to post it and start the next day")
        .AddComponent<game::TapToFinishDayStep>();

    AddStepTracker(root, lists);
    ShowHeaderOnIntro(*lists.steps);
  }};
}

}  // namespace content
