// The loading scene (index 0): a title card with a progress bar while the game scene loads.

#include "content/scenes/scenes.h"
#include "content/ui/ui_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/sprites.h"
#include "game/flow/loading_manager.h"

namespace content {

using namespace engine;
using namespace content::ui;

// Builds the widgets first and the LoadingManager last, because the manager takes references to
// the progress text and the bar image. The UI sits under one canvas and is placed by fractional
// anchors, which keeps the column in order on different screen sizes: badge at 0.62 of the height,
// title at 0.45, tagline at 0.39, track at 0.2 and text at 0.15.
void BuildLoadingScene() {
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.tag = "MainCamera";
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = palette::cream;

  Canvas& canvas = MakeCanvas("UI", nullptr);
  Transform& root = canvas.transform();
  AddImage(MakeStretched("Background", root), Sprites::SoftGradient(), Color(1.0f, 0.86f, 0.9f, 1.0f));

  RectTransform& badge = MakeRect("Badge", root, {0.5f, 0.62f}, {0, 0}, {360, 360});
  AddImage(badge, Sprites::Circle(256), palette::pink);
  AddText(MakeStretched("Needle", badge), "H", 200, palette::cream, TextAnchor::MiddleCenter, true);

  AddText(MakeRect("Title", root, {0.5f, 0.45f}, {0, 0}, {900, 160}), "Hemloft", 120, palette::ink,
          TextAnchor::MiddleCenter, true);
  AddText(MakeRect("Tagline", root, {0.5f, 0.39f}, {0, 0}, {900, 80}), "Thrift it. Remake it. Post it.", 48,
          palette::lilac, TextAnchor::MiddleCenter);

  RectTransform& track = MakeRect("ProgressTrack", root, {0.5f, 0.2f}, {0, 0}, {720, 44});
  // A corner radius of 22 is half the track's height of 44, so the ends are full half circles.
  AddImage(track, Sprites::RoundedRect(22), Color(1, 1, 1, 0.8f));
  RectTransform& fillRect = MakeStretched("Fill", track);
  UIImage& fill = AddImage(fillRect, Sprites::RoundedRect(22), palette::pink);
  // The bar grows through fillAmount while its rect keeps the size of the track; 0 matches the 0%
  // in the text below.
  fill.type = UIImage::Type::Filled;
  fill.fillAmount = 0.0f;
  Text& progress = AddText(MakeRect("LoadingText", root, {0.5f, 0.15f}, {0, 0}, {900, 60}),
                           "Loading progress: 0%", 36, palette::ink);

  auto& loader = GameObject::Create("Loading").AddComponent<game::LoadingManager>();
  loader.sceneName = "Game";
  loader.loadingText = progress;
  loader.slider = fill;
}

}  // namespace content
