#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/frame_label.h"
#include "engine/core/engine.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/render_system.h"

namespace app {

// One CSV line per frame: its wall time, where that time went in the engine's frame, what the
// driver was sent and drawn, and what the frame showed. For finding what makes a frame slow.
class FrameLog {
 public:
  // Opens (truncates) the file and writes the header; on failure, null and a reason.
  static std::unique_ptr<FrameLog> Open(const std::filesystem::path& path, std::string* error);
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  struct Row {
    long frame = 0;
    double ms = 0.0;
    double presentMs = 0.0;  // the swap (or, headless, the wait for the frame before)
    engine::Engine::FramePhases phases;
    engine::GlDevice::UploadStats uploads;  // this frame's share
    engine::RenderSystem::Stats drawn;
    double rssMb = 0.0;  // resident memory after the frame
    FrameLabel label;
  };
  void Write(const Row& row);
  // Pushes buffered lines to the file; false (and error() set) if that failed.
  bool Flush();
  // False once a write failed (the disk is full, say); the reason is in error().
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  explicit FrameLog(std::FILE* file, std::filesystem::path path) : file_(file), path_(std::move(path)) {}
  std::FILE* file_;
  std::filesystem::path path_;
  std::string error_;
};

// What changed between two readings of the device's running totals.
engine::GlDevice::UploadStats UploadsBetween(const engine::GlDevice::UploadStats& before,
                                             const engine::GlDevice::UploadStats& after);

}  // namespace app
