/*
 * Exercises forms and controls under a headless backend, where the test supplies the mouse, the
 * keys and the clock. Input goes in through H for a form, which hands it to the control that is
 * hit, focused or holding the capture; the tests then compare logs, focus, bounds or modal
 * results. Timers and double-clicks depend on a virtual clock that moves when a test advances or
 * jumps it. Exceptions from handlers end at the Application, where the fixture collects their
 * texts in Errors. Several tests free controls, or the backend itself, while something still
 * refers to them.
 */
#include "platform/ui/Forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Edit.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

namespace {

// Records every mouse step of a painted control.
class TRecorder : public TCustomControl {
 public:
  explicit TRecorder(TComponent* AOwner) : TCustomControl(AOwner) {}
  std::vector<std::string> Log;
  // Logs the modifiers but not the position, so presses at slightly different points compare
  // equal. Like the other overrides here it does not call the base class.
  void MouseDown(TMouseButton B, TShiftState S, int X, int Y) override {
    Log.push_back(std::string("down") + (B == mbRight ? " right" : "") + (S.Has(ssDouble) ? " double" : "") +
                  (S.Has(ssLeft) ? " +left" : ""));
    (void)X, (void)Y;
  }
  void MouseUp(TMouseButton, TShiftState S, int, int) override { Log.push_back(S.Has(ssLeft) ? "up +left" : "up"); }
  // X and Y are relative to this control: a move to 20,20 on the form is logged as 10,10 by a
  // recorder placed at 10,10.
  void MouseMove(TShiftState, int X, int Y) override { Log.push_back("move " + std::to_string(X) + "," + std::to_string(Y)); }
  void Click() override {
    Log.push_back("click");
    if (AfterClick) {
      // The copy keeps the function alive while it runs, because the member is destroyed with the
      // control. Nothing after the call may touch a member.
      const auto step = AfterClick;  // may free this control
      step();
    }
  }
  std::function<void()> AfterClick;
  void DblClick() override { Log.push_back("dblclick"); }
};

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    H = &InstallHeadlessBackend();
    // The handler captures the fixture, so it must be removed before the fixture is destroyed;
    // TearDown does that.
    Application().OnException = [this](TObject*, const std::exception& E) { Errors.push_back(E.what()); };
  }
  void TearDown() override { Application().OnException = nullptr; }
  THeadlessBackend* H = nullptr;
  std::vector<std::string> Errors;
};

TEST_F(FormsTest, ADoubleClickGivesPressReleaseDoubleClickPressWithDoubleRelease) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 200, 100);
  auto* r = new TRecorder(&form);
  r->SetParent(&form);
  r->SetBounds(10, 10, 50, 50);
  form.Show();
  H->MouseDown(form, mbLeft, 20, 20);
  H->MouseUp(form, mbLeft, 20, 20);
  H->AdvanceTime(100);
  H->MouseDown(form, mbLeft, 21, 20);
  H->MouseUp(form, mbLeft, 21, 20);
  // The click comes before its release, and the double-click comes before the second press, which
  // carries the double flag. The second press is 100 ms later and one pixel away, which still
  // counts as a pair.
  EXPECT_EQ(r->Log, (std::vector<std::string>{"down +left", "click", "up", "dblclick", "down double +left", "up"}));

  // Too late for a double-click: two single clicks.
  r->Log.clear();
  H->AdvanceTime(1000);
  H->Click(form, 20, 20);
  // 600 ms between the two clicks is too long for a pair, so neither a "dblclick" nor a double
  // press is logged. The backend's Click also moves the mouse first, hence the extra "move"
  // entries.
  H->AdvanceTime(600);
  H->Click(form, 20, 20);
  EXPECT_EQ(r->Log, (std::vector<std::string>{"move 10,10", "down +left", "click", "up", "move 10,10", "down +left",
                                              "click", "up"}));
}

TEST_F(FormsTest, ThePressedControlHoldsTheCaptureUntilTheRelease) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* a = new TRecorder(&form);
  a->SetParent(&form);
  a->SetBounds(0, 0, 50, 50);
  auto* b = new TRecorder(&form);
  b->SetParent(&form);
  b->SetBounds(100, 0, 50, 50);
  form.Show();
  H->MouseDown(form, mbLeft, 10, 10);
  EXPECT_TRUE(a->MouseCapture());
  // The point lies over b, yet a gets the move, in its own coordinates, because it holds the
  // capture from the press.
  H->MouseMove(form, 120, 10);
  H->MouseUp(form, mbLeft, 120, 10);  // released outside: no click
  EXPECT_EQ(a->Log, (std::vector<std::string>{"down +left", "move 120,10", "up"}));
  EXPECT_TRUE(b->Log.empty());
  EXPECT_FALSE(a->MouseCapture());
  // With the capture gone the same point now belongs to b, and 120 on the form is 20 within it.
  H->MouseMove(form, 120, 10);
  EXPECT_EQ(b->Log, (std::vector<std::string>{"move 20,10"}));
}

TEST_F(FormsTest, FocusFollowsTabOrderClicksAndEnterClicksTheFocusedButton) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 100);
  TButton* buttons[3];
  for (int i = 0; i < 3; ++i) {
    buttons[i] = new TButton(&form);
    buttons[i]->SetParent(&form);
    buttons[i]->SetBounds(i * 100, 0, 80, 25);
  }
  // Moves the third button to the front, so the order is 2, 0, 1. With button 1 hidden, Tab goes
  // from 2 to 0.
  buttons[2]->SetTabOrder(0);
  buttons[1]->SetVisible(false);
  int clicks = 0;
  buttons[0]->OnClick = [&](TObject*) { ++clicks; };
  form.Show();
  EXPECT_EQ(form.ActiveControl(), buttons[2]);  // first visible in tab order
  H->PressKey(form, VK_TAB);
  EXPECT_EQ(form.ActiveControl(), buttons[0]);
  H->PressKey(form, VK_RETURN);
  EXPECT_EQ(clicks, 1);
  H->Click(form, 250, 10);
  EXPECT_EQ(form.ActiveControl(), buttons[2]);
  // A hidden control cannot take the focus, and asking for it is an error rather than a silent
  // no-op.
  EXPECT_THROW(buttons[1]->SetFocus(), EInvalidOperation);
}

// A text dialog as the system builds them: a text control (an edit, or a memo as the notepad's
// overlay has), OK ("&OK", the default) and Cancel ("&Cancel").
template <class TText = TEdit>
struct TTextDialog {
  // Must stay the first member: the initializers of the controls below pass its address as their
  // owner, and members are built in order of declaration. As the owner it also frees them.
  TForm Form{nullptr};
  TText* Edit = new TText(&Form);
  TButton* OK = new TButton(&Form);
  TButton* Cancel = new TButton(&Form);
  TTextDialog() {
    Form.SetBounds(0, 0, 300, 100);
    Edit->SetParent(&Form);
    Edit->SetBounds(10, 10, 200, 24);
    OK->SetParent(&Form);
    OK->SetBounds(10, 50, 80, 25);
    OK->SetCaption("&OK");
    OK->SetDefault(true);
    OK->SetModalResult(mrOk);
    Cancel->SetParent(&Form);
    Cancel->SetBounds(100, 50, 80, 25);
    Cancel->SetCaption("&Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);
  }
};

// Return in an edit is the default button's; in a memo it makes a line.
template <class TText>
void TypeIntoTextDialog(THeadlessBackend& H, bool ReturnIsText) {
  // A case sets which control has the focus and whether Alt is held, then gives the expected text
  // and modal result. The keys include "c" and "o", the accelerators of Cancel and OK, so a letter
  // that goes the wrong way shows up as a result.
  struct TCase {
    bool FocusOnEdit;
    bool Alt;
    const char* Keys;
    const char* Text;     // the text control's text afterwards
    TModalResult Result;  // the button pressed, by its result
  } cases[] = {
      {true, false, "H\xC3\xA9llo w\xC3\xB6rld, c 1", "H\xC3\xA9llo w\xC3\xB6rld, c 1", mrNone},
      {true, false, "ok c", "ok c", mrNone},
      {true, true, "c", "", mrCancel},
      {true, true, "o", "", mrOk},
      {false, false, "c", "", mrCancel},  // a button has the focus: the letter is its accelerator
      {false, true, "o", "", mrOk},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Keys);
    // A new dialog for each case, because a modal result left by the previous one would hide a
    // missing press.
    TTextDialog<TText> d;
    d.Form.Show();
    (c.FocusOnEdit ? static_cast<TWinControl*>(d.Edit) : d.OK)->SetFocus();
    d.Edit->SetText("");
    H.HoldKey(VK_MENU, c.Alt);
    H.TypeKeys(c.Keys);
    // The held state belongs to the backend and not to the dialog, so it has to be released before
    // the next case.
    H.HoldKey(VK_MENU, false);
    EXPECT_EQ(d.Edit->Text(), c.Text);
    EXPECT_EQ(d.Form.ModalResult(), c.Result);
  }

  // Ctrl + letter is the text control's (Ctrl+A selects all), never an accelerator.
  TTextDialog<TText> d;
  d.Form.Show();
  d.Edit->SetFocus();
  d.Edit->SetText("abc");
  H.HoldKey(VK_CONTROL, true);
  // C is Cancel's accelerator, so a mistaken match would set mrCancel. It is pressed with the text
  // control focused and again with a button focused, since a plain letter acts differently in
  // these two.
  H.PressKey(d.Form, 'C');
  d.OK->SetFocus();
  H.PressKey(d.Form, 'C');
  H.HoldKey(VK_CONTROL, false);
  EXPECT_EQ(d.Form.ModalResult(), mrNone);
  d.Edit->SetFocus();
  // An edit passes Return on to the default button, which sets mrOk; a memo keeps it as a line
  // break and the result stays mrNone.
  H.TypeKeys("\r");
  EXPECT_EQ(d.Form.ModalResult(), ReturnIsText ? mrNone : mrOk);
  EXPECT_EQ(d.Edit->Text().find("\r\n") != std::string::npos, ReturnIsText) << d.Edit->Text();
}

TEST_F(FormsTest, TypingIntoATextControlTypesEveryKeyAndOnlyAltLettersReachTheAccelerators) {
  {
    SCOPED_TRACE("edit");
    TypeIntoTextDialog<TEdit>(*H, false);
  }
  {
    SCOPED_TRACE("memo");
    TypeIntoTextDialog<TMemo>(*H, true);
  }
}

TEST_F(FormsTest, AModalDialogKeepsTheKeyboardWhenTheWindowBehindItIsActivated) {
  TForm editor(nullptr);
  editor.SetBounds(0, 0, 400, 300);
  auto* editorButton = new TButton(&editor);
  editorButton->SetParent(&editor);
  int editorClicks = 0;
  editorButton->OnClick = [&](TObject*) { ++editorClicks; };
  editor.Show();
  TTextDialog<> d;
  d.Form.SetBounds(50, 50, 300, 100);
  d.OK->SetCaption("&Yes");
  d.OK->SetModalResult(mrYes);
  TForm* activeAfterClick = nullptr;
  // The script runs inside the modal loop that ShowModalAndAnswer starts below, so the click on
  // the editor happens while the dialog is open.
  H->PushModalScript([&](TForm& Dialog) {
    d.OK->SetFocus();
    // The user clicks the editor: the window system gives it the keyboard, and the press follows.
    editor.NativeWindow()->Activate();
    H->MouseDown(editor, mbLeft, 10, 10);
    H->MouseUp(editor, mbLeft, 10, 10);
    // Read within the script, because the active form may change once the dialog has closed.
    activeAfterClick = Screen().ActiveForm();
    H->TypeKeys(" y");  // the space is the focused Yes button's; the editor's sees nothing
    EXPECT_EQ(Dialog.ModalResult(), mrYes);
  });
  EXPECT_EQ(H->ShowModalAndAnswer(d.Form), mrYes);
  EXPECT_EQ(activeAfterClick, &d.Form);
  EXPECT_EQ(editorClicks, 0);
}

TEST_F(FormsTest, KeyPreviewShowsKeysToTheFormFirstAndCanSwallowThem) {
  TForm form(nullptr);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  std::vector<std::string> log;
  form.OnKeyDown = [&](TObject*, int& Key, TShiftState) {
    log.push_back("form " + std::to_string(Key));
    if (Key == 'Q') Key = 0;
  };
  button->OnKeyDown = [&](TObject*, int& Key, TShiftState) { log.push_back("button " + std::to_string(Key)); };
  form.Show();
  // Without the preview the form is not asked, so the log starts with the button alone.
  H->PressKey(form, 'A');
  form.SetKeyPreview(true);
  H->PressKey(form, 'A');
  // The form sets the key to 0, which stops it before the button: 81 is logged once, while the
  // previewed 65 is logged by both.
  H->PressKey(form, 'Q');
  EXPECT_EQ(log, (std::vector<std::string>{"button 65", "form 65", "button 65", "form 81"}));
}

TEST_F(FormsTest, ShowModalAnswersTheButtonsResultOrCancelWhenTheWindowIsClosed) {
  TForm form(nullptr);
  auto* ok = new TButton(&form);
  ok->SetName("btnOK");
  ok->SetParent(&form);
  ok->SetModalResult(mrOk);
  // The script finds the button by its component name, so this must match the name set above.
  H->PushModalClick("btnOK");
  EXPECT_EQ(H->ShowModalAndAnswer(form), mrOk);
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(H->ShowModalAndAnswer(form), mrCancel);  // no script: closed through the window system
  // A close query may refuse; then the backend hides the form without a result.
  form.OnCloseQuery = [](TObject*, bool& CanClose) { CanClose = false; };
  EXPECT_EQ(H->ShowModalAndAnswer(form), mrNone);
}

TEST_F(FormsTest, ExceptionsFromHandlersAndTimersEndAtTheApplicationsHandler) {
  TForm form(nullptr);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  button->SetBounds(0, 0, 50, 20);
  button->OnClick = [](TObject*) { throw std::runtime_error("click failed"); };
  auto* timer = new TTimer(&form);
  timer->SetInterval(100);
  // Throws something not derived from std::exception, which has no text of its own; the
  // application reports it as "Unknown exception".
  timer->SetOnTimer([](TObject*) { throw 42; });
  form.Show();
  EXPECT_NO_THROW(H->Click(form, 10, 10));
  // Advances by exactly one interval, so the timer fires once and adds one entry.
  EXPECT_NO_THROW(H->AdvanceTime(100));
  EXPECT_EQ(Errors, (std::vector<std::string>{"click failed", "Unknown exception"}));

  // Without a handler the application shows a message box, which the modal loop answers.
  Application().OnException = nullptr;
  H->Click(form, 10, 10);
  ASSERT_FALSE(H->ModalLog().empty());
  EXPECT_EQ(H->ModalLog().back().Result, IDOK);
}

TEST_F(FormsTest, TheSystemMoveByTheCaptionFollowsTheMouseOnlyWhileTheLeftButtonIsHeld) {
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(100, 100, 200, 100);
  // Asks for a move on each mouse move, so the unchanged bounds show that the command itself
  // checks the button.
  form.OnMouseMove = [&](TObject*, TShiftState, int, int) { form.Perform(WM_SYSCOMMAND, SC_DRAGMOVE, 0); };
  form.Show();
  // No button held: the command does not start a move.
  H->MouseMoveScreen(Point(150, 150));
  H->MouseMoveScreen(Point(170, 160));
  EXPECT_EQ(form.BoundsRect(), Bounds(100, 100, 200, 100));
  // Held: the form follows; released: it stays.
  form.OnMouseMove = nullptr;
  // Form point 70,60 is screen point 170,160. The move to 180,170 below is therefore 10 each way
  // and takes the corner from 100,100 to 110,110.
  H->MouseDown(form, mbLeft, 70, 60);
  form.Perform(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
  H->MouseMoveScreen(Point(180, 170));
  EXPECT_EQ(form.BoundsRect(), Bounds(110, 110, 200, 100));
  H->MouseUp(form, mbLeft, 70, 60);
  H->MouseMoveScreen(Point(300, 300));
  EXPECT_EQ(form.BoundsRect(), Bounds(110, 110, 200, 100));
}

TEST_F(FormsTest, TimersRunOnTheVirtualClockInTimeOrder) {
  TComponent owner(nullptr);
  std::vector<std::string> log;
  auto* fast = new TTimer(&owner);
  fast->SetInterval(100);
  fast->SetOnTimer([&](TObject*) { log.push_back("fast " + std::to_string(H->NowMs())); });
  auto* slow = new TTimer(&owner);
  slow->SetInterval(250);
  slow->SetOnTimer([&](TObject*) {
    log.push_back("slow " + std::to_string(H->NowMs()));
    // Switches itself off from its own handler, so the long advances further down must not log it
    // again.
    slow->SetEnabled(false);
  });
  H->AdvanceTime(99);
  EXPECT_TRUE(log.empty());
  H->AdvanceTime(201);
  // The clock starts at 1000 and has advanced 300 in two steps. The slow timer at 1250 falls
  // between two fast ones, although one call ran them together.
  EXPECT_EQ(log, (std::vector<std::string>{"fast 1100", "fast 1200", "slow 1250", "fast 1300"}));
  log.clear();
  fast->SetInterval(0);  // no interval: no timer
  H->AdvanceTime(1000);
  EXPECT_TRUE(log.empty());
  // Starts the timer again, so that it is pending at the moment it is deleted.
  fast->SetInterval(50);
  delete fast;  // a freed timer never fires
  H->AdvanceTime(1000);
  EXPECT_TRUE(log.empty());
}

TEST_F(FormsTest, ALateTimerFiresOnceWhenTheBackendPumps) {
  TComponent owner(nullptr);
  int count = 0;
  auto* t = new TTimer(&owner);
  t->SetInterval(100);
  t->SetOnTimer([&](TObject*) { ++count; });
  // Ten intervals pass without a pump. The missed ticks are not made up: one fires, and the next
  // is due a full 100 ms from now.
  H->JumpTime(1000);
  H->ProcessMessages();
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Application().MsUntilNextTimer(), 100);
}

}  // namespace

namespace {

TEST_F(FormsTest, AHandlerMayFreeTheControlWhoseEventItHandles) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 100);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  button->SetBounds(0, 0, 50, 50);
  // Frees the sender in the middle of its click, so the code that raised the event must not use
  // the button afterwards.
  button->OnClick = [&](TObject*) { delete button; };
  auto* other = new TButton(&form);
  other->SetParent(&form);
  other->SetBounds(50, 50, 50, 50);
  other->OnKeyDown = [&](TObject*, int&, TShiftState) { delete other; };
  form.Show();
  H->Click(form, 10, 10);
  EXPECT_EQ(form.ControlCount(), 1);
  other->SetFocus();
  // The key hook frees the focused control before Tab gets its usual handling, which then has no
  // control left to start from.
  H->PressKey(form, VK_TAB);
  EXPECT_EQ(form.ControlCount(), 0);
  // A control freed by its context step ends the walk up its parents.
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(0, 0, 100, 100);
  auto* inner = new TButton(&form);
  inner->SetParent(panel);
  inner->SetBounds(10, 10, 50, 50);
  inner->OnContextPopup = [&](TObject*, TPoint, bool&) { delete inner; };
  int panelAsked = 0;
  panel->OnContextPopup = [&](TObject*, TPoint, bool&) { ++panelAsked; };
  // The point 20,20 lies in the inner button, so that one is asked first. Its handler frees it,
  // and the panel must not be asked in its place.
  H->Click(form, 20, 20, mbRight);
  EXPECT_EQ(panel->ControlCount(), 0);
  EXPECT_EQ(panelAsked, 0);
  // Exceptions from handlers would be caught and stored here, so an empty list shows that none was
  // swallowed on the way.
  EXPECT_TRUE(Errors.empty());
}

}  // namespace

namespace {

TEST_F(FormsTest, AControlMadeWhereAFreedOneWasGetsNoneOfTheFreedOnesEvents) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* first = new TRecorder(&form);
  first->SetParent(&form);
  first->SetBounds(0, 0, 50, 50);
  TRecorder* second = nullptr;
  // The click replaces the control by a new one of its kind, which the allocator puts where the
  // first one was: the rest of the click (its release) is the freed control's, not the new one's.
  first->AfterClick = [&] {
    // Runs from the recorder's Click, between the press and the "up" entry. That release is what
    // would show in the new control's log if it were found by address alone.
    delete first;
    second = new TRecorder(&form);
    second->SetParent(&form);
    second->SetBounds(0, 0, 50, 50);
  };
  form.Show();
  H->MouseDown(form, mbLeft, 10, 10);
  H->MouseUp(form, mbLeft, 10, 10);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->Log.empty());
  EXPECT_FALSE(second->MouseCapture());
}

TEST_F(FormsTest, TheExceptionHandlerNeverRaisesItself) {
  EXPECT_NO_THROW(Application().HandleException(nullptr));  // outside any handler: nothing
  // Replaces the fixture's handler by one that throws too. The error from OnShow reaches it
  // through Dispatch, and neither exception may get out.
  Application().OnException = [](TObject*, const std::exception&) { throw std::runtime_error("again"); };
  TForm form(nullptr);
  form.OnShow = [](TObject*) { throw std::runtime_error("show failed"); };
  EXPECT_NO_THROW(TForm::Dispatch([&] { form.Show(); }));
}

}  // namespace

namespace {

TEST_F(FormsTest, TheWindowShowsTheCursorOfTheControlUnderTheMouseAndOutlivesItsBackend) {
  // Held by a pointer so that the form can be destroyed inside the test, after the backend has
  // been replaced.
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 100, 100);
  auto* edit = new TPanel(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(0, 0, 50, 50);
  edit->SetCursor(crIBeam);
  form->Show();
  H->MouseMove(*form, 10, 10);
  EXPECT_EQ(H->WindowCursor(*form), crIBeam);
  H->MouseMove(*form, 70, 70);
  EXPECT_EQ(H->WindowCursor(*form), crDefault);
  // From here on H refers to the replaced backend and must not be used; the remaining steps go
  // through the form alone.
  InstallHeadlessBackend();  // the old backend goes; its window must not touch it
  EXPECT_NO_THROW(form->Hide());
  EXPECT_NO_THROW(form.reset());
}

}  // namespace
