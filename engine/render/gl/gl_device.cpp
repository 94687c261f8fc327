#include "engine/render/gl/gl_device.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/batch2d.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/mesh.h"
#include "engine/render/mip_chain.h"
#include "engine/render/render_item.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr const char* kPaintedSuffix = "+PaintLayers";
constexpr const char* kFlatSuffix = "+FlatNormals";

std::uint64_t NextDeviceId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

// GL objects cached on a CPU resource. They are handed to the device's delete queue when the
// resource dies; a dead device's queue is gone and its context took the objects with it.
struct GlMeshData;

}  // namespace

// Every live GL copy of a mesh with the mesh it belongs to (which owns it).
struct GlMeshRegistry {
  std::unordered_map<const GlMeshData*, const Mesh*> live;
};

namespace {

struct GlMeshData : GpuResource {
  std::weak_ptr<GlDeleteQueue> queue;
  std::weak_ptr<GlMeshRegistry> registry;
  std::uint64_t drawnEpoch = 0;  // the device's mesh epoch when last drawn
  std::uint64_t device = 0;
  GLuint vao = 0, dynamicVbo = 0, staticVbo = 0, ebo = 0;
  std::uint64_t version = 0, topology = 0;
  int vertexCount = 0;
  std::size_t bytes = 0;  // what the three buffers hold
  ~GlMeshData() override {
    if (auto r = registry.lock()) r->live.erase(this);
    if (auto q = queue.lock()) {
      q->vertexArrays.push_back(vao);
      q->buffers.insert(q->buffers.end(), {dynamicVbo, staticVbo, ebo});
    }
  }
};

// Frames without an edit after which a streaming texture gives up its spare copy (about five
// seconds: longer than the pauses between strokes, far shorter than a step).
constexpr std::uint64_t kStreamingSpareFrames = 300;

// One-channel textures (glyph atlases) sample as white with the channel as coverage; set on the
// texture bound to GL_TEXTURE_2D.
void SwizzleCoverage() {
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
}

struct GlTextureData;

}  // namespace

// Every live GL copy of a 2D texture with the texture it belongs to (which owns it).
struct GlTextureRegistry {
  std::unordered_map<GlTextureData*, const Texture2D*> live;
};

namespace {

struct GlTextureData : GpuResource {
  std::weak_ptr<GlDeleteQueue> queue;
  std::weak_ptr<GlTextureRegistry> registry;  // 2D textures only
  std::uint64_t drawnEpoch = 0;               // the device's texture epoch when last drawn
  std::uint64_t device = 0;
  GLuint texture = 0;
  GLuint framebuffer = 0, depthBuffer = 0;  // render textures
  std::uint64_t version = 0;
  int width = 0, height = 0, channels = 0;
  bool mipmapped = false;
  bool drawn = false;
  // Streaming textures: both copies, which one is current, what each still lacks, and the
  // device frame of the last switch. A streaming texture left unedited for a while gives up its
  // spare copy (copies[1] == 0, `texture` the one kept) and gets it back at its next edit.
  GLuint copies[2] = {0, 0};
  int current = 0;
  PixelRect pending[2];
  std::uint64_t frame = 0;
  bool streamed = false;
  ~GlTextureData() override {
    if (auto r = registry.lock()) r->live.erase(this);
    if (auto q = queue.lock()) {
      if (copies[1]) {
        q->textures.insert(q->textures.end(), {copies[0], copies[1]});
        return;
      }
      q->textures.push_back(texture);
      if (framebuffer) q->framebuffers.push_back(framebuffer);
      if (depthBuffer) q->renderbuffers.push_back(depthBuffer);
    }
  }
};

GLuint Compile(GLenum type, const char* source, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof(log), nullptr, log);
    error = log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

GLint WrapOf(TextureWrapMode w) {
  switch (w) {
    case TextureWrapMode::Repeat: return GL_REPEAT;
    case TextureWrapMode::Mirror: return GL_MIRRORED_REPEAT;
    default: return GL_CLAMP_TO_EDGE;
  }
}

void ApplySampling(const Texture& t, bool mipmapped) {
  const GLint mag = t.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  GLint min = mag;
  if (mipmapped) min = t.filterMode() == FilterMode::Point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(t.wrapMode()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(t.wrapMode()));
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

void FormatOf(int channels, GLint& internal, GLenum& format) {
  switch (channels) {
    case 1: internal = GL_R8; format = GL_RED; break;
    case 3: internal = GL_RGB8; format = GL_RGB; break;
    default: internal = GL_RGBA8; format = GL_RGBA;
  }
}

// Sends levels 1.. of a mipmapped texture, built on the CPU (see BuildMipChain). `allocate`
// defines the levels (a new texture); otherwise they are rewritten in place. Returns the bytes.
std::size_t UploadMipLevels(const Image& base, bool allocate) {
  GLint internal;
  GLenum format;
  FormatOf(base.channels, internal, format);
  std::size_t bytes = 0;
  const std::vector<Image> levels = BuildMipChain(base);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  for (size_t k = 0; k < levels.size(); ++k) {
    const Image& m = levels[k];
    const GLint level = GLint(k + 1);
    if (allocate)
      glTexImage2D(GL_TEXTURE_2D, level, internal, m.width, m.height, 0, format, GL_UNSIGNED_BYTE, m.pixels.data());
    else
      glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, m.width, m.height, format, GL_UNSIGNED_BYTE, m.pixels.data());
    bytes += m.pixels.size();
  }
  return bytes;
}

// Sends rectangle `r` of `img` to level 0 of the bound texture; false (nothing sent) when it is
// empty. Counts the upload.
bool UploadRect(const Image& img, const PixelRect& r, GlDevice::UploadStats& uploads) {
  if (r.empty()) return false;
  GLint internal;
  GLenum format;
  FormatOf(img.channels, internal, format);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, img.width);
  glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, format, GL_UNSIGNED_BYTE,
                  img.pixels.data() + (size_t(r.y) * size_t(img.width) + size_t(r.x)) * size_t(img.channels));
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  ++uploads.textureUploads;
  uploads.textureBytes += size_t(r.width) * size_t(r.height) * size_t(img.channels);
  return true;
}

// A new GL texture holding the whole of `tex` (and its mip chain when asked), sampled as it
// asks; left bound. Counts the upload.
GLuint UploadWhole(const Texture2D& tex, bool mips, GlDevice::UploadStats& uploads) {
  const Image& img = tex.image();
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  GLint internal;
  GLenum format;
  FormatOf(img.channels, internal, format);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // A mipmapping filter set before the first level lets the driver lay out the whole chain at
  // once, instead of level by level and again as one when first drawn.
  if (mips) ApplySampling(tex, true);
  glTexImage2D(GL_TEXTURE_2D, 0, internal, img.width, img.height, 0, format, GL_UNSIGNED_BYTE, img.pixels.data());
  ++uploads.textureUploads;
  uploads.textureBytes += img.pixels.size();
  if (img.channels == 1) SwizzleCoverage();
  if (mips) uploads.textureBytes += UploadMipLevels(img, true);
  ApplySampling(tex, mips);
  return name;
}

}  // namespace

// A linked program with its uniform locations looked up once per name.
struct GlDevice::Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;
  GLint Loc(const std::string& name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint l = glGetUniformLocation(id, name.c_str());
    locations.emplace(name, l);
    return l;
  }
  ~Program() {
    if (id) glDeleteProgram(id);
  }
};

GlDevice::GlDevice()
    : id_(NextDeviceId()),
      deleteQueue_(std::make_shared<GlDeleteQueue>()),
      textures_(std::make_shared<GlTextureRegistry>()),
      meshes_(std::make_shared<GlMeshRegistry>()) {}

std::unique_ptr<GlDevice> GlDevice::Create() {
  // Callers make a context current first; a null version string means there is none.
  if (glGetString(GL_VERSION) == nullptr) {
    Log("Renderer: no current GL context");
    return nullptr;
  }
  const int version = epoxy_gl_version();
  if (epoxy_is_desktop_gl() == 0 || version < 33) {
    Log("Renderer: OpenGL 3.3 core is needed, the context offers " +
        std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))));
    return nullptr;
  }
  std::unique_ptr<GlDevice> d(new GlDevice());
  if (!d->Init()) return nullptr;
  return d;
}

bool GlDevice::Init() {
  if (const GLubyte* r = glGetString(GL_RENDERER)) rendererName_ = reinterpret_cast<const char*>(r);
  // Every built-in shader compiles up front, so a broken one shows at start-up, not mid-game.
  // Links one variant of a scene shader under `key`; false (and a log line) when it fails.
  auto addProgram = [this](const std::string& key, const char* fragment, const std::string& what) {
    std::string error;
    GLuint id = Link(gl_shaders::SceneVertex(), fragment, error);
    if (!id) {
      Log("Renderer: shader " + what + " failed: " + error);
      return false;
    }
    auto prog = std::make_unique<Program>();
    prog->id = id;
    programs_[key] = std::move(prog);
    return true;
  };
  for (std::string_view name : {shaders::kLit, shaders::kUnlit, shaders::kSkin, shaders::kPattern,
                                shaders::kGlitter, shaders::kCutLine, shaders::kParticlesAdditive,
                                shaders::kParticlesAlpha}) {
    const std::string n(name);
    if (!addProgram(n, gl_shaders::SceneFragment(name), n)) return false;
    if (gl_shaders::HasFlatVariant(name) &&
        !addProgram(n + kFlatSuffix, gl_shaders::FlatSceneFragment(name), n + " without normal map"))
      return false;
    if (gl_shaders::HasPaintedVariant(name) &&
        !addProgram(n + kPaintedSuffix, gl_shaders::PaintedSceneFragment(name), n + " with paint layers"))
      return false;
  }
  std::string error;
  GLuint ui = Link(gl_shaders::UiVertex(), gl_shaders::UiFragment(), error);
  if (!ui) {
    Log("Renderer: UI shader failed: " + error);
    return false;
  }
  uiProgram_ = std::make_unique<Program>();
  uiProgram_->id = ui;

  // Default textures: 1x1 except the soft disc used by particles without a texture.
  auto make = [](int w, int h, const std::vector<std::uint8_t>& rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
  };
  defaultTextures_[int(DefaultTexture::White)] = make(1, 1, {255, 255, 255, 255});
  defaultTextures_[int(DefaultTexture::Black)] = make(1, 1, {0, 0, 0, 255});
  defaultTextures_[int(DefaultTexture::Clear)] = make(1, 1, {0, 0, 0, 0});
  defaultTextures_[int(DefaultTexture::Gray)] = make(1, 1, {128, 128, 128, 255});
  defaultTextures_[int(DefaultTexture::Bump)] = make(1, 1, {128, 128, 255, 255});
  {
    const int n = 32;
    std::vector<std::uint8_t> disc(size_t(n * n * 4));
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
        const float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
        std::uint8_t* p = &disc[size_t((y * n + x) * 4)];
        p[0] = p[1] = p[2] = 255;
        p[3] = std::uint8_t(std::lround(a * a * 255.0f));
      }
    defaultTextures_[int(DefaultTexture::SoftDisc)] = make(n, n, disc);
  }

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glGenBuffers(1, &uiEbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  glBindVertexArray(0);

  // Front faces are clockwise in our left-handed convention.
  glFrontFace(GL_CW);
  const GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    Log("Renderer: GL error " + std::to_string(err) + " while starting");
    return false;
  }
  return true;
}

GlDevice::~GlDevice() {
  if (inFlight_) glDeleteSync(static_cast<GLsync>(inFlight_));
  BeginFrame();  // frees what is already queued
  programs_.clear();
  uiProgram_.reset();
  glDeleteTextures(6, defaultTextures_);
  glDeleteVertexArrays(1, &uiVao_);
  GLuint b[2] = {uiVbo_, uiEbo_};
  glDeleteBuffers(2, b);
  // Resources still alive keep stale names; the expired queue tells them not to free them.
  deleteQueue_.reset();
  textures_.reset();
}

void GlDevice::BeginFrame() {
  GlDeleteQueue& q = *deleteQueue_;
  if (!q.buffers.empty()) glDeleteBuffers(GLsizei(q.buffers.size()), q.buffers.data());
  if (!q.vertexArrays.empty()) glDeleteVertexArrays(GLsizei(q.vertexArrays.size()), q.vertexArrays.data());
  if (!q.textures.empty()) glDeleteTextures(GLsizei(q.textures.size()), q.textures.data());
  if (!q.framebuffers.empty()) glDeleteFramebuffers(GLsizei(q.framebuffers.size()), q.framebuffers.data());
  if (!q.renderbuffers.empty()) glDeleteRenderbuffers(GLsizei(q.renderbuffers.size()), q.renderbuffers.data());
  q = GlDeleteQueue{};
  ++frame_;
  // Painting stopped on these (whether they are still drawn or not): the copy not current is no
  // longer read by any frame and only costs memory. The current one is up to date, since every
  // switch brings the copy switched to up to date.
  if (frame_ % 60 == 0) {
    for (const auto& [data, owner] : textures_->live) {
      if (!data->copies[1] || frame_ - data->frame <= kStreamingSpareFrames) continue;
      q.textures.push_back(data->copies[data->current ^ 1]);
      data->texture = data->copies[data->current];
      data->copies[0] = data->copies[1] = 0;
      data->pending[0] = data->pending[1] = {};
    }
  }
}

unsigned GlDevice::DefaultTextureName(engine::DefaultTexture which) {
  return defaultTextures_[std::clamp(int(which), 0, 5)];
}

// ---------------------------------------------------------------------------------------------
// Targets

void GlDevice::BindScreen(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  boundFramebuffer_ = 0;
  targetWidth_ = width;
  targetHeight_ = height;
  SetViewport(0, 0, width, height);
}

void GlDevice::BindTarget(RenderTexture& target) {
  auto* data = dynamic_cast<GlTextureData*>(target.gpu().data.get());
  if (!data || data->device != id_ || data->width != target.width() ||
      data->height != target.height()) {
    auto fresh = std::make_unique<GlTextureData>();
    fresh->queue = deleteQueue_;
    fresh->device = id_;
    fresh->width = target.width();
    fresh->height = target.height();
    fresh->channels = 4;
    glGenTextures(1, &fresh->texture);
    glBindTexture(GL_TEXTURE_2D, fresh->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, fresh->width, fresh->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampling(target, false);
    glGenFramebuffers(1, &fresh->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, fresh->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fresh->texture, 0);
    if (target.depth() > 0) {
      glGenRenderbuffers(1, &fresh->depthBuffer);
      glBindRenderbuffer(GL_RENDERBUFFER, fresh->depthBuffer);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, fresh->width, fresh->height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fresh->depthBuffer);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
      Log("Renderer: render texture " + std::to_string(fresh->width) + "x" +
          std::to_string(fresh->height) + " is incomplete (" + std::to_string(status) + ")");
    fresh->version = target.version();
    data = fresh.get();
    target.gpu().data = std::move(fresh);
  } else if (data->version != target.version()) {
    glBindTexture(GL_TEXTURE_2D, data->texture);
    ApplySampling(target, false);
    data->version = target.version();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, data->framebuffer);
  boundFramebuffer_ = data->framebuffer;
  data->drawn = true;
  targetWidth_ = data->width;
  targetHeight_ = data->height;
  SetViewport(0, 0, data->width, data->height);
}

void GlDevice::SetViewport(int x, int y, int width, int height) {
  glViewport(x, y, width, height);
  glScissor(x, y, width, height);
}

void GlDevice::Clear(bool color, const Color& c, bool depth) {
  if (!color && !depth) return;
  glEnable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(c.r, c.g, c.b, c.a);
  glClearDepth(1.0);
  glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
  glDisable(GL_SCISSOR_TEST);
}

// ---------------------------------------------------------------------------------------------
// Resources

unsigned GlDevice::TextureName(const Texture* texture) {
  if (!texture) return 0;
  if (auto* rt = dynamic_cast<const RenderTexture*>(texture)) {
    auto* data = dynamic_cast<GlTextureData*>(rt->gpu().data.get());
    if (!data || data->device != id_) {
      // Never drawn into: create it so it samples as cleared black, then restore the target.
      const GLuint previous = boundFramebuffer_;
      const int w = targetWidth_, h = targetHeight_;
      GLint viewport[4], scissor[4];
      glGetIntegerv(GL_VIEWPORT, viewport);
      glGetIntegerv(GL_SCISSOR_BOX, scissor);
      BindTarget(const_cast<RenderTexture&>(*rt));
      Clear(true, Color::clear(), true);
      glBindFramebuffer(GL_FRAMEBUFFER, previous);
      boundFramebuffer_ = previous;
      targetWidth_ = w;
      targetHeight_ = h;
      glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
      glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
      data = dynamic_cast<GlTextureData*>(rt->gpu().data.get());
    }
    return data ? data->texture : 0;
  }
  auto* tex = dynamic_cast<const Texture2D*>(texture);
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return DefaultTextureName(DefaultTexture::White);
  const Image& img = tex->image();
  auto* data = dynamic_cast<GlTextureData*>(tex->gpu().data.get());
  const bool wantMips = tex->filterMode() == FilterMode::Trilinear;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool streamed = tex->streaming() && !wantMips;
  if (!data || data->device != id_ || data->width != img.width || data->height != img.height ||
      data->channels != img.channels || data->mipmapped != wantMips || data->streamed != streamed) {
    auto fresh = std::make_unique<GlTextureData>();
    fresh->queue = deleteQueue_;
    fresh->device = id_;
    fresh->width = img.width;
    fresh->height = img.height;
    fresh->channels = img.channels;
    fresh->mipmapped = wantMips;
    for (int copy = 0; copy < (streamed ? 2 : 1); ++copy) {
      const GLuint name = UploadWhole(*tex, wantMips, uploads_);
      if (streamed) fresh->copies[copy] = name;
      fresh->texture = name;
    }
    if (streamed) fresh->texture = fresh->copies[0];
    fresh->streamed = streamed;
    fresh->frame = frame_;
    fresh->drawnEpoch = textureEpoch_;
    fresh->registry = textures_;
    textures_->live[fresh.get()] = tex;
    fresh->version = tex->version();
    const_cast<Texture2D*>(tex)->ClearDirty();
    data = fresh.get();
    tex->gpu().data = std::move(fresh);
    return data->texture;
  }
  if (data->version != tex->version() && streamed && !data->copies[1]) {
    // Edited again after its spare copy went: the spare comes back whole, up to date, and is
    // drawn from now on, while the copy kept is still what the frame in flight may read.
    const GLuint name = UploadWhole(*tex, false, uploads_);
    data->copies[0] = data->texture;
    data->copies[1] = name;
    data->current = 1;
    data->texture = name;
    data->pending[0] = tex->dirtyRect();
    data->pending[1] = {};
    data->frame = frame_;
    const_cast<Texture2D*>(tex)->ClearDirty();
    data->version = tex->version();
  } else if (data->version != tex->version() && streamed) {
    // The copy drawn last frame may still be read by the rasteriser: switch to the other one
    // (once per frame) and bring it up to date with everything it missed.
    data->pending[0] = Union(data->pending[0], tex->dirtyRect());
    data->pending[1] = Union(data->pending[1], tex->dirtyRect());
    if (data->frame != frame_) {
      data->current ^= 1;
      data->frame = frame_;
    }
    const int c = data->current;
    data->texture = data->copies[c];
    glBindTexture(GL_TEXTURE_2D, data->texture);
    UploadRect(img, data->pending[c], uploads_);
    data->pending[c] = {};
    ApplySampling(*tex, false);
    const_cast<Texture2D*>(tex)->ClearDirty();
    data->version = tex->version();
  } else if (data->version != tex->version()) {
    glBindTexture(GL_TEXTURE_2D, data->texture);
    // Only the changed rectangle goes up: painting touches a few texels per frame. Edits of
    // mipmapped textures are rare (art, not paint): their smaller levels are rebuilt whole.
    if (UploadRect(img, tex->dirtyRect(), uploads_) && wantMips) uploads_.textureBytes += UploadMipLevels(img, false);
    ApplySampling(*tex, wantMips);
    const_cast<Texture2D*>(tex)->ClearDirty();
    data->version = tex->version();
  }
  data->drawnEpoch = textureEpoch_;
  return data->texture;
}

GlDevice::TextureStats GlDevice::textureStats() const {
  TextureStats stats;
  for (const auto& [data, owner] : textures_->live) {
    std::size_t bytes = std::size_t(data->width) * std::size_t(data->height) * std::size_t(data->channels);
    if (data->mipmapped) bytes += bytes / 3;
    if (data->copies[1]) bytes *= 2;
    ++stats.count;
    if (data->copies[1]) ++stats.spareCopies;
    stats.bytes += bytes;
  }
  return stats;
}

int GlDevice::ReleaseTexturesNotDrawnSinceLastCall() {
  std::vector<const Texture2D*> idle;
  for (const auto& [data, owner] : textures_->live)
    if (data->drawnEpoch != textureEpoch_ && !data->streamed) idle.push_back(owner);
  ++textureEpoch_;
  // Dropping the cache queues its names for the next BeginFrame and leaves the registry.
  for (const Texture2D* owner : idle) owner->gpu().data.reset();
  return int(idle.size());
}

GlDevice::MeshStats GlDevice::meshStats() const {
  MeshStats stats;
  for (const auto& [data, owner] : meshes_->live) {
    ++stats.count;
    stats.bytes += data->bytes;
  }
  return stats;
}

int GlDevice::ReleaseMeshesNotDrawnSinceLastCall() {
  std::vector<const Mesh*> idle;
  for (const auto& [data, owner] : meshes_->live)
    if (data->drawnEpoch != meshEpoch_) idle.push_back(owner);
  ++meshEpoch_;
  for (const Mesh* owner : idle) owner->gpu().data.reset();
  return int(idle.size());
}

void GlDevice::BindMesh(const Mesh& mesh) {
  auto* data = dynamic_cast<GlMeshData*>(mesh.gpu().data.get());
  const int n = mesh.vertexCount();
  const bool rebuild = !data || data->device != id_ || data->topology != mesh.topologyVersion() ||
                       data->vertexCount != n;
  if (rebuild) {
    if (!data || data->device != id_) {
      auto fresh = std::make_unique<GlMeshData>();
      fresh->queue = deleteQueue_;
      fresh->registry = meshes_;
      meshes_->live[fresh.get()] = &mesh;
      fresh->device = id_;
      glGenVertexArrays(1, &fresh->vao);
      GLuint b[3];
      glGenBuffers(3, b);
      fresh->dynamicVbo = b[0];
      fresh->staticVbo = b[1];
      fresh->ebo = b[2];
      data = fresh.get();
      mesh.gpu().data = std::move(fresh);
    }
    glBindVertexArray(data->vao);
    // Stream 1 (static): tangent, uv, colour; defaults fill whatever the mesh lacks.
    std::vector<float> st(size_t(n) * 10);
    const auto& tan = mesh.tangents();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    for (int i = 0; i < n; ++i) {
      float* p = &st[size_t(i) * 10];
      const Vec4 t = tan.size() == size_t(n) ? tan[size_t(i)] : Vec4(1, 0, 0, 1);
      const Vec2 u = uv.size() == size_t(n) ? uv[size_t(i)] : Vec2(0.0f);
      const Color c = col.size() == size_t(n) ? col[size_t(i)] : Color::white();
      p[0] = t.x; p[1] = t.y; p[2] = t.z; p[3] = t.w;
      p[4] = u.x; p[5] = u.y;
      p[6] = c.r; p[7] = c.g; p[8] = c.b; p[9] = c.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, data->staticVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(st.size() * sizeof(float)), st.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<void*>(16));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<void*>(24));
    // The full triangles, then each level of detail's (see Mesh::LodIndexOffset).
    std::size_t indexCount = mesh.triangles().size();
    for (const MeshLod& l : mesh.lods()) indexCount += l.indices.size();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, data->ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount * sizeof(std::uint32_t)), nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(mesh.triangles().size() * sizeof(std::uint32_t)),
                    mesh.triangles().data());
    for (int k = 1; k <= int(mesh.lods().size()); ++k) {
      const auto& indices = mesh.lods()[size_t(k - 1)].indices;
      glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(size_t(mesh.LodIndexOffset(k)) * sizeof(std::uint32_t)),
                      GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data());
    }
    const std::size_t staticBytes = st.size() * sizeof(float) + indexCount * sizeof(std::uint32_t);
    ++uploads_.meshUploads;
    uploads_.meshBytes += staticBytes;
    data->bytes = staticBytes + std::size_t(n) * 6 * sizeof(float);  // and the dynamic stream's
    data->topology = mesh.topologyVersion();
    data->vertexCount = n;
    data->version = 0;  // forces the dynamic stream below
  } else {
    glBindVertexArray(data->vao);
  }
  data->drawnEpoch = meshEpoch_;
  if (data->version != mesh.version()) {
    // Stream 0 (dynamic): position and normal, the part a morph rewrites.
    std::vector<float> dyn(size_t(n) * 6);
    const auto& v = mesh.vertices();
    const auto& nn = mesh.normals();
    const bool hasNormals = nn.size() == size_t(n);
    for (int i = 0; i < n; ++i) {
      float* p = &dyn[size_t(i) * 6];
      const Vec3 a = v[size_t(i)];
      const Vec3 b = hasNormals ? nn[size_t(i)] : Vec3(0, 1, 0);
      p[0] = a.x; p[1] = a.y; p[2] = a.z;
      p[3] = b.x; p[4] = b.y; p[5] = b.z;
    }
    glBindBuffer(GL_ARRAY_BUFFER, data->dynamicVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(dyn.size() * sizeof(float)), dyn.data(), GL_DYNAMIC_DRAW);
    ++uploads_.meshUploads;
    uploads_.meshBytes += dyn.size() * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    data->version = mesh.version();
  }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void GlDevice::SetView(const GlViewState& view) {
  view_ = view;
  viewProjection_ = view.projection * view.view;
}

GlDevice::Program* GlDevice::ProgramFor(const Material& material) {
  // A material showing paint layers draws with the variant that composites them.
  if (material.GetVector("_PaintLayerModes") != Vec4(0.0f)) {
    auto painted = programs_.find(material.shader() + kPaintedSuffix);
    if (painted != programs_.end()) return painted->second.get();
  }
  // No normal map set: the flat default would tilt nothing, so nothing is sampled.
  if (gl_shaders::HasFlatVariant(material.shader()) && !material.GetTexture("_BumpMap")) {
    auto flat = programs_.find(material.shader() + kFlatSuffix);
    if (flat != programs_.end()) return flat->second.get();
  }
  auto it = programs_.find(material.shader());
  if (it != programs_.end()) return it->second.get();
  if (warnedShaders_.find("|" + material.shader() + "|") == std::string::npos) {
    warnedShaders_ += "|" + material.shader() + "|";
    Log("Renderer: no shader '" + material.shader() + "'; drawing unlit");
  }
  return programs_[std::string(shaders::kUnlit)].get();
}

void GlDevice::ApplyBlend(BlendMode blend) {
  switch (blend) {
    case BlendMode::Opaque: glDisable(GL_BLEND); break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case BlendMode::Premultiplied:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
  }
}

bool GlDevice::Draw(const DrawItem& item) {
  if (!item.mesh || !item.material) return false;
  const Mesh& mesh = *item.mesh;
  const int lod = std::clamp(item.lod, 0, int(mesh.lods().size()));
  const SubMesh& sub = mesh.GetLodSubMesh(lod, item.subMesh);
  if (sub.indexCount <= 0 || mesh.vertexCount() == 0) return false;
  const Material& mat = *item.material;
  Program* prog = ProgramFor(mat);
  glUseProgram(prog->id);

  // Frame and object uniforms.
  glUniformMatrix4fv(prog->Loc("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
  glUniformMatrix4fv(prog->Loc("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection_));
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
  glUniformMatrix3fv(prog->Loc("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform3fv(prog->Loc("uCameraPosition"), 1, glm::value_ptr(view_.cameraPosition));
  glUniform1f(prog->Loc("uTime"), view_.time);
  glUniform1i(prog->Loc("uLightCount"), view_.lightCount);
  glUniform3fv(prog->Loc("uLightDirection"), 4, glm::value_ptr(view_.lightDirection[0]));
  glUniform3fv(prog->Loc("uLightColor"), 4, glm::value_ptr(view_.lightColor[0]));
  glUniform3fv(prog->Loc("uAmbient"), 1, glm::value_ptr(view_.ambient));

  // Material properties by name; samplers take units in order.
  int unit = 0;
  for (const Material::Property& p : mat.properties()) {
    const GLint loc = prog->Loc(p.name);
    if (loc < 0) continue;
    switch (p.type) {
      case MaterialPropertyType::Float: glUniform1f(loc, p.value.x); break;
      case MaterialPropertyType::Color:
      case MaterialPropertyType::Vector: glUniform4fv(loc, 1, glm::value_ptr(p.value)); break;
      case MaterialPropertyType::Texture: {
        if (unit >= 16) break;
        // Select the unit first: an upload binds the texture on the active unit.
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        GLuint name = p.texture ? TextureName(p.texture.get()) : 0;
        if (!name) name = DefaultTextureName(p.defaultTexture);
        glBindTexture(GL_TEXTURE_2D, name);
        glUniform1i(loc, unit);
        ++unit;
        break;
      }
    }
  }

  // Fixed-function state from the material.
  const bool transparent = mat.isTransparent();
  ApplyBlend(mat.blendMode());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(transparent ? GL_FALSE : GL_TRUE);
  switch (mat.cullMode()) {
    case CullMode::Off: glDisable(GL_CULL_FACE); break;
    case CullMode::Front: glEnable(GL_CULL_FACE); glCullFace(GL_FRONT); break;
    case CullMode::Back: glEnable(GL_CULL_FACE); glCullFace(GL_BACK); break;
  }
  // A mirrored model turns its winding inside out.
  glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CCW : GL_CW);

  BindMesh(mesh);
  glDrawElements(GL_TRIANGLES, sub.indexCount, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(size_t(mesh.LodIndexOffset(lod) + sub.indexStart) * sizeof(std::uint32_t)));
  glBindVertexArray(0);
  ++drawCalls_;
  triangles_ += sub.indexCount / 3;
  return true;
}

void GlDevice::DrawBatch(const Batch2D& batch, int targetWidth, int targetHeight) {
  if (batch.empty() || targetWidth <= 0 || targetHeight <= 0) return;
  glViewport(0, 0, targetWidth, targetHeight);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(uiProgram_->id);
  glUniform2f(uiProgram_->Loc("uTargetSize"), float(targetWidth), float(targetHeight));
  glUniform1i(uiProgram_->Loc("uTexture"), 0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.vertices().size() * sizeof(Vertex2D)),
               batch.vertices().data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batch.indices().size() * sizeof(std::uint32_t)),
               batch.indices().data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch2D::Command& c : batch.commands()) {
    if (c.indexCount == 0) continue;
    GLuint tex = c.texture ? TextureName(c.texture) : 0;
    if (!tex) tex = DefaultTextureName(DefaultTexture::White);
    glBindTexture(GL_TEXTURE_2D, tex);
    ApplyBlend(c.blend == BlendMode::Opaque ? BlendMode::Alpha : c.blend);
    if (c.scissor) {
      glEnable(GL_SCISSOR_TEST);
      const Rect& s = *c.scissor;
      glScissor(int(std::floor(s.x)), int(std::floor(s.y)), int(std::ceil(s.width)), int(std::ceil(s.height)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindVertexArray(uiVao_);
    glUseProgram(uiProgram_->id);
    glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(c.firstIndex) * sizeof(std::uint32_t)));
    ++drawCalls_;
    triangles_ += int(c.indexCount / 3);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlDevice::Finish() { glFinish(); }

void GlDevice::EndFrame() {
  GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  if (auto* previous = static_cast<GLsync>(inFlight_)) {
    while (glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000) == GL_TIMEOUT_EXPIRED) {
    }
    glDeleteSync(previous);
  }
  inFlight_ = fence;
}

// ---------------------------------------------------------------------------------------------
// Read-back

Image GlDevice::ReadPixels(int x, int y, int width, int height) {
  Image img(std::max(width, 0), std::max(height, 0), 3);
  if (img.empty()) return img;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (boundFramebuffer_ == 0) glReadBuffer(GL_BACK);
  glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, img.pixels.data());
  return img;
}

std::optional<Image> GlDevice::ReadTarget(const RenderTexture& target) {
  auto* data = dynamic_cast<GlTextureData*>(target.gpu().data.get());
  if (!data || data->device != id_ || !data->drawn) return std::nullopt;
  const GLuint previous = boundFramebuffer_;
  glBindFramebuffer(GL_FRAMEBUFFER, data->framebuffer);
  Image img(data->width, data->height, 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, data->width, data->height, GL_RGB, GL_UNSIGNED_BYTE, img.pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, previous);
  return img;
}

}  // namespace engine
