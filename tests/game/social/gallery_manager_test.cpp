/*
 * Tests the picture feed from saved file to post: pictures are written into a test folder, the
 * feed is built and loaded, and the posts are checked for texture, text and whether they can be
 * pressed. Opening the feed makes posts near the view ask for their pictures, which arrive some
 * frames later, so the tests alternate between steps and settling. Closing it releases pictures
 * read from files, while one handed over directly by the recap stays. The fixture stores its scene
 * builder in a hook, so saved files, keys and a changed builder must be in place before loading.
 */
#include "game/social/gallery_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/objects.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/flow/saved_keys.h"
#include "social_scene.h"

using namespace engine;
using namespace game;

namespace {

// The feed with a plain post template (picture, button, "Day" text, frame) and a full view.
class FeedTest : public hemloft::testing::SocialScene {
 protected:
  // Only stores the builder; nothing is built until a test loads. That leaves room for a test to
  // save pictures first or to put its own builder in place of this one.
  void SetUp() override {
    SocialScene::SetUp();
    build = [this] { BuildFeed(); };
  }

  void BuildFeed() {
    Canvas& canvas = ui::MakeCanvas("UI", nullptr);
    GameObject& screen = ui::MakeStretched("Feed", canvas.transform()).gameObject();
    RectTransform& header = ui::MakeStretched("Header", screen.transform());
    ui::MakeRect("MainMenu Button", header, {0, 1}, {0, 0}, {100, 100}).gameObject().AddComponent<Button>();
    RectTransform& viewport = ui::MakeStretched("Viewport", screen.transform());
    RectTransform& content = ui::MakeRect("Content", viewport, {0.5f, 1}, {0, 0}, {1080, 8000});
    RectTransform& posts = ui::MakeStretched("Posts", content);
    // Three columns of 300-unit cells from the top: 21 rows, taller than the view.
    auto& grid = posts.gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {300, 300};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    auto& g = GameObject::Create("Gallery").AddComponent<GalleryManager>();
    Template post{"Post", [](GameObject& root) {
      // The cast is unchecked, so the root of a post must carry a RectTransform.
      auto& rect = static_cast<RectTransform&>(root.transform());
      root.AddComponent<RawImage>();
      root.AddComponent<Button>();
      ui::AddText(ui::MakeStretched("Day", rect), "", 30, Color::white());
      ui::AddImage(ui::MakeStretched("Frame", rect), nullptr, Color::white());
    }};
    post.uiRoot = true;
    g.galleryImage = post;
    // A hidden sample takes child 0 of the posts, as in a scene with a leftover example. Slot i is
    // therefore child i + 1, and code that walks the children has to allow for that.
    Instantiate(post, &posts.transform()).SetActive(false);
    g.imageGroupParent = posts.transform();
    g.galleryWithHole = std::make_shared<Sprite>();
    g.galleryObj = screen;
    g.contentTransform = content;
    g.scrollTransform = viewport;
    g.scrollRect = viewport.gameObject().AddComponent<ScrollRect>();
    for (auto* t : {&g.postCount, &g.followerCount})
      *t = ui::AddText(ui::MakeRect("Count", header, {0.5f, 0.5f}, {0, 0}, {100, 50}), "", 30, Color::white());
    GameObject& full = ui::MakeStretched("Full", canvas.transform()).gameObject();
    RectTransform& card = ui::MakeStretched("Card", full.transform());
    ui::AddText(ui::MakeStretched("Likes", card), "", 30, Color::white());
    g.fullViewImage = ui::MakeStretched("Picture", full.transform()).gameObject().AddComponent<RawImage>();
    g.fullviewGallery = full;
    // Both the full view and the feed start hidden, so showing them is left to the code under
    // test, and the grid has had no layout when the feed first opens.
    full.SetActive(false);
    screen.SetActive(false);
  }

  // Dereferences the instance without a check, so this and the helpers below may be used only
  // after a load.
  GalleryManager& g() { return *GalleryManager::instance; }
  GameObject& post(int i) { return *g().Post(i); }
  bool clickable(int i) { return post(i).GetComponent<Button>()->interactable; }
  bool hasPicture(int i) { return post(i).GetComponent<RawImage>()->texture != nullptr; }
  // Writes a 48x48 picture with three channels, setting the red byte of each pixel by stepping
  // three bytes at a time. The number in the file name counts from 0, while the day shown on the
  // post counts from 1.
  void SavePicture(int index, std::uint8_t red) {
    Image img(48, 48, 3);
    for (size_t i = 0; i < img.pixels.size(); i += 3) img.pixels[i] = red;
    ASSERT_TRUE(PictureStore::SaveNow(folder / ("Hemloft_L" + std::to_string(index) + ".png"), img).ok);
  }
  void LoadFeed() {
    Load();
    SettlePictures();
  }
  // Opened from the menu, with the pictures in view arrived.
  void OpenFeed() {
    g().OpenGalleryWithButton();
    SettlePictures();
    SettlePictures();  // the frame after opening asks, the next one receives
  }
  // The slot number doubles as the red value; slots run from 0 to 60, so it fits in a byte.
  void SaveAllPictures() {
    for (int i = 0; i < GalleryManager::kPostSlots; ++i) SavePicture(i, std::uint8_t(i));
  }
};

TEST_F(FeedTest, WithoutPicturesEverySlotIsAnEmptyDay) {
  LoadFeed();
  g().OpenGalleryWithButton();
  for (int i = 0; i < GalleryManager::kPostSlots; ++i) {
    // Slot 0 has the name Hemloft_L0.png and the text "Day 1": names follow the slot, texts are
    // one ahead.
    EXPECT_EQ(post(i).name, "Hemloft_L" + std::to_string(i) + ".png");
    EXPECT_EQ(post(i).GetComponentInChildren<Text>(true)->text, "Day " + std::to_string(i + 1));
    EXPECT_FALSE(hasPicture(i));
    EXPECT_FALSE(clickable(i)) << "slot " << i << " has nothing to open";
  }
  // The first number past the end gives null, so callers can probe for a slot without a range
  // check of their own.
  EXPECT_EQ(g().Post(GalleryManager::kPostSlots), nullptr);
}

TEST_F(FeedTest, TheFirstPictureFillsDayOneAndOpensWithItsLikes) {
  SavePicture(0, 250);
  // Likes are stored under the slot number plus one, so slot 0 reads the key of 1 and shows 321.
  store.SetInt(keys::likeCountID(1), 321);
  LoadFeed();
  OpenFeed();
  ASSERT_TRUE(hasPicture(0));
  // The true argument makes the search include inactive objects. Without it the hidden day text
  // would not be found and the result could not be dereferenced.
  EXPECT_FALSE(post(0).GetComponentInChildren<Text>(true)->gameObject().activeSelf());
  EXPECT_TRUE(clickable(0));
  EXPECT_FALSE(hasPicture(1));
  EXPECT_FALSE(clickable(1));
  auto* texture = dynamic_cast<Texture2D*>(post(0).GetComponent<RawImage>()->texture.get());
  ASSERT_NE(texture, nullptr);
  // The post holds a reduced texture whose longer side is limited; the large one belongs to the
  // full view alone.
  EXPECT_LE(std::max(texture->width(), texture->height()), GalleryManager::kThumbnailSide);

  post(0).GetComponent<Button>()->Press();
  EXPECT_TRUE(g().fullviewGallery->activeSelf());
  EXPECT_EQ(g().likeCountID, 1);
  EXPECT_EQ(g().likeCountText->text, "321 Likes");
  // The full view opens at once and its picture comes later, so the texture is checked only after
  // settling.
  SettlePictures();
  EXPECT_NE(g().fullViewImage->texture, nullptr);
}

TEST_F(FeedTest, PicturesAreHeldOnlyWhileTheFeedIsShown) {
  SavePicture(0, 200);
  SavePicture(1, 100);
  LoadFeed();
  EXPECT_EQ(g().shownPictures(), 0) << "a hidden feed reads nothing";
  // Every post starts as its template made it, like the hidden sample in front of them.
  const Color empty(0.5f, 0.4f, 0.6f, 1);
  // Starts at -1 to reach child 0, the hidden sample, then colours slots 0 and 1 at children 1 and
  // 2. A colour other than white shows whether closing restores the post's own look or just some
  // default.
  for (int i = -1; i < 2; ++i) g().imageGroupParent->GetChild(i + 1).GetComponent<RawImage>()->color = empty;
  OpenFeed();
  EXPECT_EQ(g().shownPictures(), 2);
  EXPECT_TRUE(clickable(1));

  // A post opened full screen lets its large picture go when closed, and so does the feed.
  post(1).GetComponent<Button>()->Press();
  SettlePictures();
  ASSERT_NE(g().fullViewImage->texture, nullptr);
  g().CloseGallery();
  // The release is checked a frame after closing, so these expectations depend on this step.
  runner.Step(1);
  EXPECT_EQ(g().fullViewImage->texture, nullptr);
  EXPECT_EQ(g().shownPictures(), 0);
  EXPECT_FALSE(clickable(1));
  EXPECT_TRUE(post(1).GetComponentInChildren<Text>(true)->gameObject().activeSelf()) << "the empty look is back";
  EXPECT_NE(post(1).GetComponentInChildren<UIImage>(true)->sprite, g().galleryWithHole);
  EXPECT_EQ(post(1).GetComponent<RawImage>()->color, empty);

  OpenFeed();
  EXPECT_EQ(g().shownPictures(), 2) << "read again when shown again";
}

TEST_F(FeedTest, OnlyPostsNearTheViewHoldTheirPicturesAsItScrolls) {
  SaveAllPictures();
  LoadFeed();
  OpenFeed();
  // Half the slots is a loose limit: it does not depend on the exact view height, yet it fails if
  // the feed loads everything.
  const int atTop = g().shownPictures();
  EXPECT_TRUE(hasPicture(0));
  EXPECT_FALSE(hasPicture(60));
  EXPECT_LT(atTop, GalleryManager::kPostSlots / 2);

  // Scrolled to the last row (5,300 units down leaves it at the top of the view): the last
  // posts arrive and the first ones go.
  g().contentTransform->anchoredPosition.y = 5300.0f;
  // The frame lets the feed notice the new position; the two settles after it let the posts ask
  // and then receive.
  runner.Step(1);
  SettlePictures();
  SettlePictures();
  EXPECT_TRUE(hasPicture(60));
  EXPECT_FALSE(hasPicture(0));
  EXPECT_LT(g().shownPictures(), GalleryManager::kPostSlots / 2);
}

// Opens the feed from its first Update, before the feed's own Update of the same frame: the
// way a tap opens it, after that frame's layout has run.
class OpensTheFeed : public Component {
 protected:
  void Update() override {
    // There is a single attempt. The flag is set even when no feed exists yet, so the feed must
    // have its instance by the first frame.
    if (GalleryManager* g = GalleryManager::instance.get(); g && !done_) g->OpenGalleryWithButton();
    done_ = true;
  }
  bool done_ = false;
};

TEST_F(FeedTest, OpeningTheFeedAsksOnlyForThePostsInViewOnItsFirstFrame) {
  // The feed was hidden since it was built, so it was never laid out.
  SaveAllPictures();
  // The opener is created ahead of the feed so that its Update comes first in the frame. The
  // replaced hook calls the normal builder for the rest of the scene.
  build = [this] {
    GameObject::Create("Opener").AddComponent<OpensTheFeed>();
    BuildFeed();
  };
  Load();
  EXPECT_TRUE(g().galleryObj->activeSelf());
  EXPECT_GT(g().loadsInFlight(), 0);
  // Requests must have gone out, but for fewer than half the slots. A feed that judged its posts
  // before they were placed could take them all to be in view.
  EXPECT_LT(g().loadsInFlight(), GalleryManager::kPostSlots / 2);
  // On this frame the picture has been asked for and has not arrived, so the texture must still be
  // empty.
  EXPECT_EQ(g().Post(0)->GetComponent<RawImage>()->texture, nullptr);
  SettlePictures();
  EXPECT_TRUE(hasPicture(0));
}

TEST_F(FeedTest, APictureAnsweredAfterItsSlotWentIsDropped) {
  SaveAllPictures();
  LoadFeed();
  g().OpenGalleryWithButton();
  runner.Step(1);  // the slots in view ask
  ASSERT_GT(g().loadsInFlight(), 0);
  // Closes while requests are still out. Their answers come back during the settling below and
  // must lower the count to zero without putting a texture on a hidden post.
  g().CloseGallery();
  runner.Step(1);
  SettlePictures();
  EXPECT_EQ(g().loadsInFlight(), 0);
  EXPECT_EQ(g().shownPictures(), 0);
}

TEST_F(FeedTest, APictureOfIndexSixtyOneOrMoreIsNotShown) {
  SavePicture(61, 10);
  SavePicture(75, 10);
  LoadFeed();
  EXPECT_EQ(g().shownPictures(), 0);
}

TEST_F(FeedTest, ADamagedPictureLeavesItsSlotEmptyAndTheFileAsItIs) {
  SavePicture(0, 1);
  SavePicture(2, 1);
  // Overwrites a good picture with the PNG signature followed by junk, so the file looks right at
  // its start and fails only when decoded. The temporary stream closes at the end of the
  // statement, which makes the size read next final.
  std::ofstream(folder / "Hemloft_L2.png", std::ios::trunc) << "\x89PNG\r\n\x1a\n garbage";
  const auto size = std::filesystem::file_size(folder / "Hemloft_L2.png");
  LoadFeed();
  OpenFeed();
  EXPECT_TRUE(hasPicture(0));
  EXPECT_FALSE(hasPicture(2));
  EXPECT_TRUE(runner.logs().Contains("Hemloft_L2.png"));
  // An unchanged size shows that the feed neither deleted nor rewrote the file it could not read.
  EXPECT_EQ(std::filesystem::file_size(folder / "Hemloft_L2.png"), size);
}

TEST_F(FeedTest, PostCountIsTheDayCountInTheMenuAndOneMoreDuringTheRecap) {
  store.SetInt(keys::levelCount, 3);
  store.SetInt(keys::friendCount, 77);
  SavePicture(0, 5);
  LoadFeed();
  OpenFeed();
  EXPECT_EQ(g().postCount->text, "3");
  EXPECT_EQ(g().followerCount->text, "77");
  EXPECT_TRUE(clickable(0));

  // The recap counts the day being posted as well, so three saved days show as 4 here, against 3
  // in the menu.
  g().GalleryActiveState(true);
  EXPECT_EQ(g().postCount->text, "4");
  EXPECT_TRUE(g().galleryObj->activeSelf());
  EXPECT_FALSE(g().galleryObj->transform().GetChild(0).Find("MainMenu Button")->gameObject().activeSelf());
  // The slot keeps its picture and was pressable in the menu; only the recap state turns the
  // button off.
  EXPECT_FALSE(clickable(0)) << "the recap's feed is only looked at";
  g().GalleryActiveState(false);
  EXPECT_FALSE(g().galleryObj->activeSelf());
  EXPECT_TRUE(g().galleryObj->transform().GetChild(0).Find("MainMenu Button")->gameObject().activeSelf());
}

TEST_F(FeedTest, TheRecapsPictureShowsAtOnceWithoutAFileRead) {
  LoadFeed();
  auto picture = std::make_shared<Texture2D>(16, 16, 3);
  // No file exists for slot 4, so the texture seen right after this call can only be the one
  // passed in.
  g().ReloadGallery(4, picture);
  EXPECT_EQ(post(4).GetComponent<RawImage>()->texture, picture);
  // A late answer from the worker for the same slot does not replace it, and hiding the feed
  // keeps it: it is today's post, shown again when the feed opens.
  g().ReloadGallery();
  SettlePictures();
  EXPECT_EQ(post(4).GetComponent<RawImage>()->texture, picture);
  OpenFeed();
  g().CloseGallery();
  runner.Step(1);
  EXPECT_EQ(post(4).GetComponent<RawImage>()->texture, picture);
}

TEST_F(FeedTest, ASecondFeedRemovesItself) {
  LoadFeed();
  GalleryManager* first = &g();
  GameObject::Create("Another").AddComponent<GalleryManager>();
  // The extra manager is allowed two frames to remove itself, and the instance must not have moved
  // to it in the meantime.
  runner.Step(2);
  EXPECT_EQ(&g(), first);
  EXPECT_EQ(FindObjectsOfType<GalleryManager>().size(), 1u);
}

}  // namespace
