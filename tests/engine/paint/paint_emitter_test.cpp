// The emitter's line swept over the sheet: a continuous stroke, across the uv seam, spaced by
// distance or stamped every frame.

#include "engine/paint/paint_emitter.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/paint/sphere_painter.h"
#include "tests/engine/paint/paint_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {

class EmitterFixture : public PaintFixture {
 protected:
  void SetUp() override {
    PaintFixture::SetUp();
    GameObject& tool = GameObject::Create("Tool");
    tool.transform().SetPosition({-0.4f, 0.0f, -1.0f});  // looking along +Z at the sheet
    brush = &tool.AddComponent<SpherePainter>();
    brush->radius = 0.03f;
    brush->SetTargetTexture(surface->sharedLayer(kColorLayer));
    emitter = &tool.AddComponent<PaintEmitter>();
    emitter->brush = *brush;
    emitter->length = 2.0f;
    emitter->SetEnabled(false);
  }
  void MoveTool(float x) { emitter->transform().SetPosition({x, 0.0f, -1.0f}); }

  SpherePainter* brush = nullptr;
  PaintEmitter* emitter = nullptr;
};

TEST_F(EmitterFixture, FastSweepLeavesAnUnbrokenStrokeAcrossTheSeam) {
  emitter->SetEnabled(true);
  for (float x = -0.4f; x <= 0.4001f; x += 0.1f) {  // 0.1 a frame: three brush widths
    MoveTool(x);
    runner.Step();
  }
  const PaintLayer& layer = *surface->layer(kColorLayer);
  int checked = 0;
  for (int y = 0; y < kLayerSize; ++y)
    for (int x = 0; x < kLayerSize; ++x) {
      const auto p = SheetPoint(x, y);
      if (!p || std::fabs(p->y) > 0.015f || p->x < -0.4f || p->x > 0.4f) continue;
      ASSERT_EQ(layer.GetPixel(x, y).a, 1.0f) << "gap at " << p->x;
      ++checked;
    }
  EXPECT_GT(checked, 100);
}

TEST_F(EmitterFixture, DistanceModeWaitsForMovementAndEveryFrameModeDoesNot) {
  emitter->SetEnabled(true);
  runner.Step(5);
  EXPECT_EQ(emitter->stampCount(), 1);  // standing still: the first stamp only
  emitter->mode = PaintEmitter::Mode::EveryFrame;
  runner.Step(5);
  EXPECT_EQ(emitter->stampCount(), 6);
}

TEST_F(EmitterFixture, DisabledEmitterPaintsOnlyWhenToldToPaintOnce) {
  runner.Step(3);
  EXPECT_FALSE(surface->layer(kColorLayer)->hasPaint());
  EXPECT_TRUE(emitter->PaintOnce());
  EXPECT_TRUE(surface->layer(kColorLayer)->hasPaint());
  MoveTool(2.0f);  // off the sheet
  EXPECT_FALSE(emitter->PaintOnce());
}

}  // namespace
