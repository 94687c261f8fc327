/*
 * Keeps the consent answer on disk as one JSON object and treats whatever can't be read as no
 * answer. Load goes from text to JSON to a state name to the enum and logs where it gives up,
 * except when no file is found. Save writes the same shape through the same names, so the two must
 * change together.
 */
#include "publisher/local/consent_store.h"

#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/file_util.h"
#include "engine/storage/json.h"
#include "publisher/local/local_services_config.h"

namespace publisher {

std::optional<ConsentState> ConsentStore::Load() const {
  std::error_code ec;
  // With an error_code the check doesn't throw; if it fails, the result is false and counts as no
  // answer.
  if (!std::filesystem::exists(file_, ec)) return std::nullopt;
  std::string error;
  std::optional<std::string> text =
      engine::ReadFile(file_, &error, LocalServicesConfig::kMaxSettingsFileBytes);
  if (!text) {
    engine::Log("consent: can't read " + file_.string() + " (" + error + "); asking again");
    return std::nullopt;
  }
  std::optional<engine::Json> json = engine::ParseJson(*text, &error);
  std::optional<ConsentState> state;
  if (json && json->is_object() && json->contains("state") && (*json)["state"].is_string())
    state = ParseConsentStateName((*json)["state"].get<std::string>());
  // "UNKNOWN" parses as a valid name but answers nothing, so it is handled like damage.
  if (!state || *state == ConsentState::UNKNOWN) {
    engine::Log("consent: " + file_.string() + " is damaged (" +
                (json ? std::string("no valid \"state\"") : error) + "); asking again");
    return std::nullopt;
  }
  return state;
}

bool ConsentStore::Save(ConsentState state) const {
  engine::Json json = engine::Json::object();
  json["state"] = ConsentStateName(state);
  std::string error;
  if (!engine::WriteFileAtomic(file_, engine::DumpJson(json) + "\n", &error)) {
    engine::Log("consent: can't save the answer to " + file_.string() + " (" + error +
                "); it holds for this run only");
    return false;
  }
  return true;
}

}  // namespace publisher
