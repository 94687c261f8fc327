#include "app/output_paths.h"

#include <sys/stat.h>

#include <string_view>
#include <system_error>

#include "engine/storage/data_folder_lock.h"
#include "engine/storage/file_util.h"
#include "engine/storage/key_value_store.h"
#include "publisher/local/local_services.h"

namespace app {
namespace {

// Names of the data folder's files the game owns. The store's prefix also covers its -wal,
// -shm and -journal and the copies of damaged stores.
bool IsOwnedName(std::string_view name) {
  if (name.starts_with(engine::KeyValueStore::kFileName)) return true;
  for (std::string_view owned : {std::string_view(publisher::LocalServices::kAnalyticsFileName),
                                 std::string_view(publisher::LocalServices::kConsentFileName),
                                 std::string_view(publisher::LocalServices::kSettingsFileName),
                                 engine::DataFolderLock::kFileName})
    if (name == owned) return true;
  return engine::IsAtomicWriteTempName(name);
}

}  // namespace

std::string CheckOutputPath(const std::filesystem::path& output,
                            const std::filesystem::path& dataFolder) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::weakly_canonical(dataFolder, ec);
  const std::filesystem::path target = std::filesystem::weakly_canonical(output, ec);
  const std::string refused = "refusing to write " + output.string() + ": ";
  if (!ec && target.parent_path() == folder && IsOwnedName(target.filename().string()))
    return refused + "it is " + target.filename().string() +
           ", which the game keeps its saved data in; choose a file outside " + folder.string();

  // The same file under another name (a hard link, a link the canonical form did not see).
  struct stat out {};
  if (::stat(output.c_str(), &out) != 0) return {};
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!IsOwnedName(name)) continue;
    struct stat owned {};
    if (::stat(entry.path().c_str(), &owned) == 0 && owned.st_dev == out.st_dev &&
        owned.st_ino == out.st_ino)
      return refused + "it is the same file as " + entry.path().string() +
             ", which holds the game's saved data";
  }
  return {};
}

}  // namespace app
