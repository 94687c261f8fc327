/*
 * Forwards level and mission milestones to the publisher services, packing each one's numbers into
 * event parameters. The first instance to wake claims the static reference and survives scene
 * loads, and the reporting methods keep no state of their own. Missions are reported with a name
 * built from the level number, while optional levels go out as custom events that carry ids.
 */
#include "game/services/mission_analytics.h"

#include "engine/core/objects.h"
#include "publisher/services.h"

namespace game {

using publisher::EventParams;
using publisher::Services;

void MissionAnalytics::Awake() {
  // A later copy leaves before the setup and the banner request, so the first instance stays the
  // registered one.
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  Services::Get().Setup();
  Services::Get().ShowBanner();
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void MissionAnalytics::Start() { Services::Get().Setup(); }

void MissionAnalytics::LevelUp(int level) {
  Services::Get().LevelUp(level, EventParams{{"level", level}});
}

void MissionAnalytics::MissionStarted(int level) {
  Services::Get().MissionStarted(level, EventParams{{"missionName", "Level " + std::to_string(level)}});
}

void MissionAnalytics::MissionCompleted(int level) {
  // Level 3 goes out as "Level 3 completed"; unlike the start event, the number travels only
  // inside that name.
  Services::Get().MissionComplete(
      EventParams{{"missionName", "Level " + std::to_string(level) + " completed"}});
}

void MissionAnalytics::MissionFailed(int level) {
  Services::Get().MissionFailed(
      EventParams{{"missionName", "Level " + std::to_string(level) + " failed"}});
}

void MissionAnalytics::optionalMissionStart(int level, int lastMissionID, const std::string& levelName) {
  Services::Get().LogEvent(publisher::kAnalyticsTarget, "optionalMissionStarted",
                           EventParams{{"lastMissionID", lastMissionID},
                                       {"optionalLevelID", level},
                                       {"optionalLevelName", levelName}});
}

void MissionAnalytics::optionalLevelComplete(int level, int lastMissionID,
                                             const std::string& levelName) {
  Services::Get().LogEvent(publisher::kAnalyticsTarget, "optionalLevelCompleted",
                           EventParams{{"lastMissionID", lastMissionID},
                                       {"optionalLevelID", level},
                                       {"optionalLevelName", levelName}});
}

}  // namespace game
