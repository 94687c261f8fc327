// A level: the runtime on the root, the sequencer (child 0) and the model (child 1) wearing its own
// outfit, with every garment of the catalogue hidden under it until the level's own are shown.

#include <set>

#include "content/animations.h"
#include "content/templates/paint_steps.h"
#include "content/templates/photo_steps.h"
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

namespace content {

using namespace engine;

namespace {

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
    AddThemedOutfit(root, model.transform(), runtime, outfit);

    GameObject& resizer = GameObject::Create("Resizer", &root.transform());
    for (const char* part : {"Flip_Sleeves", "Flip_Hem", "Flip_Collar", "Flip_Legs", "Flip_Straps", "Flip_Ruffle"})
      GameObject::Create(part, &resizer.transform()).SetActive(false);
    runtime.resizer = resizer;

    const StepLists& lists = sequencer.lists;
    const Vec3 full{0, 1.25f, -3.4f}, fullLook{0, 1.0f, 0};
    // The intro stands back a little, so the day's header, the order card and her words fit above
    // and beside her.
    AddLevelIntro(root, lists, {0, 1.45f, -4.2f}, {0, 1.1f, 0});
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
    AddRestyleSteps(lists, runtime, model.transform(), full, fullLook);
    AddStylingSteps(root, lists, runtime, model.transform(), builder, full, fullLook);
    AddPhotoModeStep(root, lists, runtime, full, fullLook);
    AddOutroStep(root, lists, runtime, full, fullLook);

    AddStepTracker(root, lists);
    ShowHeaderOnIntro(*lists.steps);
  }};
}

}  // namespace content
