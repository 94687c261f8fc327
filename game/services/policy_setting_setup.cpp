#include "game/services/policy_setting_setup.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "publisher/services.h"

namespace game {

using publisher::ConsentState;

bool PolicySettingSetup::ShouldShowPrivacySettings() const {
  const ConsentState s = publisher::Services::Get().GetConsentState();
  return s == ConsentState::NPA || s == ConsentState::PA;
}

void PolicySettingSetup::OpenSettingPopUp() {
  const bool settings = ShouldShowPrivacySettings();
  engine::Log(settings ? "True" : "False");
  if (auto* b = PrivacySettingButton.get()) b->SetActive(settings);
  if (auto* b = PrivacyPolicyButton.get()) b->SetActive(!settings);
  if (auto* b = TermsOfUseButton.get()) b->SetActive(!settings);
}

void PolicySettingSetup::PrivacySettingsButtonClick() { publisher::Services::Get().ShowPrivacySettings(); }

void PolicySettingSetup::OpenPage(const std::string& url) {
  // Pages come from settings; anything but a plain https address is refused rather than
  // handed to the system opener.
  if (url.rfind("https://", 0) != 0 || !engine::Application::IsOpenableURL(url)) {
    engine::Log("Not opening '" + url + "': only https pages are opened");
    return;
  }
  engine::Application::OpenURL(url);
}

void PolicySettingSetup::PrivacyPolicyButtonClick() { OpenPage(privacyPolicyUrl); }
void PolicySettingSetup::TermsOfUseButtonClick() { OpenPage(termsOfUseUrl); }
void PolicySettingSetup::ShowRateUsOnButtonClick() { engine::Log("00"); }

}  // namespace game
