/*
 * Checks the geometry that LineRenderer and Batch2D build on the CPU, so no window or GL context
 * is needed. A line turns its points into a camera-facing strip with two vertices per point. The
 * batch gathers quads and triangles into shared vertex and index lists and opens a new command
 * when the drawing state changes. Begin comes before any drawing, and scissors work as a stack
 * whose pushes and pops must pair up.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/render/batch2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

// Three points give 3 * 2 = 6 vertices, and two segments of two triangles each give 4 triangles.
// Spacing u by point count would put the middle point at 0.5; by length it is 1 / 4 = 0.25.
TEST(LineRenderer, StripUvRunsAlongTheLengthNotThePointCount) {
  HeadlessRunner runner;
  auto& line = GameObject::Create("cut").AddComponent<LineRenderer>();
  // Segments of length 1 and 3: the middle point sits at a quarter of the length.
  line.SetPositions({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
  line.startWidth = line.endWidth = 0.2f;
  Mesh strip;
  line.BuildStrip({0, 0, -10}, strip);
  ASSERT_EQ(strip.vertexCount(), 6);
  EXPECT_EQ(strip.triangleCount(), 4);
  EXPECT_NEAR(strip.uv()[2].x, 0.25f, 1e-6f);
  EXPECT_NEAR(strip.uv()[4].x, 1.0f, 1e-6f);
  // Facing the camera: the strip spreads along Y for a camera on -Z.
  EXPECT_NEAR(strip.vertices()[1].y - strip.vertices()[0].y, 0.2f, 1e-5f);
  // Half of the total length 4 is 2, which lies in the second segment, past the middle point at x
  // = 1.
  EXPECT_NEAR(glm::distance(line.PointAt(0.5f), Vec3(2, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(line.length(), 4.0f, 1e-6f);
}

TEST(LineRenderer, LoopClosesAndWidthTapersWithMultiplier) {
  HeadlessRunner runner;
  auto& line = GameObject::Create("ring").AddComponent<LineRenderer>();
  line.SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  line.loop = true;
  line.startWidth = 1.0f;
  line.endWidth = 0.0f;
  line.widthMultiplier = 0.5f;
  // The closing side from the last point back to the first counts too: four sides of length 1.
  EXPECT_NEAR(line.length(), 4.0f, 1e-6f);
  Mesh strip;
  line.BuildStrip({0.5f, 0.5f, -10}, strip);
  EXPECT_EQ(strip.vertexCount(), 10) << "the first point repeats at the end";
  // The multiplier scales both ends: 1.0 * 0.5 = 0.5 at the first pair of vertices and 0 * 0.5 = 0
  // at the last.
  EXPECT_NEAR(glm::distance(strip.vertices()[0], strip.vertices()[1]), 0.5f, 1e-4f);
  EXPECT_NEAR(glm::distance(strip.vertices()[8], strip.vertices()[9]), 0.0f, 1e-5f);
  line.SetPositionCount(6);
  EXPECT_EQ(line.GetPosition(5), Vec3(0, 1, 0)) << "grown with copies of the last point";
  line.SetPositionCount(1);
  line.BuildStrip({0, 0, -10}, strip);
  // A single point has no segment to draw. The mesh is reused from above, so BuildStrip must also
  // clear the ten old vertices.
  EXPECT_EQ(strip.vertexCount(), 0);
}

TEST(LineRenderer, LocalSpaceLinesMoveWithTheirObject) {
  HeadlessRunner runner;
  auto& go = GameObject::Create("local");
  go.transform().SetPosition({10, 0, 0});
  auto& line = go.AddComponent<LineRenderer>();
  line.useWorldSpace = false;
  line.SetPositions({{0, 0, 0}, {2, 0, 0}});
  // The middle of the local points is x = 1, and the object's position adds 10. With world space
  // on, the same points are taken as they are.
  EXPECT_NEAR(line.bounds().center.x, 11.0f, 1e-5f);
  line.useWorldSpace = true;
  EXPECT_NEAR(line.bounds().center.x, 1.0f, 1e-5f);
}

TEST(Batch2D, ConsecutiveQuadsWithTheSameStateShareACommand) {
  Texture2D atlas(4, 4), other(4, 4);
  Batch2D b;
  b.Begin(100, 200);
  b.DrawQuad({0, 0, 10, 10}, Color::white(), &atlas);
  // Colour is stored in each vertex, so a different colour does not break the batch; a new texture
  // or blend mode does.
  b.DrawQuad({10, 0, 10, 10}, Color::red(), &atlas);
  b.DrawQuad({20, 0, 10, 10}, Color::white(), &other);
  b.SetBlendMode(BlendMode::Additive);
  b.DrawQuad({30, 0, 10, 10}, Color::white(), &other);
  ASSERT_EQ(b.commands().size(), 3u);
  // Two quads of six indices share the first command, so the second one begins at index 12.
  EXPECT_EQ(b.commands()[0].indexCount, 12u);
  EXPECT_EQ(b.commands()[1].firstIndex, 12u);
  EXPECT_EQ(b.commands()[2].blend, BlendMode::Additive);
  EXPECT_EQ(b.vertices().size(), 16u);
  // Quads keep their corner order so uvs map upright (bottom-left first).
  EXPECT_EQ(b.vertices()[1].position, Vec2(0, 10));
  EXPECT_EQ(b.vertices()[1].uv, Vec2(0, 1));
}

TEST(Batch2D, NestedScissorsIntersectAndPopRestores) {
  Batch2D b;
  b.Begin(100, 100);
  b.PushScissor({0, 0, 50, 50});
  b.PushScissor({25, 25, 50, 50});
  // The clips cover 0 to 50 and 25 to 75 on each axis, so the overlap runs from 25 to 50.
  EXPECT_EQ(*b.currentScissor(), (Rect{25, 25, 25, 25}));
  b.DrawQuad({0, 0, 100, 100}, Color::white());
  b.PushScissor({80, 80, 10, 10});  // outside the enclosing clip: nothing can show
  b.DrawQuad({0, 0, 100, 100}, Color::white());
  // A clip that lets nothing through still takes a place on the stack, so it needs its own pop;
  // the second pop removes the 25 to 50 one.
  b.PopScissor();
  b.PopScissor();
  EXPECT_EQ(*b.currentScissor(), (Rect{0, 0, 50, 50}));
  b.PopScissor();
  EXPECT_FALSE(b.currentScissor().has_value());
  b.DrawQuad({0, 0, 1, 1}, Color::white());
  ASSERT_EQ(b.commands().size(), 2u) << "the fully clipped quad is dropped";
  EXPECT_EQ(*b.commands()[0].scissor, (Rect{25, 25, 25, 25}));
  EXPECT_FALSE(b.commands()[1].scissor.has_value());
  LogCapture logs;
  // One pop too many is reported in the log.
  b.PopScissor();
  EXPECT_TRUE(logs.Contains("without a matching PushScissor"));
}

TEST(Batch2D, TrianglesWithBadIndicesAreDropped) {
  LogCapture logs;
  Batch2D b;
  b.Begin(10, 10);
  const Vertex2D v[3] = {{{0, 0}, {0, 0}, Color::white()}, {{0, 1}, {0, 1}, Color::white()},
                         {{1, 1}, {1, 1}, Color::white()}};
  // Index 3 points past the three vertices, and the list of two below does not make a full
  // triangle. Either way the whole call adds nothing.
  const std::uint32_t bad[] = {0, 1, 3};
  const std::uint32_t partial[] = {0, 1};
  const std::uint32_t good[] = {0, 1, 2};
  b.DrawTriangles(v, bad);
  b.DrawTriangles(v, partial);
  EXPECT_TRUE(b.empty());
  EXPECT_TRUE(logs.Contains("out of range"));
  b.DrawTriangles(v, good);
  b.DrawTriangles(v, good);
  // Indices are relative to the vertices of their own call, so the batch shifts the second
  // triangle by the 3 vertices already stored.
  EXPECT_EQ(b.indices(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
