/*
 * Plays guide lines one at a time. Awake switches them off and ties the group's finish event to
 * the level's next step; OnStepStart then links each line's finish to the start of the following
 * one and begins the first. current_ is -1 before the start and after the group finishes.
 */
#include "game/tailoring/line_cut_step.h"

#include "game/flow/play_journal.h"
#include "game/flow/steps_manager.h"
#include "game/tailoring/cutting_manager.h"
#include "game/tailoring/line_cut_hint.h"
#include "game/tailoring/line_follower.h"

namespace game {

using namespace engine;

void LineCutStep::Awake() {
  Ref<LineCutStep> self(this);
  for (auto& line : lines)
    if (line) line->SetEnabled(false);
  if (CuttingManager* group = cuttingManager.get())
    group->_onFinish.AddListener([self] {
      // A repeated group event must not advance the level a second time.
      if (!self || self->finished_) return;
      self->finished_ = true;
      self->current_ = -1;
      if (auto* steps = StepsManager::instance.get()) steps->NextStep();
    });
}

void LineCutStep::OnStepStart() {
  Step::OnStepStart();
  if (lines.empty()) {
    if (auto* steps = StepsManager::instance.get()) steps->NextStep();
    return;
  }
  // The list is final now (the start callbacks may have trimmed it): each finished line hands
  // over to the next.
  Ref<LineCutStep> self(this);
  for (auto& line : lines)
    if (line) line->_onFinish.AddListener([] { PlayJournal::Verdict("green"); });  // a traced cut is always right
  // With three lines, i takes 0 and 1: the last gets no handover, since the group's event ends the
  // step.
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (LineFollower* line = lines[i].get())
      line->_onFinish.AddListener([self, i] {
        if (!self || i + 1 >= self->lines.size()) return;
        self->current_ = int(i + 1);
        if (LineFollower* next = self->lines[i + 1].get()) self->Begin(*next);
      });
  current_ = 0;
  if (LineFollower* first = lines.front().get()) Begin(*first);
}

void LineCutStep::Begin(LineFollower& line) {
  line.SetEnabled(true);
  if (LineCutHint* h = hint.get()) h->Show(line);
}

LineFollower* LineCutStep::CurrentLine() const {
  if (current_ < 0 || current_ >= int(lines.size())) return nullptr;
  LineFollower* l = lines[size_t(current_)].get();
  // A disabled line counts as none, even while current_ still points at it.
  return l && l->enabled() ? l : nullptr;
}

}  // namespace game
