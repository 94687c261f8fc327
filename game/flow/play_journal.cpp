/*
 * Keeps the run's play records in function-local statics: the closed days, the day being played,
 * and fields waiting for the next day. BeginDay opens a record, the step and verdict calls fill
 * it, and EndDay moves it to the closed list. Calls that write to the open day do nothing when
 * there is none.
 */
#include "game/flow/play_journal.h"

#include <cmath>
#include <optional>

#include "engine/core/time.h"

namespace game {

namespace {
engine::Json& Closed() {
  static engine::Json days = engine::Json::array();
  return days;
}
std::optional<engine::Json>& Current() {
  static std::optional<engine::Json> day;
  return day;
}
engine::Json& BeforeNextDay() {
  static engine::Json fields = engine::Json::object();
  return fields;
}
// When the open level's last step started, on the unscaled clock.
double& StepStartedAt() {
  static double at = 0.0;
  return at;
}
// Closes the running step's length, if a step runs.
void CloseStep(engine::Json& record) {
  engine::Json& steps = record["steps"];
  // An existing "seconds" marks a step as closed, so its length is never overwritten.
  if (steps.empty() || steps.back().contains("seconds")) return;
  const double seconds = engine::Time::unscaledTimeAsDouble - StepStartedAt();
  // Clamped at zero and rounded to hundredths: 3.14159 becomes 314.159, then 314, then 3.14.
  steps.back()["seconds"] = std::round(std::max(0.0, seconds) * 100.0) / 100.0;
}
}  // namespace

// Dereferences the optional unchecked, so callers must test Current() first.
engine::Json& PlayJournal::Open() { return *Current(); }

void PlayJournal::BeginDay(int day, int level, bool vip) {
  if (Current()) EndDay(Current()->value("wrong", 0));
  engine::Json record;
  record["day"] = day;
  record["level"] = level;
  record["vip"] = vip;
  record["steps"] = engine::Json::array();
  record["wrong"] = 0;
  // Copied after the defaults, so a waiting field replaces a default of the same name. The store
  // is then emptied, so the fields reach one record only.
  for (auto& [key, value] : BeforeNextDay().items()) record[key] = value;
  BeforeNextDay() = engine::Json::object();
  Current() = std::move(record);
}

void PlayJournal::StepStarted(const std::string& stepName, const std::string& kind) {
  if (!Current()) return;
  engine::Json step{{"name", stepName}};
  if (!kind.empty()) step["kind"] = kind;
  step["verdicts"] = engine::Json::array();
  // Must run before the push and the new start time, because it closes the last step in the list
  // using the old start.
  CloseStep(Open());
  Open()["steps"].push_back(std::move(step));
  StepStartedAt() = engine::Time::unscaledTimeAsDouble;
}

void PlayJournal::Verdict(const std::string& zone) {
  if (!Current()) return;
  engine::Json& steps = Open()["steps"];
  // A verdict before any step (it should not happen) still lands in the record.
  if (steps.empty()) steps.push_back({{"name", ""}, {"verdicts", engine::Json::array()}});
  steps.back()["verdicts"].push_back(zone);
}

void PlayJournal::SetField(const std::string& key, engine::Json value) {
  if (!Current()) return;
  Open()[key] = std::move(value);
}

void PlayJournal::SetFieldOfNextDay(const std::string& key, engine::Json value) {
  BeforeNextDay()[key] = std::move(value);
}

void PlayJournal::EndDay(int wrong) {
  if (!Current()) return;
  Open()["wrong"] = wrong;
  CloseStep(Open());
  Closed().push_back(std::move(*Current()));
  // Moving the value out leaves the optional engaged; the reset is what makes OpenDay return null.
  Current().reset();
}

// The pointer refers to the stored record itself, so don't keep it past EndDay, BeginDay or Clear.
const engine::Json* PlayJournal::OpenDay() { return Current() ? &*Current() : nullptr; }

const engine::Json& PlayJournal::Days() { return Closed(); }

void PlayJournal::Clear() {
  Closed() = engine::Json::array();
  Current().reset();
  BeforeNextDay() = engine::Json::object();
}

}  // namespace game
