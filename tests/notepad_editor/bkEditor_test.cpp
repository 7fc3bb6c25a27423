#include "notepad/bkEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <vector>

#include "controls/bkCommonDraw.h"
#include "core/bkCommon.h"
#include "editor/bkEditorServices.h"
#include "notepad/bkNotepadServices.h"
#include "notepad/bkOverlay.h"
#include "notepad/bkPlugin.h"
#include "notepad/bkPreferences.h"
#include "notepad/bkPrimaryMonitor.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Styles.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestHost.h"

namespace {

class TNotepadModule : public TVSTPlugin {
 public:
  TNotepadModule() { SetEditorFormClass(EditorFormClassOf<TfrmEditor, TVSTPlugin>()); }
};

class NotepadEditorTest : public ::testing::Test {
 protected:
  static constexpr uintptr_t HostWindow = 0x77;

  void SetUp() override {
    H = &InstallHeadlessBackend();
    InstallEditorServices();
    TStyleManager::SetStyle("Windows");
    Home = Folder.Path();
    std::filesystem::create_directories(Home / "home" / "Documents");
    Host.Product = "reaper";
    Effect = Host.Create<TNotepadModule>();
    ASSERT_NE(Effect, nullptr);
    Plugin().SetNotes("first line\r\nsecond line\r\nthird line");
  }
  void TearDown() override {
    Host.CloseAll();
  }
  intptr_t Dispatch(int32_t Opcode, int32_t Index = 0, intptr_t Value = 0, void* Ptr = nullptr) {
    return Effect->dispatcher(Effect, Opcode, Index, Value, Ptr, 0);
  }
  TVSTPlugin& Plugin() { return *static_cast<TVSTPlugin*>(TVSTModule::FromEffect(Effect)); }
  TfrmEditor& Open() {
    EXPECT_EQ(Dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>(HostWindow)), 1);
    auto* e = dynamic_cast<TfrmEditor*>(Plugin().EditorForm());
    EXPECT_NE(e, nullptr);
    H->AdvanceTime(200);
    return *e;
  }
  // A click at character Index of the editor's notes; Script runs in the overlay it opens.
  void ClickAt(TfrmEditor& E, int Index, std::function<void(TfrmOverlay&)> Script, TMouseButton Button = mbLeft) {
    H->PushModalScript([Script](TForm& F) { Script(dynamic_cast<TfrmOverlay&>(F)); });
    const TPoint p = E.txtNotes->PosFromChar(Index);
    const TPoint at = E.ScreenToClient(E.txtNotes->ClientToScreen(Point(p.X + 1, p.Y + 4)));
    H->Click(E, at.X, at.Y, Button);
  }
  void Type(TfrmOverlay& O, const std::string& Text) {
    for (const std::string& ch : Utf8Split(Text)) H->TypeText(O, ch);
  }
  // Host notes as another instance's chunk carries them.
  std::vector<uint8_t> ChunkOf(const std::string& Notes) {
    vst::VstEffectRecord* other = Host.Create<TVSTPlugin>();
    static_cast<TVSTPlugin*>(TVSTModule::FromEffect(other))->SetNotes(Notes);
    std::vector<uint8_t> bytes = TTestHost::GetChunk(other, true);
    Host.Close(other);
    return bytes;
  }
  void HostSetsNotes(const std::string& Notes) {
    std::vector<uint8_t> bytes = ChunkOf(Notes);
    Dispatch(vst::effSetChunk, 1, intptr_t(bytes.size()), bytes.data());
  }
  std::filesystem::path Pictures() {
    const std::filesystem::path dir = ScratchFolder() / "notepad";
    std::filesystem::create_directories(dir);
    return dir;
  }

  THeadlessBackend* H = nullptr;
  TestFolder Folder;
  std::filesystem::path Home;
  TTestHost Host;
  vst::VstEffectRecord* Effect = nullptr;
};

// The host's notes are decoded when its chunk arrives; the editor and the overlay show those very
// notes, and the overlay's first keystroke edits a copy of its own.
TEST_F(NotepadEditorTest, TheHostsNotesAreDecodedOnceAndShownWithoutACopy) {
  HostSetsNotes("host\r\nnotes");
  uint64_t generation = 0;
  const std::shared_ptr<const std::string> decoded = Plugin().SharedNotes(generation);
  TfrmEditor& e = Open();
  EXPECT_EQ(&e.txtNotes->Text(), decoded.get());
  EXPECT_EQ(e.NotesGeneration(), generation);
  ClickAt(e, 2, [&](TfrmOverlay& o) {
    EXPECT_EQ(&o.txtNotes->Text(), decoded.get());
    Type(o, "!");
    EXPECT_EQ(Plugin().GetNotes(), "ho!st\r\nnotes");
    EXPECT_EQ(*decoded, "host\r\nnotes");
    EXPECT_EQ(e.txtNotes->Text(), "host\r\nnotes");
    H->HoldKey(VK_CONTROL, true);
    H->PressKey(o, 'Q');
    H->HoldKey(VK_CONTROL, false);
  });
  EXPECT_EQ(e.txtNotes->Text(), "ho!st\r\nnotes");
  EXPECT_EQ(e.NotesGeneration(), Plugin().NotesGeneration());
}

TEST_F(NotepadEditorTest, AClickOpensTheOverlayAtTheCaretAndTypingWritesTheChunkOnceAChange) {
  TfrmEditor& e = Open();
  EXPECT_TRUE(e.txtNotes->ReadOnly());
  // The stored "Consolas" counts as installed: its free face draws the notes, not Arial's.
  EXPECT_EQ(e.txtNotes->Font().Name(), "Consolas");
  EXPECT_EQ(e.txtNotes->Text(), "first line\r\nsecond line\r\nthird line");
  const int automations = Host.Calls(vst::audioMasterAutomate);
  ClickAt(e, 14, [&](TfrmOverlay& o) {
    EXPECT_EQ(frmOverlay(), &o);
    EXPECT_EQ(o.ParentWindow(), e.Handle());  // a child window of the editor's
    EXPECT_EQ(o.Width(), e.Width());
    EXPECT_EQ(o.Height(), e.Height());
    EXPECT_EQ(o.txtNotes->SelStart(), 14);
    EXPECT_FALSE(o.txtNotes->ReadOnly());
    EXPECT_EQ(o.txtNotes->TextRect(), e.txtNotes->TextRect());
    EXPECT_EQ(o.txtNotes->ClientOrigin(), e.txtNotes->ClientOrigin());
    Type(o, "\xC3\xA9\xCE\xB1");  // é, α
    EXPECT_EQ(Plugin().GetNotes(), "first line\r\nse\xC3\xA9\xCE\xB1" "cond line\r\nthird line");
    EXPECT_EQ(Host.Calls(vst::audioMasterAutomate), automations + 2);
    // Keys as the keyboard gives them (key-down, character, key-up) are the text's, a space and a
    // letter that a button of the form takes as its accelerator among them.
    auto* save = new TButton(&o);
    save->SetParent(&o);
    save->SetBounds(0, 0, 40, 20);
    save->SetCaption("&Save");
    int saves = 0;
    save->OnClick = [&](TObject*) { ++saves; };
    H->TypeKeys(" s");
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(Plugin().GetNotes(), "first line\r\nse\xC3\xA9\xCE\xB1 s" "cond line\r\nthird line");
    EXPECT_EQ(Host.Calls(vst::audioMasterAutomate), automations + 4);
    delete save;
    // A selection is not kept; the caret is.
    int key = VK_LEFT;
    o.txtNotes->KeyDown(key, TShiftState() | ssShift);
    const TComponentRef<TForm> open(&o);
    H->HoldKey(VK_CONTROL, true);
    H->PressKey(o, 'Q');
    H->HoldKey(VK_CONTROL, false);
    EXPECT_FALSE(open) << "closed, and freed";
  });
  EXPECT_EQ(frmOverlay(), nullptr);
  EXPECT_EQ(e.txtNotes->Text(), Plugin().GetNotes());
  EXPECT_EQ(e.txtNotes->SelStart(), 17);
  EXPECT_EQ(e.txtNotes->SelLength(), 0);
}

TEST_F(NotepadEditorTest, TheOverlayShowsTheEditorsLinesAndARightClickOpensItsMenu) {
  std::string notes;
  for (int i = 0; i < 60; ++i) notes += "line " + std::to_string(i) + "\r\n";
  Plugin().SetNotes(notes);
  TfrmEditor& e = Open();
  e.txtNotes->LineScroll(20);
  bool menuShown = false;
  H->PushModalScript([&](TForm& F) { menuShown = dynamic_cast<TPopupMenuWindow*>(&F) != nullptr; });
  ClickAt(e, 130, [&](TfrmOverlay& o) {
    EXPECT_EQ(o.txtNotes->FirstVisibleLine(), 20);
    EXPECT_TRUE(menuShown);
    o.CloseEditor();
  }, mbRight);
  EXPECT_FALSE(e.ShowPopupMenu);
}

// Long notes scrolled far down (where the lines before are estimated, from the short lines at the
// start, and each view has laid out other parts): the overlay starts with the editor's first line.
TEST_F(NotepadEditorTest, TheOverlayOverLongNotesShowsTheEditorsText) {
  std::string notes;
  for (int i = 0; notes.size() < (size_t(1) << 20); ++i)
    notes += "line " + std::to_string(i) + (i > 1000 ? " with more words, so that it wraps at the window's edge\r\n" : "\r\n");
  Plugin().SetNotes(notes);
  TfrmEditor& e = Open();
  e.txtNotes->SetSelStart(Utf8Length(notes) / 3);  // the editor lays out around its caret
  e.txtNotes->ScrollCaret();
  e.txtNotes->LineScroll(3000);
  const int first = e.txtNotes->FirstVisibleChar();
  ASSERT_GT(first, Utf8Length(notes) / 3);
  bool shown = false;
  ClickAt(e, first, [&](TfrmOverlay& o) {
    shown = true;
    EXPECT_EQ(o.txtNotes->FirstVisibleChar(), first);
    o.CloseEditor();
  });
  EXPECT_TRUE(shown);
}

TEST_F(NotepadEditorTest, TheMenuEnablesItsCommandsByTheSelectionTheClipboardAndTheText) {
  Plugin().SetNotes(" \r\n ");
  TfrmEditor& e = Open();
  Clipboard().SetAsText("");
  ClickAt(e, 0, [&](TfrmOverlay& o) {
    o.popMenuPopup(nullptr);
    EXPECT_FALSE(o.popMenu_Cut->Enabled());
    EXPECT_FALSE(o.popMenu_Copy->Enabled());
    EXPECT_FALSE(o.popMenu_Paste->Enabled());
    EXPECT_FALSE(o.popMenu_SelectAll->Enabled());
    EXPECT_FALSE(o.popMenu_OpenUserGuide->Visible());
    Type(o, "x");
    o.txtNotes->SelectAll();
    Clipboard().SetAsText("clip");
    o.popMenuPopup(nullptr);
    EXPECT_TRUE(o.popMenu_Cut->Enabled());
    EXPECT_TRUE(o.popMenu_Paste->Enabled());
    EXPECT_TRUE(o.popMenu_SelectAll->Enabled());
    o.popMenu_ExitExitor->Click();
  });
}

// After the host set other notes, the overlay's copy is older: a keystroke in it must not write
// that copy back over the host's notes, and the editor and the overlay show the host's notes.
TEST_F(NotepadEditorTest, AHostsSetChunkWinsOverTheOverlaysOlderCopy) {
  TfrmEditor& e = Open();
  ClickAt(e, 0, [&](TfrmOverlay& o) {
    HostSetsNotes("host notes");
    ASSERT_EQ(Plugin().GetNotes(), "host notes");
    Type(o, "k");  // before the overlay looked again
    EXPECT_EQ(Plugin().GetNotes(), "host notes");
    EXPECT_EQ(o.txtNotes->Text(), "host notes");
    Type(o, "!");  // the caret kept its place
    EXPECT_EQ(Plugin().GetNotes(), "h!ost notes");
    HostSetsNotes("again");
    H->AdvanceTime(100);  // the overlay's next look
    EXPECT_EQ(o.txtNotes->Text(), "again");
    o.CloseEditor();
  });
  EXPECT_EQ(e.txtNotes->Text(), "again");
  HostSetsNotes("later");
  Dispatch(vst::effEditIdle);
  EXPECT_EQ(e.txtNotes->Text(), "later");
}

TEST_F(NotepadEditorTest, OnlyAPressBeginningOutsideThePluginsWindowsClosesTheOverlay) {
  TfrmEditor& e = Open();
  const TPoint outside(e.Width() + 100, 40);  // over the host's window
  ClickAt(e, 3, [&](TfrmOverlay& o) {
    const TPoint in = o.ScreenToClient(o.txtNotes->ClientToScreen(Point(10, 10)));
    const TPoint out = o.ScreenToClient(outside);
    H->MouseDown(o, mbLeft, in.X, in.Y);
    H->MouseMove(o, out.X, out.Y);  // a selection dragged over the edge
    H->AdvanceTime(300);
    EXPECT_TRUE(o.Visible());
    H->MouseUp(o, mbLeft, out.X, out.Y);
    H->AdvanceTime(300);
    EXPECT_TRUE(o.Visible());
    // A press that begins outside: the host's window gets it (the editor's window, blocked while the
    // overlay is open, stands in for it here: the press reaches no control of the plug-in's).
    const TPoint host = e.ScreenToClient(outside);
    const TComponentRef<TForm> open(&o);
    H->MouseDown(e, mbLeft, host.X, host.Y);
    H->AdvanceTime(100);
    EXPECT_FALSE(open) << "closed, and freed";
    H->MouseUp(e, mbLeft, host.X, host.Y);
  });
  EXPECT_EQ(frmOverlay(), nullptr);
}

TEST_F(NotepadEditorTest, TheWindowSizeScalesAndStaysWithinTheWorkArea) {
  TMonitorInfo m = THeadlessBackend::MakeMonitor(1, Rect(0, 0, 1280, 700), true, 144);
  m.WorkareaRect = Rect(0, 0, 1280, 600);
  H->SetMonitors({m});
  TfrmEditor& e = Open();
  TConfig& c = Plugin().Config();
  c.SetAutoScale(true);
  c.SetWindowWidth(600);
  c.SetWindowHeight(400);
  Host.Clear();
  e.ScaleToPPI(144, 96);
  ASSERT_FALSE(Host.SizeRequests().empty());
  EXPECT_EQ(Host.SizeRequests().back(), std::make_pair(900, 540));
  EXPECT_EQ(e.panPadding->Margins().Left, 2);
  c.SetWindowHeight(360);  // 540 at 144: exactly 0.9 of the height stays
  e.ScaleToPPI(144, 144);
  EXPECT_EQ(Host.SizeRequests().back(), std::make_pair(900, 540));
  c.SetAutoScale(false);
  e.ScaleToPPI(120, 144);
  EXPECT_EQ(Host.SizeRequests().back(), std::make_pair(600, 360));
  EXPECT_EQ(e.panPadding->Margins().Left, 1);
  // The editor shows no frame: its border and padding take the background colour.
  EXPECT_EQ(e.panBorder->Color(), c.ColorBackground());
}

// With no settings yet the size follows the primary monitor the window layer reports: the host
// learns it before the editor exists, and the editor opens at it (kept within its work area).
TEST_F(NotepadEditorTest, TheDefaultSizeFollowsThePrimaryMonitor) {
  struct Case {
    int ppi;
    TRect workArea;
    int width, height;
  };
  const Case cases[] = {
      {96, Rect(0, 0, 3840, 2160), 600, 400},
      {144, Rect(0, 0, 3840, 2160), 900, 600},
      {192, Rect(0, 0, 3840, 2160), 1200, 800},
      {144, Rect(0, 0, 800, 600), 720, 540},
  };
  InstallNotepadServices();
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.ppi) + " ppi, " + std::to_string(c.workArea.Width()) + " wide";
    TMonitorInfo m = THeadlessBackend::MakeMonitor(1, c.workArea, true, c.ppi);
    H->SetMonitors({m});
    Host.Close(Effect);
    Effect = Host.Create<TNotepadModule>();
    ASSERT_NE(Effect, nullptr);
    vst::VstRect* rect = nullptr;
    Dispatch(vst::effEditGetRect, 0, 0, &rect);
    ASSERT_NE(rect, nullptr) << what;
    EXPECT_EQ(rect->right - rect->left, c.width) << what;
    EXPECT_EQ(rect->bottom - rect->top, c.height) << what;
    TfrmEditor& e = Open();
    EXPECT_EQ(e.Width(), c.width) << what;
    EXPECT_EQ(e.Height(), c.height) << what;
    EXPECT_EQ(e.txtNotes->Font().PixelsPerInch(), c.ppi) << what;
    Dispatch(vst::effEditClose);
  }
  SetPrimaryMonitorSource(nullptr);
}

TEST_F(NotepadEditorTest, PreferencesTakeEveryValueBackWriteTheFileAndCloseTheOverlay) {
  TfrmEditor& e = Open();
  TConfig& c = Plugin().Config();
  c.SetWindowWidth(3000);
  c.SetFontSize(40);
  c.SetFontName("No Such Font");
  c.Save();
  ClickAt(e, 0, [&](TfrmOverlay& o) {
    H->PushModalScript([&](TForm& F) {
      auto& p = dynamic_cast<TfrmPreferences&>(F);
      EXPECT_EQ(p.txtSizeWidth->Value(), 3000);
      EXPECT_EQ(p.cboFontSize->Text(), "11");
      EXPECT_EQ(p.cboFontName->Text(), "Arial");
      // Typed into the height key by key, letters and a space are masked away and press nothing.
      p.txtSizeHeight->SetFocus();
      p.txtSizeHeight->SelectAll();
      H->TypeKeys("c4 5x0");
      EXPECT_EQ(p.txtSizeHeight->Text(), "450");
      EXPECT_EQ(p.ModalResult(), mrNone);
      p.spbSizeHeight->OnUpClick(p.spbSizeHeight);
      p.clbColorBorder->SetSelectedColor(RGB(1, 2, 3));
      H->ClickControl(*p.chkAutoScale);
      EXPECT_TRUE(p.chkAutoScale->Checked());
      H->TypeKeys("\r");  // Enter closes; Escape would not
    });
    const TComponentRef<TForm> overlay(&o);
    o.popMenu_Preferences->Click();
    H->AnswerModalForms();
    EXPECT_FALSE(overlay) << "closed after the preferences, and freed";
  });
  EXPECT_EQ(c.WindowWidth(), 1600);
  EXPECT_EQ(c.WindowHeight(), 470);
  EXPECT_EQ(c.FontName(), "Arial");
  EXPECT_EQ(c.FontSize(), 11);
  EXPECT_TRUE(c.AutoScale());
  EXPECT_EQ(c.ColorBorder(), RGB(1, 2, 3));
  std::string file;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Home))
    if (entry.is_regular_file() && entry.path().extension() == ".ini") {
      std::ifstream f(entry.path());
      file.assign(std::istreambuf_iterator<char>(f), {});
    }
  for (const char* key : {"FontName=", "FontSize=11", "ColorText=", "ColorBackground=", "ColorBorder=197121",
                          "WindowWidth_reaper=1600", "WindowHeight_reaper=", "AutoScale_reaper=1"})
    EXPECT_NE(file.find(key), std::string::npos) << key << "\n" << file;
}

// With neither the stored font nor "Arial" among the installed fonts, nothing is selected and the
// stored name stays as it was instead of becoming empty.
TEST_F(NotepadEditorTest, AFontNameNothingMatchesIsKept) {
  TfrmPreferences p(nullptr);
  p.cboFontName->ClearItems();
  p.cboFontName->AddItem("DejaVu Sans");
  TConfig& c = Plugin().Config();
  c.SetFontName("Missing Face");
  p.Fill(c);
  EXPECT_EQ(p.cboFontName->ItemIndex(), -1);
  p.TakeInto(c);
  EXPECT_EQ(c.FontName(), "Missing Face");
}

TEST_F(NotepadEditorTest, TheSpinButtonsStepBy20WithinTheBoundsAndOnlyEnterCloses) {
  TfrmPreferences p(nullptr);
  struct Case { TbkNumericEdit* Edit; TSpinButton* Spin; int From; bool Up; int To; };
  for (const Case c : {Case{p.txtSizeWidth, p.spbSizeWidth, 1600, true, 1600}, Case{p.txtSizeWidth, p.spbSizeWidth, 200, false, 200},
                       Case{p.txtSizeWidth, p.spbSizeWidth, 580, true, 600}, Case{p.txtSizeHeight, p.spbSizeHeight, 1000, true, 1000},
                       Case{p.txtSizeHeight, p.spbSizeHeight, 100, false, 100}}) {
    c.Edit->SetAsInteger(c.From);
    (c.Up ? c.Spin->OnUpClick : c.Spin->OnDownClick)(c.Spin);
    EXPECT_EQ(c.Edit->AsInteger(), c.To) << c.From;
  }
  // Each spin button sits at its edit's right edge.
  EXPECT_EQ(p.spbSizeWidth->Left(), p.txtSizeWidth->Left() + p.txtSizeWidth->Width());
  EXPECT_EQ(p.spbSizeWidth->Height(), p.txtSizeWidth->Height() - 1);
  H->PushModalScript([&](TForm& F) {
    H->TypeText(F, "\x1b");
    EXPECT_EQ(F.ModalResult(), mrNone);
    H->TypeText(F, "\r");
  });
  EXPECT_EQ(H->ShowModalAndAnswer(p), mrCancel);
}

TEST_F(NotepadEditorTest, EachWindowStaysOpenAcrossIdleCallsAndEditCloseTakesItAlong) {
  // Each opens from the one before it, as the user reaches it.
  const auto preferences = [](TfrmEditor& E) {
    E.OpenOverlay();
    frmOverlay()->ShowPreferences();
    for (TForm* f : TForm::AllForms())
      if (auto* p = dynamic_cast<TfrmPreferences*>(f)) return p;
    return static_cast<TfrmPreferences*>(nullptr);
  };
  const struct {
    const char* Name;
    std::function<void(TfrmEditor&)> Open;
  } kinds[] = {
      {"overlay", [](TfrmEditor& E) { E.OpenOverlay(); }},
      {"preferences", [&](TfrmEditor& E) { preferences(E); }},
      {"font drop-down", [&](TfrmEditor& E) { preferences(E)->cboFontName->SetDroppedDown(true); }},
      {"colour drop-down", [&](TfrmEditor& E) { preferences(E)->clbColorBorder->DropDown(); }},
      {"colour dialog", [&](TfrmEditor& E) { preferences(E)->clbColorBorder->ShowColorDialog(nullptr); }},
  };
  const std::string configBefore = Plugin().Config().FontName();
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.Name);
    H->HoldModalForms(true);
    TfrmEditor& e = Open();
    kind.Open(e);
    ASSERT_TRUE(TForm::ModalFormOpen());
    for (int i = 0; i < 5; ++i) Dispatch(vst::effEditIdle);
    EXPECT_TRUE(TForm::ModalFormOpen()) << "the idle calls closed it";
    Dispatch(vst::effEditClose);
    EXPECT_FALSE(TForm::ModalFormOpen());
    for (const TForm* f : TForm::AllForms()) EXPECT_FALSE(f->Visible()) << f->ClassName() << " left on the screen";
    EXPECT_EQ(frmOverlay(), nullptr);
    H->HoldModalForms(false);
    Dispatch(vst::effEditIdle);
    EXPECT_EQ(Plugin().Config().FontName(), configBefore) << "a cancelled dialog wrote the settings";
  }
}

TEST_F(NotepadEditorTest, Pictures) {
  std::string notes = "Quillery keeps these notes in the project.\r\n\r\n";
  for (int i = 1; i <= 30; ++i) notes += "Take " + std::to_string(i) + ": \xCE\xB1\xCE\xB2\xCE\xB3 \xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C, a line long enough to wrap at the edge\r\n";
  Plugin().SetNotes(notes);
  TfrmEditor& e = Open();
  for (int ppi : {96, 144}) {
    e.ScaleToPPI(ppi, e.PixelsPerInch());
    EXPECT_TRUE(e.SaveToPngFile((Pictures() / ("editor_" + std::to_string(ppi) + ".png")).string()));
    ClickAt(e, 50, [&](TfrmOverlay& o) {
      o.txtNotes->SetSelLength(60);
      EXPECT_TRUE(o.SaveToPngFile((Pictures() / ("overlay_" + std::to_string(ppi) + ".png")).string()));
      H->PushModalScript([&](TForm& F) {
        EXPECT_TRUE(F.SaveToPngFile((Pictures() / ("preferences_" + std::to_string(ppi) + ".png")).string()));
        // "Auto Scale" fits beside its box in the face that stands in for Segoe UI.
        const TbkToggle& t = *dynamic_cast<TfrmPreferences&>(F).chkAutoScale;
        TCanvas c;
        c.Font() = t.Font();
        const int box = RoundToInt(MeasureTextHeight(t.Font(), "") * 0.8);
        EXPECT_LE(box + MulDiv(4, t.PixelsPerInch(), 96) + c.TextWidth(t.Caption()), t.Width()) << ppi;
      });
      o.popMenu_Preferences->Click();
    });
  }
}

}  // namespace
