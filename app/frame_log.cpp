/*
 * Writes the per-frame CSV through one stdio file that Open creates and the destructor closes.
 * Write formats a row into the stream's buffer and Flush pushes it out; a failure in either fills
 * error_, after which Write does nothing and Flush keeps returning false, so the first reason
 * survives.
 */
#include "app/frame_log.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace app {
namespace {

// Labels are object names: a comma or quote in one would break the columns.
std::string CsvField(const std::string& s) {
  // Plain labels pass unchanged. Otherwise the field is quoted, inner quotes are doubled and a
  // newline becomes a space, keeping one line per frame: a,"b turns into "a,""b".
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c == '\n' ? ' ' : c;
  }
  return out + "\"";
}

}  // namespace

std::unique_ptr<FrameLog> FrameLog::Open(const std::filesystem::path& path, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    if (error) *error = "cannot write the frame log " + path.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  // The constructor is private, so make_unique could not reach it.
  auto log = std::unique_ptr<FrameLog>(new FrameLog(f, path));
  std::fputs(
      "frame,ms,start_ms,update_ms,render_ms,post_ms,load_ms,present_ms,texture_uploads,texture_bytes,"
      "mesh_uploads,mesh_bytes,cameras,draw_calls,triangles,overlay_commands,rss_mb,step,screen\n",
      f);
  return log;
}

FrameLog::~FrameLog() {
  if (file_) std::fclose(file_);
}

void FrameLog::Write(const Row& r) {
  if (!ok()) return;
  const auto& p = r.phases;
  // The arguments must follow the header's column order in Open. The CsvField temporaries live
  // until the call ends, which keeps their c_str() pointers valid.
  const int n = std::fprintf(
      file_, "%ld,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%llu,%llu,%llu,%llu,%d,%d,%d,%d,%.1f,%s,%s\n", r.frame, r.ms,
      p.startMs, p.updateMs, p.renderMs, p.postMs, p.loadMs, r.presentMs,
      static_cast<unsigned long long>(r.uploads.textureUploads), static_cast<unsigned long long>(r.uploads.textureBytes),
      static_cast<unsigned long long>(r.uploads.meshUploads), static_cast<unsigned long long>(r.uploads.meshBytes),
      r.drawn.cameras, r.drawn.drawCalls, r.drawn.triangles, r.drawn.overlayCommands, r.rssMb, CsvField(r.label.step).c_str(),
      CsvField(r.label.screen).c_str());
  // Output is buffered, so a full disk may show up here only rows later, or first in Flush.
  if (n < 0 || std::ferror(file_)) error_ = "writing the frame log " + path_.string() + " failed: " + std::strerror(errno);
}

bool FrameLog::Flush() {
  if (ok() && std::fflush(file_) != 0) error_ = "writing the frame log " + path_.string() + " failed: " + std::strerror(errno);
  return ok();
}

engine::GlDevice::UploadStats UploadsBetween(const engine::GlDevice::UploadStats& before,
                                             const engine::GlDevice::UploadStats& after) {
  return {after.textureUploads - before.textureUploads, after.textureBytes - before.textureBytes,
          after.meshUploads - before.meshUploads, after.meshBytes - before.meshBytes};
}

}  // namespace app
