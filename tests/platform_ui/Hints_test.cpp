/*
 * Checks when tooltips appear and vanish, using the virtual clock of the headless backend. A mouse
 * move over a control starts a pause, after which the hint of that control, or of its nearest
 * parent that has one, is shown in a hint window. The current hint is shared state outside the
 * fixture, so tests cancel it when they are done.
 */
#include "platform/ui/Hints.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StdCtrls.h"

namespace {

class HintsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    H = &InstallHeadlessBackend();
    Form.SetBounds(100, 100, 300, 200);
    Panel->SetParent(&Form);
    Panel->SetBounds(0, 0, 150, 100);
    Panel->SetHint("The panel");
    Inner->SetParent(Panel);
    Inner->SetBounds(10, 10, 50, 25);  // no hint of its own: the panel's
    Own->SetParent(&Form);
    Own->SetBounds(200, 10, 75, 25);
    Own->SetHint("Own hint");
    Form.Show();
  }
  // Runs before the form is destroyed, so no pending or shown hint is carried into the next test.
  void TearDown() override { CancelHint(); }
  // Gives an empty string both for no window and for a hidden one. Tests that need the window to
  // be gone ask ShownHintWindow directly.
  std::string Shown() const {
    const THintWindow* w = ShownHintWindow();
    return w && w->Visible() ? w->Caption() : "";
  }

  THeadlessBackend* H = nullptr;
  TForm Form{nullptr};
  TPanel* Panel = new TPanel(&Form);
  TButton* Inner = new TButton(&Form);
  TButton* Own = new TButton(&Form);
};

TEST_F(HintsTest, AHintShowsBelowThePointerAfterItRestedAndGoesAfterAWhile) {
  H->MouseMove(Form, 20, 20);
  H->AdvanceTime(300);
  H->MouseMove(Form, 22, 20);  // a move starts the pause again
  // More than a full pause has passed since the first move but not since the second, so showing
  // now would mean the pause had not restarted.
  H->AdvanceTime(HintPause - 10);
  EXPECT_EQ(Shown(), "");
  H->AdvanceTime(20);
  ASSERT_EQ(Shown(), "The panel") << "the first parent with a hint gives it";
  const THintWindow* w = ShownHintWindow();
  // The form's left edge at 100 plus the pointer's 22. In height the pointer is at 120, and the
  // hint must start less than 30 below it.
  EXPECT_EQ(w->Left(), 122);
  EXPECT_GT(w->Top(), 120);
  EXPECT_LT(w->Top(), 150);
  EXPECT_GT(w->Width(), 20);
  EXPECT_NE(Screen().ActiveForm(), w) << "a tooltip never takes the activation";
  // Moving within the control keeps it; then it goes by itself and stays gone there.
  H->MouseMove(Form, 25, 22);
  EXPECT_EQ(Shown(), "The panel");
  H->AdvanceTime(HintHidePause + 10);
  EXPECT_EQ(Shown(), "");
  H->MouseMove(Form, 26, 22);
  H->AdvanceTime(HintPause * 2);
  EXPECT_EQ(Shown(), "");
  // Onto another control: its own hint after the pause.
  H->MouseMove(Form, 210, 20);
  H->AdvanceTime(HintPause + 10);
  EXPECT_EQ(Shown(), "Own hint");
}

TEST_F(HintsTest, LeavingPressingOrTypingHidesTheHint) {
  struct TCase {
    const char* Name;
    std::function<void()> Act;
  } cases[] = {
      {"onto a control without a hint", [this] { H->MouseMove(Form, 250, 150); }},
      {"out of the window", [this] { H->MouseLeave(Form); }},
      {"the window hidden", [this] {
         // Shown again at once, because the next case needs a visible form.
         Form.Hide();
         Form.Show();
       }},
      {"a press", [this] {
         H->MouseDown(Form, mbLeft, 210, 20);
         H->MouseUp(Form, mbLeft, 210, 20);
       }},
      {"a key", [this] { H->PressKey(Form, 'A'); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    H->MouseMove(Form, 210, 20);
    H->AdvanceTime(HintPause + 10);
    ASSERT_EQ(Shown(), "Own hint");
    c.Act();
    EXPECT_EQ(Shown(), "");
    H->AdvanceTime(10);
    // Clears what the case left behind, so the next move to the same control starts a new pause.
    CancelHint();
  }
}

TEST_F(HintsTest, AFormFreedWithItsHintShownTakesTheTooltipAlong) {
  auto* editor = new TForm(nullptr);
  editor->SetBounds(400, 100, 200, 100);
  auto* button = new TButton(editor);
  button->SetParent(editor);
  button->SetHint("Gone with the editor");
  editor->Show();
  H->MouseMove(*editor, 10, 10);
  H->AdvanceTime(HintPause + 10);
  ASSERT_EQ(Shown(), "Gone with the editor");
  delete editor;  // as when the host closes the editor: nothing pumps afterwards
  EXPECT_EQ(ShownHintWindow(), nullptr);
}

TEST_F(HintsTest, AControlFreedBeforeItsHintIsDueShowsNothing) {
  H->MouseMove(Form, 210, 20);
  // The pause is already running for this control when it is freed.
  delete Own;
  H->AdvanceTime(HintPause + 10);
  EXPECT_EQ(ShownHintWindow(), nullptr);
}

}  // namespace
