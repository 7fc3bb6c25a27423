#include "notepad/bkOverlay.h"

#include <algorithm>

#include "controls/bkCommonDraw.h"
#include "core/bkCommon.h"
#include "editor/bkMsgBox.h"
#include "notepad/bkEditor.h"
#include "notepad/bkPlugin.h"
#include "notepad/bkPreferences.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Screen.h"

namespace {
TfrmOverlay* OpenOverlayForm = nullptr;
}

TfrmOverlay* frmOverlay() { return OpenOverlayForm; }
void SetOverlay(TfrmOverlay* Overlay) { OpenOverlayForm = Overlay; }

TfrmOverlay::TfrmOverlay(TfrmEditor* AEditor) : TBaseForm(AEditor), FEditor(*AEditor) {
  SetOverlay(this);
  SetName("frmOverlay");
  SetBorderStyle(bsNone);
  SetClientWidth(614);
  SetClientHeight(350);
  SetColor(clBtnFace);
  Font().SetName("Tahoma");
  Font().SetHeight(-11);
  SetScaled(false);
  OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnHide = [this](TObject*) { StopWatching(); };

  BuildNotesView(this, this, panBorder, panPadding, txtNotes);
  panBorder->SetAlign(alClient);
  panBorder->SetColor(clMedGray);
  panPadding->SetMargins(2, 2, 2, 2);
  txtNotes->SetMargins(6, 6, 6, 6);

  popMenu = new TbkPopupMenu(this);
  popMenu->SetName("popMenu");
  popMenu->OnPopup = [this](TObject* Sender) { popMenuPopup(Sender); };
  auto line = [this] {
    auto* l = new TMenuItem(this);
    l->SetCaption("-");
    popMenu->Items()->Add(l);
  };
  popMenu_ExitExitor = AddItem("popMenu_ExitExitor", "&Exit Editor", scCtrl | 'Q', [this](TObject*) { CloseEditor(); });
  line();
  popMenu_Cut = AddItem("popMenu_Cut", "&Cut", scCtrl | 'X', [this](TObject*) { txtNotes->CutToClipboard(); });
  popMenu_Copy = AddItem("popMenu_Copy", "C&opy", scCtrl | 'C', [this](TObject*) { txtNotes->CopyToClipboard(); });
  popMenu_Paste = AddItem("popMenu_Paste", "&Paste", scCtrl | 'V', [this](TObject*) { txtNotes->PasteFromClipboard(); });
  line();
  popMenu_SelectAll = AddItem("popMenu_SelectAll", "&Select All", scCtrl | 'A', [this](TObject*) { txtNotes->SelectAll(); });
  line();
  popMenu_Preferences = AddItem("popMenu_Preferences", "&Preferences...", 0, [this](TObject*) { ShowPreferences(); });
  line();
  popMenu_OpenUserGuide = AddItem("popMenu_OpenUserGuide", "Open User &Guide", 0, [this](TObject*) {
    CloseEditor();
    FEditor.VSTPlugin().OpenUserGuide();
  });
  popMenu_CheckForUpdate = AddItem("popMenu_CheckForUpdate", "Check for &Update", 0, [this](TObject*) {
    CloseEditor();
    FEditor.VSTPlugin().CheckForUpdate();
  });
  popMenu_MakeADonation = AddItem("popMenu_MakeADonation", "Make a Donation", 0, [](TObject*) {
    if (!ShellOpenStarted(ShellOpen(std::string(QuilleryWebSite) + "/donate.html", "", "", SW_SHOWNORMAL)))
      ShowMsgBox(Screen().ActiveForm(), "Error opening web browser.", "Make a Donation", MB_ICONINFORMATION);
  });
  line();
  popMenu_About = AddItem("popMenu_About", "&About...", 0, [this](TObject*) { FEditor.About(); });

  txtNotes->SetPopupMenu(popMenu);
  txtNotes->OnChange = [this](TObject* Sender) { txtNotesChange(Sender); };
  txtNotes->OnKeyDown = [this](TObject* Sender, int& Key, TShiftState Shift) { txtNotesKeyDown(Sender, Key, Shift); };

  Timer = new TTimer(this);
  Timer->SetName("Timer");
  Timer->SetEnabled(false);
  Timer->SetInterval(100);
  Timer->SetOnTimer([this](TObject* Sender) { TimerTimer(Sender); });
  FinishLoading();
  // The system's warning beep stays as it is: there is nothing to switch on this platform.
}

TfrmOverlay::~TfrmOverlay() {
  StopWatching();
  if (frmOverlay() == this) SetOverlay(nullptr);
}

TMenuItem* TfrmOverlay::AddItem(const char* Name, const char* Caption, TShortCut Key, TNotifyEvent OnClick) {
  auto* item = new TMenuItem(this);
  item->SetName(Name);
  item->SetCaption(Caption);
  item->SetShortCut(Key);
  item->OnClick = std::move(OnClick);
  popMenu->Items()->Add(item);
  return item;
}

void TfrmOverlay::ShowNotes(std::shared_ptr<const std::string> Notes, int Caret) {
  // A copy: this may run inside the handler itself.
  const TNotifyEvent change = txtNotes->OnChange;
  txtNotes->OnChange = nullptr;
  struct TEnd {
    TMemo* Memo;
    const TNotifyEvent& Change;
    ~TEnd() { Memo->OnChange = Change; }
  } end{txtNotes, change};
  txtNotes->SetText(std::move(Notes));
  txtNotes->SetSelStart(Caret);
}

void TfrmOverlay::LoadFrom(TfrmEditor& Source) {
  FGeneration = Source.NotesGeneration();
  ShowNotes(Source.txtNotes->SharedText(), Source.txtNotes->SelStart());
  txtNotes->SetSelLength(Source.txtNotes->SelLength());
}

void TfrmOverlay::ReloadNotes() {
  const int caret = txtNotes->SelStart();
  ShowNotes(FEditor.VSTPlugin().SharedNotes(FGeneration), caret);
}

void TfrmOverlay::ScaleToPPI(int, int) {}

void TfrmOverlay::FormShow(TObject*) {
  // A child window of the editor's: its place is the editor's client corner (PosX, PosY on screen).
  SetBounds(0, 0, Width(), Height());
  Timer->SetEnabled(true);
  // A press on another program's window closes the overlay as it happens; where the screen can't
  // be watched, the timer polls the buttons.
  const TComponentRef<TfrmOverlay> self(this);
  FWatchingPresses = UiBackend().SetScreenPressWatch([self](TPoint P) {
    if (self) TForm::Dispatch([&] { self->ScreenPress(P); });
  });
}

void TfrmOverlay::StopWatching() {
  if (Timer) Timer->SetEnabled(false);
  if (FWatchingPresses) UiBackend().SetScreenPressWatch({});
  FWatchingPresses = false;
}

bool TfrmOverlay::PressEndsOverlay(TPoint P) const {
  // A box of its own over it (the menu, the preferences, About) has the input; a drag of the
  // overlay's own press holds the mouse capture.
  if (!Showing() || InputBlocked() || CaptureControl()) return false;
  return !Bounds(FPosX, FPosY, Width(), Height()).Contains(P) && ControlClassNameAtCursor().empty();
}

void TfrmOverlay::ScreenPress(TPoint P) {
  if (PressEndsOverlay(P)) CloseEditor();
}

void TfrmOverlay::FormActivate(TObject*) {
  if (FFormActivated) return;
  // By the text at the top, not by a line number: in long notes line numbers are estimates that
  // differ between two views.
  txtNotes->ScrollToChar(FEditor.txtNotes->FirstVisibleChar());
  if (FShowPopupMenu) {
    FShowPopupMenu = false;
    const TPoint p = Screen().CursorPos();
    popMenu->Popup(p.X, p.Y);
  }
}

void TfrmOverlay::txtNotesChange(TObject*) {
  // Written only over the notes this copy was made from: after a host's set-chunk the change is
  // refused and the host's notes are shown instead.
  if (!FEditor.VSTPlugin().TrySetNotes(txtNotes->Text(), FGeneration)) ReloadNotes();
}

void TfrmOverlay::txtNotesKeyDown(TObject*, int& Key, TShiftState Shift) {
  if (!Shift.Has(ssCtrl)) return;
  if (Key == 'A') txtNotes->SelectAll();
  else if (Key == 'Q') CloseEditor();
}

void TfrmOverlay::CloseEditor() {
  Timer->SetEnabled(false);
  Close();
}

void TfrmOverlay::popMenuPopup(TObject*) {
  popMenu_Cut->SetEnabled(txtNotes->SelLength() > 0);
  popMenu_Copy->SetEnabled(txtNotes->SelLength() > 0);
  popMenu_Paste->SetEnabled(Clipboard().HasText());
  const std::string& t = txtNotes->Text();
  popMenu_SelectAll->SetEnabled(std::any_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) > 32; }));
  popMenu_OpenUserGuide->SetVisible(IsExistingFile(FEditor.VSTPlugin().UserGuideFilePath()));
}

void TfrmOverlay::TimerTimer(TObject*) {
  if (!Showing()) return;
  // The host's notes changed meanwhile (a set-chunk): show them.
  if (FEditor.VSTPlugin().NotesGeneration() != FGeneration) ReloadNotes();
  const TPoint cursor = Screen().CursorPos();
  const bool left = IsLeftButtonDown(), right = IsRightButtonDown();
  // Only a press that began outside closes: not a drag the overlay's own press started (the
  // overlay then holds the mouse capture), nor a button already held at the last look.
  const bool newPress = (left && !FLeftWasDown) || (right && !FRightWasDown);
  FLeftWasDown = left;
  FRightWasDown = right;
  if (!FWatchingPresses && newPress && PressEndsOverlay(cursor)) CloseEditor();
}

void TfrmOverlay::ShowPreferences() {
  TConfig& c = FEditor.VSTPlugin().Config();
  auto* dialog = new TfrmPreferences(this);
  dialog->SetFreeOnClose(true);
  c.Load();
  dialog->Fill(c);
  // However it closes, the settings are taken and the overlay closes after it.
  dialog->ShowModal([this, dialog](TModalResult) {
    TConfig& config = FEditor.VSTPlugin().Config();
    dialog->TakeInto(config);
    config.Save();
    FEditor.ApplyConfig();
    FEditor.ApplyConfigOverlay();
    // The click that closed the dialog reaches neither the overlay nor the host.
    FlushMouseMessages();
    CloseEditor();
  });
}
