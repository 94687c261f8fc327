// The thrift shop's intro step, the keeper's speech bubble and the typewriter.

#include <gtest/gtest.h>


#include "engine/anim/animator.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/economy/coin_text.h"
#include "game/economy/payout.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/step.h"
#include "game/flow/steps_manager.h"
#include "game/thriftshop/dialogue_manager.h"
#include "game/thriftshop/dialouge_checking.h"
#include "game/thriftshop/new_intro.h"

using namespace engine;
using namespace game;

namespace {

// Stands in for the step after the intro. It counts its starts instead of setting a flag, so that
// moving on twice can be told from moving on once.
struct NextStep : Step {
  int starts = 0;
  void OnStepStart() override {
    Step::OnStepStart();
    ++starts;
  }
};

// A sequencer with the intro and one step after it; the intro's button with its label under the
// second child, the dialogue box, the hider and the price text.
class NewIntroTest : public ::testing::Test {
 protected:
  // Children of the step parent are the steps in order: the intro is index 0 and NextStep index 1.
  // Canvas, button and dialogue box start hidden, so a test that finds one active knows that the
  // intro showed it.
  void SetUp() override {
    gm = &GameObject::Create("GameManager").AddComponent<GameManager>();
    // Day 5, with two VIP pictures taken on earlier days besides the four regular ones.
    gm->currentLevelIndex = 4;
    gm->photoCount = 6;
    GameObject& seq = GameObject::Create("Sequencer");
    steps = &seq.AddComponent<StepsManager>();
    GameObject& parent = GameObject::Create("Steps", &seq.transform());
    steps->stepParent = parent;
    GameObject& introObject = GameObject::Create("NewIntro", &parent.transform());
    intro = &introObject.AddComponent<NewIntro>();
    next = &GameObject::Create("ClotheSelection", &parent.transform()).AddComponent<NextStep>();

    GameObject& canvas = ui::MakeCanvas("IntroCanvas", nullptr).gameObject();
    canvas.SetActive(false);
    intro->introCanvas = canvas;
    GameObject& button = GameObject::Create("DayButton", &canvas.transform());
    // Takes the first child place so that the label becomes the second child, where the intro
    // looks for it.
    GameObject::Create("Icon", &button.transform());
    label = &ui::AddText(ui::MakeStretched("Label", button.transform()), "", 40, Color::white());
    dayButton = &button.AddComponent<Button>();
    button.SetActive(false);
    intro->nextButton = button;
    intro->dialogueBox = GameObject::Create("DialogueBox", &canvas.transform());
    intro->dialogueBox->SetActive(false);
    intro->hider = GameObject::Create("Hider");
    price = &ui::AddText(ui::MakeStretched("Price", canvas.transform()), "", 40, Color::white());
    intro->numberText = *price;
    intro->targetPictureAnim = canvas.AddComponent<Animator>();
    intro->charHeadAnim = GameObject::Create("Head").AddComponent<Animator>();
    // Comes last because it starts the intro, which needs the references set above. The times in
    // the tests count from here.
    steps->StartLevel();
  }
  void TapOutsideUi() { runner.Tap({20, 20}); }

  HeadlessRunner runner;
  GameManager* gm = nullptr;
  StepsManager* steps = nullptr;
  NewIntro* intro = nullptr;
  NextStep* next = nullptr;
  Text* label = nullptr;
  Text* price = nullptr;
  Button* dayButton = nullptr;
};

TEST_F(NewIntroTest, TheOrderShowsWhatAGoodResultPaysOnEveryVisit) {
  // Before a garment is picked no level runs: the order is the default level's.
  const std::string pay = CoinText(LevelPay(kDefaultCoinsAfterWinning, true, false));
  // The literal pins the amount itself; comparing only with the computed string would miss a
  // change in the pay formula or the default.
  EXPECT_EQ(pay, "3,000");
  // Repeated visits would expose an offer that varies from one start to the next or adds up over
  // them.
  for (int i = 0; i < 20; ++i) {
    intro->OnStepStart();
    ASSERT_EQ(price->text, pay) << "visit " << i;
  }
  EXPECT_TRUE(intro->charHeadAnim->WasTriggered("smile"));
  // A level worth more coins offers more.
  GameObject::Create("Level").AddComponent<LevelManager>().coinsAfterWinning = 150;
  // The intro is not told about the new level manager; it has to find it when the step starts.
  // Here 150 coins become 4,500, a factor of 30.
  intro->OnStepStart();
  EXPECT_EQ(price->text, "4,500");
}

// Samples the intro between its events: nothing at 0.4 s, the dialogue by 0.6 s and the button by
// 1.1 s. A tap counts only once the button is up, which is why the one at 0.4 s leaves the next
// step unstarted.
TEST_F(NewIntroTest, DialogueThenDayButtonThenATapMovesOn) {
  runner.RunFor(0.4f);
  EXPECT_TRUE(intro->introCanvas->activeSelf());
  EXPECT_FALSE(intro->dialogueBox->activeSelf());
  EXPECT_FALSE(intro->nextButton->activeSelf());
  TapOutsideUi();  // too early: no button yet
  EXPECT_EQ(next->starts, 0);
  runner.RunFor(0.2f);
  EXPECT_TRUE(intro->dialogueBox->activeSelf());
  runner.RunFor(0.5f);
  EXPECT_TRUE(intro->nextButton->activeSelf());
  EXPECT_TRUE(intro->canClick);
  // The index is zero-based, so 4 reads as Day 5. SetUp's photo count of 6 is there to give a
  // different number if it were used instead.
  EXPECT_EQ(label->text, "Day 5") << "the day index, as the level's intro shows it, not the pictures taken";
  TapOutsideUi();
  EXPECT_EQ(next->starts, 1);
  EXPECT_TRUE(intro->targetPictureAnim->WasTriggered("out"));
  EXPECT_FALSE(intro->nextButton->activeSelf());
}

// No frame runs between the three calls, so the intro has to remember by itself that it has
// already moved on. An unguarded repeat would start the next step again or push the sequencer past
// index 1.
TEST_F(NewIntroTest, ButtonAndTapInOneFrameMoveOnOnce) {
  runner.RunFor(1.1f);
  intro->clickTrue();
  intro->StartGame(false);
  intro->StartGame(false);
  EXPECT_EQ(next->starts, 1);
  EXPECT_EQ(steps->currentStepIndex, 1);
}

TEST_F(NewIntroTest, DayButtonMovesOnAndHidesWhatItShowed) {
  runner.RunFor(1.1f);
  dayButton->Press();
  EXPECT_TRUE(intro->clicked);
  // Checked without running a frame: the press starts the next step synchronously. The intro's own
  // object is checked only after the following frame.
  EXPECT_EQ(next->starts, 1);
  runner.Step();
  EXPECT_FALSE(intro->gameObject().activeSelf());  // the sequencer moved on
}

TEST_F(NewIntroTest, SkippingLeavesOutThePictureExit) {
  // The true argument means skipping. It works straight after the start, before any of the intro's
  // waits have passed, and leaves out the exit animation that a normal tap triggers.
  intro->StartGame(true);
  EXPECT_EQ(next->starts, 1);
  EXPECT_FALSE(intro->targetPictureAnim->WasTriggered("out"));
}

// The flag is set after SetUp has already started the intro, so it must be read while the intro
// runs, not only at its start. Two seconds is well past the 1.1 s in which the button normally
// appears, and once the flag is cleared that same span is enough again.
TEST_F(NewIntroTest, CharacterChangeKeepsTheButtonAndDialogueHidden) {
  gm->isOnChangeCharacter = true;
  runner.RunFor(2.0f);
  EXPECT_FALSE(intro->nextButton->activeSelf());
  EXPECT_FALSE(intro->dialogueBox->activeSelf());
  EXPECT_FALSE(intro->hider->activeSelf());
  gm->isOnChangeCharacter = false;
  runner.RunFor(1.1f);
  EXPECT_TRUE(intro->nextButton->activeSelf());
  EXPECT_TRUE(intro->hider->activeSelf());
}

class DialogueManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short frames keep the overshoot of a typing interval small against the 0.05 s margins used
    // below.
    runner.SetFrameTime(0.01f);
    text = &ui::AddText(ui::MakeStretched("Bubble", ui::MakeCanvas("C", nullptr).transform()), "old", 40,
                        Color::white());
    typer = &GameObject::Create("Typer").AddComponent<DialogueManager>();
    typer->dialogueText = *text;
  }
  HeadlessRunner runner;
  Text* text = nullptr;
  DialogueManager* typer = nullptr;
};

// One typer runs all the lines in turn, so each case also checks that a new line clears
// doneSpeaking and replaces the text left by the previous one.
TEST_F(DialogueManagerTest, TypesOneCharacterPerIntervalThenWaitsAndFinishes) {
  struct Case {
    std::string line;
    float after;
    // Given by hand because the string's size counts bytes: in UTF-8, Café is 5 bytes but 4
    // characters.
    int characters;
  };
  for (const Case& c : {Case{"Hello", 0.3f, 5}, Case{"", 0.5f, 0}, Case{"Café", 0.0f, 4}}) {
    SCOPED_TRACE(c.line);
    int ended = 0;
    typer->PopulateSpeechBubble(c.line, c.after, nullptr, [&] { ++ended; });
    // A line ends one full interval after its last character, plus the extra wait. Café shows its
    // fourth character after three intervals but finishes after four.
    const float total = c.characters * typer->speechInterval + c.after;
    if (c.characters > 0) {
      // Taking one byte is enough because these lines begin with an ASCII letter; a line starting
      // with ñ would be cut in half.
      EXPECT_EQ(text->text, c.line.substr(0, 1));  // the first at once
    }
    runner.RunFor(total - 0.05f);
    EXPECT_FALSE(typer->doneSpeaking);
    EXPECT_EQ(ended, 0);
    runner.RunFor(0.1f);
    EXPECT_TRUE(typer->doneSpeaking);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(text->text, c.line);
  }
}

// The expected text fits an interval of about 0.1 s: letters at 0, 0.1 and 0.2 s make three by
// 0.25 s. In the second line each letter takes two bytes, so typing by bytes would leave a broken
// character on screen.
TEST_F(DialogueManagerTest, HalfwayTextHasWholeCharacters) {
  typer->PopulateSpeechBubble("abcdef", 0.0f);
  runner.RunFor(0.25f);
  EXPECT_EQ(text->text, "abc");
  typer->PopulateSpeechBubble("ñé", 0.0f);
  runner.RunFor(0.05f);
  EXPECT_EQ(text->text, "ñ");
}

// The second line goes to a label passed for that call, which takes the place of dialogueText. The
// first label keeps the two letters it had at 0.15 s, and the callback of the interrupted line
// must not run, even though the following second would have been enough to finish it.
TEST_F(DialogueManagerTest, NewLineCutsOffTheOldOne) {
  int firstEnded = 0;
  typer->PopulateSpeechBubble("aaaaaa", 0.0f, nullptr, [&] { ++firstEnded; });
  runner.RunFor(0.15f);
  Text& other = ui::AddText(ui::MakeStretched("Other", text->transform()), "", 40, Color::white());
  typer->PopulateSpeechBubble("bb", 0.0f, &other);
  runner.RunFor(1.0f);
  EXPECT_EQ(other.text, "bb");
  EXPECT_EQ(text->text, "aa");
  EXPECT_EQ(firstEnded, 0);
  EXPECT_EQ(DialogueManager::Instance.get(), typer);
}

TEST(DialougeCheckingTest, BubbleAppearsAfterTheDelayEveryTimeItIsEnabled) {
  HeadlessRunner runner;
  Text& line = ui::AddText(ui::MakeStretched("Line", ui::MakeCanvas("C", nullptr).transform()), "", 40,
                           Color::white());
  auto& typer = GameObject::Create("Typer").AddComponent<DialogueManager>();
  typer.dialogueText = line;
  GameObject& bubble = GameObject::Create("Bubble");
  GameObject& keeper = GameObject::Create("Keeper");
  // Kept inactive while the component is added and filled in, so that enabling it below finds the
  // bubble and the sentences already set.
  keeper.SetActive(false);
  auto& checking = keeper.AddComponent<DialougeChecking>();
  checking.DialogueUI = bubble;
  checking.sentences = {"Hi!"};
  keeper.SetActive(true);
  // A new object starts active, so enabling the keeper is what hid the bubble.
  EXPECT_FALSE(bubble.activeSelf());
  runner.RunFor(1.4f);
  EXPECT_FALSE(bubble.activeSelf());
  runner.RunFor(0.2f);
  EXPECT_TRUE(bubble.activeSelf());
  // Leaves time to type three characters after the bubble appears. The keeper was given no typer,
  // so the text arrives through the one DialogueManager in the scene.
  runner.RunFor(0.5f);
  EXPECT_EQ(line.text, "Hi!");

  // The bubble is visible at this point, so being hidden right after the toggle shows that
  // enabling resets it and that the delay is counted afresh.
  keeper.SetActive(false);
  keeper.SetActive(true);
  EXPECT_FALSE(bubble.activeSelf());
  runner.RunFor(1.6f);
  EXPECT_TRUE(bubble.activeSelf());
}

}  // namespace
