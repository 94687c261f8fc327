#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/image.h"
#include "engine/render/material.h"

namespace engine {

class Batch2D;
class Mesh;
class RenderTexture;
class Texture;
struct DrawItem;

// GL names of dead meshes and textures, freed by the device at the start of its next frame (so
// no GL call ever happens from a resource's destructor).
struct GlDeleteQueue {
  std::vector<unsigned> buffers, vertexArrays, textures, framebuffers, renderbuffers;
};

struct GlTextureRegistry;
struct GlMeshRegistry;

// Per-view state shared by every draw of one camera.
struct GlViewState {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 cameraPosition{0.0f};
  float time = 0.0f;
  int lightCount = 0;
  Vec3 lightDirection[4];  // the direction light travels
  Vec3 lightColor[4];      // colour x intensity
  Vec3 ambient{0.0f};
};

// The OpenGL 3.3 core backend: compiled programs for the built-in shaders, lazily uploaded
// meshes and textures (re-uploaded by version, textures by their changed rectangle), render
// targets, and the draw calls of the 3D and 2D passes. Needs the context current for its whole
// life; one device per context.
class GlDevice {
 public:
  // Checks the current context (GL 3.3 core or later) and compiles the shaders. Null with a
  // log line saying why when that fails.
  static std::unique_ptr<GlDevice> Create();
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  // Frees the GL objects of resources that died since the last call.
  void BeginFrame();

  // Draw into the default framebuffer of that size, or into a render texture (created or
  // resized as needed).
  void BindScreen(int width, int height);
  void BindTarget(RenderTexture& target);
  // Viewport (and the scissor used by clears) in pixels of the bound target.
  void SetViewport(int x, int y, int width, int height);
  void Clear(bool color, const Color& clearColor, bool depth);

  void SetView(const GlViewState& view);
  // Draws one sub-mesh with its material under the current view; false when skipped (empty).
  bool Draw(const DrawItem& item);
  // Draws a 2D batch over the bound target of that size, no depth test.
  void DrawBatch(const Batch2D& batch, int targetWidth, int targetHeight);

  // Reads a rectangle of the bound target (RGB, row 0 at the bottom).
  Image ReadPixels(int x, int y, int width, int height);
  // Reads a render texture's colour (RGB); nullopt when it was never drawn into.
  std::optional<Image> ReadTarget(const RenderTexture& target);

  // The GL texture name for a texture (uploading or creating it as needed); 0 for null.
  unsigned TextureName(const Texture* texture);

  // GL copies of 2D textures alive now and their bytes (all levels, and both copies of streaming
  // ones that are being edited); render targets are not counted.
  struct TextureStats {
    int count = 0;
    std::size_t bytes = 0;
    int spareCopies = 0;  // streaming textures holding their second copy
  };
  TextureStats textureStats() const;
  // Everything sent to the driver since the device began: texture pixels (whole uploads and
  // changed rectangles) and mesh vertex streams. Profiling reads the growth per frame.
  struct UploadStats {
    std::uint64_t textureUploads = 0;
    std::uint64_t textureBytes = 0;
    std::uint64_t meshUploads = 0;
    std::uint64_t meshBytes = 0;
  };
  const UploadStats& uploadStats() const { return uploads_; }
  // GL copies of meshes alive now and the bytes of their buffers.
  struct MeshStats {
    int count = 0;
    std::size_t bytes = 0;
  };
  MeshStats meshStats() const;
  // Drops the GL copies of meshes not drawn since the previous call (or since the device
  // began); they upload again from the mesh when next drawn. Returns how many went.
  int ReleaseMeshesNotDrawnSinceLastCall();
  // Drops the GL copies of 2D textures not drawn since the previous call (or since the device
  // began), then starts counting afresh; they upload again from their pixels when next drawn.
  // Streaming textures are kept (drawn every frame they matter; two copies to rebuild).
  // Returns how many went.
  int ReleaseTexturesNotDrawnSinceLastCall();

  // Waits until every command so far has executed (headless frames end with it; benchmarks
  // time whole frames with it).
  void Finish();
  // Ends a frame that is not presented, one frame behind: its commands start executing while
  // the caller prepares the next frame, and the frame before it is waited for, so at most one
  // frame is in flight (as a presenting swap on a GPU keeps it) and what it orphaned is
  // retired. Benchmarks weigh it against Finish.
  void EndFrame();

  // Expires when the device is destroyed (holders of a raw pointer check it).
  std::weak_ptr<const void> lifetime() const { return deleteQueue_; }

  std::uint64_t deviceId() const { return id_; }
  const std::string& rendererName() const { return rendererName_; }
  int drawCalls() const { return drawCalls_; }
  int triangles() const { return triangles_; }
  void ResetCounters() { drawCalls_ = triangles_ = 0; }

 private:
  struct Program;
  GlDevice();
  bool Init();
  Program* ProgramFor(const Material& material);
  unsigned DefaultTextureName(engine::DefaultTexture which);
  void BindMesh(const Mesh& mesh);
  void ApplyBlend(BlendMode blend);

  std::uint64_t id_;
  std::shared_ptr<GlDeleteQueue> deleteQueue_;
  std::shared_ptr<GlTextureRegistry> textures_;
  std::shared_ptr<GlMeshRegistry> meshes_;
  std::unordered_map<std::string, std::unique_ptr<Program>> programs_;
  std::unique_ptr<Program> uiProgram_;
  unsigned defaultTextures_[6] = {0, 0, 0, 0, 0, 0};
  unsigned uiVao_ = 0, uiVbo_ = 0, uiEbo_ = 0;
  GlViewState view_;
  Mat4 viewProjection_{1.0f};
  int targetWidth_ = 0, targetHeight_ = 0;
  unsigned boundFramebuffer_ = 0;
  std::string rendererName_;
  int drawCalls_ = 0;
  int triangles_ = 0;
  std::uint64_t frame_ = 0;  // counts BeginFrame calls
  std::uint64_t textureEpoch_ = 0;  // counts ReleaseTexturesNotDrawnSinceLastCall calls
  UploadStats uploads_;
  std::uint64_t meshEpoch_ = 0;  // counts ReleaseMeshesNotDrawnSinceLastCall calls
  void* inFlight_ = nullptr;  // the fence of the frame EndFrame left running
  std::string warnedShaders_;
};

}  // namespace engine
