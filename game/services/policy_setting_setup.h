#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// The settings menu's privacy buttons: the package's own privacy settings when the player gave
// a consent answer that can be changed there, otherwise links to the policy and the terms.
class PolicySettingSetup : public engine::Component {
 public:
  engine::Ref<engine::GameObject> PrivacySettingButton, PrivacyPolicyButton, TermsOfUseButton;
  // The publisher's pages; only https addresses are opened.
  std::string privacyPolicyUrl;
  std::string termsOfUseUrl;

  bool ShouldShowPrivacySettings() const;
  void OpenSettingPopUp();
  void PrivacySettingsButtonClick();
  void PrivacyPolicyButtonClick();
  void TermsOfUseButtonClick();
  void ShowRateUsOnButtonClick();

 private:
  static void OpenPage(const std::string& url);
};

}  // namespace game
