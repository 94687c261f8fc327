// The photo shoot and the recap of a level, and the studio they share.

#include "content/templates/photo_steps.h"

#include "content/art/social_art.h"
#include "content/ui/menu_ui.h"
#include "content/ui/recap_ui.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/sprites.h"
#include "game/economy/item_locked_state.h"
#include "game/economy/unlockable_items.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/take_camera.h"
#include "game/services/utils.h"
#include "game/social/outro.h"
#include "game/social/photo_click.h"
#include "game/social/photo_mode.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

// The recap's picture: square, sharp in the feed and in the full view.
constexpr int kPictureSide = 720;

// An item button as the lock badge expects it: child 0 the highlight (its child the tick),
// child 1 the lock overlay (its child the badge with the price and the coin icon).
// The lock, the price and the ad badge come from the registry when the item shows.
GameObject& ItemButton(const std::string& name, Transform& row, float x, std::shared_ptr<Sprite> picture, bool pose) {
  RectTransform& r = MakeRect(name, row, {0.5f, 0.5f}, {x, 0}, {150, 150});
  AddImage(r, std::move(picture), Color(1, 1, 1, 1));
  RectTransform& highlight = MakeStretched("Highlight", r);
  AddImage(highlight, Sprites::RoundedOutline(30, 8), palette::pink).raycastTarget = false;
  GameObject& tick = MakeRect("Tick", highlight, {1.0f, 1.0f}, {-8, -8}, {44, 44}).gameObject();
  AddImage(dynamic_cast<RectTransform&>(tick.transform()), Sprites::CheckMark(64), palette::pink).raycastTarget = false;
  highlight.gameObject().SetActive(false);
  RectTransform& lock = MakeStretched("Lock", r);
  AddImage(lock, Sprites::RoundedRect(30), Color(0.23f, 0.16f, 0.3f, 0.35f)).raycastTarget = false;
  RectTransform& badge = MakeRect("Badge", lock, {0.5f, 0.0f}, {0, 22}, {130, 46});
  AddImage(badge, PriceBadgeSprite(), Color(1, 1, 1, 1)).raycastTarget = false;
  AddText(MakeRect("Cost", badge, {0.5f, 0.5f}, {14, 0}, {90, 44}), "0", 30, Color::white(), TextAnchor::MiddleCenter,
          true);
  AddImage(MakeRect("Coin", badge, {0.0f, 0.5f}, {22, 0}, {34, 34}), CoinSprite(), Color(1, 1, 1, 1)).raycastTarget = false;
  lock.gameObject().SetActive(false);
  auto& item = r.gameObject().AddComponent<game::ItemLockedState>();
  item.isThisPoseOrBackdrop = true;
  item.isThisPose = pose;
  item.state = game::CustomizeStates::selectionState;
  item.lockReward = AdBadgeSprite();
  r.gameObject().AddComponent<Button>();
  return r.gameObject();
}

}  // namespace

void BuildPhotoStudio(game::GameManager& gm, game::UnlockableItems& registry) {
  if (GameObject* screen = gm.greenScreen.get()) {
    // Child 0 a frame, child 1 the backdrop picture just in front of the screen.
    GameObject& frame = GameObject::Create("Frame", &screen->transform());
    frame.transform().localPosition = {0, 0, 0.1f};
    GameObject& picture = GameObject::Create("Backdrop", &screen->transform());
    picture.transform().localPosition = {0, 0, -0.6f};
    picture.AddComponent<MeshFilter>().sharedMesh = primitives::Quad(1.0f, 1.0f);
    picture.AddComponent<MeshRenderer>().SetSharedMaterial(BackdropMaterials().front());
  }
  (void)registry;  // the poses' and backdrops' locks are the scene's, with the other groups
}

void AddPhotoModeStep(GameObject& root, const StepLists& lists, game::LevelManager& runtime, Vec3 cameraPosition,
                      Vec3 lookAt) {
  (void)root;
  GameObject& step = AddStepSlot(lists, "PhotoMode", cameraPosition, lookAt, "");
  auto& photo = step.AddComponent<game::PhotoMode>();
  photo.modelAnim = runtime.characterAnim;
  // The model already faces the camera; the shoot keeps that.
  photo.modelOriPos = Quat(1, 0, 0, 0);
  for (int i = 0; i < kPoseCount; ++i) photo.poseTriggerNames.push_back("pose" + std::to_string(i));
  photo.backdropMaterials = BackdropMaterials();
  photo.noAdsCanvas = NoAdsTemplate();
  // The themed levels' rail and wand stand beside her while she is remade; the studio and the
  // picture taken in it show her alone.
  Ref<game::LevelManager> level(runtime);
  photo.onStepStarted.push_back([level] {
    if (game::LevelManager* l = level.get())
      for (const auto& prop : l->hangerSailor) game::Utils::SetVisible(prop, false);
  });

  Transform& entry = lists.ui->GetChild(lists.ui->childCount() - 1);
  // Above the banner strip at the bottom of the screen.
  RectTransform& sheet = MakeRect("Sheet", entry, {0.5f, 0.0f}, {0, 110}, {1080, 560});
  AddImage(sheet, Sprites::RoundedRect(50), Color(1, 0.97f, 0.95f, 0.94f));
  Ref<game::PhotoMode> ref(photo);
  auto row = [&](const std::string& name, float y, const std::string& title) -> Transform& {
    AddText(MakeRect(name + "Title", sheet, {0.0f, 0.0f}, {60, y + 158}, {400, 60}), title, 38, palette::ink,
            TextAnchor::MiddleLeft, true);
    return MakeRect(name, sheet, {0.5f, 0.0f}, {0, y}, {1040, 160}).transform();
  };
  Transform& poses = row("Poses", 320, "Pose");
  Transform& backdrops = row("Backdrops", 60, "Backdrop");
  for (int i = 0; i < kPoseCount; ++i) {
    GameObject& b = ItemButton("Pose" + std::to_string(i), poses, -425.0f + i * 170.0f, PoseIcon(i), true);
    b.GetComponent<Button>()->onClick.AddListener([ref, i] {
      if (auto* p = ref.get()) p->SetPose(i);
    });
  }
  for (int i = 0; i < kBackdropCount; ++i) {
    GameObject& b = ItemButton("Backdrop" + std::to_string(i), backdrops, -425.0f + i * 170.0f, BackdropPreviews()[size_t(i)], false);
    b.GetComponent<Button>()->onClick.AddListener([ref, i] {
      if (auto* p = ref.get()) p->SetBackdrop(i);
    });
  }
  photo.pose = poses;
  photo.backdrop = backdrops;

  // The shoot's hint over the model, gone with the first touch.
  RectTransform& hint = MakeRect("ShootHint", entry, {0.5f, 0.5f}, {0, 520}, {760, 110});
  AddImage(hint, Sprites::RoundedRect(55), Color(1, 1, 1, 0.92f)).raycastTarget = false;
  AddText(MakeStretched("Label", hint), "Pick a pose and a backdrop", 44, palette::ink, TextAnchor::MiddleCenter, true)
      .raycastTarget = false;
  step.AddComponent<game::PhotoClick>().parent = hint.gameObject();

  RectTransform& shoot = MakeRect("TakePhoto", entry, {0.5f, 0.0f}, {0, 700}, {520, 130});
  AddImage(shoot, Sprites::RoundedRect(65), palette::pink);
  AddText(MakeStretched("Label", shoot), "Take the photo", 52, Color::white(), TextAnchor::MiddleCenter, true);
  photo.finishButton = shoot.gameObject();
  shoot.gameObject().AddComponent<Button>().onClick.AddListener([ref] {
    if (auto* p = ref.get()) p->NextStep();
  });
}

void AddOutroStep(GameObject& root, const StepLists& lists, game::LevelManager& runtime, Vec3 cameraPosition,
                  Vec3 lookAt) {
  GameObject& step = AddStepSlot(lists, "Outro", cameraPosition, lookAt, "");
  auto& outro = step.AddComponent<game::Outro>();

  // The picture's camera: off (it draws only when the picture is taken), square, framed on the
  // model like the shoot's camera.
  GameObject& cam = GameObject::Create("RecapCamera", &root.transform());
  cam.transform().localPosition = cameraPosition + Vec3(0, 0.05f, 0.35f);
  cam.transform().LookAt(root.transform().TransformPoint(lookAt + Vec3(0, 0.05f, 0)));
  auto& camera = cam.AddComponent<Camera>();
  camera.fieldOfView = 42.0f;
  camera.backgroundColor = Color(0.99f, 0.9f, 0.92f, 1.0f);
  camera.targetTexture = std::make_shared<RenderTexture>(kPictureSide, kPictureSide);
  camera.SetEnabled(false);
  outro.recapCamera = camera;
  outro.recapTexture = camera.targetTexture;

  // Confetti over the model on a good result.
  GameObject& confetti = GameObject::Create("Confetti", &root.transform());
  confetti.layer = kOverUiLayer;
  confetti.transform().localPosition = {0, 2.6f, -0.4f};
  confetti.transform().SetLocalEulerAngles({90, 0, 0});
  auto& ps = confetti.AddComponent<ParticleSystem>();
  ps.main.playOnAwake = false;
  ps.main.startLifetime = MinMaxFloat(1.6f, 2.4f);
  ps.main.startSpeed = MinMaxFloat(0.4f, 1.2f);
  ps.main.startSize = MinMaxFloat(0.04f, 0.09f);
  ps.main.gravityModifier = 0.15f;
  ps.main.startColor = MinMaxColor(Color(0.98f, 0.49f, 0.66f, 1), Color(0.55f, 0.88f, 0.78f, 1));
  ps.emission.rateOverTime = 60.0f;
  ps.shape.shapeType = ParticleShapeType::Box;
  ps.shape.boxSize = {2.4f, 0.2f, 0.6f};
  auto material = Material::Create(shaders::kParticlesAlpha, "Confetti");
  material->SetColor("_BaseColor", Color(1, 1, 1, 1));
  ps.SetSharedMaterial(material);
  outro.endConfettiFX = ps;

  Transform& entry = lists.ui->GetChild(lists.ui->childCount() - 1);
  BuildRecapUI(dynamic_cast<RectTransform&>(entry), outro);
  // When the post appears the step canvas renders through the canvas camera for a moment, so
  // the confetti and hearts fall over the card.
  auto& take = step.AddComponent<game::TakeCamera>();
  take.canvas = lists.ui->GetComponent<Canvas>();
  take.recap = outro.recapUI;
  take.unlockPanel = outro.UnlockPopout;
  outro.changeCanvasMode = take;
  (void)runtime;
}

}  // namespace content
