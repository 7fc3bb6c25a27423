/*
 * Draws a button that shows the selected colour and opens a modal swatch window with a default
 * entry, a grid of standard colours and an entry for other colours. A press or key calls DropDown;
 * the window records the picked entry in Finish, and its closing callback passes it to Choose,
 * which sets a colour or asks for one through a dialog. The window reads colours and captions from
 * the button, and its sizing, hit testing and painting all rest on Metrics, so they agree on where
 * each entry lies.
 */
#include "platform/ui/OfficeColorButton.h"

#include <algorithm>
#include <charconv>

#include "platform/ui/ColorDialog.h"
#include "platform/ui/DropDown.h"
#include "platform/ui/Styles.h"

namespace {
// Both the window width in Metrics and the cell positions in EntryRect follow from this.
constexpr int kColumns = 8;

// The pack's standard swatches, five rows of eight.
const char* const kStandardColors[] = {
    "0=Black", "13209=Brown", "13107=Olive Green", "13056=Dark Green", "6697728=Dark Teal", "8388608=Dark Blue",
    "10040115=Indigo", "3355443=Gray-80%",
    "128=Dark Red", "26367=Orange", "32896=Dark Yellow", "32768=Green", "8421376=Teal", "16711680=Blue",
    "10053222=Blue-Gray", "8421504=Gray-50%",
    "255=Red", "39423=Light Orange", "52377=Lime", "6723891=Sea Green", "13421619=Aqua", "16737843=Light Blue",
    "8388736=Violet", "9868950=Gray-40%",
    "16711935=Pink", "52479=Gold", "65535=Yellow", "65280=Bright Green", "16776960=Turquoise", "16763904=Sky Blue",
    "6697881=Plum", "12632256=Gray-25%",
    "13408767=Rose", "10079487=Tan", "10092543=Light Yellow", "13434828=Light Green", "16777164=Light Turquoise",
    "16764057=Pale Blue", "16751052=Lavender", "16777215=White",
};

// These two values stand for "no colour of its own" and are replaced before anything is painted
// with them.
bool IsSentinel(TColor C) { return C == clNone || C == clDefault; }
}  // namespace

// Accepts one of the listed names, matched exactly including case, or a plain decimal number. On
// failure Color is left as it was, and StandardColor relies on that for its fallback.
bool StringToColor(const std::string& Text, TColor& Color) {
  static const struct {
    const char* Name;
    TColor Value;
  } names[] = {{"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clNavy", clNavy},
               {"clGray", clGray},   {"clSilver", clSilver}, {"clRed", clRed},     {"clLime", clLime},
               {"clYellow", clYellow}, {"clBlue", clBlue},   {"clWhite", clWhite}, {"clCream", clCream},
               {"clMedGray", clMedGray}};
  for (const auto& n : names)
    if (Text == n.Name) {
      Color = n.Value;
      return true;
    }
  int v = 0;
  const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), v);
  // The number must fill the whole text and fit in 24 bits, so "12x", " 5" and an empty text all
  // fail.
  if (ec != std::errc() || end != Text.data() + Text.size() || v < 0 || v > 0xFFFFFF) return false;
  // Red is in the low byte: 255 is red and 16711680 (0xFF0000) is blue.
  Color = v;
  return true;
}

// ---------------------------------------------------------------------------------------------
// The button

TJvOfficeColorButton::TJvOfficeColorButton(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 96, 23);
  SetTabStop(true);
  FStandardColors.assign(std::begin(kStandardColors), std::end(kStandardColors));
  for (TFont* f : {&FProperties.DefaultColorFont, &FProperties.CustomColorFont}) {
    f->SetName("Tahoma");
    f->SetHeight(-11);
    f->SetColor(clBtnText);
  }
}

// FSelectedColor keeps the sentinel itself, so a button without its own colour follows later
// changes of the default.
TColor TJvOfficeColorButton::SelectedColor() const { return IsSentinel(FSelectedColor) ? FDefaultColor : FSelectedColor; }

// Compares the colours as shown, not as stored: with a black default, going from clNone to clBlack
// fires no event.
void TJvOfficeColorButton::SetSelectedColor(TColor Value) {
  const TColor before = SelectedColor();
  FSelectedColor = Value;
  Invalidate();
  if (SelectedColor() != before && OnColorChange) OnColorChange(this);
}

void TJvOfficeColorButton::SetDefaultColor(TColor Value) {
  // Replacing a sentinel here keeps SelectedColor from handing one back as the default.
  FDefaultColor = IsSentinel(Value) ? clBlack : Value;
  Invalidate();
}

// Raises std::out_of_range for an index outside the list. An entry without '=' is read as a bare
// colour, because substr then takes the whole text; one that cannot be read gives black.
TColor TJvOfficeColorButton::StandardColor(int Index) const {
  TColor c = clBlack;
  const std::string& e = FStandardColors.at(size_t(Index));
  StringToColor(e.substr(0, e.find('=')), c);
  return c;
}

// "13107=Olive Green" gives "Olive Green"; an entry without '=' has an empty caption.
std::string TJvOfficeColorButton::StandardCaption(int Index) const {
  const std::string& e = FStandardColors.at(size_t(Index));
  const size_t eq = e.find('=');
  return eq == std::string::npos ? std::string() : e.substr(eq + 1);
}

void TJvOfficeColorButton::RefreshControls() { Invalidate(); }

void TJvOfficeColorButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft) DropDown();
}

void TJvOfficeColorButton::KeyDown(int& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == VK_SPACE || Key == VK_RETURN || (Key == VK_DOWN && Shift.Has(ssAlt))) {
    // Marks the key as used before the window opens. Down without Alt is left for others.
    Key = 0;
    DropDown();
  }
}

// Does nothing while a swatch window is open. The window is laid out before DropDownBounds is
// asked, because the placement depends on its size.
void TJvOfficeColorButton::DropDown() {
  if (FSwatch) return;
  auto* window = new TColorSwatchWindow(*this);
  window->SetPopupParent(ParentFormOf());
  window->Layout();
  const TRect r = DropDownBounds(*this, window->Width(), window->Height());
  window->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  window->FinishLoading();
  window->SetFreeOnClose(true);
  FSwatch = window;
  window->ShowModal([this, window](TModalResult) {
    // Cleared before Choose, whose event handlers may call DropDown again; the repaint also drops
    // the highlighted frame.
    FSwatch = nullptr;
    Invalidate();
    Choose(window->Chosen());
  });
}

TJvOfficeColorButton::~TJvOfficeColorButton() {
  // The window refers to this button for its colours, so it must not stay open once the button
  // goes.
  if (FSwatch) FSwatch->CancelModal();
}

// Entries from zero up are positions in the colour list. A negative value other than the two named
// ones changes nothing.
void TJvOfficeColorButton::Choose(int Entry) {
  if (Entry == TColorSwatchWindow::seDefault) {
    SetSelectedColor(FDefaultColor);
  } else if (Entry == TColorSwatchWindow::seOther) {
    // A handler takes over completely: it has to set the colour itself, as the built-in dialog is
    // not shown.
    if (OnShowOwnerColorDialog) OnShowOwnerColorDialog(this);
    else ShowOwnColorDialog();
  } else if (Entry >= 0) {
    SetSelectedColor(StandardColor(Entry));
  }
}

void TJvOfficeColorButton::ShowOwnColorDialog() {
  // Made for this one question; freed with the button if that goes first.
  auto* dialog = new TColorDialog(this);
  dialog->SetColor(SelectedColor());
  dialog->Execute(ParentFormOf(), [this, dialog](bool Confirmed) {
    // The colour is read before the dialog is deleted; on cancel the button keeps what it had.
    if (Confirmed) SetSelectedColor(dialog->Color());
    delete dialog;
  });
}

void TJvOfficeColorButton::Paint() {
  TCanvas& c = FCanvas;
  const TRect r = ClientRect();
  const bool custom = TStyleManager::IsCustomStyleActive();
  c.Brush() = TBrush{custom ? StyleServices().GetStyleColor(scButtonNormal) : clBtnFace, bsSolid};
  c.FillRect(r);
  // The frame stays highlighted while the swatch window is open, although the focus may then be
  // elsewhere.
  c.Pen() = TPen{Focused() || FSwatch ? clHighlight : clBtnShadow, 1};
  c.FrameRect(r);
  const int arrow = FProperties.ArrowWidth;
  // At height 23 the inset is 3. With a width of 96 and an arrow part of 16, the face spans 3 to
  // 77 across and 3 to 20 down; on a very narrow button its width stops at zero.
  const int inset = std::max(3, Height() / 6);
  // The selected colour fills the face, framed.
  const TRect face = Rect(inset, inset, std::max(inset, Width() - arrow - inset), Height() - inset);
  c.Brush() = TBrush{SelectedColor(), bsSolid};
  c.FillRect(face);
  c.Pen() = TPen{clBtnShadow, 1};
  c.FrameRect(face);
  // The arrow part: a line, then a small triangle pointing down.
  const int ax = Width() - arrow;
  c.Pen() = TPen{clBtnShadow, 1};
  c.MoveTo(ax, inset);
  c.LineTo(ax, Height() - inset);
  // For the same sizes cx is 88, cy 11 and h 4, giving a triangle (84, 9), (92, 9), (88, 14).
  const int cx = ax + arrow / 2, cy = Height() / 2, h = std::max(2, arrow / 4);
  c.Pen() = TPen{clBtnText, 1};
  c.Brush() = TBrush{clBtnText, bsSolid};
  c.Polygon({Point(cx - h, cy - h / 2), Point(cx + h, cy - h / 2), Point(cx, cy + h / 2 + 1)});
}

// ---------------------------------------------------------------------------------------------
// The swatch window

TColorSwatchWindow::TColorSwatchWindow(TJvOfficeColorButton& Button) : TForm(nullptr), FButton(Button) {
  SetBorderStyle(bsNone);
  SetName("ColorSwatchWindow");
  SetColor(clWindow);
}

namespace {
struct TSwatchMetrics {
  int Frame, Pad, Gap, Size, ButtonHeight, Width;
};
// Derives the spacing from the swatch size, with lower limits so tiny settings stay usable. A
// ColorSize of 18 gives gap 3 and pad 4, and a framed window is 2 * 5 + 8 * 18 + 7 * 3 = 175 wide.
// The const_cast only serves to read the properties.
TSwatchMetrics Metrics(const TJvOfficeColorButton& B, bool Framed) {
  auto& p = const_cast<TJvOfficeColorButton&>(B).Properties();
  TSwatchMetrics m;
  m.Frame = Framed ? 1 : 0;
  m.Size = std::max(6, p.ColorSize);
  m.Gap = std::max(2, m.Size / 6);
  m.Pad = m.Gap + 1;
  m.ButtonHeight = std::max(m.Size, p.ButtonHeight);
  m.Width = 2 * (m.Frame + m.Pad) + kColumns * m.Size + (kColumns - 1) * m.Gap;
  return m;
}
}  // namespace

void TColorSwatchWindow::Layout() {
  const TSwatchMetrics m = Metrics(FButton, FButton.SwatchBorderStyle() != bsNone);
  // Rounds up, so a partly filled last row gets its full height: 40 colours make 5 rows, 41 make
  // 6.
  const int rows = (int(FButton.StandardColors().size()) + kColumns - 1) / kColumns;
  const int height = 2 * (m.Frame + m.Pad) + 2 * (m.ButtonHeight + m.Gap) + rows * m.Size + (rows - 1) * m.Gap;
  SetBounds(Left(), Top(), m.Width, height);
}

// The one place that says where an entry lies. With the framed sizes for 18 and a button height of
// 22, the grid starts at (5, 30), so entry 10, column 2 of row 1, is at (47, 51). An index outside
// the list gives an empty rectangle.
TRect TColorSwatchWindow::EntryRect(int Entry) const {
  const TSwatchMetrics m = Metrics(FButton, FButton.SwatchBorderStyle() != bsNone);
  const int left = m.Frame + m.Pad, top = m.Frame + m.Pad, inner = m.Width - 2 * left;
  if (Entry == seDefault) return Rect(left, top, left + inner, top + m.ButtonHeight);
  const int gridTop = top + m.ButtonHeight + m.Gap;
  const int count = int(FButton.StandardColors().size());
  const int rows = (count + kColumns - 1) / kColumns;
  if (Entry == seOther) {
    const int y = gridTop + rows * m.Size + (rows - 1) * m.Gap + m.Gap;
    return Rect(left, y, left + inner, y + m.ButtonHeight);
  }
  if (Entry < 0 || Entry >= count) return TRect{};
  const int x = left + (Entry % kColumns) * (m.Size + m.Gap), y = gridTop + (Entry / kColumns) * (m.Size + m.Gap);
  return Rect(x, y, x + m.Size, y + m.Size);
}

// Gaps between swatches and the padding belong to no entry and give seNone.
int TColorSwatchWindow::EntryAt(TPoint P) const {
  if (EntryRect(seDefault).Contains(P)) return seDefault;
  if (EntryRect(seOther).Contains(P)) return seOther;
  for (int i = 0; i < int(FButton.StandardColors().size()); ++i)
    if (EntryRect(i).Contains(P)) return i;
  return seNone;
}

// Records the entry before setting the result, since the closing callback reads it through Chosen.
void TColorSwatchWindow::Finish(int Entry) {
  FChosen = Entry;
  if (IsModal() && ModalResult() == mrNone) SetModalResult(Entry == seNone ? mrCancel : mrOk);
}

void TColorSwatchWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TForm::MouseDown(Button, Shift, X, Y);
  // A press outside the window (the popup takes every press) closes it.
  if (!ClientRect().Contains(Point(X, Y))) Finish(seNone);
}

void TColorSwatchWindow::MouseMove(TShiftState Shift, int X, int Y) {
  TForm::MouseMove(Shift, X, Y);
  const int hot = EntryAt(Point(X, Y));
  // Repaints only when the entry under the pointer changes, because a repaint draws the whole
  // window.
  if (hot != FHot) {
    FHot = hot;
    Invalidate();
  }
}

// The release chooses, not the press, so the pointer can be dragged to another swatch first. A
// release on no entry leaves the window open.
void TColorSwatchWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TForm::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const int entry = EntryAt(Point(X, Y));
  if (entry != seNone) Finish(entry);
}

void TColorSwatchWindow::KeyDown(int& Key, TShiftState Shift) {
  TForm::KeyDown(Key, Shift);
  if (Key == VK_ESCAPE) Finish(seNone);
}

void TColorSwatchWindow::Deactivate() {
  TForm::Deactivate();
  // Closing after a choice can also take the focus away; the ModalResult test keeps that from
  // replacing the chosen entry with seNone.
  if (IsModal() && ModalResult() == mrNone) Finish(seNone);
}

void TColorSwatchWindow::PaintWindow(TCanvas& Canvas) {
  const TRect r = ClientRect();
  Canvas.Brush() = TBrush{clWindow, bsSolid};
  Canvas.FillRect(r);
  if (FButton.SwatchBorderStyle() != bsNone) {
    Canvas.Pen() = TPen{clBtnShadow, 1};
    Canvas.FrameRect(r);
  }
  const TColor selected = FButton.SelectedColor();
  // Draws the two wide entries, above and below the grid, which differ only in caption, font and
  // the small swatch of the default colour.
  auto entryButton = [&](int Entry, const std::string& Caption, const TFont& Font, bool Swatch) {
    const TRect e = EntryRect(Entry);
    const bool hot = FHot == Entry;
    Canvas.Brush() = TBrush{hot ? clHighlight : clBtnFace, bsSolid};
    Canvas.FillRect(e);
    Canvas.Pen() = TPen{clBtnShadow, 1};
    Canvas.FrameRect(e);
    TRect text = e;
    if (Swatch) {
      // The small swatch takes three fifths of the height and the same margin on the left as on
      // top: in an entry 22 high it is 13 wide with a margin of 4. The caption is centred in what
      // remains.
      const int s = e.Height() * 3 / 5, y = e.Top + (e.Height() - s) / 2;
      const TRect sw = Rect(e.Left + y - e.Top, y, e.Left + y - e.Top + s, y + s);
      Canvas.Brush() = TBrush{FButton.DefaultColor(), bsSolid};
      Canvas.FillRect(sw);
      Canvas.FrameRect(sw);
      text.Left = sw.Right;
    }
    Canvas.Font() = Font;
    if (hot) Canvas.Font().SetColor(clHighlightText);
    Canvas.Brush().Style = bsClear;
    Canvas.DrawText(Caption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  };
  entryButton(seDefault, FButton.Properties().DefaultColorCaption, FButton.Properties().DefaultColorFont, true);
  for (int i = 0; i < int(FButton.StandardColors().size()); ++i) {
    const TRect e = EntryRect(i);
    const TColor c = FButton.StandardColor(i);
    // The mark lies two pixels outside the swatch, which fits because Metrics keeps gaps of at
    // least two, so later swatches do not paint over it. If an entry is both selected and under
    // the pointer, the pointer's colour wins.
    if (FHot == i || c == selected) {
      Canvas.Pen() = TPen{FHot == i ? clHighlight : clBlack, 1};
      Canvas.FrameRect(Rect(e.Left - 2, e.Top - 2, e.Right + 2, e.Bottom + 2));
    }
    Canvas.Brush() = TBrush{c, bsSolid};
    Canvas.FillRect(e);
    Canvas.Pen() = TPen{clBtnShadow, 1};
    Canvas.FrameRect(e);
  }
  entryButton(seOther, FButton.Properties().CustomColorCaption, FButton.Properties().CustomColorFont, false);
}
