#pragma once

#include <optional>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "publisher/services.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace publisher {

// The package's consent questions over everything else, taking every pointer while open.
//   FirstLaunch     - a short explanation, "Accept" (personalised ads) and "Only necessary".
//   PrivacySettings - the same with the current choice shown, plus "Close" (no change).
// A choice closes it; the owner reads choice() and stores it.
class ConsentDialog {
 public:
  enum class Kind { FirstLaunch, PrivacySettings };
  enum class Option { Accept, OnlyNecessary, Close };

  // Builds the objects in the current engine (kept across scene loads).
  ConsentDialog(Kind kind, ConsentState current);
  ConsentDialog(const ConsentDialog&) = delete;
  ConsentDialog& operator=(const ConsentDialog&) = delete;

  // Destroys the objects (end of frame) if they still exist; the caller makes sure their engine
  // is the current one.
  void Dispose();

  Kind kind() const { return kind_; }
  bool alive() const { return bool(root_); }
  // Set by the first option clicked: PA, NPA, or nullopt for Close.
  bool answered() const { return answered_; }
  std::optional<ConsentState> choice() const { return choice_; }

  engine::GameObject* root() const { return root_.get(); }
  // Null for Close on the first-launch dialog, which has none.
  engine::Button* button(Option option) const;

 private:
  void Choose(Option option);

  Kind kind_;
  bool answered_ = false;
  std::optional<ConsentState> choice_;
  engine::Ref<engine::GameObject> root_;
  engine::Ref<engine::Button> accept_, necessary_, close_;
  engine::Subscription acceptClicked_, necessaryClicked_, closeClicked_;
};

}  // namespace publisher
