#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/image.h"
#include "engine/storage/png_codec.h"

namespace engine {

// Saves and loads pictures on worker threads, so a frame never waits for PNG encoding, a disk
// write or a decode. Work on one file runs in the order it was asked for (a load after a save
// of the same path sees the new picture); other files go in parallel. Results come back on the
// thread that calls Poll(), which the game does once per frame.
class PictureStore {
 public:
  struct SaveResult {
    std::filesystem::path path;
    bool ok = false;
    std::string error;  // why the write failed (the old file, if any, is untouched)
  };
  struct LoadResult {
    std::filesystem::path path;
    std::optional<Image> image;  // RGB; nullopt when missing, damaged or too large
    std::string error;
  };
  struct LoadOptions {
    // Pictures with a longer side are refused before any pixel buffer is made.
    int maxSide = 4096;
    // Files larger than this are refused without being read.
    std::uintmax_t maxFileBytes = 64u << 20;
    // When positive, the picture is shrunk (box filter, aspect kept) so its longer side is at
    // most this, which keeps a grid of small copies cheap in memory.
    int thumbnailSide = 0;
  };

  explicit PictureStore(int workers = 3);
  // Finishes every queued save (a picture is never dropped), then stops the workers.
  ~PictureStore();
  PictureStore(const PictureStore&) = delete;
  PictureStore& operator=(const PictureStore&) = delete;

  // Encodes `image` (RGB or RGBA) with the fast settings and replaces `path` atomically.
  void Save(std::filesystem::path path, Image image, std::function<void(const SaveResult&)> done);
  // Reads and decodes `path` (and shrinks it, see LoadOptions).
  void Load(std::filesystem::path path, LoadOptions options, std::function<void(LoadResult&)> done);
  // Delivers the results finished so far; returns how many.
  int Poll();
  // Waits until nothing is queued or running (results still wait for Poll).
  void Flush();
  // Queued or running jobs.
  int pending() const;

  // The store the game uses.
  static PictureStore& Shared();

  // The work a job does, on its own, for tests and benchmarks.
  static SaveResult SaveNow(const std::filesystem::path& path, const Image& image);
  static LoadResult LoadNow(const std::filesystem::path& path, const LoadOptions& options);
  // `image` shrunk so that its longer side is at most `side` (an RGB copy; smaller images are
  // only converted).
  static Image Shrink(const Image& image, int side);

 private:
  struct Job {
    std::filesystem::path path;
    std::function<std::function<void()>()> work;  // runs on a worker, returns the delivery
  };
  void Enqueue(Job job);
  void WorkerLoop();

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  std::set<std::filesystem::path> busy_;
  std::vector<std::function<void()>> done_;
  int running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
