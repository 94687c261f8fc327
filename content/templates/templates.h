#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "game/flow/level_catalogue.h"

namespace engine {
class Material;
}
namespace game {
class ChangeOutfit;
class CharacterBuilder;
class LevelManager;
class StepsManager;
}

namespace content {

// The thrift-shop content: the rack with its three hangers, the keeper and the shop's sequencer.
engine::Template ThriftShopTemplate();
// A level: the runtime on the root, its sequencer (child 0) and the model with every garment of
// the catalogue (child 1).
engine::Template LevelTemplate(const game::LevelCatalogue& catalogue);
// The run marker kept across loads.
engine::Template SessionCheckerTemplate();

// The model's body, head, hair styles, accessories and own outfit under `model`, wired into the
// character builder that picks among them.
void BuildModelCharacter(engine::Transform& model, game::CharacterBuilder& builder);

// A garment object with its skinned renderer (hanger version when `onHanger`), named `name`.
// A worn garment also carries a PaintSurface with the three tool layers (0 print, 1 steam,
// 2 colour) at kGarmentPaintResolution, a MeshCollider that follows its blend shapes and a
// MeshDeformer.
engine::GameObject& MakeGarment(const std::string& name, engine::Transform& parent, bool onHanger);
inline constexpr int kGarmentPaintResolution = 1024;

// Effects on this layer are seen by the "CanvasCamera" only, which draws after the main camera:
// under the UI normally, over a canvas while that canvas renders through it (the recap's
// confetti and hearts for a moment after the post appears).
inline constexpr int kOverUiLayer = 8;
// The fabric material of that catalogue name.
std::shared_ptr<engine::Material> FabricByName(const std::string& name);

// A step of a sequencer: one step object, its virtual camera and its step UI entry, added at
// the end of the three lists. Returns the step's object for the caller to add its Step.
struct StepLists {
  engine::Transform* steps = nullptr;
  engine::Transform* cameras = nullptr;
  engine::Transform* ui = nullptr;
};
// A sequencer object (steps and cameras) under `root`, with the step UI canvas "CanvasStep" as a
// direct child of `root`, where the game UI looks for it.
struct Sequencer {
  game::StepsManager& steps;
  StepLists lists;
};
Sequencer MakeSequencer(engine::GameObject& root);

// The eight styling sub-steps (top, bottom, dress, waist belt, hip belt, shoe, hair, accessories)
// at the end of the lists, registered in the runtime's `custom`, with their cameras under `root`
// and the belts under `model`. `full`/`fullLook` frame each step's own slot camera.
void AddStylingSteps(engine::GameObject& root, const StepLists& lists, game::LevelManager& runtime,
                     engine::Transform& model, game::CharacterBuilder& builder, engine::Vec3 full,
                     engine::Vec3 fullLook);

// The themed levels' props beside the model (the runtime's hangerSailor, shown at spawn) and the
// themed pieces worn with the garment (its clothesSailor and the outfit switcher's themed
// accessories), all hidden until a themed level shows them.
void AddThemedOutfit(engine::GameObject& root, engine::Transform& model, game::LevelManager& runtime,
                     game::ChangeOutfit& outfit);

// The single-garment restyle steps of the top and of the bottom (fabrics and colours only), at
// the end of the lists, registered as the hands-on kinds "restyleTop" and "restyleBottom".
void AddRestyleSteps(const StepLists& lists, game::LevelManager& runtime, engine::Transform& model,
                     engine::Vec3 full, engine::Vec3 fullLook);

engine::GameObject& AddStepSlot(const StepLists& lists, const std::string& name, engine::Vec3 cameraPosition,
                                engine::Vec3 lookAt, const std::string& hint);

}  // namespace content
