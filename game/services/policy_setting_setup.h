#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// The settings menu's privacy buttons: the package's own privacy settings when the player gave
// a consent answer that can be changed there, otherwise links to the policy and the terms.
class PolicySettingSetup : public engine::Component {
 public:
  engine::Ref<engine::GameObject> PrivacySettingButton, PrivacyPolicyButton, TermsOfUseButton;

  // Hands an address to the system (the platform's opener, no shell, by default). Tests swap it
  // so nothing starts a browser.
  using Opener = std::function<bool(std::string_view)>;
  static Opener& opener();

  bool ShouldShowPrivacySettings() const;
  void OpenSettingPopUp();
  void PrivacySettingsButtonClick();
  void PrivacyPolicyButtonClick();
  void TermsOfUseButtonClick();
  void ShowRateUsOnButtonClick();

 private:
  // The publisher's page (what `what` names in log lines), opened only when it is a configured
  // https address.
  static void OpenPage(const std::string& url, const char* what);
};

}  // namespace game
