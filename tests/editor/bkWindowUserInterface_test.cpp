// The core's messages on the window side: shown at once on the user-interface thread, and from the
// host's other threads (chunk calls, the module's creation) held for the next pump there.
#include "editor/bkWindowUserInterface.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "editor/bkEditorServices.h"
#include "editor/bkMsgBox.h"
#include "editor/bkPrimaryMonitorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessBackend.h"
#include "tests/support/TestHost.h"

namespace {

// Runs Step on a thread of its own, as a host's chunk or creation thread would.
void OnAnotherThread(const std::function<void()>& Step) {
  std::thread t(Step);
  t.join();
}

class WindowUserInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    H = &InstallHeadlessBackend();
    InstallEditorServices();
    Application().ProcessMessages();  // this thread is the user-interface thread
    ASSERT_EQ(WindowUserInterface().QueuedMessageCount(), 0u);
  }

  // Records the caption of every box the next Count modal loops show, answering each with its
  // safe answer (the window system's close).
  void RecordBoxes(int Count) {
    for (int i = 0; i < Count; ++i)
      H->PushModalScript([this](TForm& F) {
        auto* box = dynamic_cast<TfrmMsgBox*>(&F);
        Shown.push_back(box ? box->lblCaption->Caption() : "application: " + F.Caption());
      });
  }

  THeadlessBackend* H = nullptr;
  std::vector<std::string> Shown;
};

TEST_F(WindowUserInterfaceTest, ANoticeFromAnotherThreadWaitsForThePumpOfTheUserInterfaceThread) {
  const size_t shownBefore = H->ModalLog().size();
  OnAnotherThread([] {
    EXPECT_FALSE(Application().IsUserInterfaceThread());
    EXPECT_EQ(UserInterface().ShowMessage(nullptr, "Load Preset", "Error loading preset.", MB_ICONWARNING), IDOK);
    EXPECT_EQ(UserInterface().ShowApplicationMessage("Load Skin", "Error loading skin.", MB_ICONWARNING), IDOK);
    EXPECT_EQ(UserInterface().ActiveForm(), nullptr);
  });
  EXPECT_EQ(H->ModalLog().size(), shownBefore);  // nothing shown on that thread
  EXPECT_EQ(WindowUserInterface().QueuedMessageCount(), 2u);

  RecordBoxes(2);
  Application().ProcessMessages();
  Application().ProcessMessages();  // the user answers what the first pump showed
  EXPECT_EQ(Shown, (std::vector<std::string>{"Load Preset", "application: Load Skin"}));
  EXPECT_EQ(WindowUserInterface().QueuedMessageCount(), 0u);
  Application().ProcessMessages();  // shown once
  EXPECT_EQ(H->ModalLog().size(), shownBefore + 2);
}

TEST_F(WindowUserInterfaceTest, AQuestionFromAnotherThreadGetsTheSafeAnswerAndShowsNothing) {
  const struct {
    bool Application;
    int Flags;
    int Answer;
  } cases[] = {
      {false, 36, IDNO},      // Yes/No
      {false, 68, IDNO},      // Yes/No with the information flag
      {false, 3, IDCANCEL},   // Yes/No/Cancel
      {false, 1, IDCANCEL},   // OK/Cancel
      {false, 5, IDCANCEL},   // Retry/Cancel
      {true, 4, IDNO},
      {true, 3, IDCANCEL},
  };
  OnAnotherThread([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Flags);
      const int answer = c.Application ? UserInterface().ShowApplicationMessage("Overwrite", "Overwrite?", c.Flags)
                                       : UserInterface().ShowMessage(nullptr, "Overwrite", "Overwrite?", c.Flags);
      EXPECT_EQ(answer, c.Answer);
    }
  });
  EXPECT_EQ(WindowUserInterface().QueuedMessageCount(), 0u);
}

TEST_F(WindowUserInterfaceTest, TheQueueKeepsTheFirstNoticesAndTheLatest) {
  OnAnotherThread([] {
    for (int i = 0; i < 50; ++i)
      UserInterface().ShowMessage(nullptr, "n" + std::to_string(i), "Error.", MB_ICONWARNING);
  });
  ASSERT_EQ(TWindowUserInterface::QueueCapacity, 4u);
  EXPECT_EQ(WindowUserInterface().QueuedMessageCount(), 4u);
  RecordBoxes(4);
  Application().ProcessMessages();
  Application().ProcessMessages();  // the user answers what the first pump showed
  EXPECT_EQ(Shown, (std::vector<std::string>{"n0", "n1", "n2", "n49"}));
}

// The module holds the notices while the host opens its editor: they show at the first pump after
// the last hold, a notice given twice once; a question is asked at once as ever.
TEST_F(WindowUserInterfaceTest, HeldNoticesShowOnceAtThePumpAfterTheLastHold) {
  const size_t shownBefore = H->ModalLog().size();
  {
    const TNoticeHold outer(UserInterface());
    {
      const TNoticeHold inner(UserInterface());
      for (int i = 0; i < 2; ++i)
        EXPECT_EQ(UserInterface().ShowMessage(nullptr, "Save Settings", "Error saving settings.", MB_ICONWARNING),
                  IDOK);
      UserInterface().ShowApplicationMessage("Load Skin", "Error loading skin.", MB_ICONWARNING);
      RecordBoxes(1);
      EXPECT_EQ(UserInterface().ShowMessage(nullptr, "Init", "Reset?", MB_YESNO | MB_ICONQUESTION), IDNO);
      EXPECT_TRUE(TForm::ModalFormOpen());  // the question is on the screen
    }
    Application().ProcessMessages();  // the user answers it; the notices stay held
    EXPECT_EQ(Shown, std::vector<std::string>{"Init"});
    EXPECT_EQ(H->ModalLog().size(), shownBefore + 1);
  }
  EXPECT_EQ(WindowUserInterface().QueuedMessageCount(), 2u);
  RecordBoxes(2);
  Application().ProcessMessages();  // shows the first notice only
  EXPECT_EQ(WindowUserInterface().QueuedMessageCount(), 1u);
  Application().ProcessMessages();  // the user answers it, and the second follows
  EXPECT_EQ(Shown, (std::vector<std::string>{"Init", "Save Settings", "application: Load Skin"}));
  EXPECT_EQ(WindowUserInterface().QueuedMessageCount(), 0u);
  // Once the hold is over, a notice shows at once again.
  RecordBoxes(1);
  UserInterface().ShowMessage(nullptr, "Save Settings", "Error saving settings.", MB_ICONWARNING);
  EXPECT_TRUE(TForm::ModalFormOpen());
  H->AnswerModalForms();
  EXPECT_EQ(Shown.size(), 4u);
}

TEST_F(WindowUserInterfaceTest, ABoxThatFailsAnswersAsIfClosedAndRaisesNothing) {
  // The core shows its errors from inside its error handling; a raise here would cut that short.
  // Neither waits for the user: each answers its safe answer as its box shows.
  int answer = 0;
  EXPECT_NO_THROW(answer = UserInterface().ShowMessage(nullptr, "Overwrite", "Overwrite?", MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(answer, IDNO);
  EXPECT_NO_THROW(answer = UserInterface().ShowApplicationMessage("Load Skin", "Error loading skin.", MB_ICONWARNING));
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(H->ModalLog().size(), 0u);
  H->AnswerModalForms();
  EXPECT_EQ(H->ModalLog().size(), 2u);
}

// ---- Through the effect record: the editor's opening and idle ----

class TEmbeddedEditor : public TForm, public TVSTEditorForm {
 public:
  explicit TEmbeddedEditor(TVSTModule&) : TForm(nullptr) {
    SetBorderStyle(bsNone);
    SetBounds(0, 0, 200, 100);
  }
  int Width() const override { return TForm::Width(); }
  int Height() const override { return TForm::Height(); }
  void ShowInParentWindow(void* ParentWindow) override { ShowEmbedded(reinterpret_cast<uintptr_t>(ParentWindow)); }
  void Idle() override { Application().ProcessMessages(); }
};

// A module made on a host's other thread must not reach into the window layer, which the
// user-interface thread may be pumping: it gets the monitor as last read there.
TEST_F(WindowUserInterfaceTest, ThePrimaryMonitorIsReadOnTheUserInterfaceThreadAndRememberedForOthers) {
  TMonitorInfo m = THeadlessBackend::MakeMonitor(1, Rect(0, 0, 2560, 1440), true, 144);
  m.WorkareaRect = Rect(0, 0, 2560, 1400);
  H->SetMonitors({m});
  EXPECT_EQ(UserInterface().PrimaryMonitorPixelsPerInch(), 144);
  H->SetMonitors({THeadlessBackend::MakeMonitor(1, Rect(0, 0, 1920, 1080), true, 192)});
  TPrimaryMonitorView seen;
  int seenByTheCore = 0;
  OnAnotherThread([&] {
    seen = PrimaryMonitorView();
    seenByTheCore = UserInterface().PrimaryMonitorPixelsPerInch();
  });
  EXPECT_EQ(seen.PixelsPerInch, 144);
  EXPECT_EQ(seen.WorkAreaWidth, 2560);
  EXPECT_EQ(seen.WorkAreaHeight, 1400);
  EXPECT_EQ(seenByTheCore, 144);
  EXPECT_EQ(PrimaryMonitorView().PixelsPerInch, 192);  // read anew here
  // What the next tests of this program see made on other threads: the default monitor.
  H->SetMonitors({THeadlessBackend::MakeMonitor(1, Rect(0, 0, 1920, 1080), true, 96)});
  PrimaryMonitorView();
}

TEST_F(WindowUserInterfaceTest, ABoxWithoutACaptionShowsTheTitleTheModuleGave) {
  UserInterface().SetApplicationTitle("Quillery");
  EXPECT_EQ(Application().Title(), "Quillery");
  RecordBoxes(1);
  UserInterface().ShowMessage(nullptr, "", "The notes could not be read.", MB_ICONWARNING);
  H->AnswerModalForms();
  EXPECT_EQ(Shown, std::vector<std::string>{"Quillery"});
}

class TEditorModule : public TVSTModule {
 public:
  TEditorModule() {
    SetUniqueID("bkUI");
    SetFlags(vst::effFlagsHasEditor);
    SetEditorFormClass(EditorFormClassOf<TEmbeddedEditor>());
  }
};

TEST_F(WindowUserInterfaceTest, AnEditorOpensOnlyInAHostWindowAndItsIdleShowsWhatOtherThreadsLeft) {
  TTestHost host;
  ASSERT_NE(host.Create<TEditorModule>(), nullptr);
  auto dispatch = [&host](int32_t Opcode, void* Ptr = nullptr) { return host.Dispatch(Opcode, 0, 0, Ptr); };
  auto* module = &host.Module<TVSTModule>();
  const size_t formsBefore = TForm::AllForms().size();

  // No host window: nothing opens, nothing shows, nothing is left behind.
  EXPECT_EQ(dispatch(vst::effEditOpen), 0);
  EXPECT_EQ(module->EditorForm(), nullptr);
  EXPECT_EQ(TForm::AllForms().size(), formsBefore);
  EXPECT_EQ(dispatch(vst::effEditIdle), 0);

  // Another thread pumped last; the thread that opens the editor becomes the user-interface thread.
  OnAnotherThread([] { Application().ProcessMessages(); });
  EXPECT_FALSE(Application().IsUserInterfaceThread());
  int window = 0;
  ASSERT_EQ(dispatch(vst::effEditOpen, &window), 1);
  auto* editor = dynamic_cast<TEmbeddedEditor*>(module->EditorForm());
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->Showing());
  EXPECT_EQ(editor->ParentWindow(), reinterpret_cast<uintptr_t>(&window));
  EXPECT_TRUE(Application().IsUserInterfaceThread());

  OnAnotherThread([] { UserInterface().ShowMessage(nullptr, "Load Preset", "Error loading preset.", MB_ICONWARNING); });
  RecordBoxes(1);
  EXPECT_EQ(dispatch(vst::effEditIdle), 1);  // shows it, and returns
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(dispatch(vst::effEditIdle), 1);  // the user answers it meanwhile
  EXPECT_EQ(Shown, std::vector<std::string>{"Load Preset"});

  host.Close();
  EXPECT_EQ(TForm::AllForms().size(), formsBefore);
}

}  // namespace
