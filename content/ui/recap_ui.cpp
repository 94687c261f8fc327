/*
 * Builds the recap screen's object tree in code and hands the pieces to the Outro component, which
 * is given a handle to each part it has to show, hide or fill in. BuildRecapUI does the assembly;
 * the helpers above it make the repeated buttons and the templates for bubbles, coins and the
 * flash. Control comes back through button listeners, which call the Outro through a Ref checked
 * at the time of the tap. Parts that belong to a later moment are built up front and left
 * inactive.
 */
#include "content/ui/recap_ui.h"

#include "content/art/social_art.h"
#include "content/ui/avatar_panel.h"
#include "content/templates/templates.h"
#include "content/ui/menu_ui.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/objects.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprites.h"
#include "game/economy/flying_coins.h"
#include "game/economy/level20_ads.h"
#include "game/flow/destroy_flash.h"
#include "game/flow/scene_markers.h"
#include "game/flow/scrolling_script.h"
#include "game/flow/game_manager.h"
#include "game/social/comments_on_recap.h"
#include "game/social/for_comments_use.h"
#include "game/social/heart_explosion.h"
#include "game/social/outro.h"
#include "game/social/spawn_comments.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

// Commenters and their lines, in parallel.
const std::vector<std::string> kCommenters = {"mira.makes", "thrift_queen", "loopstitch", "Sol & Co", "jun.wears",
                                              "vintage_vee"};
// Six lines for the six names above. Add or remove entries in both lists together, or the pairing
// is lost.
const std::vector<std::string> kCommentLines = {"Obsessed with this fit!", "Where can I get this?!",
                                                "The colours <3",          "Straight off the runway",
                                                "Need this for Friday",    "Upcycling done right"};

// The corner radius is half the height, so the ends are half circles, and the text scales with the
// height: a 130 high button gets a radius of 65 and 52 point text. The text child must stay named
// "Label", because SellPair finds it by that name.
Button& Pill(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
             const std::string& label, Color color) {
  RectTransform& r = MakeRect(name, parent, anchor, position, size);
  AddImage(r, Sprites::RoundedRect(int(size.y / 2)), color);
  AddText(MakeStretched("Label", r), label, size.y * 0.4f, Color::white(), TextAnchor::MiddleCenter, true);
  return r.gameObject().AddComponent<Button>();
}

// Two sell buttons side by side: the plain one and the rewarded one that pays three times.
GameObject& SellPair(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, game::Outro& outro) {
  RectTransform& holder = MakeRect(name, parent, anchor, position, {960, 140});
  // The listeners keep a Ref instead of the plain reference and ask it on each tap; if it gives
  // null, the tap does nothing.
  Ref<game::Outro> ref(outro);
  Button& plain = Pill("Sell", holder, {0.5f, 0.5f}, {-250, 0}, {400, 130}, "Sell", palette::lilac);
  plain.onClick.AddListener([ref] {
    if (auto* o = ref.get()) o->SellButton();
  });
  Button& x3 = Pill("RewardedSell", holder, {0.5f, 0.5f}, {230, 0}, {460, 130}, "\u25B6 Sell x3", palette::pink);
  x3.onClick.AddListener([ref] {
    if (auto* o = ref.get()) o->SellButtonRewarded();
  });
  // The recap writes what each sell pays on its button.
  for (auto [button, labels] : {std::pair{&plain, &outro.sellLabels}, std::pair{&x3, &outro.rewardedSellLabels}})
    if (Transform* label = button->transform().Find("Label"))
      if (auto* text = label->GetComponent<Text>()) {
        // Pill chose 52 for this height; the smaller size leaves more room for the text written
        // here later.
        text->fontSize = 46;
        // Appended, not assigned: BuildRecapUI calls this function twice on the same outro, so
        // each list ends with two labels, the recap's first and the pop-up's second.
        labels->emplace_back(*text);
      }
  // The holder is returned, so that one SetActive shows or hides both buttons.
  return holder.gameObject();
}

// The component on the root receives the lists to choose from as well as the face, name and line
// to write into. Those three start without content.
Template CommentBubble() {
  Template t{"Comment", [](GameObject& root) {
    // The cast is unchecked, so the root must already have a RectTransform; uiRoot below marks the
    // template as a UI one.
    auto& rect = static_cast<RectTransform&>(root.transform());
    root.layer = engine::ui::kUiLayer;
    rect.sizeDelta = {900, 84};
    AddImage(rect, Sprites::RoundedRect(42), Color(1, 1, 1, 0.97f));
    auto& comment = root.AddComponent<game::CommentsOnRecap>();
    comment.DisplayImage = CommenterSprites();
    comment.DisplayName = kCommenters;
    comment.DisplayComments = kCommentLines;
    comment.Image = AddImage(MakeRect("Face", rect, {0.0f, 0.5f}, {50, 0}, {64, 64}), nullptr, Color(1, 1, 1, 1));
    comment.Name = AddText(MakeRect("Name", rect, {0.0f, 0.5f}, {110, 0}, {260, 60}), "", 32, palette::iconPink,
                           TextAnchor::MiddleLeft, true);
    comment.Comments = AddText(MakeRect("Line", rect, {0.0f, 0.5f}, {380, 0}, {500, 60}), "", 32, palette::ink,
                               TextAnchor::MiddleLeft);
  }};
  t.uiRoot = true;
  return t;
}

// Like the bubble, it needs a UI root for the cast. The image ignores pointer hits, so a coin in
// flight does not catch a tap meant for something under it.
Template CoinTemplate() {
  Template t{"FlyingCoin", [](GameObject& root) {
    auto& rect = static_cast<RectTransform&>(root.transform());
    root.layer = engine::ui::kUiLayer;
    rect.sizeDelta = {84, 84};
    AddImage(rect, CoinSprite(), Color(1, 1, 1, 1)).raycastTarget = false;
    root.AddComponent<game::FlyingCoins>();
  }};
  t.uiRoot = true;
  return t;
}

// The flash brings its own canvas at order 80, so its root can be a plain object and uiRoot stays
// unset. The white sheet covers the screen but lets taps through.
Template FlashTemplate() {
  return Template{"Flash", [](GameObject& root) {
    Canvas& canvas = MakeCanvas("FlashCanvas", &root.transform(), 80);
    AddImage(MakeStretched("White", canvas.transform()), nullptr, Color(1, 1, 1, 0.85f)).raycastTarget = false;
    root.AddComponent<game::DestroyFlash>();
  }};
}

// Built on the first call and shared by later ones. It rests in Idle, which has no function and so
// leaves the scale alone, and plays Pop once for each unlock.
std::shared_ptr<const AnimatorController> UnlockController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("Unlock");
    c->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true));
    c->AddState("Pop", std::make_shared<AnimationClip>("Pop", 0.5f, false, [](GameObject& g, float, float n) {
      // Half a sine wave: scale 1 at the start, 1.3 halfway and 1 again at the end. Ending at 1
      // matters, as Idle would not correct a leftover scale.
      const float s = 1.0f + 0.3f * std::sin(n * 3.14159265f);
      g.transform().localScale = Vec3(s, s, 1.0f);
    }));
    // The Unlock condition starts the pop from whichever state is current; when the clip has run
    // its full length, the next transition returns to Idle.
    c->AddAnyStateTransition("Pop").If("Unlock");
    c->AddTransition("Pop", "Idle").ExitTime(1.0f);
    return c;
  }();
  return controller;
}

}  // namespace

// A single puff, not a stream: no looping, no steady emission and no start on awake, so it has to
// be played explicitly. Hearts live up to 1.4 seconds, longer than the 0.6 second duration, so the
// object must outlast the emitter's own run or the last hearts are cut off.
Template HeartBurstTemplate() {
  return Template{"HeartBurst", [](GameObject& root) {
    root.layer = kOverUiLayer;
    auto& ps = root.AddComponent<ParticleSystem>();
    ps.main.loop = false;
    ps.main.duration = 0.6f;
    ps.main.playOnAwake = false;
    ps.main.startLifetime = MinMaxFloat(0.8f, 1.4f);
    ps.main.startSpeed = MinMaxFloat(0.6f, 1.6f);
    ps.main.startSize = MinMaxFloat(0.06f, 0.14f);
    ps.main.startColor = MinMaxColor(Color(0.98f, 0.35f, 0.55f, 1), Color(1.0f, 0.6f, 0.75f, 1));
    // Negative gravity makes the hearts drift upwards.
    ps.main.gravityModifier = -0.05f;
    ps.emission.rateOverTime = 0.0f;
    // With the rate at zero this is the only source of particles: 14 hearts at time 0.
    ps.emission.bursts = {ParticleBurst{0.0f, 14, 1, 0.01f}};
    ps.shape.shapeType = ParticleShapeType::Sphere;
    ps.shape.radius = 0.3f;
    ps.overLifetime.enabled = true;
    ps.overLifetime.endColor = Color(1, 1, 1, 0);
    auto material = Material::Create(shaders::kParticlesAlpha, "Hearts");
    // A white tint leaves the pink picked by startColor unchanged.
    material->SetColor("_BaseColor", Color(1, 1, 1, 1));
    material->SetTexture("_BaseMap", HeartSprite()->texture);
    ps.SetSharedMaterial(material);
    root.AddComponent<game::HeartExplosion>();
    root.AddComponent<game::CheckingExplosion>();
  }};
}

// Call it once for an outro: sell labels and unlock items are appended, so a second call would
// leave doubled entries. The outro must exist first, while its fields are filled in as the tree
// grows.
void BuildRecapUI(RectTransform& entry, game::Outro& outro) {
  Ref<game::Outro> ref(outro);
  entry.gameObject().AddComponent<game::RecapManager>();
  // The header sits at the middle of its area; with the advertisement notice on, the notice
  // takes the top of the area and the header moves down below it.
  RectTransform& headerArea = MakeRect("HeaderArea", entry, {0.5f, 1.0f}, {0, -470}, {900, 100});
  RectTransform& header = MakeRect("Header", headerArea, {0.5f, 0.5f}, {0, 0}, {900, 100});
  AddText(MakeStretched("Title", header), "New post!", 64, palette::ink, TextAnchor::MiddleCenter, true);
  outro.header = header;
  RectTransform& adNotice = MakeRect("AdNotice", headerArea, {0.5f, 0.5f}, {0, 34}, {560, 56});
  AddImage(adNotice, Sprites::RoundedRect(32), palette::shade);
  AddText(MakeStretched("Label", adNotice), "A short ad follows this day", 32, Color::white());
  auto& level20 = entry.gameObject().AddComponent<game::Level20Ads>();
  // The twentieth day's recap warns of the advertisement after it; the header makes way.
  const game::GameManager* gm = game::GameManager::instance.get();
  // The level index counts from 0, so index 19 is day 20. Without a game manager the notice stays
  // off.
  level20.activateAds = gm && gm->currentLevelIndex + 1 == kAdNoticeDay;
  level20.outroScript = outro;
  level20.textAds = adNotice.gameObject();

  RectTransform& fader = MakeStretched("Fader2", entry);
  AddImage(fader, nullptr, Color(0.23f, 0.16f, 0.3f, 0.25f)).raycastTarget = false;
  fader.gameObject().SetActive(false);
  outro.fader2 = fader.gameObject();

  // The recap panel: the post as the feed shows it.
  RectTransform& recap = MakeStretched("RecapUI", entry);
  outro.recapUI = recap.gameObject();
  recap.gameObject().AddComponent<game::ForCommentsUse>().on = false;
  RectTransform& card = MakeRect("Post", recap, {0.5f, 0.5f}, {0, 250}, {900, 1100});
  AddImage(card, Sprites::RoundedRect(44), Color(1, 1, 1, 1));
  RectTransform& ring = MakeRect("AvatarRing", card, {0.0f, 1.0f}, {70, -14}, {100, 100});
  AddImage(ring, Sprites::Circle(128), palette::pink);
  outro.icon = AddImage(MakeRect("Avatar", ring, {0.5f, 0.5f}, {0, 0}, {90, 90}), AvatarSprites()[0], Color(1, 1, 1, 1));
  outro.icons = AvatarSprites();
  // The function itself is handed over, not its result, so the player's picture is looked up when
  // the outro asks for it and not while the screen is built.
  outro.avatar = &PlayerAvatarSprite;
  outro.username = AddText(MakeRect("Name", card, {0.0f, 1.0f}, {190, -29}, {600, 70}), "", 42, palette::ink,
                           TextAnchor::MiddleLeft, true);
  auto& picture = MakeRect("Picture", card, {0.5f, 1.0f}, {0, -130}, {760, 760}).gameObject().AddComponent<RawImage>();
  outro.pictureImage = picture;
  AddImage(MakeRect("Heart", card, {0.0f, 0.0f}, {80, 150}, {70, 70}), HeartSprite(), palette::pink);
  outro.likesCount = AddText(MakeRect("Likes", card, {0.0f, 0.0f}, {290, 150}, {320, 70}), "0 Likes", 42,
                             palette::ink, TextAnchor::MiddleLeft, true);
  AddImage(MakeRect("CashCoin", card, {1.0f, 0.0f}, {-260, 153}, {64, 64}), CoinSprite(), Color(1, 1, 1, 1));
  outro.collectedCash = AddText(MakeRect("Cash", card, {1.0f, 0.0f}, {-50, 150}, {200, 70}), "0", 46,
                                palette::iconSun, TextAnchor::MiddleLeft, true);
  outro.postComment = AddText(MakeRect("Comment", card, {0.5f, 0.0f}, {0, 30}, {780, 90}), "", 32, palette::ink,
                              TextAnchor::MiddleLeft);

  // Under the card: the comment bubbles, or the unlock track while it runs.
  // A short scrolling list: new bubbles come in at the bottom and the view stays on them.
  RectTransform& comments = MakeRect("Comments", recap, {0.5f, 0.5f}, {0, -430}, {960, 240});
  // Clips the bubbles that scroll beyond the 240 high window.
  comments.gameObject().AddComponent<RectMask2D>();
  RectTransform& list = MakeRect("List", comments, {0.5f, 1.0f}, {0, 0}, {960, 240});
  // With the pivot on the top edge the list grows downwards as bubbles are added, and its first
  // row stays in place.
  list.pivot = {0.5f, 1.0f};
  auto& stack = list.gameObject().AddComponent<VerticalLayoutGroup>();
  stack.spacing = 12.0f;
  stack.childAlignment = TextAnchor::UpperCenter;
  stack.padding.top = 10;
  stack.padding.bottom = 10;
  // Sets the list's height from its content, which gives the scroll view something to scroll. Two
  // bubbles of 84 need 10 + 84 + 12 + 84 + 10 = 200 and fit in 240; three need 296 and overflow.
  list.gameObject().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  auto& scroll = comments.gameObject().AddComponent<ScrollRect>();
  scroll.content = list;
  scroll.viewport = comments;
  scroll.horizontal = false;
  scroll.movementType = ScrollRect::MovementType::Clamped;
  comments.gameObject().AddComponent<game::ScrollingScript>().scrollRect = scroll;
  auto& spawner = list.gameObject().AddComponent<game::SpawnComments>();
  spawner.textSpawn = CommentBubble();
  spawner.maxBubbles = 6;
  // The unlock track below sits at the same position, so the outro needs a handle to each in order
  // to swap them.
  outro.commentObject = comments.gameObject();

  RectTransform& unlock = MakeRect("UnlockTrack", recap, {0.5f, 0.5f}, {0, -430}, {960, 220});
  AddImage(unlock, Sprites::RoundedRect(40), Color(1, 1, 1, 0.95f));
  outro.iconUI = AddImage(MakeRect("Icon", unlock, {0.0f, 0.5f}, {90, 0}, {150, 150}), UnlockIconsLocked()[0],
                          Color(1, 1, 1, 1));
  outro.iconsLocked = UnlockIconsLocked();
  outro.iconsUnlocked = UnlockIconsUnlocked();
  AddText(MakeRect("Caption", unlock, {0.0f, 1.0f}, {290, -40}, {600, 60}), "Next style unlock", 36, palette::ink,
          TextAnchor::MiddleLeft, true);
  RectTransform& track = MakeRect("Slider", unlock, {0.0f, 0.5f}, {290, -25}, {500, 56});
  AddImage(track, Sprites::RoundedRect(28), Color(0.92f, 0.88f, 0.95f, 1));
  RectTransform& fillArea = MakeStretched("FillArea", track);
  RectTransform& fill = MakeStretched("Fill", fillArea);
  AddImage(fill, Sprites::RoundedRect(28), palette::pink);
  auto& slider = track.gameObject().AddComponent<Slider>();
  slider.fillRect = fill;
  // A display only: the player cannot drag it. Its start value agrees with the "0%" text beside
  // it.
  slider.interactable = false;
  slider.value = 0.0f;
  outro.unlockSlider = slider;
  outro.sliderText = AddText(MakeRect("Percent", unlock, {1.0f, 0.5f}, {-30, -25}, {130, 60}), "0%", 38,
                             palette::ink, TextAnchor::MiddleCenter, true);
  unlock.gameObject().SetActive(false);
  outro.unlockObject = unlock.gameObject();

  outro.sellButton = SellPair("SellButton", recap, {0.5f, 0.0f}, {0, 190}, outro);
  RectTransform& hint = MakeRect("SellHint", recap, {0.5f, 0.0f}, {0, 345}, {800, 60});
  AddText(MakeStretched("Label", hint), "Watch a video to earn three times as much", 32, palette::ink);
  outro.sellButton2 = hint.gameObject();
  outro.sellButton->SetActive(false);

  // Placed where the sell buttons are, so the two must not be active together; both start hidden.
  Button& reveal = Pill("ButtonForUnlockPopout", recap, {0.5f, 0.0f}, {0, 190}, {700, 130}, "See your new style!",
                        palette::mint);
  reveal.onClick.AddListener([ref] {
    if (auto* o = ref.get()) o->OpenUnlockPanel();
  });
  reveal.gameObject().SetActive(false);
  outro.ButtonForUnlockPopout = reveal.gameObject();

  // The unlock pop-up: what was unlocked, and the sell buttons again.
  RectTransform& popout = MakeStretched("UnlockPopout", recap);
  // Unlike the decorative images, this dimmer keeps its pointer hits and so holds back taps on the
  // recap behind it.
  AddImage(popout, nullptr, Color(0.1f, 0.07f, 0.13f, 0.75f));
  RectTransform& popCard = MakeRect("Card", popout, {0.5f, 0.5f}, {0, 80}, {860, 900});
  AddImage(popCard, Sprites::RoundedRect(50), palette::cream);
  outro.UnlockedText = AddText(MakeRect("Title", popCard, {0.5f, 1.0f}, {0, -90}, {780, 100}), "", 60, palette::pink,
                               TextAnchor::MiddleCenter, true);
  RectTransform& items = MakeRect("Items", popCard, {0.5f, 0.5f}, {0, 20}, {420, 420});
  // The animator sits on the parent of the items, so the pop scales whichever item is active.
  items.gameObject().AddComponent<Animator>(UnlockController());
  outro.unlockAnim = items.gameObject().GetComponent<Animator>();
  // Item i carries unlocked icon i, and the three lie on top of each other, all hidden. The icon
  // list must hold at least three entries.
  for (int i = 0; i < 3; ++i) {
    UIImage& item = AddImage(MakeStretched("Item" + std::to_string(i), items), UnlockIconsUnlocked()[size_t(i)],
                             Color(1, 1, 1, 1));
    item.gameObject().SetActive(false);
    outro.unlockItem.emplace_back(item);
  }
  AddText(MakeRect("Note", popCard, {0.5f, 0.0f}, {0, 160}, {780, 80}), "Ready for your next outfit", 38, palette::ink);
  outro.sellButtonUnlocked = SellPair("SellButtonUnlocked", popout, {0.5f, 0.0f}, {0, 190}, outro);
  popout.gameObject().SetActive(false);
  outro.UnlockPopout = popout.gameObject();
  // Hidden last, when its parts are wired. Children keep their own active flags, so showing the
  // recap does not open the pop-up or the unlock track.
  recap.gameObject().SetActive(false);

  // The pile the coins fly from, where the buttons were (they go when the sale is made): the
  // coins leave from its coin, beside the count, not over it.
  RectTransform& pile = MakeRect("CoinPile", entry, {0.5f, 0.0f}, {0, 200}, {460, 120});
  AddImage(MakeRect("Coin", pile, {0.0f, 0.5f}, {20, 0}, {100, 100}), CoinSprite(), Color(1, 1, 1, 1));
  outro.coinOriginCount = AddText(MakeRect("Count", pile, {0.0f, 0.5f}, {140, 0}, {300, 100}), "0", 64,
                                  palette::iconSun, TextAnchor::MiddleLeft, true);
  FitFigure(*outro.coinOriginCount, 64);
  // The pile hangs from the entry, not from the recap panel, so it can still show when that panel
  // is hidden.
  pile.gameObject().SetActive(false);
  outro.coinOriginObject = pile.gameObject();
  // An empty marker centred on the pile's coin. Across: the 460 wide pile starts at -230, and 20
  // plus half of the coin's 100 gives -160. Up: 200 + 60 equals 255 + 5. Move it together with the
  // pile.
  RectTransform& moneyPoint = MakeRect("MoneyPoint", entry, {0.5f, 0.0f}, {-160, 255}, {10, 10});
  outro.moneyPoint = moneyPoint.transform();
  outro.flyingCoin = CoinTemplate();
  outro.flashPicture = FlashTemplate();
  outro.noAdsCanvas = NoAdsTemplate();

  // Also a child of the entry, so a failed save can be reported whether or not the recap panel is
  // showing.
  RectTransform& failed = MakeRect("SaveFailed", entry, {0.5f, 1.0f}, {0, -300}, {820, 90});
  AddImage(failed, Sprites::RoundedRect(45), Color(0.23f, 0.16f, 0.3f, 0.92f));
  AddText(MakeStretched("Label", failed), "The picture could not be saved", 38, Color::white());
  failed.gameObject().SetActive(false);
  outro.saveFailedNotice = failed.gameObject();
}

}  // namespace content
