#pragma once

#include <string>

#include "engine/storage/json.h"

namespace game {

// What was played in this run, one record per level: the day, the catalogue entry, every step
// that started with the verdicts it showed, and whatever a subsystem adds before the level ends
// ("balance", "paid", ...). Each step also gets its length in seconds on the engine's unscaled
// clock ("seconds"), closed when the next step starts or the level ends. The run report writes it out; the game never reads it back, so it is
// run state, not saved state, and it outlives scene reloads on purpose.
class PlayJournal {
 public:
  // Opens the record of a level that was just spawned; a record still open is closed first.
  static void BeginDay(int day, int level, bool vip);
  // A step of the open level started (the thrift shop's steps come before any level and are
  // not recorded); a hands-on step also names its kind (hands_on.h).
  static void StepStarted(const std::string& stepName, const std::string& kind = {});
  // A verdict ("green", "yellow", "red", ...) shown during the step that is running.
  static void Verdict(const std::string& zone);
  // Sets a field of the open level's record; later calls replace earlier ones.
  static void SetField(const std::string& key, engine::Json value);
  // Sets a field of the next level's record: something done on the thrift screen before the
  // level was picked (a visit to the shop). Later calls replace earlier ones.
  static void SetFieldOfNextDay(const std::string& key, engine::Json value);
  // Closes the open level's record with the wrong-result count at its end.
  static void EndDay(int wrong);

  // The record of the level being played, or null between levels.
  static const engine::Json* OpenDay();

  // Every closed record in the order the levels were played.
  static const engine::Json& Days();
  // Forgets everything (tests, or a new run).
  static void Clear();

 private:
  static engine::Json& Open();
};

}  // namespace game
