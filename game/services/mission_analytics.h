#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

// Turns the day's milestones into the publisher's progression and analytics events. One lives
// for the whole run; a copy made by a later scene load removes itself.
class MissionAnalytics : public engine::Component {
 public:
  static inline engine::Ref<MissionAnalytics> instance;

  void LevelUp(int level);
  void MissionStarted(int level);
  void MissionCompleted(int level);
  void MissionFailed(int level);
  void optionalMissionStart(int level, int lastMissionID, const std::string& levelName);
  void optionalLevelComplete(int level, int lastMissionID, const std::string& levelName);

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
