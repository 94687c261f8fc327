#include "app/game_app.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/assets_dir.h"
#include "app/autoplay.h"
#include "app/frame_label.h"
#include "app/frame_log.h"
#include "app/output_paths.h"
#include "app/run_report.h"
#include "app/stall_watch.h"
#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/data_folder_lock.h"
#include "engine/storage/file_util.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/picture_store.h"
#include "engine/storage/png_codec.h"
#include "engine/storage/prefs.h"
#include "game/character/character_builder.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/saved_keys.h"
#include "publisher/local/local_services.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

bool HaveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::string(driver) == "offscreen") return false;
  return (x && *x) || (w && *w);
}

// Where a stalled run stood: the day (as the thrift shop counts it), the catalogue entry being
// played (null on the thrift screen) and the step, or the screen when no step runs.
engine::Json StallRecord(const FrameLabel& label) {
  game::GameManager* gm = game::GameManager::instance.get();
  engine::Json record;
  record["day"] = gm ? gm->currentLevelIndex + 1 : 0;
  const engine::Json* open = game::PlayJournal::OpenDay();
  record["level"] = open && open->contains("level") ? (*open)["level"] : engine::Json();
  record["step"] = label.step.empty() ? label.screen : label.step;
  return record;
}

}  // namespace

int FinishStore(engine::KeyValueStore& store, int exitCode) {
  if (store.Flush()) return exitCode;
  // Progress that only lived in memory is lost with the process: scripts must notice.
  std::fprintf(stderr, "hemloft: some progress could not be saved to %s (see the log above)\n",
               store.filePath().c_str());
  return exitCode != 0 ? exitCode : 1;
}

int RunGame(const Options& options) {
  std::optional<std::filesystem::path> overrideDir;
  if (options.dataDir) overrideDir = std::filesystem::path(*options.dataDir);
  engine::DataFolderResult folder = engine::ResolveDataFolder(overrideDir);
  if (!folder.ok()) {
    std::fprintf(stderr, "hemloft: %s\n", folder.error.c_str());
    return 1;
  }
  // Refused before playing, not after a run whose figures then have nowhere to go.
  for (const std::optional<std::string>* output : {&options.report, &options.screenshot, &options.frameLog}) {
    if (!*output) continue;
    if (std::string refused = CheckOutputPath(**output, folder.path); !refused.empty()) {
      std::fprintf(stderr, "hemloft: %s\n", refused.c_str());
      return 1;
    }
  }
  // With a file size limit a write past it would kill us with SIGXFSZ; ignored, the write fails
  // with EFBIG, which the store reports and retries like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string lockError;
  std::unique_ptr<engine::DataFolderLock> folderLock =
      engine::DataFolderLock::Acquire(folder.path, &lockError);
  if (!folderLock) {
    std::fprintf(stderr, "hemloft: %s\n", lockError.c_str());
    return 1;
  }
  engine::RemoveLeftoverTempFiles(folder.path);
  engine::PersistentData::Use(folder.path);
  auto store = std::make_unique<engine::KeyValueStore>(folder.path);
  if (!store->startProblem().empty()) {
    // Playing on would start from defaults over the player's progress; the file is left as it is.
    std::fprintf(stderr,
                 "hemloft: cannot open the saved progress in %s (%s); it is left as it is. Fix "
                 "its permissions or close the program holding it, then start again.\n",
                 store->filePath().c_str(), store->startProblem().c_str());
    return 1;
  }
  engine::Prefs::Use(store.get());
  if (options.seedGiven) game::CharacterBuilder::Random().seed(options.seed);

  std::optional<std::filesystem::path> assetsFlag;
  if (options.assetsDir) assetsFlag = std::filesystem::path(*options.assetsDir);
  const AssetsDirResult assets =
      ResolveAssetsDir(assetsFlag, ExecutableDir(), HEMLOFT_INSTALLED_ASSETS, HEMLOFT_ASSETS_DIR);
  if (!assets.ok()) {
    std::fprintf(stderr, "hemloft: %s\n", assets.error.c_str());
    engine::Prefs::Use(nullptr);
    return 1;
  }
  engine::Log("Data files from " + assets.path.string());
  content::ContentSettings contentSettings;
  contentSettings.assetsDir = assets.path;
  std::string contentError = content::RegisterScenes(contentSettings);
  if (!contentError.empty()) {
    std::fprintf(stderr, "hemloft: %s\n", contentError.c_str());
    engine::Prefs::Use(nullptr);
    return 1;
  }

  std::unique_ptr<FrameLog> frameLog;
  if (options.frameLog) {
    std::string error;
    frameLog = FrameLog::Open(*options.frameLog, &error);
    if (!frameLog) {
      std::fprintf(stderr, "hemloft: %s\n", error.c_str());
      engine::Prefs::Use(nullptr);
      return 1;
    }
  }

  // Without a display (CI, a terminal) the window lives on SDL's offscreen driver: same frames,
  // nothing on screen, simulated time.
  if ((options.headless || !HaveDisplay()) && !options.autoplay && options.frames == 0) {
    // Nothing would ever end a run without a window to close.
    std::fprintf(stderr, "hemloft: %s\n",
                 options.headless ? "--headless needs --frames N or --autoplay to know when to stop"
                                  : "no display found; run it on a desktop, or add --frames N or "
                                    "--autoplay to run without one");
    engine::Prefs::Use(nullptr);
    return 1;
  }
  const bool headless = options.headless || !HaveDisplay();
  if (headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Nobody listens to a headless run: the mixer runs on the dummy device instead of probing
    // for speakers.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  engine::PlatformConfig config;
  config.width = options.width;
  config.height = options.height;
  config.fullscreen = options.fullscreen;
  config.title = "Hemloft";
  config.headless = headless;
  config.vsync = !headless;
  engine::Application application(config);
  const bool hasWindow = application.Init();
  if (!hasWindow) engine::Log("No window could be opened; running without one");

  int exitCode = 0;
  {
    engine::Engine engine;
    std::shared_ptr<engine::RenderSystem> renderer;
    if (hasWindow) renderer = application.InstallRenderer(engine);

    publisher::LocalServicesConfig adConfig;
    // The package keeps no progress of its own: it asks for the days the game has saved as done
    // (regular and VIP levels alike; the "Day" shown is this + 1).
    adConfig.completedLevels = [] { return engine::Prefs::GetInt(game::keys::PhotoCount, 0); };
    const auto settingsFile = folder.path / publisher::LocalServices::kSettingsFileName;
    std::string settingsError;
    if (std::filesystem::exists(settingsFile) &&
        !publisher::LocalServicesConfig::LoadSettingsFile(settingsFile, adConfig, &settingsError))
      engine::Log(settingsError + "; using the default advertisement settings");
    if (options.ads) adConfig.fill = *publisher::LocalServicesConfig::ParseFillMode(*options.ads, nullptr);
    if (options.adStartDelay) adConfig.startDelay = *options.adStartDelay;
    if (options.adMinGap) adConfig.minGap = *options.adMinGap;
    if (options.seedGiven) adConfig.seed = options.seed;
    publisher::LocalServices services(engine, folder.path, adConfig);
    publisher::Services::Use(&services);

    RunReport report;
    std::vector<double> dayFrameMs;  // the frames since the last day ended
    std::optional<Clock::time_point> reloadStarted;
    // Frames left until the first frame of the new day has run (-1: not measuring).
    int reloadFramesLeft = -1;
    int settleFrames = -1;
    int gameLoads = 0;
    // Each day's peak memory is measured on its own: the count restarts as a day begins.
    bool peakRestarts = options.report && RunReport::RestartPeakRss();
    auto unloading = engine.sceneUnloading.Subscribe([&](int index) {
      if (index == 1 && gameLoads > 0) reloadStarted = Clock::now();
    });
    auto loaded = engine.sceneLoaded.Subscribe([&](int index) {
      if (index != 1) return;
      if (++gameLoads > 1) {
        ++report.levels;
        if (reloadStarted) reloadFramesLeft = 1;
      }
    });

    std::unique_ptr<AutoplayDriver> bot;
    if (options.autoplay)
      bot = std::make_unique<AutoplayDriver>(engine, options.seed, &services, options.autoplayStyle);
    StallWatch stallWatch;
    int interstitialsAtDayStart = 0;

    engine.LoadSceneNow(0);
    const auto runStart = Clock::now();
    auto last = runStart;
    const bool fixedStep = headless;
    std::optional<engine::Image> shot;
    for (;;) {
      if (hasWindow && !application.PumpEvents(engine)) break;
      if (bot) bot->BeforeFrame();
      const auto now = Clock::now();
      float dt = fixedStep ? 1.0f / 60.0f
                           : std::chrono::duration<float>(now - last).count();
      last = now;
      const auto frameStart = Clock::now();
      const engine::GlDevice::UploadStats uploadsBefore = frameLog && application.device()
                                                              ? application.device()->uploadStats()
                                                              : engine::GlDevice::UploadStats{};
      const bool loadingBefore = reloadFramesLeft >= 0;
      const FrameLabel label = options.report || frameLog || bot ? CurrentFrameLabel() : FrameLabel{};
      engine.Frame(dt);
      // After the last day the run goes on a moment, so the picture shows the new day, not the fade.
      if (options.autoplay && report.levels >= options.days && reloadFramesLeft < 0 && settleFrames < 0)
        settleFrames = 90;
      const bool daysDone = settleFrames >= 0 && settleFrames-- == 0;
      const bool framesDone = options.frames > 0 && report.frames >= options.frames;
      const bool finished = daysDone || framesDone;
      if (finished && options.screenshot && hasWindow) shot = application.ReadBackBuffer();
      if (options.screenshot && options.screenshotEvery > 0 && hasWindow && report.frames % options.screenshotEvery == 0) {
        std::filesystem::path series(*options.screenshot);
        series.replace_filename(series.stem().string() + "-" + std::to_string(report.frames) + ".png");
        std::string error;
        if (auto picture = application.ReadBackBuffer(); picture && !engine::WritePngFile(series, *picture, &error))
          std::fprintf(stderr, "hemloft: %s\n", error.c_str());
      }
      const auto swapStart = Clock::now();
      if (hasWindow) application.SwapBuffers();
      const double frameMs = MsSince(frameStart);
      if (frameLog) {
        FrameLog::Row row;
        row.frame = long(report.frames);
        row.ms = frameMs;
        row.presentMs = MsSince(swapStart);
        row.phases = engine.lastFramePhases();
        if (const engine::GlDevice* gpu = application.device())
          row.uploads = UploadsBetween(uploadsBefore, gpu->uploadStats());
        if (renderer) row.drawn = renderer->lastFrameStats();
        row.rssMb = RunReport::RssMb();
        row.label = label;
        frameLog->Write(row);
      }
      report.frameMs.Add(frameMs);
      dayFrameMs.push_back(frameMs);
      if (options.report) {
        report.frameMsByStep[label.step].Add(frameMs);
        report.frameMsByScreen[label.screen].Add(frameMs);
        report.NoteFrame(report.frames, frameMs, label.step, label.screen);
        if (renderer) {
          const engine::RenderSystem::Stats& drawn = renderer->lastFrameStats();
          RunReport::DrawTotals& d = report.drawsByStep[label.step];
          d.cameras += drawn.cameras;
          d.drawCalls += drawn.drawCalls;
          d.triangles += drawn.triangles;
          d.overlayCommands += drawn.overlayCommands;
        }
      }
      ++report.frames;
      // A level's record closes when it ends: that day's figures are taken then.
      if (game::PlayJournal::Days().size() > report.dayFigures.size()) {
        RunReport::DayFigures figures = RunReport::MeasureDay(dayFrameMs);
        // The peak just read is this day's alone when the count was restarted as it began.
        const engine::Texture2D::LiveStats pixels = engine::Texture2D::liveStats();
        figures.textures = pixels.count;
        figures.textureMb = double(pixels.bytes) / (1024.0 * 1024.0);
        report.runPeakRssMb = std::max(report.runPeakRssMb, figures.dayPeakRssMb);
        figures.peakRssMb = report.runPeakRssMb;
        if (!peakRestarts) figures.dayPeakRssMb = figures.peakRssMb;
        peakRestarts = RunReport::RestartPeakRss();
        if (const engine::GlDevice* gpu = application.device()) {
          const engine::GlDevice::TextureStats t = gpu->textureStats();
          figures.glTextures = t.count;
          figures.glTextureMb = double(t.bytes) / (1024.0 * 1024.0);
          const engine::GlDevice::MeshStats m = gpu->meshStats();
          figures.glMeshes = m.count;
          figures.glMeshMb = double(m.bytes) / (1024.0 * 1024.0);
        }
        figures.interstitials = services.interstitialsShown() - interstitialsAtDayStart;
        interstitialsAtDayStart = services.interstitialsShown();
        report.dayFigures.push_back(figures);
        dayFrameMs.clear();
        // A long run keeps its report up to date day by day, so a run cut short still shows
        // the days it played. Only a plain file is rewritten; a pipe gets the one report at the end.
        std::error_code statError;
        const auto reportKind = options.report ? std::filesystem::status(*options.report, statError).type()
                                               : std::filesystem::file_type::none;
        if (reportKind == std::filesystem::file_type::regular || reportKind == std::filesystem::file_type::not_found) {
          report.days = game::PlayJournal::Days();
          report.wallSeconds = std::chrono::duration<double>(Clock::now() - runStart).count();
          std::string error;
          if (!engine::WriteOutputFile(*options.report, report.ToJson() + "\n", &error))
            std::fprintf(stderr, "hemloft: %s\n", error.c_str());
        }
      }
      // The reload ends with the first frame of the new day (the frame after the load).
      if (loadingBefore && reloadFramesLeft == 1 && --reloadFramesLeft == 0) {
        report.reloadMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - *reloadStarted).count());
        reloadFramesLeft = -1;
        reloadStarted.reset();
      }
      // A step the bot cannot finish ends the run at once, saying where it stood.
      if (bot && stallWatch.Frame(std::to_string(report.levels) + "/" + label.step + "/" + label.screen,
                                  engine::Time::unscaledDeltaTime)) {
        report.stalled = StallRecord(label);
        std::fprintf(stderr, "hemloft: autoplay stalled on day %d, level %s, at %s: %.0f s without finishing\n",
                     report.stalled["day"].get<int>(), report.stalled["level"].dump().c_str(),
                     report.stalled["step"].get<std::string>().c_str(), stallWatch.elapsed());
        exitCode = 1;
        break;
      }
      if (finished) break;
    }
    // A picture still being written is finished before the run reports or exits.
    engine::PictureStore::Shared().Flush();
    engine::PictureStore::Shared().Poll();
    report.wallSeconds = std::chrono::duration<double>(Clock::now() - runStart).count();
    report.days = game::PlayJournal::Days();

    if (options.screenshot) {
      std::string error;
      if (!shot) {
        std::fprintf(stderr, "hemloft: no picture to write to %s (no window or GPU)\n",
                     options.screenshot->c_str());
        exitCode = 1;
      } else if (auto png = engine::EncodePng(*shot, &error);
                 !png || !engine::WriteOutputFile(*options.screenshot,
                                                  std::span<const std::uint8_t>(*png), &error)) {
        std::fprintf(stderr, "hemloft: %s\n", error.c_str());
        exitCode = 1;
      }
    }
    if (frameLog && !frameLog->Flush()) {
      std::fprintf(stderr, "hemloft: %s\n", frameLog->error().c_str());
      exitCode = 1;
    }
    if (options.report) {
      std::string error;
      if (!engine::WriteOutputFile(*options.report, report.ToJson() + "\n", &error)) {
        std::fprintf(stderr, "hemloft: %s\n", error.c_str());
        exitCode = 1;
      }
    }
    const bool stoppedByFrames = options.frames > 0 && report.frames >= options.frames;
    if (options.autoplay && report.levels < options.days && !stoppedByFrames && report.stalled.is_null()) {
      std::fprintf(stderr, "hemloft: autoplay finished %d of %d days\n", report.levels, options.days);
      exitCode = 1;
    }
    publisher::Services::Use(nullptr);
  }
  engine::Prefs::Use(nullptr);
  return FinishStore(*store, exitCode);
}

int Main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pictures, paint layers and the driver's texture copies are allocated and freed by the
  // megabyte every day. By default malloc raises its mmap threshold to the largest block freed,
  // after which such blocks come from the heap and their holes stay with the process, so the
  // peak grew day by day. A fixed threshold keeps those blocks mapped on their own and returned
  // when freed. It sits above the driver's per-draw vertex buffers (up to about 2 MiB), which
  // would otherwise be mapped and faulted in afresh at every draw.
  mallopt(M_MMAP_THRESHOLD, 2 * 1024 * 1024);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "hemloft: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::puts("hemloft " HEMLOFT_VERSION);
    return 0;
  }
  return RunGame(parsed.options);
}

}  // namespace app
