/*
 * Runs picture encoding, decoding and file access on worker threads and hands the results back
 * through Poll. Save and Load wrap their work in a Job; a worker takes it from queue_, runs it
 * unlocked and puts the closure it returns in done_, where it waits until Poll calls it. One mutex
 * guards the queue, the busy paths, the counters and the finished deliveries. SaveNow, LoadNow and
 * Shrink touch none of that state, so they also work without a store.
 */
#include "engine/storage/picture_store.h"

#include <algorithm>
#include <system_error>

#include "engine/storage/file_util.h"

namespace engine {

PictureStore::PictureStore(int workers) {
  // Zero or a negative count still starts one worker; without one, queued jobs would never run.
  for (int i = 0; i < std::max(1, workers); ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

PictureStore::~PictureStore() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so a worker cannot test the flag and then fall asleep past the notify.
    stopping_ = true;
  }
  wake_.notify_all();
  // The workers empty the queue before they return, but callbacks nobody polled are dropped
  // uncalled.
  for (std::thread& t : threads_) t.join();
}

PictureStore& PictureStore::Shared() {
  static PictureStore store;
  return store;
}

void PictureStore::Enqueue(Job job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void PictureStore::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // The first job whose file no other worker is busy with; the queue keeps each file's order.
    auto next = queue_.end();
    std::set<std::filesystem::path> skipped;
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
      // With A busy and A, B queued, B is taken and A keeps its place.
      if (!busy_.count(it->path) && !skipped.count(it->path)) {
        next = it;
        break;
      }
      skipped.insert(it->path);
    }
    if (next == queue_.end()) {
      // While stopping, jobs held back by a busy file still count as work, so the worker waits for
      // them.
      if (stopping_ && queue_.empty()) return;
      wake_.wait(lock);
      continue;
    }
    Job job = std::move(*next);
    queue_.erase(next);
    // Marked busy under the same lock that dequeued it, so no other worker can start a job for
    // this path in between.
    busy_.insert(job.path);
    ++running_;
    lock.unlock();
    std::function<void()> delivery = job.work();
    lock.lock();
    busy_.erase(job.path);
    --running_;
    // Queued before idle_ is signalled, so a Poll after Flush finds this result.
    done_.push_back(std::move(delivery));
    // A job of the same file may have waited for this one.
    wake_.notify_all();
    if (queue_.empty() && running_ == 0) idle_.notify_all();
  }
}

void PictureStore::Save(std::filesystem::path path, Image image,
                        std::function<void(const SaveResult&)> done) {
  // std::function needs a copyable callable; sharing the image keeps such copies from duplicating
  // pixels.
  auto picture = std::make_shared<Image>(std::move(image));
  Job job{path, [path, picture, done = std::move(done)]() -> std::function<void()> {
            auto result = std::make_shared<SaveResult>(SaveNow(path, *picture));
            // Frees the pixels here, outside the lock; clear alone would keep the capacity.
            picture->pixels.clear();
            picture->pixels.shrink_to_fit();
            return [result, done] {
              if (done) done(*result);
            };
          }};
  Enqueue(std::move(job));
}

void PictureStore::Load(std::filesystem::path path, LoadOptions options,
                        std::function<void(LoadResult&)> done) {
  Job job{path, [path, options, done = std::move(done)]() -> std::function<void()> {
            auto result = std::make_shared<LoadResult>(LoadNow(path, options));
            return [result, done] {
              if (done) done(*result);
            };
          }};
  Enqueue(std::move(job));
}

int PictureStore::Poll() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    // Callbacks run unlocked, so they may call Save or Load; results finishing meanwhile wait for
    // the next Poll.
    ready.swap(done_);
  }
  for (auto& deliver : ready) deliver();
  return int(ready.size());
}

void PictureStore::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

int PictureStore::pending() const {
  std::lock_guard lock(mutex_);
  return int(queue_.size()) + running_;
}

PictureStore::SaveResult PictureStore::SaveNow(const std::filesystem::path& path, const Image& image) {
  SaveResult result{path, false, {}};
  std::string error;
  std::optional<std::vector<std::uint8_t>> png = EncodePng(image, PngEncodeOptions::Fast(), &error);
  if (!png) {
    result.error = "cannot write " + path.string() + ": " + error;
    return result;
  }
  result.ok = WriteFileAtomic(path, std::span<const std::uint8_t>(*png), &result.error);
  return result;
}

PictureStore::LoadResult PictureStore::LoadNow(const std::filesystem::path& path, const LoadOptions& options) {
  LoadResult result{path, std::nullopt, {}};
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    result.error = "no picture at " + path.string();
    return result;
  }
  if (size > options.maxFileBytes) {
    result.error = "picture " + path.string() + " is " + std::to_string(size) + " bytes, more than a picture can be";
    return result;
  }
  std::optional<std::string> bytes = ReadFile(path, &result.error);
  if (!bytes) return result;
  std::string error;
  std::optional<Image> image = DecodePng(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), options.maxSide, &error);
  if (!image) {
    result.error = "cannot read picture " + path.string() + ": " + error;
    return result;
  }
  bytes.reset();
  // Without a thumbnail size the limit is the picture's own longer side, so Shrink only converts
  // to RGB.
  result.image = Shrink(*image, options.thumbnailSide > 0 ? options.thumbnailSide : std::max(image->width, image->height));
  return result;
}

Image PictureStore::Shrink(const Image& image, int side) {
  if (image.empty() || side <= 0) return {};
  const int longer = std::max(image.width, image.height);
  // 4000x3000 with side 256 gives 256x192; a very thin picture keeps at least one pixel across.
  const int w = longer <= side ? image.width : std::max(1, int(std::int64_t(image.width) * side / longer));
  const int h = longer <= side ? image.height : std::max(1, int(std::int64_t(image.height) * side / longer));
  Image out(w, h, 3);
  const int c = image.channels;
  for (int y = 0; y < h; ++y) {
    // Neighbouring blocks meet without gaps: 5 rows into 2 gives rows 0-1 and 2-4.
    const int y0 = int(std::int64_t(y) * image.height / h), y1 = std::max(y0 + 1, int(std::int64_t(y + 1) * image.height / h));
    for (int x = 0; x < w; ++x) {
      const int x0 = int(std::int64_t(x) * image.width / w), x1 = std::max(x0 + 1, int(std::int64_t(x + 1) * image.width / w));
      std::uint32_t sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* p = image.At(x0, sy);
        // Fewer than three channels repeat the first one; a fourth is ignored.
        for (int sx = x0; sx < x1; ++sx, p += c)
          for (int k = 0; k < 3; ++k) sum[k] += p[c >= 3 ? k : 0];
      }
      const std::uint32_t n = std::uint32_t((y1 - y0) * (x1 - x0));
      std::uint8_t* o = out.At(x, y);
      // Adding n / 2 rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
      for (int k = 0; k < 3; ++k) o[k] = std::uint8_t((sum[k] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace engine
