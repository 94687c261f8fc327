// The level intro screen. Under the day's header (the game manager's, shown on this step) the
// customer's card sits at the right and her words at the left, clear of the model standing in the
// middle, so the whole middle of the screen is free for the tap that starts the day; only the
// "Day" button takes the pointer.

#include "content/ui/level_intro_ui.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "content/art/social_art.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/sprites.h"
#include "game/character/change_outfit.h"
#include "game/flow/level_manager.h"
#include "game/flow/start_button.h"
#include "game/thriftshop/intro.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

// Card and picture sizes in canvas units; the picture texture keeps the picture's aspect.
constexpr Vec2 kCardSize{360.0f, 516.0f};
constexpr Vec2 kPictureSize{326.0f, 414.0f};
constexpr int kPictureTextureHeight = 640;
constexpr Color kGold{1.0f, 0.78f, 0.25f, 1.0f};

float EaseOutBack(float t) {
  const float c = 1.70158f, u = t - 1.0f;
  return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

void Pose(GameObject& g, float scale, float alpha) {
  g.transform().localScale = Vec3(scale, scale, 1.0f);
  if (auto* group = g.GetComponent<CanvasGroup>()) group->alpha = alpha;
}

// The card pops in when the screen shows and shrinks away on "out".
std::shared_ptr<const AnimatorController> CardController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("IntroCard");
    c->AddState("In", std::make_shared<AnimationClip>("In", 0.45f, false, [](GameObject& g, float, float n) {
      Pose(g, 0.7f + 0.3f * EaseOutBack(n), std::min(1.0f, n * 2.0f));
    }));
    c->AddState("Shown", std::make_shared<AnimationClip>("Shown", 0.1f, false,
                                                         [](GameObject& g, float, float) { Pose(g, 1.0f, 1.0f); }));
    c->AddState("Out", std::make_shared<AnimationClip>("Out", 0.35f, false, [](GameObject& g, float, float n) {
      Pose(g, 1.0f - 0.25f * n, 1.0f - n);
    }));
    c->AddTransition("In", "Shown").ExitTime(1.0f);
    c->AddAnyStateTransition("Out").If("out");
    return c;
  }();
  return controller;
}

// The "Day" button breathes so it reads as the thing to press.
std::shared_ptr<const AnimatorController> ButtonController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("IntroDayButton");
    c->AddState("Pop", std::make_shared<AnimationClip>("Pop", 0.3f, false, [](GameObject& g, float, float n) {
      const float s = 0.6f + 0.4f * EaseOutBack(n);
      g.transform().localScale = Vec3(s, s, 1.0f);
    }));
    c->AddState("Pulse", std::make_shared<AnimationClip>("Pulse", 1.4f, true, [](GameObject& g, float, float n) {
      const float s = 1.0f + 0.035f * std::sin(n * 6.2831853f);
      g.transform().localScale = Vec3(s, s, 1.0f);
    }));
    c->AddTransition("Pop", "Pulse").ExitTime(1.0f);
    return c;
  }();
  return controller;
}

// An image that never takes the pointer: decoration must not swallow the starting tap.
UIImage& Decor(RectTransform& rect, std::shared_ptr<Sprite> sprite, Color color) {
  UIImage& image = AddImage(rect, std::move(sprite), color);
  image.raycastTarget = false;
  return image;
}

// The camera that photographs the model for the card: in front of her at full height, drawn
// only on request.
Camera& PictureCamera(GameObject& root, const std::shared_ptr<RenderTexture>& target) {
  GameObject& object = GameObject::Create("TargetPictureCamera", &root.transform());
  object.transform().localPosition = {0.0f, 0.9f, -3.3f};
  object.transform().LookAt(root.transform().TransformPoint({0.0f, 0.86f, 0.0f}));
  auto& camera = object.AddComponent<Camera>();
  camera.fieldOfView = 32.0f;
  camera.backgroundColor = Color(0.99f, 0.9f, 0.92f, 1.0f);
  camera.targetTexture = target;
  camera.SetEnabled(false);
  return camera;
}

RectTransform& BuildCard(RectTransform& screen, game::Intro& intro, const std::shared_ptr<RenderTexture>& picture,
                         GameObject& model, game::ChangeOutfit* outfit, Camera& camera) {
  RectTransform& card = MakeRect("TargetPictureCard", screen, {1.0f, 1.0f}, {-40.0f, -480.0f}, kCardSize);
  card.gameObject().AddComponent<CanvasGroup>();
  intro.targetPictureAnim = card.gameObject().AddComponent<Animator>(CardController());

  Decor(MakeRect("Shadow", card, {0.5f, 0.5f}, {10.0f, -14.0f}, kCardSize), Sprites::RoundedRect(36), palette::shade);
  Decor(MakeStretched("Frame", card), Sprites::RoundedRect(36), Color::white());
  Decor(MakeRect("Mat", card, {0.5f, 1.0f}, {0.0f, -12.0f}, kPictureSize + Vec2(12.0f)), Sprites::RoundedRect(20),
        palette::lilac);

  RectTransform& photo = MakeRect("Picture", card, {0.5f, 1.0f}, {0.0f, -18.0f}, kPictureSize);
  auto& image = photo.gameObject().AddComponent<RawImage>();
  image.texture = picture;
  image.raycastTarget = false;
  intro.targetPictureContainer = image;
  auto& snapshot = photo.gameObject().AddComponent<TargetPictureSnapshot>();
  snapshot.pictureCamera = camera;
  snapshot.model = model;
  snapshot.outfit = outfit;

  // The caption has the card's width: a tight rect wraps it at some scales and hides the last word.
  AddText(MakeRect("Caption", card, {0.0f, 0.0f}, {26.0f, 16.0f}, {kCardSize.x - 52.0f, 60.0f}), "Her dream look", 30,
          palette::ink, TextAnchor::MiddleLeft, true);

  // What she pays, as a tag pinned to the photo's top corner, clear of the caption: the coins
  // and the sum the recap pays for a good result.
  RectTransform& tag = MakeRect("PriceTag", card, {1.0f, 1.0f}, {20.0f, 26.0f}, {220.0f, 84.0f});
  Decor(tag, Sprites::RoundedRect(42), palette::mint);
  Decor(MakeRect("Coin", tag, {0.0f, 0.5f}, {16.0f, 0.0f}, {48.0f, 48.0f}), CoinSprite(), Color::white());
  Text& price = AddText(MakeRect("Price", tag, {1.0f, 0.5f}, {-14.0f, 0.0f}, {136.0f, 70.0f}), "0", 40, palette::ink,
                        TextAnchor::MiddleCenter, true);
  FitFigure(price, 40.0f);
  intro.numberText = price;

  RectTransform& vip = MakeRect("VIPBadge", card, {0.0f, 1.0f}, {-26.0f, 28.0f}, {150.0f, 70.0f});
  Decor(vip, Sprites::RoundedRect(35), kGold);
  AddText(MakeStretched("Label", vip), "VIP", 42, Color::white(), TextAnchor::MiddleCenter, true);
  vip.gameObject().SetActive(false);
  intro.vipObject = vip.gameObject();
  return card;
}

void BuildSpeechBubble(RectTransform& screen, game::Intro& intro) {
  RectTransform& bubble = MakeRect("DialogueBox", screen, {0.0f, 1.0f}, {40.0f, -470.0f}, {460.0f, 170.0f});
  Decor(MakeRect("Tail", bubble, {1.0f, 0.0f}, {10.0f, -16.0f}, {56.0f, 56.0f}), Sprites::Circle(64),
        Color(1.0f, 1.0f, 1.0f, 0.95f));
  Decor(MakeStretched("Bubble", bubble), Sprites::RoundedRect(48), Color(1.0f, 1.0f, 1.0f, 0.95f));
  RectTransform& words = MakeStretched("Text", bubble);
  words.SetOffsetMin({28.0f, 20.0f});
  words.SetOffsetMax({-28.0f, -20.0f});
  AddText(words, "Can you make me this look?", 42, palette::ink);
  bubble.gameObject().SetActive(false);
  intro.dialogueBox = bubble.gameObject();
}

void BuildDayButton(RectTransform& screen, game::Intro& intro) {
  RectTransform& button = MakeRect("DayButton", screen, {0.5f, 0.0f}, {0.0f, 150.0f}, {660.0f, 200.0f});
  UIImage& face = AddImage(button, Sprites::RoundedRect(100), palette::pink);
  auto& b = button.gameObject().AddComponent<Button>();
  b.targetGraphic = face;
  button.gameObject().AddComponent<Animator>(ButtonController());
  // Child 0 the sheen, child 1 the label the step writes "Day N" into.
  RectTransform& sheen = MakeRect("Sheen", button, {0.5f, 1.0f}, {0.0f, -10.0f}, {620.0f, 90.0f});
  Decor(sheen, Sprites::RoundedRect(45), Color(1.0f, 1.0f, 1.0f, 0.22f));
  AddText(MakeStretched("Label", button), "Day 1", 84, Color::white(), TextAnchor::MiddleCenter, true);
  AddText(MakeRect("Hint", button, {0.5f, 1.0f}, {0.0f, 90.0f}, {760.0f, 70.0f}), "Tap anywhere to start the day",
          38, palette::ink);
  button.gameObject().SetActive(false);
  button.gameObject().AddComponent<game::StartButton>();
  intro.nextButton = button.gameObject();
}

}  // namespace

game::Intro& AddLevelIntro(GameObject& root, const StepLists& lists, Vec3 cameraPosition, Vec3 lookAt) {
  GameObject& step = AddStepSlot(lists, "Intro", cameraPosition, lookAt, "");
  auto& intro = step.AddComponent<game::Intro>();
  auto* entry = dynamic_cast<RectTransform*>(&lists.ui->GetChild(lists.ui->childCount() - 1));
  auto* runtime = root.GetComponent<game::LevelManager>();
  GameObject* model = runtime ? runtime->characterObject.get() : nullptr;
  if (!entry || !model) {
    Log("Level intro: the step UI entry or the model is missing; the intro has no screen");
    return intro;
  }

  RectTransform& screen = MakeStretched("IntroCanvas", *entry);
  // Shown by the step while the game manager's intro flag is up.
  screen.gameObject().SetActive(false);
  intro.introCanvas = screen.gameObject();
  runtime->introCanvas = screen.gameObject();

  const int textureWidth = int(std::lround(kPictureTextureHeight * kPictureSize.x / kPictureSize.y));
  auto picture = std::make_shared<RenderTexture>(textureWidth, kPictureTextureHeight);
  picture->name = "TargetPicture";
  runtime->targetPicture = picture;
  Camera& camera = PictureCamera(root, picture);

  BuildCard(screen, intro, picture, *model, runtime->changeOutfit.get(), camera);
  BuildSpeechBubble(screen, intro);
  BuildDayButton(screen, intro);
  return intro;
}

void TargetPictureSnapshot::LateUpdate() {
  if (taken_) return;
  Camera* camera = pictureCamera.get();
  GameObject* m = model.get();
  if (!camera || !m) return;
  taken_ = true;

  // Put the level's garment on, remembering what showed.
  std::vector<std::pair<Ref<GameObject>, bool>> restore;
  auto set = [&restore](GameObject& g, bool visible) {
    restore.emplace_back(g, g.activeSelf());
    g.SetActive(visible);
  };
  Transform& t = m->transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i).gameObject();
    if (child.CompareTag("ActualCloth")) set(child, true);
    if (child.CompareTag("DefaultCloth")) set(child, false);
  }
  if (game::ChangeOutfit* o = outfit.get(); o && o->isSailorMoon)
    for (auto& extra : o->sailorMoonAccessories)
      if (GameObject* g = extra.get()) set(*g, true);

  camera->Render();

  for (auto it = restore.rbegin(); it != restore.rend(); ++it)
    if (GameObject* g = it->first.get()) g->SetActive(it->second);
}

}  // namespace content
