#pragma once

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
// scene load never waits for them; slots fill in as they arrive. The first instance of a scene
// is kept; later copies remove themselves.
class GalleryManager : public engine::Component {
 public:
  static inline engine::Ref<GalleryManager> instance;
  static constexpr int kPostSlots = 61;
  // Longer side of the grid's copies: sharp in a slot, about 12 MB for all 61.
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

  // Builds the 61 slots and asks for their pictures.
  void LoadGallery();
  // The picture at `filePath` at full size, or null (with a log line) when it is missing or
  // unreadable. Reads on the calling thread.
  static std::shared_ptr<engine::Texture2D> LoadTexture(const std::filesystem::path& filePath);
  // Asks again for the pictures of every slot.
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
  engine::PictureStore& Store() const;
  void RequestPicture(int index);
  void ShowPicture(int index, std::shared_ptr<engine::Texture2D> picture);
  engine::Routine Highlight(engine::Ref<engine::GameObject> post);
  int inFlight_ = 0;
  // Bumped by every load, so a slow answer never overwrites a newer picture.
  std::vector<int> requestGeneration_;
  std::vector<bool> fresh_;
  bool allowClick_ = false;
};

}  // namespace game
