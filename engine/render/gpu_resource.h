#pragma once

#include <memory>

namespace engine {

// What a graphics backend caches on a CPU-side resource (buffers, texture names). The resource
// owns it, so the cache goes when the resource goes; the backend frees its objects from there.
struct GpuResource {
  virtual ~GpuResource() = default;
};

// A cache slot that is never copied with its owner: a copied mesh or texture uploads afresh.
class GpuSlot {
 public:
  GpuSlot() = default;
  GpuSlot(const GpuSlot&) {}
  GpuSlot& operator=(const GpuSlot&) {
    data.reset();
    return *this;
  }
  GpuSlot(GpuSlot&&) noexcept {}
  GpuSlot& operator=(GpuSlot&&) noexcept {
    data.reset();
    return *this;
  }

  std::unique_ptr<GpuResource> data;
};

}  // namespace engine
