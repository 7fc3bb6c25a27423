/*
 * Builds the browser window in code and turns a click, a key or a menu choice into the modal
 * result its caller waits for. The caller sets the folder and the preset name before showing;
 * FormShow then fills the list, selects a row and starts the watch for presses outside. Each row
 * carries an index into FileList as its data value, so PresetFile finds the real file even where
 * the text shown was altered. The enabled state of btnOK stands for "a row is selected" and is
 * what the keyboard, the double click and the context menu go by.
 */
#include "editor/bkPresetsForm.h"

#include <unistd.h>

#include <algorithm>

#include "controls/bkCommonDraw.h"
#include "core/bkCommon.h"
#include "editor/bkInputDlg.h"
#include "editor/bkMsgBox.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Utf8.h"
#include "platform/ui/Screen.h"

namespace {

// The form owns the button while Parent shows it. The top of 301 is a design position:
// panMainResize places both buttons anew from the size of the form.
TbkSpeedButton* CreateButton(TfrmPresets& Form, TWinControl* Parent, const char* Name, const char* Caption, int Left) {
  auto* b = new TbkSpeedButton(&Form);
  b->SetName(Name);
  b->SetParent(Parent);
  b->SetBounds(Left, 301, 98, 28);
  b->SetCaption(Caption);
  b->Font().SetName("Segoe UI");
  b->Font().SetHeight(-15);
  b->Font().SetStyle(fsBold);
  b->SetDropDownArrow(false);
  return b;
}

// The form owns the item, so it lives as long as the menu it is added to. A caption of "-" makes a
// separator, which is why that one is not kept in a field.
TMenuItem* CreateMenuItem(TfrmPresets& Form, TPopupMenu* Menu, const char* Name, const char* Caption) {
  auto* item = new TMenuItem(&Form);
  item->SetName(Name);
  item->SetCaption(Caption);
  Menu->Items()->Add(item);
  return item;
}

}  // namespace

TfrmPresets::TfrmPresets(TComponent* AOwner, TForm* AParentForm, bool ACenter) : TBaseForm(AOwner, AParentForm, ACenter) {
  SetName("frmPresets");
  SetBorderStyle(bsNone);
  SetCaption("Load Preset");
  SetBounds(Left(), Top(), 676, 384);
  // Key preview hands Enter and Escape to FormKeyDown before the focused list sees them.
  SetKeyPreview(true);

  panMain = new TbkPanel(this);
  panMain->SetName("panMain");
  panMain->SetParent(this);
  panMain->SetAlign(alClient);
  panMain->SetBorderWidth(4);
  panMain->SetBorderColor(clWhite);
  panMain->SetBorderColorDark(clBlack);
  panMain->SetBorderColorLight(clCream);
  panMain->SetBorderColorType(bctDark);
  panMain->Font().SetName("Segoe UI");
  panMain->Font().SetHeight(-12);

  lblCaption = new TbkWindowCaption(this);
  lblCaption->SetName("lblCaption");
  lblCaption->SetParent(panMain);
  lblCaption->SetAlign(alTop);
  lblCaption->SetAlignWithMargins(true);
  lblCaption->SetMargins(8, 8, 8, 0);
  lblCaption->SetBounds(12, 12, 652, 28);
  lblCaption->SetCaption("Load Preset");
  lblCaption->SetAlignment(taCenter);
  lblCaption->SetLayout(tlCenter);
  lblCaption->SetColor(clBtnShadow);
  lblCaption->SetTransparent(false);
  lblCaption->SetAutoSize(false);
  lblCaption->Font().SetName("Tahoma");
  lblCaption->Font().SetHeight(-16);
  lblCaption->Font().SetStyle(fsBold);

  popMenu = new TbkPopupMenu(this);
  popMenu->SetName("popMenu");
  popMenu_Open = CreateMenuItem(*this, popMenu, "popMenu_Open", "Open");
  popMenu_Delete = CreateMenuItem(*this, popMenu, "popMenu_Delete", "Delete");
  CreateMenuItem(*this, popMenu, "popMenu_Sep01", "-");
  popMenu_Explorer = CreateMenuItem(*this, popMenu, "popMenu_Explorer", "Show in Explorer");

  lstPresets = new TbkListBox(this);
  lstPresets->SetName("lstPresets");
  lstPresets->SetParent(panMain);
  lstPresets->SetBounds(12, 50, 652, 245);
  lstPresets->SetStyle(lbOwnerDrawFixed);
  lstPresets->SetItemHeight(20);
  lstPresets->SetColumns(3);
  lstPresets->Font().SetName("Segoe UI");
  lstPresets->Font().SetHeight(-13);
  lstPresets->Font().SetStyle(fsBold);
  lstPresets->SetPopupMenu(popMenu);

  btnOK = CreateButton(*this, panMain, "btnOK", "OK", 449);
  btnCancel = CreateButton(*this, panMain, "btnCancel", "Cancel", 553);

  Timer = new TTimer(this);
  Timer->SetName("Timer");
  Timer->SetInterval(100);
  // Stays off until FormShow finds that the screen's presses can't be watched.
  Timer->SetEnabled(false);

  OnShow = [this](TObject* S) { FormShow(S); };
  // However the browser closes, the watch ends with it.
  OnHide = [this](TObject*) { StopPressWatch(); };
  OnKeyDown = [this](TObject* S, int& Key, TShiftState Shift) { FormKeyDown(S, Key, Shift); };
  panMain->OnResize = [this](TObject* S) { panMainResize(S); };
  lblCaption->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { lblCaptionMouseMove(S, Sh, X, Y); };
  lstPresets->OnDblClick = [this](TObject* S) { lstPresetsDblClick(S); };
  lstPresets->OnDrawItem = [this](TWinControl* C, int I, const TRect& R, TOwnerDrawState St) {
    lstPresetsDrawItem(C, I, R, St);
  };
  btnOK->OnClick = [this](TObject* S) { btnOKClick(S); };
  btnCancel->OnClick = [this](TObject* S) { btnCancelClick(S); };
  popMenu->OnPopup = [this](TObject* S) { popMenuPopup(S); };
  popMenu_Open->OnClick = [this](TObject* S) { popMenu_OpenClick(S); };
  popMenu_Delete->OnClick = [this](TObject* S) { popMenu_DeleteClick(S); };
  popMenu_Explorer->OnClick = [this](TObject* S) { popMenu_ExplorerClick(S); };
  Timer->SetOnTimer([this](TObject* S) { TimerTimer(S); });
  FinishLoading();
}

// Goes by the row's data value, not by its position, so the order of the rows need not match
// FileList. With the folder "/p/" and a data value of 2 the answer is "/p/" followed by
// FileList[2].
std::string TfrmPresets::PresetFile() const {
  if (lstPresets->ItemIndex() < 0) return "";
  const int i = lstPresets->GetDataValue();
  if (i < 0 || i >= static_cast<int>(FileList.size())) return "";
  return FFolder + FileList[static_cast<size_t>(i)];
}

// RefreshList has already selected row 0, so that row stays selected when no name matches. The
// first match wins where names differ only in letter case.
void TfrmPresets::FormShow(TObject*) {
  RefreshList();
  for (int i = 0; i < lstPresets->Count(); ++i)
    if (SameText(lstPresets->Items().Strings(i), FPresetName)) {
      lstPresets->SetItemIndex(i);
      break;
    }
  if (lstPresets->CanFocus()) SetActiveControl(lstPresets);
  FHeldFromInside = false;
  // A press on another program's window closes the browser as it happens; where the screen can't
  // be watched, the timer polls the buttons.
  const TComponentRef<TfrmPresets> self(this);
  // The handler holds a reference that turns empty with the form, not a bare this, so a press
  // reported after the browser is gone does nothing.
  FWatchingPresses = UiBackend().SetScreenPressWatch([self](TPoint P) {
    if (self) TForm::Dispatch([&] { self->ScreenPress(P); });
  });
  // Either the watch or the timer runs, not both.
  Timer->SetEnabled(!FWatchingPresses);
}

// Covers a browser destroyed without having been hidden; the watch would otherwise outlive it.
TfrmPresets::~TfrmPresets() { StopPressWatch(); }

// May run twice, from OnHide and from the destructor. The flag sees to it that the second call
// does not remove a watch somebody else has set since.
void TfrmPresets::StopPressWatch() {
  Timer->SetEnabled(false);
  if (FWatchingPresses) UiBackend().SetScreenPressWatch({});
  FWatchingPresses = false;
}

void TfrmPresets::ScreenPress(TPoint P) {
  if (Showing() && !BoundsRect().Contains(P) && UiBackend().NativeWindowAtCursor() == 0) Close();
}

// The rows and FileList are cleared and filled together, because the data values index the vector.
// Selecting row 0 comes before UpdateOKButton, so OK is enabled exactly when the folder holds a
// preset.
void TfrmPresets::RefreshList() {
  lstPresets->Clear();
  FileList.clear();
  FindFiles(FFolder + PresetFileMask, 0, FileList);
  lstPresets->Items().BeginUpdate();
  // A name that is not valid UTF-8 shows with replacement characters; the file keeps its real name.
  for (size_t i = 0; i < FileList.size(); ++i)
    lstPresets->AddItem(Utf8Sanitized(ExtractFileNameNoExt(FileList[i])), static_cast<int>(i));
  lstPresets->Items().EndUpdate();
  if (lstPresets->Count() > 0) lstPresets->SetItemIndex(0);
  UpdateOKButton();
}

void TfrmPresets::UpdateOKButton() { btnOK->SetEnabled(lstPresets->ItemIndex() >= 0); }

void TfrmPresets::btnOKClick(TObject*) { SetModalResult(mrOk); }

void TfrmPresets::btnCancelClick(TObject*) { SetModalResult(mrCancel); }

void TfrmPresets::lstPresetsDblClick(TObject*) {
  if (btnOK->Enabled()) SetModalResult(mrOk);
}

void TfrmPresets::popMenu_OpenClick(TObject*) { SetModalResult(mrOk); }

// Key is zeroed so that the focused control does not act on it as well. Enter on an empty list is
// swallowed and leaves the browser open.
void TfrmPresets::FormKeyDown(TObject*, int& Key, TShiftState) {
  if (Key == VK_RETURN) {
    if (btnOK->Enabled()) SetModalResult(mrOk);
    Key = 0;
  } else if (Key == VK_ESCAPE) {
    SetModalResult(mrCancel);
    Key = 0;
  }
}

// "Show in Explorer" is left enabled, since it needs the folder and no selected preset.
void TfrmPresets::popMenuPopup(TObject*) {
  popMenu_Open->SetEnabled(btnOK->Enabled());
  popMenu_Delete->SetEnabled(btnOK->Enabled());
}

// The inset is 4 pixels at 96 pixels per inch and 8 at 192. DT_NOPREFIX keeps an "&" in a preset
// name visible instead of underlining the letter after it.
void TfrmPresets::lstPresetsDrawItem(TWinControl*, int Index, const TRect& Rect, TOwnerDrawState) {
  TCanvas& canvas = lstPresets->Canvas();
  canvas.FillRect(Rect);
  TRect text = Rect;
  const int inset = MulDiv(4, PixelsPerInch(), 96);
  text.Left += inset;
  text.Right -= inset;
  canvas.DrawText(lstPresets->Items().Strings(Index), text, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
}

// Works from the right and bottom edges inward; just the margins are scaled here, as the controls'
// own sizes are taken as they are. At 96 pixels per inch and 676 by 384 with the list at 12, 50:
// the list is 676 - 12 - 12 = 652 wide, Cancel starts at 12 + 652 - 98 = 566, OK at 566 - 98 - 12
// = 456, the buttons' top is 384 - 28 - 12 = 344 and the list is 344 - 50 - 16 = 278 high.
void TfrmPresets::panMainResize(TObject*) {
  const int m12 = MulDiv(12, PixelsPerInch(), 96), m16 = MulDiv(16, PixelsPerInch(), 96);
  const int listWidth = ClientWidth() - lstPresets->Left() - m12;
  const int cancelLeft = lstPresets->Left() + listWidth - btnCancel->Width();
  const int okLeft = cancelLeft - btnOK->Width() - m12;
  const int buttonTop = Height() - btnCancel->Height() - m12;
  btnCancel->SetBounds(cancelLeft, buttonTop, btnCancel->Width(), btnCancel->Height());
  btnOK->SetBounds(okLeft, buttonTop, btnOK->Width(), btnOK->Height());
  lstPresets->SetBounds(lstPresets->Left(), lstPresets->Top(), listWidth, buttonTop - lstPresets->Top() - m16);
}

void TfrmPresets::lblCaptionMouseMove(TObject*, TShiftState Shift, int, int) {
  if (Shift.Has(ssLeft)) DragDialogByCaption(*this);
}

// The row and the file name are taken before the question is shown, and the answer acts on that
// name, not on whatever is selected by then.
void TfrmPresets::popMenu_DeleteClick(TObject*) {
  const int old = lstPresets->ItemIndex();
  const std::string file = PresetFile();
  if (file.empty()) return;
  const std::string fileName = ExtractFileName(file);
  ShowMsgBox(this, "Delete \"" + Utf8Sanitized(ExtractFileNameNoExt(fileName)) + "\"?", "Delete Preset",
             MB_YESNO | MB_ICONINFORMATION, [this, old, fileName](int Answer) {
               if (Answer == mrNo) return;
               DeletePresetFile(FFolder, fileName);  // a file that stays is still listed below
               RefreshList();
               if (lstPresets->Count() == 0) return;
               // RefreshList has moved the selection to row 0, so it is put back near the deleted
               // row. After deleting the last of five rows, old is 4 and four remain, which
               // selects row 3.
               lstPresets->SetItemIndex(std::min(old, lstPresets->Count() - 1));
             });
}

// The folder is created first, so there is something to open before a preset was ever saved.
void TfrmPresets::popMenu_ExplorerClick(TObject*) {
  ForceDirectories(FFolder);
  ExploreFolder(FFolder);
}

// Sees the buttons' state at each tick, not the press itself, so FHeldFromInside has to remember
// where a hold was first seen. A drag that starts in the list and leaves the window sets it on an
// early tick, and the later ticks outside leave the browser open until both buttons are up.
void TfrmPresets::TimerTimer(TObject*) {
  TPoint p;
  if (!Showing() || !Screen().GetCursorPos(p)) return;
  if (!IsLeftButtonDown() && !IsRightButtonDown()) {
    FHeldFromInside = false;
    return;
  }
  // The window system's own answer tells the plug-in's windows (this one, the editor behind it)
  // from the host's, whatever lies over what.
  const bool overOwnWindow = BoundsRect().Contains(p) || UiBackend().NativeWindowAtCursor() != 0;
  // A control that holds the capture is in the middle of a drag, which counts as inside wherever
  // the cursor is.
  if (overOwnWindow || CaptureControl()) FHeldFromInside = true;
  if (!FHeldFromInside) Close();
}

bool DeletePresetFile(const std::string& Folder, const std::string& FileName) {
  // The length of 2 makes the zero byte part of the set searched for. Without it a name with a
  // zero inside would pass here, and c_str() would end at that zero and name a different file.
  if (FileName.empty() || FileName == "." || FileName == ".." ||
      FileName.find_first_of(std::string("/\0", 2)) != std::string::npos)
    return false;
  // unlink, not remove: it never empties a folder of that name, and it takes a link itself.
  return ::unlink((IncludeTrailingPathDelimiter(Folder) + FileName).c_str()) == 0;
}
