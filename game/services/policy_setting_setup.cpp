/*
 * Chooses which privacy controls the settings menu shows and opens the pages behind them. The
 * consent state picks either the button for the publisher's own settings or the pair of links. A
 * link click fetches its address from the publisher services and passes it through one check
 * before the replaceable opener receives it.
 */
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
  // Asked once so the three buttons agree: NPA or PA shows the settings button and hides both
  // links, and other states do the reverse.
  const bool settings = ShouldShowPrivacySettings();
  engine::Log(settings ? "True" : "False");
  if (auto* b = PrivacySettingButton.get()) b->SetActive(settings);
  if (auto* b = PrivacyPolicyButton.get()) b->SetActive(!settings);
  if (auto* b = TermsOfUseButton.get()) b->SetActive(!settings);
}

void PolicySettingSetup::PrivacySettingsButtonClick() { publisher::Services::Get().ShowPrivacySettings(); }

PolicySettingSetup::Opener& PolicySettingSetup::opener() {
  // Built on the first call and returned by reference, so assigning to the result replaces the
  // opener for later clicks.
  static Opener open = [](std::string_view url) { return engine::Application::OpenURL(url); };
  return open;
}

void PolicySettingSetup::OpenPage(const std::string& url, const char* what) {
  if (url.empty()) {
    engine::Log(std::string("No ") + what + " page is configured");
    return;
  }
  // The address comes from settings; anything but a plain https address is refused rather than
  // handed to the system opener. Only its start is shown, in case it is something pasted.
  if (url.rfind("https://", 0) != 0 || !engine::Application::IsOpenableURL(url)) {
    engine::Log(std::string("Not opening the ") + what + " page " + url.substr(0, 80) +
                ": only https addresses are opened");
    return;
  }
  // Calling an empty std::function throws, so a cleared opener makes the click do nothing.
  if (opener()) opener()(url);
}

void PolicySettingSetup::PrivacyPolicyButtonClick() {
  OpenPage(publisher::Services::Get().PrivacyPolicyUrl(), "privacy policy");
}
void PolicySettingSetup::TermsOfUseButtonClick() {
  OpenPage(publisher::Services::Get().TermsOfUseUrl(), "terms of use");
}
void PolicySettingSetup::ShowRateUsOnButtonClick() { engine::Log("00"); }

}  // namespace game
