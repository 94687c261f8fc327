/*
 * Builds the whole feed screen once, in code, and returns references to the parts that callers
 * need. The gallery manager sits on its own object beside the screen and is handed the pieces it
 * drives: the counters, the scrolling grid, the post template and the full view. The name field,
 * the name label and the avatar are wired to small components of their own, while button taps run
 * through listeners that hold a Ref and test it before use. The screen, the full view and the
 * promotion are each switched off after they are built, so showing the screen brings up only the
 * header and the grid.
 */
#include "content/ui/feed_ui.h"

#include "content/art/social_art.h"
#include "content/ui/avatar_panel.h"
#include "content/ui/ui_builder.h"
#include "engine/core/objects.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sprites.h"
#include "engine/video/video_surface.h"
#include "game/flow/feedback_ui.h"
#include "game/economy/other_games_video_promotion.h"
#include "game/social/gallery_manager.h"
#include "game/social/gallery_username.h"
#include "game/social/player_name.h"
#include "game/social/set_name.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

// Three cells and two gaps take 3 * 330 + 2 * 12 = 1014 of the 1080 wide view, so the centred grid
// keeps 33 units free on either side. A larger cell or a fourth column has to fit that width.
constexpr float kCell = 330.0f, kGap = 12.0f;
constexpr int kColumns = 3;

// Describes how to build one post instead of building it: the lambda fills in whatever root it is
// given. Its cast to RectTransform is unchecked, so the root must be a UI object, hence uiRoot
// below.
Template PostTemplate() {
  Template t{"Post", [](GameObject& root) {
    auto& rect = static_cast<RectTransform&>(root.transform());
    rect.sizeDelta = {kCell, kCell};
    root.layer = engine::ui::kUiLayer;
    auto& picture = root.AddComponent<RawImage>();
    picture.color = Color(0.93f, 0.9f, 0.95f, 1);
    // A post looks the same whether or not it can be opened (the recap shows it unclickable).
    root.AddComponent<Button>().transition = Selectable::Transition::None;
    AddText(MakeStretched("Day", rect), "Day", 44, Color(0.6f, 0.55f, 0.66f, 1), TextAnchor::MiddleCenter, true);
    // The frame covers the whole cell, so it must not take taps; they are meant for the button on
    // the root.
    AddImage(MakeStretched("Frame", rect), Sprites::RoundedOutline(24, 6), Color(1, 1, 1, 1)).raycastTarget = false;
  }};
  t.uiRoot = true;
  return t;
}

// The corner radius is half the height, which makes the ends full half circles, and the label
// scales along: a height of 96 gives a radius of 48 and text of about 40. The caller adds the
// listener to the returned button.
Button& PillButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                   const std::string& label, Color color) {
  RectTransform& r = MakeRect(name, parent, anchor, position, size);
  AddImage(r, Sprites::RoundedRect(int(size.y / 2)), color);
  AddText(MakeStretched("Label", r), label, size.y * 0.42f, Color::white(), TextAnchor::MiddleCenter, true);
  return r.gameObject().AddComponent<Button>();
}

}  // namespace

FeedUI BuildFeedUI() {
  FeedUI out;
  Canvas& canvas = MakeCanvas("FeedCanvas", nullptr, 40);
  // The manager is a sibling of the screen, not part of it, so switching the screen off leaves the
  // manager's object active.
  GameObject& managerObject = GameObject::Create("Gallery", &canvas.transform());
  auto& gallery = managerObject.AddComponent<game::GalleryManager>();
  out.gallery = gallery;

  RectTransform& screen = MakeStretched("GalleryScreen", canvas.transform());
  AddImage(screen, nullptr, Color(1.0f, 0.98f, 0.97f, 1));
  gallery.galleryObj = screen.gameObject();

  // Child 0: the profile header, with the way back to the shop.
  RectTransform& profile = MakeRect("Profile", screen, {0.5f, 1.0f}, {0, 0}, {1080, 560});
  AddImage(profile, nullptr, Color(0.99f, 0.93f, 0.95f, 1));
  Button& back = PillButton("MainMenu Button", profile, {0.0f, 1.0f}, {40, -60}, {220, 96}, "Back", palette::lilac);
  back.transform().SetAsFirstSibling();
  // Listeners capture this Ref by value, because the local references end with this function while
  // the buttons live on.
  Ref<game::GalleryManager> g(gallery);
  back.onClick.AddListener([g] {
    if (auto* m = g.get()) m->CloseGallery();
  });
  out.backButton = back;
  AddText(MakeRect("Title", profile, {0.5f, 1.0f}, {0, -60}, {500, 90}), "My feed", 54, palette::ink,
          TextAnchor::MiddleCenter, true);

  RectTransform& avatarRing = MakeRect("AvatarRing", profile, {0.0f, 1.0f}, {60, -150}, {230, 230});
  AddImage(avatarRing, Sprites::Circle(256), palette::pink);
  // The picture is 20 units smaller than the pink circle behind it, which leaves a ring 10 units
  // wide.
  UIImage& avatar = AddImage(MakeRect("Avatar", avatarRing, {0.5f, 0.5f}, {0, 0}, {210, 210}), AvatarSprites()[0],
                             Color(1, 1, 1, 1));
  Text& name = AddText(MakeRect("Name", profile, {0.0f, 1.0f}, {60, -400}, {520, 70}), "", 46, palette::ink,
                       TextAnchor::MiddleLeft, true);
  // The label shows what the player typed, so markup characters in a name appear as plain text.
  name.supportRichText = false;

  // Builds a number over its caption and returns the number, so that the manager can update it.
  // The boxes are 230 wide and start at 330, 580 and 830; the last ends at 1060, just inside the
  // 1080 wide header.
  auto counter = [&profile](const std::string& id, float x, const std::string& label) -> Text& {
    RectTransform& box = MakeRect(id, profile, {0.0f, 1.0f}, {x, -190}, {230, 150});
    Text& number = AddText(MakeRect("Count", box, {0.5f, 1.0f}, {0, 0}, {230, 90}), "0", 62, palette::ink,
                           TextAnchor::MiddleCenter, true);
    AddText(MakeRect("Label", box, {0.5f, 0.0f}, {0, 10}, {230, 50}), label, 34, Color(0.5f, 0.45f, 0.55f, 1));
    return number;
  };
  gallery.postCount = counter("Posts", 330, "posts");
  gallery.followerCount = counter("Followers", 580, "followers");
  counter("Following", 830, "following").text = "12";

  auto& username = profile.gameObject().AddComponent<game::GalleryUsername>();
  // This is the same label that SetName receives as tmp1 below, so both components work on one
  // text.
  username.tmp = name;
  username.icons = AvatarSprites();
  username.avatar = &PlayerAvatarSprite;
  username.icon = avatar;

  // The name field: type a name, Return to keep it.
  RectTransform& field = MakeRect("NameField", profile, {0.0f, 1.0f}, {600, -400}, {420, 84});
  AddImage(field, Sprites::RoundedRect(42), Color(1, 1, 1, 1));
  auto& input = field.gameObject().AddComponent<InputField>();
  input.characterLimit = game::kMaxNameLength;
  Text& typed = AddText(MakeRect("Text", field, {0.5f, 0.5f}, {0, 0}, {380, 70}), "", 38, palette::ink,
                        TextAnchor::MiddleLeft);
  typed.supportRichText = false;
  Text& hint = AddText(MakeRect("Placeholder", field, {0.5f, 0.5f}, {0, 0}, {380, 70}), "Tap to set your name", 34,
                       Color(0.6f, 0.55f, 0.66f, 1), TextAnchor::MiddleLeft);
  input.textComponent = typed;
  input.placeholder = hint;
  auto& setName = field.gameObject().AddComponent<game::SetName>();
  setName.tmp = input;
  setName.tmp1 = name;
  Ref<game::SetName> setter(setName);
  // A short "Saved!" under the field once the name is kept.
  RectTransform& saved = MakeRect("SavedBadge", profile, {0.0f, 1.0f}, {600, -470}, {200, 56});
  AddImage(saved, Sprites::RoundedRect(28), palette::mint).raycastTarget = false;
  AddText(MakeStretched("Label", saved), "Saved!", 32, palette::ink, TextAnchor::MiddleCenter, true).raycastTarget =
      false;
  saved.gameObject().SetActive(false);
  auto& savedBadge = saved.gameObject().AddComponent<game::FeedbackUI>();
  savedBadge.duration = 1.2f;
  Ref<game::FeedbackUI> savedRef(savedBadge);
  // The name is handed to SetName first and the badge comes second, so "Saved!" follows the
  // keeping of the name.
  input.onEndEdit.AddListener([setter, savedRef](const std::string&) {
    if (auto* s = setter.get()) s->onFinish();
    if (auto* b = savedRef.get()) b->Show();
  });
  out.nameField = input;

  // The grid in a scrolling view under the header.
  // Pivot at the top: the snap to a post measures from the viewport's origin.
  RectTransform& viewport = MakeRect("Viewport", screen, {0.5f, 1.0f}, {0, -580}, {1080, 1920 - 580});
  AddImage(viewport, nullptr, Color(1, 1, 1, 1));
  viewport.gameObject().AddComponent<RectMask2D>();
  // Rounds up, so a partly filled last row still gets its height: 61 slots give (61 + 2) / 3 = 21
  // rows.
  const int rows = (game::GalleryManager::kPostSlots + kColumns - 1) / kColumns;
  // With 21 rows the height is 21 * 342 + 40 = 7222. The rows, their 20 gaps and the top padding
  // use 7190, which leaves 32 units free under the last row.
  RectTransform& content = MakeRect("Content", viewport, {0.5f, 1.0f}, {0, 0}, {1080, rows * (kCell + kGap) + 40});
  RectTransform& posts = MakeStretched("Posts", content);
  auto& grid = posts.gameObject().AddComponent<GridLayoutGroup>();
  grid.cellSize = {kCell, kCell};
  grid.spacing = {kGap, kGap};
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = kColumns;
  grid.childAlignment = TextAnchor::UpperCenter;
  grid.padding.top = 20;
  auto& scroll = viewport.gameObject().AddComponent<ScrollRect>();
  scroll.content = content;
  scroll.viewport = viewport;
  scroll.horizontal = false;
  scroll.movementType = ScrollRect::MovementType::Clamped;
  gallery.scrollRect = scroll;
  gallery.contentTransform = content;
  gallery.scrollTransform = viewport;
  // Works out to -(165 + 40) = -205 and follows kCell, half of which is the distance from a cell's
  // centre to its edge.
  gallery.offset_y = -(kCell * 0.5f + 40.0f);  // the new post sits whole at the top of the view
  gallery.galleryImage = PostTemplate();
  gallery.galleryWithHole = Sprites::RoundedOutline(24, 6);
  gallery.imageGroupParent = posts.transform();
  // Must be the first thing put under the grid to hold index 0; posts appended later start at
  // index 1.
  Instantiate(gallery.galleryImage, &posts.transform()).SetActive(false);  // the sample, child 0

  // The full view: the picture, the likes under it, and a close button.
  RectTransform& full = MakeStretched("FullView", screen);
  AddImage(full, nullptr, Color(0.1f, 0.07f, 0.13f, 0.92f));
  RectTransform& card = MakeRect("Card", full, {0.5f, 0.5f}, {0, -40}, {1000, 1200});
  AddImage(card, Sprites::RoundedRect(40), Color(1, 1, 1, 1));
  // Keeps the card as child 0 of the full view and, below, the likes text as child 0 of the card.
  // Add further children after them so these positions hold.
  card.transform().SetAsFirstSibling();
  Text& likes = AddText(MakeRect("Likes", card, {0.5f, 0.0f}, {80, 60}, {700, 80}), "0 Likes", 48, palette::ink,
                        TextAnchor::MiddleLeft, true);
  likes.transform().SetAsFirstSibling();
  AddImage(MakeRect("Heart", card, {0.0f, 0.0f}, {80, 60}, {80, 80}), HeartSprite(), palette::pink);
  auto& fullImage = MakeRect("Picture", card, {0.5f, 1.0f}, {0, -40}, {920, 920}).gameObject().AddComponent<RawImage>();
  gallery.fullViewImage = fullImage;
  Button& close = PillButton("Close", full, {0.5f, 0.0f}, {0, 120}, {300, 110}, "Close", palette::pink);
  close.onClick.AddListener([g] {
    if (auto* m = g.get()) m->CloseFullView();
  });
  out.fullViewClose = close;
  full.gameObject().SetActive(false);
  gallery.fullviewGallery = full.gameObject();

  // "More games": a short video of another game and the way to its store page.
  Button& more = PillButton("MoreGames", profile, {1.0f, 1.0f}, {-30, -60}, {320, 96}, "More games", palette::mint);
  // Created after the header, the grid and the full view, so as the last sibling it is drawn over
  // them all.
  RectTransform& promo = MakeStretched("Promotion", screen);
  AddImage(promo, nullptr, Color(0.1f, 0.07f, 0.13f, 0.92f));
  RectTransform& promoCard = MakeRect("Card", promo, {0.5f, 0.5f}, {0, 0}, {960, 900});
  AddImage(promoCard, Sprites::RoundedRect(44), palette::cream);
  Text& gameName = AddText(MakeRect("GameName", promoCard, {0.5f, 1.0f}, {0, -50}, {860, 90}), "", 56, palette::ink,
                           TextAnchor::MiddleCenter, true);
  // 860 by 484 is a 16:9 picture. The surface plays into this image, and the promotion component
  // gets the surface as its player.
  auto& video = MakeRect("Video", promoCard, {0.5f, 0.5f}, {0, 20}, {860, 484}).gameObject().AddComponent<RawImage>();
  auto& surface = video.gameObject().AddComponent<VideoSurface>();
  surface.targetImage = video;
  auto& promotion = promo.gameObject().AddComponent<game::OtherGamesVideoPromotion>();
  promotion.gameNameText = gameName;
  promotion.videoPlayer = surface;
  const char* games[] = {"Knit Rush", "Button Bay", "Patchwork Pals"};
  // Pairs each name with the clip of the same index. The bound is a plain 3, so another name also
  // needs a higher bound and a clip for its index.
  for (int i = 0; i < 3; ++i) promotion.promotions.push_back(game::VideoPromotion{games[i], "", "", PromotionClip(i)});
  Ref<game::OtherGamesVideoPromotion> promoRef(promotion);
  PillButton("Get", promoCard, {0.5f, 0.0f}, {-170, 50}, {300, 110}, "Get it", palette::pink).onClick.AddListener([promoRef] {
    if (auto* p = promoRef.get()) p->OpenPromotionURL();
  });
  Ref<GameObject> promoObject(promo.gameObject());
  // Closing only switches the panel off, so "More games" can open the same object again.
  PillButton("Close", promoCard, {0.5f, 0.0f}, {170, 50}, {300, 110}, "Close", palette::lilac).onClick.AddListener([promoObject] {
    if (GameObject* p = promoObject.get()) p->SetActive(false);
  });
  more.onClick.AddListener([promoObject] {
    if (GameObject* p = promoObject.get()) p->SetActive(true);
  });
  promo.gameObject().SetActive(false);
  out.promotion = promo.gameObject();

  // Hidden last, once every part is built and wired; the manager holds this same object as
  // galleryObj.
  screen.gameObject().SetActive(false);
  return out;
}

}  // namespace content
