// The styling step's states, cameras, model turning and finishing buttons. The option changes
// are in customize_step_items.cpp.

#include "game/styling/customize_step.h"

#include <algorithm>

#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/virtual_camera.h"
#include "engine/storage/prefs.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "game/flow/steps_manager.h"
#include "game/flow/utility.h"
#include "game/services/haptic_manager.h"
#include "game/styling/garment_framing.h"
#include "publisher/services.h"

namespace game {

using namespace engine;

namespace {

GameManager* GM() { return GameManager::instance.get(); }
bool InShop() { return GM() && GM()->isShop; }
void SetRotateBack(bool on) {
  if (GameManager* gm = GM()) gm->rotateBack = on;
}
void LightHaptic() {
  if (HapticManager* h = HapticManager::instance.get()) h->LightHaptic();
}
// Without a StepsManager instance this does nothing, so a step run on its own simply stays where
// it is.
void AdvanceSequencer() {
  if (StepsManager* steps = StepsManager::instance.get()) steps->NextStep();
}

// Blends the components in a straight line, which is cheaper than Slerp. q and -q are the same
// rotation, so the target is negated when the dot product is negative; otherwise the model could
// turn the long way round.
Quat Nlerp(const Quat& from, const Quat& to, float t) {
  t = Mathf::Clamp01(t);
  // Take the short way round.
  const Quat target = glm::dot(from, to) < 0.0f ? -to : to;
  // A straight blend between two unit quaternions falls short of length one, so the result is
  // normalised before it is used as a rotation.
  return glm::normalize(Quat(from.w + (target.w - from.w) * t, from.x + (target.x - from.x) * t,
                             from.y + (target.y - from.y) * t, from.z + (target.z - from.z) * t));
}

}  // namespace

void CustomizeStep::OnStepStart() {
  Step::OnStepStart();
  // Cleared on each start, because the finishing buttons set it and nothing else resets it.
  // Without this, a step entered a second time could not be finished.
  finishing_ = false;
  // The model's own hair is handed to the first styling step; the others share it.
  if (!hairList.empty() && !hairList[0])
    if (Transform* parent = transform().parent())
      for (int i = 0; i < parent->childCount(); ++i)
        if (auto* other = parent->GetChild(i).GetComponent<CustomizeStep>(); other && other != this)
          if (!other->hairList.empty() && other->hairList[0]) {
            hairList[0] = other->hairList[0];
            break;
          }
  StartCoroutine(SetStartStateAndModel());
  // This is the rotation RotateModelToDefault returns to. The turn-back in Update aims at
  // oriDefaultRotation instead, so the two targets can differ.
  if (Transform* model = charModel.get()) oriRotation = model->localRotation;
  if (Transform* bar = customizeTopBarUI.get()) bar->gameObject().SetActive(true);
}

// Removes the inactive category buttons, then opens the overview of categories. The loop runs from
// the last child down so that a removal cannot shift the indices still to be visited, and the wait
// comes before OnStateChange walks the same bar.
Routine CustomizeStep::SetStartStateAndModel() {
  // Categories the level leaves out were switched off by the level runtime.
  if (Transform* bar = customizeTopBarUI.get())
    for (int i = bar->childCount() - 1; i >= 0; --i)
      if (!bar->GetChild(i).gameObject().activeSelf()) Destroy(bar->GetChild(i).gameObject());
  co_await WaitForEndOfFrame{};
  currentState = int(CustomizeStates::selectionState);
  OnStateChange();
}

// The order matters: AddDefaultMaterial reads targetModel and, for a customizable step,
// currentState, so both are set first. A tag without a modelTarget keeps the previous garment and
// material. The last call hides the category bar and the finishing button while the options are
// open.
void CustomizeStep::ChangeState(CustomStateTag& tag) {
  SetRotateBack(true);
  currentState = tag.thisState;
  if (Transform* target = tag.modelTarget.get()) {
    targetModel = target;
    AddDefaultMaterial();
  }
  OnStateChange();
  SelectionStateChange(false);
}

// Walks the buttons of the top bar, opening the panel whose tag matches currentState and closing
// the others. The camera changes only when a matching tag is found and cameraList has an entry for
// the state, so otherwise the previous shot stays.
void CustomizeStep::OnStateChange() {
  Transform* bar = customizeTopBarUI.get();
  if (!bar) return;
  for (int i = 0; i < bar->childCount(); ++i) {
    auto* tag = bar->GetChild(i).GetComponent<CustomStateTag>();
    if (!tag) continue;
    if (tag->thisState == currentState) {
      tag->SetState(true);
      if (currentState >= 0 && currentState < int(cameraList.size()))
        if (VirtualCamera* cam = cameraList[size_t(currentState)].get()) {
          // The camera is framed before it is made the solo one, so it is already in place when it
          // takes over.
          FrameGarmentAboveSheet(*cam, *tag);
          Utility::SetVirtualCameraSolo(*cam);
        }
    } else {
      tag->SetState(false);
    }
  }
}

// Works out the part of the screen left free by the option sheet, as fractions of its size, and
// fits the garment into it. With a height of 2000 and a sheet top at 700, the bottom is 0.35 +
// 0.04 = 0.39 and the top is 1 - 0.12 = 0.88.
void CustomizeStep::FrameGarmentAboveSheet(VirtualCamera& camera, const CustomStateTag& tag) {
  Transform* garment = tag.modelTarget.get();
  GameObject* sheet = tag.optionsSelector.get();
  auto* sheetRect = sheet ? dynamic_cast<RectTransform*>(&sheet->transform()) : nullptr;
  if (!frameGarments || InShop() || !garment || !sheetRect || Screen::height <= 0) return;
  float sheetTop = 0.0f;
  // Starting from zero means that a sheet lying wholly below the screen edge counts as having no
  // height.
  for (const Vec3& corner : sheetRect->GetWorldCorners()) sheetTop = std::max(sheetTop, corner.y);
  FramingBand band;
  band.bottom = sheetTop / float(Screen::height) + 0.04f;
  band.top = 1.0f - framedTopClearance;
  band.side = framedSideClearance;
  if (band.top - band.bottom < 0.1f) return;  // no room above this sheet: the authored shot stays
  FrameGarment(camera, *garment, charModel.get(), oriDefaultRotation, band);
}

// Passing false only hides the bar and the finishing button; currentState and the open panel stay
// as ChangeState set them. Passing true also resets the state, which closes the option panels
// through OnStateChange.
void CustomizeStep::SelectionStateChange(bool active) {
  SetRotateBack(true);
  Transform* bar = customizeTopBarUI.get();
  Transform* next = nextStepButton.get();
  if (active) {
    if (bar) bar->gameObject().SetActive(true);
    if (next) next->gameObject().SetActive(true);
    currentState = int(CustomizeStates::selectionState);
    // Camera 0 is chosen here directly, since OnStateChange switches cameras only for a state that
    // has a tag in the bar.
    if (!cameraList.empty())
      if (VirtualCamera* cam = cameraList[0].get()) Utility::SetVirtualCameraSolo(*cam);
    OnStateChange();
  } else {
    if (bar) bar->gameObject().SetActive(false);
    if (next) next->gameObject().SetActive(false);
  }
}

// Prepares the material that the option changes will edit. A plain step copies what the garment
// wears into slot 0; a customizable one takes slot 0 from the matching step in getFrom. The early
// returns leave the current material and colour as they were.
void CustomizeStep::AddDefaultMaterial() {
  if (!customizable) {
    Transform* target = targetModel.get();
    auto* renderer = target ? target->GetComponent<SkinnedMeshRenderer>() : nullptr;
    if (!renderer) return;
    std::shared_ptr<Material> worn = renderer->sharedMaterial();
    if (!worn) return;
    // A material from the step's own list, or one it put on the model earlier, means that the
    // garment is already being edited. Copying it again would replace the entry in slot 0.
    if (std::find(materialList.begin(), materialList.end(), worn) != materialList.end()) return;
    for (auto& w : applied_)
      if (w.lock() == worn) return;
    // The garment's material is shared with the catalogue's other users; the step edits its own
    // copy.
    auto own = Material::Instantiate(*worn);
    // The name must survive the copy, because AssignState recognises the material family by it.
    own->name = worn->name;
    if (materialList.empty()) materialList.push_back(own);
    else materialList[0] = own;
    currentMaterial = own;
    currentColor = own->GetTexture("_BaseMap");
    auto it = std::find(colorTextures.begin(), colorTextures.end(), currentColor);
    currentColorIndex = it == colorTextures.end() ? NearestColourOption(*own) : int(it - colorTextures.begin());
    AssignState();
    return;
  }
  int from = -1;
  std::string_view key;
  switch (CustomizeStates(currentState)) {
    case CustomizeStates::topState: from = 0, key = keys::TopColor; break;
    case CustomizeStates::bottomState: from = 1, key = keys::BotColor; break;
    case CustomizeStates::dressState: from = 2, key = keys::DressColor; break;
    default: return;
  }
  CustomizeStep* source = from < int(getFrom.size()) ? getFrom[size_t(from)].get() : nullptr;
  if (!source || source->materialList.empty()) return;
  if (materialList.empty()) materialList.push_back(nullptr);
  // The pointer is shared, not copied, so a colour written through this step also changes the
  // material held by the source step.
  materialList[0] = source->materialList[0];
  currentMaterial = materialList[0];
  currentColorIndex = Prefs::GetInt(key, 0);
  AssignState();
}

// Compares squared RGB distances to the middle pixel of each option, ignoring alpha. For a pure
// red garment, (0.9, 0.1, 0) scores 0.02 and beats (0.5, 0, 0) at 0.25. A tie keeps the earlier
// option, and -1 means that no entry was a Texture2D.
int CustomizeStep::NearestColourOption(const Material& material) const {
  // A garment whose own texture is no colour option keeps the option closest to its colour, so
  // a texture change carries a colour the player recognises instead of none.
  const Color own = material.color();
  int best = -1;
  float bestDistance = 0.0f;
  for (int i = 0; i < int(colorTextures.size()); ++i) {
    auto* t = dynamic_cast<Texture2D*>(colorTextures[size_t(i)].get());
    if (!t) continue;
    const Color c = t->GetPixelBilinear(0.5f, 0.5f);
    const float d = (c.r - own.r) * (c.r - own.r) + (c.g - own.g) * (c.g - own.g) + (c.b - own.b) * (c.b - own.b);
    if (best < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

// The match is on the exact name. Any other name, or no material at all, counts as normal, so
// exactly one of the five flags is set afterwards.
void CustomizeStep::AssignState() {
  const std::string name = currentMaterial ? currentMaterial->name : "";
  glitterState = name == "Glitter";
  dantelleState = name == "Dantelle";
  organzaState = name == "Organza";
  patternState = name == "Patterns";
  normalState = !glitterState && !dantelleState && !organzaState && !patternState;
}

// Patterns have no list of their own: they share colorTextures with normal materials, and
// WriteColour then uses the option as a tint.
const CustomizeStep::Textures& CustomizeStep::CurrentColorList() const {
  if (glitterState) return glitterColorTextures;
  if (dantelleState) return dantelleColorTextures;
  if (organzaState) return organzaColorTextures;
  return colorTextures;
}

// Slot 0 is what ShowWorn shows for hair option 1, so the hair the model came with can be chosen
// again. It is hidden until then.
void CustomizeStep::AddDefaultHair(GameObject& hairObject) {
  if (hairList.empty()) hairList.emplace_back();
  hairList[0] = hairObject;
  hairObject.SetActive(false);
}

void CustomizeStep::CloseAllClothes() {
  for (Objects* list : {&shoeList, &accessoryList, &hairList, &waistBeltList, &hipBeltList})
    for (auto& o : *list)
      if (GameObject* g = o.get()) g->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Turning the model

void CustomizeStep::Rotate(const PointerEventData& drag) {
  // A drag with no horizontal movement clears both flags, so the model stops turning while the
  // finger rests.
  rotateRight = drag.delta.x > 0.0f;
  rotateLeft = drag.delta.x < 0.0f;
}

// Turning by hand switches the turn-back off, or Update would pull the model back at the same
// time.
void CustomizeStep::RotateModel(float degreesPerSecond) {
  if (Transform* model = charModel.get()) model->Rotate(Vec3(0, 1, 0), Time::deltaTime * degreesPerSecond);
  SetRotateBack(false);
}

// The flags turn the model only while the pointer is down, and with both set the two turns cancel
// out. The turn-back covers a share of the remaining angle each frame: a speed of 0.05 and a frame
// of 0.02 seconds give 0.001.
void CustomizeStep::Update() {
  Transform* model = charModel.get();
  if (!model) return;
  const bool held = Input::GetMouseButton(0);
  if (rotateRight && held) {
    model->Rotate(Vec3(0, 1, 0), -rotateSpeed * Time::deltaTime);
    SetRotateBack(false);
  }
  if (rotateLeft && held) {
    model->Rotate(Vec3(0, 1, 0), rotateSpeed * Time::deltaTime);
    SetRotateBack(false);
  }
  if (GM() && GM()->rotateBack)
    model->localRotation = Nlerp(model->localRotation, oriDefaultRotation, rotateBackSpeed * Time::deltaTime);
}

void CustomizeStep::ResetRotationOfModel() {
  if (Transform* model = charModel.get())
    model->localRotation = Nlerp(model->localRotation, oriDefaultRotation, Time::deltaTime * 0.01f);
}

Routine CustomizeStep::RotateModelToDefault(float duration) {
  Transform* model = charModel.get();
  if (!model) co_return;
  const Quat from = model->localRotation, to = oriRotation;
  if (duration > 0.0f) {
    for (float elapsed = 0.0f; elapsed < duration; elapsed += Time::deltaTime) {
      if (Transform* m = charModel.get()) m->localRotation = Slerp(from, to, elapsed / duration);
      co_await NextFrame{};
    }
  }
  if (Transform* m = charModel.get()) m->localRotation = to;
  co_await NextFrame{};
}

// ---------------------------------------------------------------------------------------------
// Ending the step

bool CustomizeStep::StillCurrent() const {
  // With no StepsManager the answer is false, which makes a late advertisement callback do
  // nothing.
  StepsManager* steps = StepsManager::instance.get();
  return steps && steps->GetCurrentStep() == this;
}

void CustomizeStep::NextStepButton() {
  // A second tap while the first one's advertisement runs must not end the next step too.
  if (finishing_) return;
  finishing_ = true;
  if (InShop()) {
    SetRotateBack(true);
    LightHaptic();
    AdvanceSequencer();
    return;
  }
  // The callback may run after the step is destroyed, so it holds a Ref and looks the step up
  // again. It also checks StillCurrent, because AdvanceSequencer takes no step and would otherwise
  // end whichever one is running by then.
  Ref<CustomizeStep> self(this);
  publisher::Services::Get().ShowInterstitial("FinishCustomization", [self] {
    CustomizeStep* s = self.get();
    if (!s || !s->StillCurrent()) return;
    SetRotateBack(true);
    LightHaptic();
    AdvanceSequencer();
  });
}

// Works like NextStepButton and shares its finishing_ guard, so only the first tap on either
// button counts. It leaves the turn-back to OnStepEnd.
void CustomizeStep::nextStep() {
  if (finishing_) return;
  finishing_ = true;
  if (InShop()) {
    LightHaptic();
    AdvanceSequencer();
    return;
  }
  Ref<CustomizeStep> self(this);
  publisher::Services::Get().ShowInterstitial("NextCustomization", [self] {
    CustomizeStep* s = self.get();
    if (!s || !s->StillCurrent()) return;
    LightHaptic();
    AdvanceSequencer();
  });
}

void CustomizeStep::OnStepEnd() {
  Step::OnStepEnd();
  // Clears the turning flags so that a drag still held when the step ends does not carry over into
  // its next start.
  StopRotation();
  ResetRotationOfModel();
  SetRotateBack(true);
}

// Besides the vibration, hides the first child of the object tagged "Comments", if there is one.
void CustomizeStep::HapticApply() {
  LightHaptic();
  if (GameObject* comments = GameObject::FindWithTag("Comments"))
    if (comments->transform().childCount() > 0) comments->transform().GetChild(0).gameObject().SetActive(false);
}

}  // namespace game
