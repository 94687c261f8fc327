/*
 * Checks the platform layer from three sides: which web addresses may be opened, what a headless
 * window reports and draws, and how SDL events become engine input. The window tests share one
 * Application, built once per suite, while each test body makes its own HeadlessRunner as the
 * engine. Application feeds that engine by installing a renderer into it and by pumping SDL's
 * queue into its input. Tests skip themselves when the machine offers no SDL video or no GL
 * context.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

using namespace engine;

namespace {

// The scheme is matched without regard to case, a host must follow it, and a space, quote or
// newline rejects the whole address.
TEST(OpenURL, OnlyPlainHttpAndHttpsAddressesAreOpenable) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/Terms?x=1&y=2", true},
      {"ftp://example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path-without-host", false},
      {"https://example.org/a b", false},
      {"https://example.org/\"; rm -rf ~", false},
      {"https://example.org/\n", false},
      {"example.org", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Application::IsOpenableURL(c.url), c.ok) << c.url;
  // Capturing has to begin before the call, since the refusal is checked through the log as well
  // as through the return value.
  LogCapture logs;
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  EXPECT_TRUE(logs.Contains("OpenURL refused"));
}

// One headless window for the suite (SDL's offscreen driver).
class HeadlessApp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    PlatformConfig c;
    c.headless = true;
    c.width = 300;
    c.height = 500;
    app = new Application(c);
    // The result is kept rather than asserted, so that SetUp can skip every test on a machine
    // without video.
    initialised = app->Init();
  }
  static void TearDownTestSuite() {
    delete app;
    app = nullptr;
  }
  void SetUp() override {
    if (!initialised) GTEST_SKIP() << "no SDL video here at all";
  }
  // Static because googletest builds a new fixture object for each test, while the window has to
  // outlast them.
  static inline Application* app = nullptr;
  static inline bool initialised = false;
};

TEST_F(HeadlessApp, SizesComeFromTheDrawableAndReachScreen) {
  EXPECT_TRUE(app->hasWindow());
  EXPECT_EQ(app->windowWidth(), 300);
  EXPECT_EQ(app->windowHeight(), 500);
  EXPECT_EQ(app->drawableWidth(), 300);
  EXPECT_EQ(Screen::width, app->drawableWidth());
  EXPECT_EQ(Screen::height, app->drawableHeight());
}

TEST_F(HeadlessApp, RendersRealFramesAndReadsTheBackBuffer) {
  if (!app->hasGpu()) GTEST_SKIP() << "no GL context from the offscreen driver here";
  HeadlessRunner runner;
  Screen::width = app->drawableWidth();
  Screen::height = app->drawableHeight();
  auto rs = app->InstallRenderer(runner.engine());
  EXPECT_EQ(RenderSystem::Current(), rs.get());
  auto& cam = GameObject::Create("cam").AddComponent<Camera>();
  cam.backgroundColor = Color::FromBytes(10, 200, 30);
  EXPECT_TRUE(app->RunFrame(runner.engine(), 1.0f / 60.0f));
  // After the swap the back buffer is undefined; draw again and read before swapping.
  runner.Step();
  auto img = app->ReadBackBuffer();
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 300);
  EXPECT_EQ(img->height, 500);
  EXPECT_EQ(img->channels, 3);
  // Channel 1 is green, so the centre pixel must hold the 200 of the background colour; the
  // corner's red 10 shows the clear covers the full window.
  EXPECT_EQ(img->At(150, 250)[1], 200);
  EXPECT_EQ(img->At(0, 0)[0], 10);
}

TEST_F(HeadlessApp, ClosingTheWindowFirstLeavesTheEngineRunningWithoutGpu) {
  HeadlessRunner runner;
  PlatformConfig c;
  c.headless = true;
  auto second = std::make_unique<Application>(c);
  ASSERT_TRUE(second->Init());
  auto rs = second->InstallRenderer(runner.engine());
  GameObject::Create("cam").AddComponent<Camera>();
  runner.Step();
  // The test still holds the render system through its shared pointer, so that object outlives the
  // window and must report the lost GPU instead of using it.
  second.reset();
  EXPECT_FALSE(rs->hasGpu());
  runner.Step();  // draws nothing, touches no freed device
  EXPECT_FALSE(rs->ReadScreen().has_value());
}

TEST_F(HeadlessApp, PumpedEventsReachInputAndQuitStopsTheLoop) {
  HeadlessRunner runner;
  // SDL's queue belongs to the process, so events left by earlier tests or by window creation
  // would otherwise be pumped here too.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 30;
  down.button.y = 499;  // the bottom row
  SDL_PushEvent(&down);
  SDL_Event synthesized = down;
  synthesized.button.which = SDL_TOUCH_MOUSEID;
  // A different button from the real press makes the copy visible if it slips through: it would
  // show up as engine button 1.
  synthesized.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&synthesized);
  EXPECT_TRUE(app->PumpEvents(runner.engine()));
  runner.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1)) << "the touch's mouse copy is dropped";
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 30.0f);
  // SDL counts rows from the top and the engine from the bottom: 500 - 1 - 499 = 0.
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 0.0f);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // A false return tells the caller's loop to stop; the engine's own quit flag is checked after
  // one more step.
  EXPECT_FALSE(app->PumpEvents(runner.engine()));
  EXPECT_TRUE(app->quitRequested());
  runner.Step();
  EXPECT_TRUE(runner.engine().input().quitRequested());
}

}  // namespace
