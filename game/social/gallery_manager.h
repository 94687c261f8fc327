#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"

namespace engine {
class PictureStore;
class RawImage;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
class Texture2D;
}  // namespace engine

namespace game {

// The player's feed: one slot per post index 0..60, a picture where one was saved and an empty
// "Day N" slot where not, the profile header with post and follower counts, and a post opened
// full screen with its likes. Pictures are decoded off the main thread as small copies, so a
// scene load never waits for them; slots fill in as they arrive. Only slots in or next to the
// view hold a picture while the feed is shown, and none while it is hidden, so the feed costs
// the same memory on day 60 as on day 2. The first instance of a scene is kept; later copies
// remove themselves.
class GalleryManager : public engine::Component {
 public:
  static inline engine::Ref<GalleryManager> instance;
  static constexpr int kPostSlots = 61;
  // Longer side of the grid's copies: sharp in a slot, about 0.2 MB each.
  static constexpr int kThumbnailSide = 256;

  // --- settings ---
  // A post: a raw image with a button, a child "Day" text and a child frame image.
  engine::Template galleryImage;
  // Child 0 is a hidden sample of the post, child k + 1 the post with index k.
  engine::Ref<engine::Transform> imageGroupParent;
  std::shared_ptr<engine::Sprite> galleryWithHole;
  // The feed screen; its first child contains "MainMenu Button".
  engine::Ref<engine::GameObject> galleryObj;
  // The full view; its first child's first child carries the like text.
  engine::Ref<engine::GameObject> fullviewGallery;
  engine::Ref<engine::RawImage> fullViewImage;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> contentTransform, scrollTransform;
  engine::Ref<engine::Text> postCount, followerCount;
  float offset_x = 0.0f, offset_y = 0.0f;
  // Where the pictures are read from and written by the recap; null: the shared store.
  engine::PictureStore* store = nullptr;

  // --- state ---
  int likeCountID = 0;
  int postCountNum = 0;
  engine::Ref<engine::Text> likeCountText;

  // Builds the 61 slots and asks for the pictures of those in view.
  void LoadGallery();
  // The picture at `filePath` at full size, or null (with a log line) when it is missing or
  // unreadable. Reads on the calling thread.
  static std::shared_ptr<engine::Texture2D> LoadTexture(const std::filesystem::path& filePath);
  // Reads the pictures in view again (and retries slots whose file was missing).
  void ReloadGallery();
  // Shows `picture` in the slot of post `index` at once (the recap's pixels, no file read).
  void ReloadGallery(int index, std::shared_ptr<engine::Texture2D> picture);
  void SnapTo(int index);
  void GalleryActiveState(bool value);
  void OpenGalleryWithButton();
  void CloseGallery();
  void ViewImageFullScreen(engine::RawImage& rawImage);
  void CloseFullView();
  void AllowClickOnPost(bool value);
  void ClearGalleryData();

  static engine::Vec3 GetWidgetWorldPoint(const engine::RectTransform& target);
  static engine::Vec3 GetWorldPointInWidget(const engine::RectTransform& target, const engine::Vec3& worldPoint);

  // The post object of index `index`, or null.
  engine::GameObject* Post(int index) const;
  // Slots whose picture has arrived; loads still on their way.
  int shownPictures() const;
  int loadsInFlight() const { return inFlight_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Fresh: the recap's picture of today's post, kept while the scene lasts and never replaced
  // by a read.
  enum class Slot : std::uint8_t { Empty, Loading, Shown, Missing, Fresh };
  engine::PictureStore& Store() const;
  void RequestPicture(int index);
  void ShowPicture(int index, std::shared_ptr<engine::Texture2D> picture);
  // Lets a slot's picture go and gives it its empty look back.
  void ReleasePicture(int index);
  // Asks for the pictures of slots near the view and lets those far from it go; all go while
  // the feed is hidden.
  void KeepPicturesInView();
  engine::Routine Highlight(engine::Ref<engine::GameObject> post);
  int inFlight_ = 0;
  // Bumped by every load and release, so a slow answer never lands on a slot that moved on.
  std::vector<int> requestGeneration_;
  std::vector<Slot> slots_;
  bool allowClick_ = false;
  bool wasShown_ = false;
};

}  // namespace game
