/*
 * Builds the notepad's modal preferences dialog and the check box it uses, and moves settings
 * between the dialog's controls and a TConfig. The constructor creates the controls in code at
 * fixed coordinates, then FormCreate fills the font and size lists. The caller runs Fill before
 * showing the dialog and TakeInto once it closes. Nothing is written to the TConfig in between,
 * and loading and saving it stay with the caller. Each way of closing leads to the same TakeInto
 * call, so the dialog has no cancel.
 */
#include "notepad/bkPreferences.h"

#include <charconv>

#include "controls/bkCommonScreen.h"
#include "editor/bkInputDlg.h"
#include "notepad/bkConfig.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

// ---------------------------------------------------------------------------------------------

TPreferencesToggle::TPreferencesToggle(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }

// The state flips before the base's Click runs, so whatever that triggers already sees the new
// value.
void TPreferencesToggle::Click() {
  SetChecked(!FChecked);
  TCustomControl::Click();
}

// The base sees the key first and gets it by reference: if it changes the key, the toggle stays as
// it is. Space is zeroed to mark it as used, then takes the same path as a mouse click.
void TPreferencesToggle::KeyDown(int& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == VK_SPACE) {
    Key = 0;
    Click();
  }
}

void TPreferencesToggle::Paint() {
  TCanvas& c = FCanvas;
  // The box is 16 pixels at 96 pixels per inch, scaled with the font but never taller than the
  // control. At height 20 and 144 pixels per inch, 24 is cut to 20.
  const int box = std::min(Height(), MulDiv(16, Font().PixelsPerInch(), 96));
  const int top = (Height() - box) / 2;
  c.Brush() = TBrush{clWindow, bsSolid};
  c.FillRect(Rect(0, top, box, top + box));
  c.Pen() = TPen{Focused() ? clHighlight : clBtnShadow, 1};
  c.FrameRect(Rect(0, top, box, top + box));
  if (FChecked) {
    // The mark is inset by a quarter of the box, at least 3 pixels: a box of 16 gives an inset of
    // 4 and an 8 by 8 mark.
    const int in = std::max(3, box / 4);
    c.Brush() = TBrush{clHighlight, bsSolid};
    c.FillRect(Rect(in, top + in, box - in, top + box - in));
  }
  c.Font() = Font();
  c.Brush().Style = bsClear;
  TRect t = Rect(box + box / 2, 0, Width(), Height());
  c.DrawText(Caption(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// ---------------------------------------------------------------------------------------------

TfrmPreferences::TfrmPreferences(TForm* AParentForm) : TBaseForm(&Application(), AParentForm, true) {
  SetName("frmPreferences");
  SetCaption("Preferences");
  SetBorderStyle(bsNone);
  SetClientWidth(354);
  SetClientHeight(282);
  SetKeyPreview(true);
  SetPixelsPerInch(96);
  Font().SetName("Segoe UI");
  OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnKeyPress = [this](TObject* Sender, std::string& Key) { FormKeyPress(Sender, Key); };

  // The panel has to come first among the controls: the title, the helpers below, the toggle and
  // the button all take panMain as their parent.
  panMain = new TbkPanel(this);
  panMain->SetName("panMain");
  panMain->SetParent(this);
  panMain->SetAlign(alClient);
  panMain->SetBorderColor(clWindowFrame);
  panMain->SetBorderColorDark(clBlack);
  panMain->SetBorderColorLight(clCream);
  panMain->SetBorderColorType(bctDark);
  panMain->SetBorderWidth(4);
  panMain->Font().SetName("Segoe UI");
  panMain->Font().SetHeight(-12);

  lblTitle = new TbkWindowCaption(this);
  lblTitle->SetName("lblTitle");
  lblTitle->SetParent(panMain);
  lblTitle->SetAlign(alTop);
  lblTitle->SetAlignWithMargins(true);
  lblTitle->SetMargins(8, 8, 8, 0);
  lblTitle->SetBounds(12, 12, 330, 28);
  lblTitle->SetCaption("Preferences");
  lblTitle->SetAlignment(taCenter);
  lblTitle->SetLayout(tlCenter);
  lblTitle->SetColor(clBtnShadow);
  lblTitle->SetTransparent(false);
  lblTitle->Font().SetName("Tahoma");
  lblTitle->Font().SetHeight(-16);
  lblTitle->Font().SetStyle(fsBold);
  lblTitle->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { lblTitleMouseMove(S, Sh, X, Y); };

  Label("lblFontName", "Font", 14, 50);
  Label("lblFontSize", "Size", 261, 50);
  cboFontName = Combo("cboFontName", 14, 230);
  cboFontSize = Combo("cboFontSize", 261, 78);
  Label("lblColorText", "Text", 14, 110);
  Label("lblColorBackground", "Background", 128, 108);
  Label("lblBorder", "Border", 242, 108);
  clbColorText = ColorButton("clbColorText", 14, clCream);
  clbColorBackground = ColorButton("clbColorBackground", 128, 5063997);
  clbColorBorder = ColorButton("clbColorBorder", 242, clCream);
  Label("lblSizeWidth", "Width", 14, 163);
  txtSizeWidth = SizeEdit("txtSizeWidth", 14, 200, 1600, spbSizeWidth);
  Label("lblSizeHeight", "Height", 103, 163);
  txtSizeHeight = SizeEdit("txtSizeHeight", 103, 100, 1000, spbSizeHeight);
  // These handlers can be attached only after both SizeEdit calls, which set the spin button
  // pointers. One click changes the size by 20 pixels.
  spbSizeWidth->OnUpClick = [this](TObject*) { txtSizeWidth->SetAsInteger(txtSizeWidth->AsInteger() + 20); };
  spbSizeWidth->OnDownClick = [this](TObject*) { txtSizeWidth->SetAsInteger(txtSizeWidth->AsInteger() - 20); };
  spbSizeHeight->OnUpClick = [this](TObject*) { txtSizeHeight->SetAsInteger(txtSizeHeight->AsInteger() + 20); };
  spbSizeHeight->OnDownClick = [this](TObject*) { txtSizeHeight->SetAsInteger(txtSizeHeight->AsInteger() - 20); };

  chkAutoScale = new TPreferencesToggle(this);
  chkAutoScale->SetName("chkAutoScale");
  chkAutoScale->SetParent(panMain);
  chkAutoScale->SetBounds(242, 189, 98, 20);
  chkAutoScale->SetCaption("Auto Scale");
  chkAutoScale->Font().SetHeight(-13);
  chkAutoScale->Font().SetStyle(fsBold);

  btnClose = new TButton(this);
  btnClose->SetName("btnClose");
  btnClose->SetParent(panMain);
  btnClose->SetBounds(253, 239, 86, 28);
  btnClose->SetCaption("Close");
  btnClose->SetModalResult(mrClose);
  FinishLoading();
  // Called directly once every control exists, because it fills the combo boxes and places the
  // spin buttons by their edits.
  FormCreate(this);
}

TbkLabel* TfrmPreferences::Label(const char* Name, const char* Caption, int X, int Y) {
  auto* l = new TbkLabel(this);
  l->SetName(Name);
  l->SetParent(panMain);
  l->SetLeft(X);
  l->SetTop(Y);
  l->SetCaption(Caption);
  l->SetTransparent(true);
  l->Font().SetHeight(-13);
  l->Font().SetStyle(fsBold);
  return l;
}

TbkComboBox* TfrmPreferences::Combo(const char* Name, int X, int Width) {
  auto* c = new TbkComboBox(this);
  c->SetName(Name);
  c->SetParent(panMain);
  c->SetBounds(X, 72, Width, 25);
  c->SetStyle(csOwnerDrawFixed);
  c->SetDropDownCount(16);
  c->SetItemHeight(19);
  c->Font().SetHeight(-13);
  c->Font().SetStyle(fsBold);
  c->SetTabStop(false);
  c->SetFocusRectangle(false);
  c->SetMinWidth(0);
  c->SetReadOnly(false);
  c->SetSelectionRollup(false);
  return c;
}

TbkOfficeColorButton* TfrmPreferences::ColorButton(const char* Name, int X, TColor Default) {
  auto* b = new TbkOfficeColorButton(this);
  b->SetName(Name);
  b->SetParent(panMain);
  b->SetBounds(X, 131, 96, 23);
  b->SetDefaultColor(Default);
  b->SetSelectedColor(clDefault);
  b->Font().SetHeight(-13);
  return b;
}

// Makes an edit and its spin button as a pair, returning the edit and handing the button back
// through Spin. The button gets no position here; FormCreate sets it.
TbkNumericEdit* TfrmPreferences::SizeEdit(const char* Name, int X, double Min, double Max, TSpinButton*& Spin) {
  auto* e = new TbkNumericEdit(this);
  e->SetName(Name);
  e->SetParent(panMain);
  e->SetBounds(X, 185, 56, 25);
  e->SetDecimals(0);
  e->SetMinValue(Min);
  e->SetMaxValue(Max);
  e->SetTabStop(false);
  Spin = new TSpinButton(this);
  // Skips the three-letter prefix, so "txtSizeWidth" gives "spbSizeWidth". Name must therefore
  // have at least three characters.
  Spin->SetName(std::string("spb") + (Name + 3));
  Spin->SetParent(panMain);
  return e;
}

void TfrmPreferences::FormCreate(TObject*) {
  FixFormFont(this);
  for (const std::string& f : Screen().Fonts()) cboFontName->AddItem(f);
  for (int size = 6; size <= 32; ++size) cboFontSize->AddItem(std::to_string(size), size);
  // Each spin button sits against its edit's right side: an edit at left 14 and 56 wide puts it at
  // 70.
  for (auto [edit, spin] : {std::pair{txtSizeWidth, spbSizeWidth}, std::pair{txtSizeHeight, spbSizeHeight}}) {
    spin->SetTop(edit->Top() + 1);
    spin->SetHeight(edit->Height() - 1);
    spin->SetLeft(edit->Left() + edit->Width());
  }
}

void TfrmPreferences::FormShow(TObject*) {
  for (TbkOfficeColorButton* b : {clbColorText, clbColorBackground, clbColorBorder}) b->RefreshControls();
}

void TfrmPreferences::FormActivate(TObject*) { txtSizeWidth->SetSelLength(0); }

// Enter closes the dialog from any control, as key preview lets the form see keys first. The key
// is cleared so that the focused control doesn't handle it too.
void TfrmPreferences::FormKeyPress(TObject*, std::string& Key) {
  if (Key == "\r") {
    Key.clear();
    Close();
  }
}

// The form has no system border to drag, so the title label moves it while the left button is
// held.
void TfrmPreferences::lblTitleMouseMove(TObject*, TShiftState Shift, int, int) {
  if (Shift.Has(ssLeft)) DragDialogByCaption(*this);
}

// The lists must already be filled, as the stored font and size are looked up in them. What is
// shown is also what TakeInto later stores: a missing font is replaced by "Arial" if that is
// listed.
void TfrmPreferences::Fill(const TConfig& C) {
  int font = cboFontName->IndexOf(C.FontName());
  if (font < 0) font = cboFontName->IndexOf("Arial");
  cboFontName->SetItemIndex(font);
  int size = cboFontSize->IndexOf(std::to_string(C.FontSize()));
  // The list runs from 6 to 32, so "11" is always found; a stored 40 would show as 11.
  if (size < 0) size = cboFontSize->IndexOf("11");
  cboFontSize->SetItemIndex(size);
  clbColorText->SetSelectedColor(C.ColorText());
  clbColorBackground->SetSelectedColor(C.ColorBackground());
  clbColorBorder->SetSelectedColor(C.ColorBorder());
  txtSizeWidth->SetValue(C.WindowWidth());
  txtSizeHeight->SetValue(C.WindowHeight());
  chkAutoScale->SetChecked(C.AutoScale());
}

void TfrmPreferences::TakeInto(TConfig& C) {
  // Both edits check their contents before their values are read at the end of this method.
  txtSizeWidth->CheckValue();
  txtSizeHeight->CheckValue();
  // With neither the stored font nor "Arial" installed nothing is selected: the name stays.
  if (!cboFontName->Text().empty()) C.SetFontName(cboFontName->Text());
  const std::string size = cboFontSize->Text();
  int points = 10;
  const auto [end, ec] = std::from_chars(size.data(), size.data() + size.size(), points);
  // The whole text must be a number. Text such as "12x" would parse as 12 but stop early, so it
  // falls back to 10, as empty text does.
  if (ec != std::errc() || end != size.data() + size.size()) points = 10;
  C.SetFontSize(points);
  C.SetColorText(clbColorText->SelectedColor());
  C.SetColorBackground(clbColorBackground->SelectedColor());
  C.SetColorBorder(clbColorBorder->SelectedColor());
  C.SetWindowWidth(int(txtSizeWidth->Value()));
  C.SetWindowHeight(int(txtSizeHeight->Value()));
  C.SetAutoScale(chkAutoScale->Checked());
}
