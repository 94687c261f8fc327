#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace game {
class PolicySettingSetup;
class ToggleHapticButton;
class ToggleMuteButton;
class UIController;
}  // namespace game

namespace content {

// The game scene's menu: the bar along the top (pause, settings, balance), the pause and
// settings panels it opens, and the template of the "no ad available" notice.
struct MenuUI {
  engine::Ref<game::UIController> controller;
  engine::Ref<engine::GameObject> menuBar;
  engine::Ref<engine::Button> pauseButton, settingsButton;
  engine::Ref<engine::Text> balanceText;

  engine::Ref<engine::GameObject> pausePanel;
  engine::Ref<engine::Button> pauseResumeButton;

  engine::Ref<engine::GameObject> settingsPanel;
  engine::Ref<engine::Button> muteButton, vibrationButton;
  engine::Ref<game::ToggleMuteButton> mute;
  engine::Ref<game::ToggleHapticButton> vibration;
  engine::Ref<game::PolicySettingSetup> policy;
  engine::Ref<engine::Button> privacySettingsButton, privacyPolicyButton, termsOfUseButton;
  engine::Ref<engine::Button> settingsCloseButton;

  // Shown by every rewarded offer that finds no ad ready; its OK button removes the whole copy.
  engine::Template noAdsCanvas;
};

// Builds the bar under `ui` (the game scene's screen canvas), the panels on a canvas of their own
// at the root and the UI controller on its own object at the root. The controller's `Game` is left for the caller; unset, it takes the game
// manager's object.
MenuUI BuildMenuUI(engine::Canvas& ui);

// The no-ads notice on its own canvas, above the game's screens.
engine::Template NoAdsTemplate();

// Opens the settings panel as its button does: a light haptic, the panel with the privacy
// buttons of the current consent state, and the pause once it has opened.
void OpenSettings(const MenuUI& menu);

}  // namespace content
