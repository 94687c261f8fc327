/*
 * Runs the feed's posts as a small state machine, one state per slot. Start builds the posts; from
 * then on Update polls the store and compares the slots with the view, requesting pictures that
 * come near and releasing those far away. Each request carries a generation number, and its answer
 * is used only while that number is still the slot's current one, so scrolling, hiding and
 * reloading may overlap with loads on their way. The full view loads through the same store but
 * checks its answers against likeCountID instead. Until LoadGallery has filled slots_, the view
 * check and both reloads return at once.
 */
#include "game/social/gallery_manager.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/render/texture.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/picture_store.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "game/services/utils.h"
#include "game/social/player_name.h"

namespace game {

using namespace engine;

void GalleryManager::Awake() {
  if (instance && instance.get() != this) {
    Destroy(*this);
    return;
  }
  instance = this;
}

void GalleryManager::OnDestroy() {
  // A rejected copy is destroyed too, so the pointer is cleared only by the instance it names;
  // otherwise the copy's removal would unregister the one that was kept.
  if (instance.get() == this) instance = nullptr;
}

void GalleryManager::Start() {
  if (instance.get() == this) LoadGallery();
}

void GalleryManager::Update() {
  Store().Poll();
  KeepPicturesInView();
}

PictureStore& GalleryManager::Store() const { return store ? *store : PictureStore::Shared(); }

GameObject* GalleryManager::Post(int index) const {
  Transform* parent = imageGroupParent.get();
  // The + 1 steps over the sample. With the sample and 61 posts there are 62 children, so index 60
  // gives child 61, the last, and index 61 gives null.
  if (!parent || index < 0 || index + 1 >= parent->childCount()) return nullptr;
  return &parent->GetChild(index + 1).gameObject();
}

int GalleryManager::shownPictures() const {
  int n = 0;
  // Counts textures held by the posts rather than slot states, so Fresh slots count along with
  // Shown ones.
  for (int i = 0; i < kPostSlots; ++i)
    if (GameObject* post = Post(i))
      if (auto* raw = post->GetComponent<RawImage>(); raw && raw->texture) ++n;
  return n;
}

void GalleryManager::LoadGallery() {
  Transform* parent = imageGroupParent.get();
  if (!parent || !galleryImage) {
    Log("Gallery has no post template");
    return;
  }
  // Child 0 is the hidden sample of the post; slot k is child k + 1.
  if (parent->childCount() == 0) Instantiate(galleryImage, parent).SetActive(false);
  // Both arrays need their full size before a slot is requested, because requests and releases
  // index them without a range check.
  requestGeneration_.assign(kPostSlots, 0);
  slots_.assign(kPostSlots, Slot::Empty);
  Ref<GalleryManager> self(this);
  for (int i = 0; i < kPostSlots; ++i) {
    GameObject& post = Instantiate(galleryImage, parent);
    post.SetActive(true);
    // The name is also the post's identity: AllowClickOnPost and ViewImageFullScreen read the
    // index back from it, so a renamed post could no longer be opened.
    post.name = PictureFileName(i);
    if (Text* label = post.GetComponentInChildren<Text>(true)) label->text = "Day " + std::to_string(i + 1);
    auto* raw = post.GetComponent<RawImage>();
    if (Button* button = post.GetComponent<Button>()) {
      // Empty until its picture arrives.
      button->interactable = false;
      // The click handler holds references and looks both objects up when clicked, so a click does
      // nothing once the manager or the image is gone.
      Ref<RawImage> widget(raw);
      button->onClick.AddListener([self, widget] {
        if (GalleryManager* g = self.get())
          if (RawImage* w = widget.get()) g->ViewImageFullScreen(*w);
      });
    }
  }
  KeepPicturesInView();
}

namespace {
// An upright rectangle in world x and y; depth plays no part in deciding what is in view.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Grown on each side by `k` times its own size.
  Box Grown(float k) const {
    // An edge pair of 0 and 100 becomes -100 and 200 for k = 1, and -200 and 300 for k = 2.
    const float dx = (x1 - x0) * k, dy = (y1 - y0) * k;
    return {x0 - dx, y0 - dy, x1 + dx, y1 + dy};
  }
  // The comparisons are strict, so boxes that only share an edge do not overlap.
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
Box WorldBox(const RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  // Starting from a real corner instead of zeros keeps the origin out of the box, and taking
  // minimum and maximum makes the order of the corners irrelevant.
  Box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Vec3& c : corners) {
    b.x0 = std::min(b.x0, c.x);
    b.y0 = std::min(b.y0, c.y);
    b.x1 = std::max(b.x1, c.x);
    b.y1 = std::max(b.y1, c.y);
  }
  return b;
}
}  // namespace

void GalleryManager::KeepPicturesInView() {
  if (slots_.empty()) return;
  // Without a feed object the feed counts as shown.
  const bool shown = !galleryObj || galleryObj->activeInHierarchy();
  // A hidden feed is not laid out, so on the frame it opens (after that frame's layout) its
  // posts are not yet where the grid puts them. Lay it out once as it opens.
  if (shown && !wasShown_) Canvas::ForceUpdateCanvases();
  wasShown_ = shown;
  const RectTransform* viewport = scrollTransform.get();
  const Box view = viewport ? WorldBox(*viewport) : Box{};
  for (int i = 0; i < kPostSlots; ++i) {
    GameObject* post = Post(i);
    if (!post) continue;
    // A slot loads when it is within a slot's size of the view, and lets go only beyond twice
    // that, so scrolling back and forth over the edge does not read the same file again.
    bool near = shown, keep = shown;
    // Without a viewport, or for a post that has no RectTransform, near and keep simply follow
    // shown: the picture loads while the feed is shown and goes when it is hidden.
    if (shown && viewport)
      if (auto* rect = dynamic_cast<const RectTransform*>(&post->transform())) {
        // Take a view from 0 to 500 and slots 100 high. A slot at 550 to 650 grows to 450 to 750
        // and loads. One at 650 to 750 is too far to load, but grown twice it starts at 450, so a
        // picture it already has stays. At 700 to 800 it starts at 500, only touches the view, and
        // lets go.
        const Box box = WorldBox(*rect);
        near = box.Grown(1.0f).Overlaps(view);
        keep = box.Grown(2.0f).Overlaps(view);
      }
    // Missing and Fresh match neither branch below: a missing file is not asked for every frame,
    // and the recap's picture is not dropped when its post scrolls away.
    const Slot state = slots_[size_t(i)];
    if (near && state == Slot::Empty)
      RequestPicture(i);
    else if (!keep && (state == Slot::Loading || state == Slot::Shown))
      ReleasePicture(i);
  }
}

void GalleryManager::RequestPicture(int index) {
  // Raising the number makes the answers to all earlier requests for this slot stale; the callback
  // keeps its own copy to compare.
  const int generation = ++requestGeneration_[size_t(index)];
  slots_[size_t(index)] = Slot::Loading;
  ++inFlight_;
  PictureStore::LoadOptions options;
  options.thumbnailSide = kThumbnailSide;
  Ref<GalleryManager> self(this);
  Store().Load(PersistentData::File(PictureFileName(index)), options,
               [self, index, generation](PictureStore::LoadResult& result) {
                 GalleryManager* g = self.get();
                 if (!g) return;
                 // Counted down before the staleness test, because an unwanted answer is still a
                 // load that has ended.
                 --g->inFlight_;
                 // A slot requested as 1, released as 2 and requested again as 3 ignores answer 1
                 // and takes answer 3. Fresh needs its own test, since placing the recap's picture
                 // does not raise the number.
                 if (generation != g->requestGeneration_[size_t(index)] || g->slots_[size_t(index)] == Slot::Fresh)
                   return;
                 // A missing file is an ordinary empty day; anything else is worth a line. Either
                 // way the slot is not asked for again until the feed is reloaded.
                 if (!result.image) {
                   g->slots_[size_t(index)] = Slot::Missing;
                   // With an error code the file check does not throw; if the check itself fails
                   // it yields false and nothing is logged.
                   std::error_code ec;
                   if (std::filesystem::exists(result.path, ec)) Log(result.error);
                   return;
                 }
                 g->ShowPicture(index, std::make_shared<Texture2D>(std::move(*result.image)));
               });
}

std::shared_ptr<Texture2D> GalleryManager::LoadTexture(const std::filesystem::path& filePath) {
  PictureStore::LoadResult result = PictureStore::LoadNow(filePath, PictureStore::LoadOptions{});
  if (!result.image) {
    Log(result.error);
    return nullptr;
  }
  return std::make_shared<Texture2D>(std::move(*result.image));
}

namespace {
// A post's frame: its first image below the post itself.
UIImage* FrameOf(GameObject& post) {
  for (UIImage* frame : post.GetComponentsInChildren<UIImage>(true))
    if (&frame->gameObject() != &post) return frame;
  return nullptr;
}
}  // namespace

// Gives the post its picture look in five places: texture, tint, label, frame and button.
// ReleasePicture puts the same five back, so a change to one method needs its counterpart in the
// other.
void GalleryManager::ShowPicture(int index, std::shared_ptr<Texture2D> picture) {
  GameObject* post = Post(index);
  if (!post) return;
  slots_[size_t(index)] = Slot::Shown;
  auto* raw = post->GetComponent<RawImage>();
  UIImage* frame = FrameOf(*post);
  if (raw) {
    raw->texture = std::move(picture);
    raw->color = Color(1, 1, 1, 1);
  }
  if (Text* label = post->GetComponentInChildren<Text>(true)) label->gameObject().SetActive(false);
  if (frame) frame->sprite = galleryWithHole;
  // A post with a picture opens full screen whenever posts are clickable.
  if (Button* button = post->GetComponent<Button>()) {
    // While the feed is hidden the click setting is not consulted; the methods that open the feed
    // call AllowClickOnPost, which then settles every button.
    const bool clickable = !galleryObj || !galleryObj->activeSelf() || allowClick_;
    button->interactable = clickable;
  }
}

void GalleryManager::ReleasePicture(int index) {
  // Orphans a load still on its way, so that its late answer cannot fill the slot just emptied.
  ++requestGeneration_[size_t(index)];
  slots_[size_t(index)] = Slot::Empty;
  GameObject* post = Post(index);
  if (!post) return;
  // The hidden sample (child 0) still looks as every post did before its picture came.
  GameObject& sample = imageGroupParent->GetChild(0).gameObject();
  if (auto* raw = post->GetComponent<RawImage>()) {
    raw->texture = nullptr;
    if (auto* empty = sample.GetComponent<RawImage>()) raw->color = empty->color;
  }
  if (Text* label = post->GetComponentInChildren<Text>(true)) label->gameObject().SetActive(true);
  if (UIImage* frame = FrameOf(*post))
    if (UIImage* empty = FrameOf(sample)) frame->sprite = empty->sprite;
  if (Button* button = post->GetComponent<Button>()) button->interactable = false;
}

void GalleryManager::ReloadGallery() {
  if (slots_.empty()) return;
  // Missing slots become Empty so that the view check at the end can ask for them again. Slots
  // that are loading or shown are requested at once and keep their present look until the answer
  // comes. Fresh slots are left alone.
  for (int i = 0; i < kPostSlots; ++i)
    if (slots_[size_t(i)] == Slot::Missing) slots_[size_t(i)] = Slot::Empty;
  for (int i = 0; i < kPostSlots; ++i)
    if (slots_[size_t(i)] == Slot::Loading || slots_[size_t(i)] == Slot::Shown) RequestPicture(i);
  KeepPicturesInView();
}

void GalleryManager::ReloadGallery(int index, std::shared_ptr<Texture2D> picture) {
  if (index < 0 || index >= kPostSlots || !picture || slots_.empty()) return;
  ShowPicture(index, std::move(picture));
  // This has to follow ShowPicture, which sets the slot to Shown. As Fresh it is safe from release
  // and from a read that is still on its way.
  slots_[size_t(index)] = Slot::Fresh;
}

void GalleryManager::SnapTo(int index) {
  RectTransform* content = contentTransform.get();
  GameObject* post = Post(index);
  if (!content || !post) return;
  // The positions read below are only right once pending layout has been applied.
  Canvas::ForceUpdateCanvases();
  auto* scroll = scrollTransform.get();
  auto* postRect = dynamic_cast<RectTransform*>(&post->transform());
  if (!scroll || !postRect) return;
  // Both points are taken in the scroll area's space, and content minus post becomes the new
  // position: with the content at y = 0 and the post's centre at y = -800, the vertical target is
  // 800 plus offset_y.
  const Vec3 contentLocal = scroll->InverseTransformPoint(content->position());
  const Vec3 postLocal = scroll->InverseTransformPoint(GetWidgetWorldPoint(*postRect));
  ScrollRect* area = scrollRect.get();
  // An axis that does not scroll keeps its present position apart from the offset, as do both axes
  // when there is no ScrollRect.
  const bool horizontal = area && area->horizontal, vertical = area && area->vertical;
  Vec2 target(horizontal ? contentLocal.x - postLocal.x : content->anchoredPosition.x,
              vertical ? contentLocal.y - postLocal.y : content->anchoredPosition.y);
  content->anchoredPosition = target + Vec2(offset_x, offset_y);
  if (auto* anim = post->GetComponent<Animator>()) anim->SetTrigger("newPic");
  StartCoroutine(Highlight(Ref<GameObject>(post)));
}

Routine GalleryManager::Highlight(Ref<GameObject> post) {
  // The new post swells and settles back.
  for (float t = 0.0f; t < 0.6f; t += Time::deltaTime) {
    // Looked up again after every wait, since the post can be destroyed between frames.
    GameObject* p = post.get();
    if (!p) co_return;
    const float k = t / 0.6f;
    // Half a sine wave: scale 1 at the start, 1.12 at 0.3 seconds and back to 1 at 0.6.
    const float s = 1.0f + 0.12f * std::sin(k * 3.14159265f);
    p->transform().localScale = Vec3(s, s, 1.0f);
    co_await NextFrame{};
  }
  // The last frame of the loop falls short of 0.6 seconds, leaving the scale slightly above 1, so
  // it is set outright.
  if (GameObject* p = post.get()) p->transform().localScale = Vec3(1.0f);
}

namespace {
GameObject* MainMenuButton(const Ref<GameObject>& gallery) {
  GameObject* g = gallery.get();
  if (!g || g->transform().childCount() == 0) return nullptr;
  Transform* found = g->transform().GetChild(0).Find("MainMenu Button");
  return found ? &found->gameObject() : nullptr;
}
int LevelCount() {
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->levelCount : 0;
}
}  // namespace

void GalleryManager::GalleryActiveState(bool value) {
  // One more than OpenGalleryWithButton shows: with a level count of 4 this header reads 5 and the
  // other 4. The recap opens the feed through this method, with posts locked and the menu button
  // hidden until it closes.
  postCountNum = LevelCount() + 1;
  if (Text* t = postCount.get()) t->text = std::to_string(postCountNum);
  Utils::SetVisible(galleryObj, value);
  GameObject* menuButton = MainMenuButton(galleryObj);
  if (menuButton) menuButton->SetActive(false);
  if (value) AllowClickOnPost(false);
  else if (menuButton) menuButton->SetActive(true);
}

void GalleryManager::OpenGalleryWithButton() {
  postCountNum = LevelCount();
  if (Text* t = postCount.get()) t->text = std::to_string(postCountNum);
  Utils::SetVisible(galleryObj, true);
  // Read from the saved value here, because during the recap Outro writes this same text itself
  // while the number counts up.
  if (Text* t = followerCount.get()) t->text = std::to_string(Prefs::GetInt(keys::friendCount, 0));
  AllowClickOnPost(true);
}

void GalleryManager::CloseGallery() {
  CloseFullView();
  Utils::SetVisible(galleryObj, false);
}

void GalleryManager::AllowClickOnPost(bool value) {
  allowClick_ = value == enabled();
  Transform* parent = imageGroupParent.get();
  if (!parent) return;
  // Starts at 1 to leave the hidden sample alone.
  for (int i = 1; i < parent->childCount(); ++i) {
    GameObject& post = parent->GetChild(i).gameObject();
    Button* button = post.GetComponent<Button>();
    auto* raw = post.GetComponent<RawImage>();
    // An empty slot has nothing to open, and only a post named by the file rule can be opened.
    const bool openable = raw && raw->texture && PictureIndexFromName(post.name).has_value();
    if (button) button->interactable = allowClick_ && openable;
  }
}

void GalleryManager::ViewImageFullScreen(RawImage& rawImage) {
  std::optional<int> k = PictureIndexFromName(rawImage.gameObject().name);
  if (!k) return;
  // The grid's copy fills the view at once and stays there if the full picture cannot be loaded.
  if (RawImage* full = fullViewImage.get()) full->texture = rawImage.texture;
  likeCountText = nullptr;
  if (GameObject* view = fullviewGallery.get())
    if (view->transform().childCount() > 0 && view->transform().GetChild(0).childCount() > 0)
      likeCountText = view->transform().GetChild(0).GetChild(0).GetComponent<Text>();
  // Likes are stored under the post index plus one, the key Outro::SaveLikes uses, which leaves 0
  // free to mean that no post is open.
  likeCountID = *k + 1;
  if (Text* t = likeCountText.get())
    t->text = std::to_string(Prefs::GetInt(keys::likeCountID(likeCountID), 0)) + " Likes";
  Utils::SetVisible(fullviewGallery, true);
  // The grid holds a small copy; the full picture follows from the worker.
  Ref<GalleryManager> self(this);
  const int wanted = likeCountID;
  Store().Load(PersistentData::File(PictureFileName(*k)), PictureStore::LoadOptions{},
               [self, wanted](PictureStore::LoadResult& result) {
                 GalleryManager* g = self.get();
                 // Closing the view or opening another post changes likeCountID, so a picture that
                 // arrives too late is dropped instead of replacing the wrong one.
                 if (!g || !result.image || g->likeCountID != wanted) return;
                 if (RawImage* full = g->fullViewImage.get())
                   full->texture = std::make_shared<Texture2D>(std::move(*result.image));
               });
}

void GalleryManager::CloseFullView() {
  Utils::SetVisible(fullviewGallery, false);
  // The full-size picture is several megabytes; it is read again when a post is next opened.
  if (RawImage* full = fullViewImage.get()) full->texture = nullptr;
  likeCountID = 0;
}

void GalleryManager::ClearGalleryData() {
  // Removes files only; the slots and the textures on screen are untouched. A file that is absent
  // or cannot be removed is passed over, as the error code is not read.
  for (int i = 0; i < kPostSlots; ++i) {
    std::error_code ec;
    std::filesystem::remove(PersistentData::File(PictureFileName(i)), ec);
  }
}

Vec3 GalleryManager::GetWidgetWorldPoint(const RectTransform& target) {
  // Finds the centre of the rectangle whatever its pivot. For a 200 by 100 rectangle with pivot
  // (0, 1), the shift from the pivot is 100 to the right and 50 down, applied in the parent's
  // space.
  const Rect r = target.rect();
  const Vec3 local = target.localPosition +
                     Vec3((0.5f - target.pivot.x) * r.width, (0.5f - target.pivot.y) * r.height, 0.0f);
  const Transform* parent = target.parent();
  return parent ? parent->TransformPoint(local) : local;
}

Vec3 GalleryManager::GetWorldPointInWidget(const RectTransform& target, const Vec3& worldPoint) {
  return target.InverseTransformPoint(worldPoint);
}

}  // namespace game
