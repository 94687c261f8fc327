/*
 * Holds one process-wide folder path, built empty on first use; a reference from Path sees later
 * Use calls.
 */
#include "engine/storage/persistent_data.h"

namespace engine {
namespace {
std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}
}  // namespace

const std::filesystem::path& PersistentData::Path() { return Folder(); }
void PersistentData::Use(std::filesystem::path folder) { Folder() = std::move(folder); }

}  // namespace engine
