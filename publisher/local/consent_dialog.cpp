/*
 * Shows the privacy question, or the settings version of it, and records the player's answer. The
 * constructor builds the panel and subscribes each button to Choose, which keeps the first answer
 * and ignores later clicks. Nothing here closes the dialog or saves the choice: the owner reads
 * the result and calls Dispose.
 */
#include "publisher/local/consent_dialog.h"

#include "engine/core/objects.h"
#include "engine/ui/sprites.h"
#include "publisher/local/overlay_ui.h"

namespace publisher {

using namespace engine;

namespace {

constexpr Color kInk{0.14f, 0.12f, 0.19f, 1.0f};
constexpr Color kPaper{1.0f, 0.98f, 0.95f, 1.0f};
constexpr Color kAccent{0.35f, 0.30f, 0.80f, 1.0f};
constexpr Color kSoft{0.90f, 0.88f, 0.96f, 1.0f};

// Wording for the "Current choice" line, which only the settings version shows.
const char* ChoiceText(ConsentState state) {
  switch (state) {
    case ConsentState::PA:
      return "Personalised ads";
    case ConsentState::NPA:
      return "Only necessary";
    case ConsentState::UA:
      return "Not personalised (age)";
    case ConsentState::NE:
      return "Not asked in your region";
    case ConsentState::UNKNOWN:
      return "Not chosen yet";
  }
  // Reached only by a value outside the listed states; it reads the same as UNKNOWN.
  return "Not chosen yet";
}

}  // namespace

ConsentDialog::ConsentDialog(Kind kind, ConsentState current) : kind_(kind) {
  const bool settings = kind == Kind::PrivacySettings;
  Canvas& canvas = ui::MakeCanvas(settings ? "Privacy Settings" : "Consent", ui::kDialogOrder);
  Transform& root = canvas.transform();
  root_ = &canvas.gameObject();

  // The scrim covers the whole canvas but is partly transparent, so the game stays visible,
  // dimmed, behind the panel.
  ui::AddImage(ui::MakeStretched("Scrim", root), nullptr, Color(0.05f, 0.04f, 0.08f, 0.62f));
  RectTransform& panel =
      ui::MakeRect("Panel", root, {0.5f, 0.5f}, {0, 0}, {940, settings ? 1150.0f : 930.0f});
  ui::AddImage(panel, Sprites::RoundedRect(56), kPaper);

  ui::AddText(ui::MakeRect("Title", panel, {0.5f, 1.0f}, {0, -60}, {840, 100}),
              settings ? "Privacy settings" : "Your privacy", 64, kInk, TextAnchor::MiddleCenter,
              true);
  ui::AddText(ui::MakeRect("Body", panel, {0.5f, 1.0f}, {0, -190}, {820, 290}),
              "We and our ad partners use data from this device to show ads and to see how the "
              "game is played. Choose whether ads may be picked for you. You can change this at "
              "any time in Settings.",
              40, Color(0.30f, 0.28f, 0.36f), TextAnchor::UpperLeft);
  if (settings)
    ui::AddText(ui::MakeRect("Current", panel, {0.5f, 1.0f}, {0, -500}, {820, 70}),
                std::string("Current choice: <b>") + ChoiceText(current) + "</b>", 40, kInk,
                TextAnchor::MiddleLeft);

  // From the bottom: Close (settings only), then "Only necessary", then "Accept".
  const float firstRow = settings ? 220.0f : 90.0f;
  // The rows are 170 apart and 140 high, which leaves a gap of 30. In settings "Only necessary"
  // sits at 220 and "Accept" at 390, above the Close button at 70; without Close they move down to
  // 90 and 260.
  Button& accept = ui::MakeButton("Accept", panel, {0.5f, 0.0f}, {0, firstRow + 170}, {760, 140},
                                  "Accept", kAccent, Color::white(), 52);
  Button& necessary = ui::MakeButton("Only necessary", panel, {0.5f, 0.0f}, {0, firstRow},
                                     {760, 140}, "Only necessary", kSoft, kAccent, 52);
  accept_ = &accept;
  necessary_ = &necessary;
  // The handlers capture this, so the dialog must stay at the same address while they are
  // subscribed.
  acceptClicked_ = accept.onClick.Subscribe([this] { Choose(Option::Accept); });
  necessaryClicked_ = necessary.onClick.Subscribe([this] { Choose(Option::OnlyNecessary); });
  // The first-time question has no Close button, so it can't be left without choosing; close_ then
  // stays empty.
  if (settings) {
    Button& close = ui::MakeButton("Close", panel, {0.5f, 0.0f}, {0, 70}, {420, 120}, "Close",
                                   Color(0, 0, 0, 0), Color(0.40f, 0.38f, 0.46f), 46);
    close_ = &close;
    closeClicked_ = close.onClick.Subscribe([this] { Choose(Option::Close); });
  }
}

// The first click wins: if Accept and then "Only necessary" are clicked before the dialog goes
// away, the choice stays PA. Close marks the dialog as answered but leaves choice_ untouched, so a
// reader must tell that case from a new choice.
void ConsentDialog::Choose(Option option) {
  if (answered_) return;
  answered_ = true;
  if (option == Option::Accept) choice_ = ConsentState::PA;
  if (option == Option::OnlyNecessary) choice_ = ConsentState::NPA;
}

// Gives null for a button that was not built, such as Close in the first-time question, or that
// has since been destroyed.
Button* ConsentDialog::button(Option option) const {
  switch (option) {
    case Option::Accept:
      return accept_.get();
    case Option::OnlyNecessary:
      return necessary_.get();
    case Option::Close:
      return close_.get();
  }
  return nullptr;
}

// Unsubscribes before destroying, so that no click can reach Choose through a button on its way
// out. After root_ is reset, another call finds nothing to destroy.
void ConsentDialog::Dispose() {
  acceptClicked_.Reset();
  necessaryClicked_.Reset();
  closeClicked_.Reset();
  if (GameObject* go = root_.get())
    if (!go->isDestroying()) Destroy(*go);
  root_.reset();
}

}  // namespace publisher
