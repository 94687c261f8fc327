// The feed's pictures: saving the recap's picture and building the feed's 61 slots at a day's
// load, each as the game does it (main-thread time only; the workers run beside it) against a
// straightforward libpng version on the calling thread. All four use the same captured picture:
// the model in front of a backdrop, drawn into the recap's 720x720 target (a drawn stand-in
// when there is no GL context).
//
//   ./picture_bench

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "bench/support/offscreen_window.h"
#include "content/art/social_art.h"
#include "content/templates/templates.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/picture_store.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/character/character_builder.h"
#include "game/social/gallery_manager.h"
#include "game/social/player_name.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSide = 720;

// Fills a three-channel image, the layout WriteWithLibpng expects, with flat areas and hard edges.
Image DrawnStandIn() {
  Image img(kSide, kSide, 3);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      std::uint8_t* p = img.At(x, y);
      // Integer division makes diagonal bands 60 pixels wide: x + y from 0 to 59 gives band 0 (a
      // stripe), 60 to 119 gives band 1 (plain).
      const bool stripe = ((x + y) / 60) % 2 == 0;
      // The figure is 40 pixels wider on each side below y = 300: there it covers x from 261 to
      // 459, above that 301 to 419, and in height it runs from y = 41 to 619.
      const bool body = std::abs(x - kSide / 2) < 60 + (y < 300 ? 40 : 0) && y > 40 && y < 620;
      p[0] = body ? 40 : (stripe ? 255 : 252);
      p[1] = body ? 60 : (stripe ? 224 : 246);
      p[2] = body ? 130 : (stripe ? 160 : 230);
    }
  return img;
}

// The recap's picture, taken once per run.
const Image& CapturedPicture() {
  // The static runs its initialiser on the first call only. Callers fetch the picture before their
  // timed loops, so the rendering never counts towards a result.
  static const Image picture = [] {
    SetLogEcho(false);
    PlatformConfig config;
    config.headless = true;
    config.width = 540;
    config.height = 960;
    config.vsync = false;
    Application app(config);
    if (!app.Init() || !app.hasGpu()) {
      std::fprintf(stderr, "picture_bench: no GL context, using a drawn stand-in picture\n");
      return DrawnStandIn();
    }
    // Locals are destroyed in reverse order: the renderer goes first, then the runner with its
    // scene, then the application that owns the window. Only the returned pixels outlive the
    // lambda, so keep this declaration order.
    HeadlessRunner runner;
    auto renderer = app.InstallRenderer(runner.engine());
    GameObject& model = GameObject::Create("Model");
    auto& builder = model.AddComponent<game::CharacterBuilder>();
    content::BuildModelCharacter(model.transform(), builder);
    builder.BuildCharacter();
    GameObject& backdrop = GameObject::Create("Backdrop");
    backdrop.transform().localPosition = {0, 2.0f, 2.5f};
    backdrop.transform().localScale = {7, 5, 1};
    backdrop.AddComponent<MeshFilter>().sharedMesh = primitives::Quad(1, 1);
    backdrop.AddComponent<MeshRenderer>().SetSharedMaterial(content::BackdropMaterials()[1]);
    GameObject::Create("Sun").AddComponent<Light>();
    GameObject& cam = GameObject::Create("RecapCamera");
    cam.transform().localPosition = {0, 1.3f, -3.0f};
    cam.transform().LookAt({0, 1.05f, 0});
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 42.0f;
    camera.targetTexture = std::make_shared<RenderTexture>(kSide, kSide);
    // The camera is disabled and drawn by the explicit Render() below, once the scene has been
    // stepped twice.
    camera.SetEnabled(false);
    runner.Step(2);
    camera.Render();
    return renderer->ReadPixels(*camera.targetTexture);
  }();
  return picture;
}

// The process id keeps parallel runs apart. Creating a folder that already exists is not an error,
// so a benchmark that is entered again can ask for the same name after removing it.
std::filesystem::path BenchFolder(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / (std::string("hemloft-picture-bench-") + name + "-" +
                                                       std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// libpng at its defaults (zlib level 6, adaptive filters), writing to the file and syncing it.
bool WriteWithLibpng(const std::filesystem::path& path, const Image& image) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so every later libpng call in this function ends
  // in this one cleanup path. png, info and f are set before the setjmp and not changed after it,
  // which keeps their values valid after a jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  // Eight-bit RGB means libpng reads width * 3 bytes from each row pointer, 2160 for a 720-pixel
  // row, so the image must have three tightly packed channels.
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // PNG stores the top row first while the image's row 0 is the bottom one, so row 719 of a
  // 720-row picture is written first.
  for (int y = image.height - 1; y >= 0; --y) png_write_row(png, image.At(0, y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // fsync only covers what the kernel already holds, so stdio's buffer has to be flushed before
  // it.
  std::fflush(f);
  ::fsync(fileno(f));
  std::fclose(f);
  return true;
}

// Returns false if the file can't be opened or libpng reports an error. out is replaced once the
// header has been read, so after a failure it may hold a partly decoded picture.
bool ReadWithLibpng(const std::filesystem::path& path, Image& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  const int w = int(png_get_image_width(png, info)), h = int(png_get_image_height(png, info));
  png_set_strip_16(png);
  // Palette and low-bit grey images become full 8-bit channels, and transparency becomes an alpha
  // channel. The update call below must follow these settings, or the channel count that sizes the
  // image would describe the file instead of the decoded rows.
  png_set_expand(png);
  png_read_update_info(png, info);
  const int channels = png_get_channels(png, info);
  out = Image(w, h, channels);
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  // Undoes the flip made on writing: file row 0 lands in image row h - 1.
  for (int y = 0; y < h; ++y) rows[size_t(y)] = out.At(0, h - 1 - y);
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

// Google Benchmark may enter this function several times while it settles on an iteration count,
// so the folder is created and removed within each entry.
void BM_SavePicture(benchmark::State& state) {
  const Image& picture = CapturedPicture();
  const auto dir = BenchFolder("save");
  PictureStore store;
  double workerMs = 0;
  for (auto _ : state) {
    // The recap's frame: the picture shown at once, the encode and write handed to the worker.
    auto shown = std::make_shared<Texture2D>(picture);
    store.Save(dir / "Hemloft_L0.png", picture, nullptr);
    benchmark::DoNotOptimize(shown);
    state.PauseTiming();
    // The clock starts after Save has returned, so worker_ms is the wait that remains, not the
    // worker's whole busy time.
    const auto t = Clock::now();
    store.Flush();
    store.Poll();
    workerMs += std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    // The texture is released at the end of the loop body, after timing resumes, so its
    // destruction belongs to the measured cost.
    state.ResumeTiming();
  }
  state.counters["worker_ms"] = benchmark::Counter(workerMs / double(state.iterations()));
  state.counters["file_kB"] = double(std::filesystem::file_size(dir / "Hemloft_L0.png")) / 1024.0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SavePicture)->Unit(benchmark::kMillisecond);

// Nothing is paused here: encoding, writing and the sync all count.
void BM_SavePictureLibpngDefault(benchmark::State& state) {
  const Image& picture = CapturedPicture();
  const auto dir = BenchFolder("libpng");
  for (auto _ : state)
    if (!WriteWithLibpng(dir / "Hemloft_L0.png", picture)) state.SkipWithError("libpng write failed");
  state.counters["file_kB"] = double(std::filesystem::file_size(dir / "Hemloft_L0.png")) / 1024.0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SavePictureLibpngDefault)->Unit(benchmark::kMillisecond);

// A data folder holding 61 saved pictures, written once.
const std::filesystem::path& FeedFolder() {
  // Encodes the picture once and copies the file for the other slots. The folder stays in place
  // because both feed benchmarks, and their repeated entries, read from it.
  static const std::filesystem::path dir = [] {
    auto d = BenchFolder("feed");
    const PictureStore::SaveResult first = PictureStore::SaveNow(d / game::PictureFileName(0), CapturedPicture());
    for (int i = 1; i < game::GalleryManager::kPostSlots; ++i)
      std::filesystem::copy_file(first.path, d / game::PictureFileName(i),
                                 std::filesystem::copy_options::overwrite_existing);
    return d;
  }();
  return dir;
}

Template PostTemplate() {
  Template t{"Post", [](GameObject& root) {
    // The cast is unchecked, so the template must be built on a root whose transform is a
    // RectTransform.
    auto& rect = static_cast<RectTransform&>(root.transform());
    rect.sizeDelta = {330, 330};
    root.AddComponent<RawImage>();
    root.AddComponent<Button>();
    ui::AddText(ui::MakeStretched("Day", rect), "Day", 44, Color::white());
    ui::AddImage(ui::MakeStretched("Frame", rect), nullptr, Color::white());
  }};
  t.uiRoot = true;
  return t;
}

// The feed's part of a day's load, as the game runs it: the 61 slots built, then frames until
// every picture has arrived. Only the main thread's work is timed (the slot building and each
// frame's hand-over of finished pictures); the waits between frames are the workers' time.
void BM_LoadFeed61(benchmark::State& state) {
  SetLogEcho(false);
  // Must come before LoadGallery, which reads from the current data folder. On the first call
  // FeedFolder() may also render the picture with its own application and runner, and those are
  // gone before the runner below is created.
  PersistentData::Use(FeedFolder());
  HeadlessRunner runner;
  double fillMs = 0;
  for (auto _ : state) {
    Canvas& canvas = ui::MakeCanvas("Feed", nullptr);
    RectTransform& posts = ui::MakeStretched("Posts", canvas.transform());
    auto& g = GameObject::Create("Gallery", &canvas.transform()).AddComponent<game::GalleryManager>();
    g.galleryImage = PostTemplate();
    g.imageGroupParent = posts.transform();
    const auto start = Clock::now();
    g.LoadGallery();
    double mainMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // This loop has no other exit, so it relies on FeedFolder() having written one picture for
    // each slot.
    while (g.shownPictures() < game::GalleryManager::kPostSlots) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      const auto t = Clock::now();
      PictureStore::Shared().Poll();
      mainMs += std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    }
    // Wall time including the sleeps, unlike mainMs. With 3 ms in LoadGallery and ten polls of 0.1
    // ms, mainMs is 4 while fillMs is at least 6, because ten sleeps add 2 ms or more.
    fillMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Manual time is given in seconds, so 4 ms is passed as 0.004.
    state.SetIterationTime(mainMs / 1000.0);
    // Removes the gallery along with its canvas, so the next iteration starts with empty slots.
    // With manual timing this teardown isn't counted.
    DestroyImmediate(canvas.gameObject());
  }
  state.counters["all_shown_ms"] = benchmark::Counter(fillMs / double(state.iterations()));
  PersistentData::Use({});
}
BENCHMARK(BM_LoadFeed61)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reads, decodes and creates the textures one after another on the calling thread, all of it
// timed, including the release of the textures at the end of each iteration. The folder is
// prepared before the loop.
void BM_LoadFeed61LibpngBaseline(benchmark::State& state) {
  const auto& dir = FeedFolder();
  for (auto _ : state) {
    std::vector<std::shared_ptr<Texture2D>> textures;
    for (int i = 0; i < game::GalleryManager::kPostSlots; ++i) {
      Image image;
      if (!ReadWithLibpng(dir / game::PictureFileName(i), image)) state.SkipWithError("libpng read failed");
      textures.push_back(std::make_shared<Texture2D>(std::move(image)));
    }
    benchmark::DoNotOptimize(textures);
  }
}
BENCHMARK(BM_LoadFeed61LibpngBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
