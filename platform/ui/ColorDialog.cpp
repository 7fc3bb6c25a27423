/*
 * Converts colours between RGB, hue-saturation-value and hex text, and builds a modal colour
 * picker on top. A drag in the field or an accepted edit of a text ends in the form's Show, which
 * records the colour and refreshes the other parts; a flag set meanwhile stops their change events
 * from coming back in. The dialog component creates a form for each Execute and copies the picked
 * colour back only on OK. The field keeps hue, saturation and value rather than RGB, because greys
 * and black would otherwise lose the position of its markers.
 */
#include "platform/ui/ColorDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Styles.h"

// ---------------------------------------------------------------------------------------------
// Colour arithmetic

void ColorToHSV(TColor C, double& H, double& S, double& V) {
  const TColor rgb = ColorToRGB(C);
  const double r = GetRValue(rgb) / 255.0, g = GetGValue(rgb) / 255.0, b = GetBValue(rgb) / 255.0;
  // Value is the largest channel and saturation the spread as a share of it, with black kept from
  // dividing by zero. Hue comes from which channel leads. Adding 6 before fmod keeps it positive:
  // red 1, green 0, blue 0.5 gives 5.5, so 330 degrees.
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  V = mx;
  S = mx > 0 ? d / mx : 0;
  if (d <= 0) H = 0;
  else if (mx == r) H = 60 * std::fmod((g - b) / d + 6, 6);
  else if (mx == g) H = 60 * ((b - r) / d + 2);
  else H = 60 * ((r - g) / d + 4);
}

TColor HSVToColor(double H, double S, double V) {
  // A hue of 360 wraps to 0 and a negative one becomes 0, which keeps the sector below within 0 to
  // 5.
  H = std::fmod(std::max(0.0, H), 360.0);
  // c is the strength of the leading channel above the common floor m, and x that of the second.
  // Hue 30 at full saturation and value gives c 1, x 0.5 and m 0, so red 255 and green 128.
  const double c = V * S, x = c * (1 - std::fabs(std::fmod(H / 60, 2) - 1)), m = V - c;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(H / 60)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  auto byte = [m](double v) { return static_cast<int>(std::lround((v + m) * 255)); };
  return RGB(byte(r), byte(g), byte(b));
}

std::string ColorToHex(TColor C) {
  const TColor rgb = ColorToRGB(C);
  // Room for "#", six digits and the closing zero.
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
  return s;
}

bool HexToColor(const std::string& Text, TColor& C) {
  const std::string t = !Text.empty() && Text[0] == '#' ? Text.substr(1) : Text;
  // Checking length and digits first means std::stoul cannot throw, and C is left untouched when
  // the text is refused.
  if (t.size() != 6 || t.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  const unsigned long v = std::stoul(t, nullptr, 16);
  C = RGB(int(v >> 16), int(v >> 8), int(v));
  return true;
}

// ---------------------------------------------------------------------------------------------
// The field

TColorField::TColorField(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 236, 200);
  SetCursor(crArrow);
}

TColor TColorField::Color() const { return HSVToColor(FHue, FSaturation, FValue); }

void TColorField::SetPickedColor(TColor Value) {
  // Does not raise OnChange, unlike a pick with the mouse, so a listener can set the colour
  // without being called back.
  double h = 0, s = 0, v = 0;
  ColorToHSV(Value, h, s, v);
  // A grey has no hue of its own: the strip keeps the one it showed.
  if (s > 0 && v > 0) FHue = h;
  FSaturation = s;
  FValue = v;
  Invalidate();
}

TRect TColorField::SquareRect() const {
  // The strip is a tenth of the width with a gap of half a strip beside it. At 236 wide the strip
  // takes 23 and the gap 11, leaving a square of 202. HueRect repeats the strip formula, and the
  // two must change together.
  const int strip = std::max(8, Width() / 10);
  return Rect(0, 0, std::max(1, Width() - strip - strip / 2), Height());
}

TRect TColorField::HueRect() const {
  const int strip = std::max(8, Width() / 10);
  return Rect(Width() - strip, 0, Width(), Height());
}

void TColorField::Pick(int X, int Y) {
  if (FDragging == 1) {
    const TRect r = SquareRect();
    // Dividing by the width less one lets the last pixel reach exactly 1: in a square 202 wide,
    // 201 / 201. The clamp holds the marker at the edge when a drag leaves the square.
    FSaturation = std::clamp(double(X - r.Left) / std::max(1, r.Width() - 1), 0.0, 1.0);
    FValue = 1.0 - std::clamp(double(Y - r.Top) / std::max(1, r.Height() - 1), 0.0, 1.0);
  } else if (FDragging == 2) {
    const TRect r = HueRect();
    // Stays just under 360, where HSVToColor would start again at 0.
    FHue = std::clamp(double(Y - r.Top) / std::max(1, r.Height() - 1), 0.0, 1.0) * 359.999;
  } else {
    return;
  }
  Invalidate();
  if (OnChange) OnChange(this);
}

void TColorField::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // The part pressed is fixed for the whole drag, so moving from the square over the strip does
  // not change the hue. A press in the gap gives 0, and Pick then does nothing.
  FDragging = SquareRect().Contains(Point(X, Y)) ? 1 : HueRect().Contains(Point(X, Y)) ? 2 : 0;
  Pick(X, Y);
}

void TColorField::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  // The end of a drag is noticed here, on the first move without the left button.
  if (!Shift.Has(ssLeft)) FDragging = 0;
  Pick(X, Y);
}

void TColorField::Paint() {
  cairo_t* cr = FCanvas.Context();
  const TRect sq = SquareRect(), hue = HueRect();
  // The square: white to the hue across, then black over it downwards.
  const TColor full = HSVToColor(FHue, 1, 1);
  cairo_pattern_t* across = cairo_pattern_create_linear(sq.Left, 0, sq.Right, 0);
  cairo_pattern_add_color_stop_rgb(across, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(across, 1, GetRValue(full) / 255.0, GetGValue(full) / 255.0, GetBValue(full) / 255.0);
  cairo_rectangle(cr, sq.Left, sq.Top, sq.Width(), sq.Height());
  cairo_set_source(cr, across);
  cairo_fill(cr);
  cairo_pattern_destroy(across);
  // Black with growing alpha multiplies the colour beneath by what remains, which is the value:
  // halfway down, red 255 becomes about 128, as HSVToColor gives for a value of 0.5.
  cairo_pattern_t* down = cairo_pattern_create_linear(0, sq.Top, 0, sq.Bottom);
  cairo_pattern_add_color_stop_rgba(down, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(down, 1, 0, 0, 0, 1);
  cairo_rectangle(cr, sq.Left, sq.Top, sq.Width(), sq.Height());
  cairo_set_source(cr, down);
  cairo_fill(cr);
  cairo_pattern_destroy(down);
  // The hue strip, red at the top through the hues back to red.
  cairo_pattern_t* hues = cairo_pattern_create_linear(0, hue.Top, 0, hue.Bottom);
  // Between stops 60 degrees apart only one channel changes, and it does so linearly, so seven
  // stops reproduce the hues.
  for (int i = 0; i <= 6; ++i) {
    const TColor c = HSVToColor(i == 6 ? 359.999 : i * 60.0, 1, 1);
    cairo_pattern_add_color_stop_rgb(hues, i / 6.0, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
  }
  cairo_rectangle(cr, hue.Left, hue.Top, hue.Width(), hue.Height());
  cairo_set_source(cr, hues);
  cairo_fill(cr);
  cairo_pattern_destroy(hues);
  // Markers: a ring at the picked saturation and value, a bar at the hue.
  const double mx = sq.Left + FSaturation * (sq.Width() - 1) + 0.5, my = sq.Top + (1 - FValue) * (sq.Height() - 1) + 0.5;
  const double ring = std::max(4, Width() / 48);
  cairo_set_line_width(cr, 1);
  cairo_arc(cr, mx, my, ring, 0, 2 * M_PI);
  // Black on the bright half, white on the dark half, so that the ring stands out.
  cairo_set_source_rgb(cr, FValue > 0.5 ? 0 : 1, FValue > 0.5 ? 0 : 1, FValue > 0.5 ? 0 : 1);
  cairo_stroke(cr);
  const double hy = hue.Top + FHue / 360.0 * (hue.Height() - 1);
  FCanvas.Pen() = TPen{clBlack, 1};
  // The bar is five pixels high, centred on the hue's row, as the bottom edge is exclusive.
  FCanvas.FrameRect(Rect(hue.Left - 1, int(hy) - 2, hue.Right, int(hy) + 3));
}

// ---------------------------------------------------------------------------------------------
// The dialog

namespace {
// The dialog's window: its parts, kept in step with one another.
class TColorDialogForm : public TForm {
 public:
  explicit TColorDialogForm(TColor Initial) : TForm(nullptr) {
    SetCaption("Color");
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 384, 262);
    Font().SetName("Segoe UI");
    Font().SetHeight(-12);
    Field = Make<TColorField>("fldColor", 12, 12, 236, 200);
    Field->OnChange = [this](TObject*) { Show(Field->Color(), Field); };
    Swatch = Make<TPanel>("panSwatch", 264, 12, 108, 44);
    Swatch->SetBevelOuter(bvLowered);
    Swatch->SetParentBackground(false);
    Hex = Edit("txtHex", "&Hex:", 68, 7, IsHexText);
    Red = Edit("txtRed", "&Red:", 100, 3, IsByteText);
    Green = Edit("txtGreen", "&Green:", 132, 3, IsByteText);
    Blue = Edit("txtBlue", "&Blue:", 164, 3, IsByteText);
    auto* ok = Make<TButton>("btnOK", 214, 226, 75, 25);
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    auto* cancel = Make<TButton>("btnCancel", 297, 226, 75, 25);
    cancel->SetCaption("Cancel");
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    // Must come last, since it writes to every part created above. A null source matches none of
    // them, so all are filled.
    Show(Initial, nullptr);
  }

  TColor Picked = 0;

 private:
  template <class T>
  T* Make(const char* Name, int X, int Y, int W, int H) {
    T* c = new T(this);
    c->SetName(Name);
    c->SetParent(this);
    c->SetBounds(X, Y, W, H);
    return c;
  }
  // What a text may hold while it is typed: a number of 0 to 255, or up to six hex digits after
  // an optional "#". Anything else is turned away as it comes (typed or pasted), so a text never
  // shows what the colour does not take.
  static bool IsByteText(const std::string& T) {
    // The length test comes first and keeps std::stoi in range. Empty is allowed so that a number
    // can be cleared before another is typed.
    return T.size() <= 3 && T.find_first_not_of("0123456789") == std::string::npos && (T.empty() || std::stoi(T) <= 255);
  }
  static bool IsHexText(const std::string& T) {
    const std::string digits = !T.empty() && T[0] == '#' ? T.substr(1) : T;
    return digits.size() <= 6 && digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
  }

  TEdit* Edit(const char* Name, const char* Caption, int Y, int MaxLength, bool (*Allowed)(const std::string&)) {
    // Skipping the three letters of "txt" turns "txtHex" into "lblHex".
    auto* label = Make<TLabel>((std::string("lbl") + (Name + 3)).c_str(), 264, Y + 4, 40, 17);
    label->SetCaption(Caption);
    TEdit* e = Make<TEdit>(Name, 306, Y, 66, 23);
    e->SetMaxLength(MaxLength);
    e->OnChange = [this, e, Allowed](TObject*) { TextChanged(*e, Allowed); };
    // A text left unfinished (an empty number, part of a hex colour) shows the colour again.
    e->OnExit = [this](TObject*) { Show(Picked, Field); };
    return e;
  }
  void TextChanged(TEdit& E, bool (*Allowed)(const std::string&)) {
    // Changes the form makes itself arrive here too and are ignored; SetShownText has already
    // recorded those texts as accepted.
    if (FUpdating) return;
    const std::string now = E.Text();
    std::string& accepted = FAccepted[&E];
    // If "25" becomes "259" with the caret at 3, the refused piece is one character long, so the
    // caret returns to 2.
    if (!Allowed(now)) {
      // Back to the text before, the caret where it was before the refused piece came.
      const int caret = E.SelStart() - (int(now.size()) - int(accepted.size()));
      FUpdating = true;
      E.SetText(accepted);
      FUpdating = false;
      E.SetSelStart(std::clamp(caret, 0, int(accepted.size())));
      return;
    }
    accepted = now;
    TColor c = 0;
    if (&E == Hex) {
      // An incomplete hex text is accepted as typed but leaves the colour alone until all six
      // digits are there.
      if (HexToColor(now, c)) Show(c, Hex);
      return;
    }
    int rgb[3];
    TEdit* parts[3] = {Red, Green, Blue};
    for (int i = 0; i < 3; ++i) {
      const std::string& t = parts[i]->Text();
      // A colour needs all three numbers, so while one is empty the last colour stands.
      if (t.empty()) return;
      rgb[i] = std::stoi(t);
    }
    // The edited box is passed as the source, so a typed "007" is not rewritten to "7" under the
    // caret.
    Show(RGB(rgb[0], rgb[1], rgb[2]), &E);
  }
  void SetShownText(TEdit* E, const std::string& Text) {
    E->SetText(Text);
    FAccepted[E] = Text;
  }
  // Shows C in every part but the one it came from (whose text the user is typing).
  void Show(TColor C, TObject* From) {
    if (FUpdating) return;
    FUpdating = true;
    Picked = C;
    // Sending the field's own colour back could move its markers: black always converts to
    // saturation 0, which would throw the ring to the left edge. Leaving a text box names the
    // field as source too, so only the texts are restored.
    if (From != Field) Field->SetPickedColor(C);
    if (From != Hex) SetShownText(Hex, ColorToHex(C));
    if (From != Red) SetShownText(Red, std::to_string(GetRValue(C)));
    if (From != Green) SetShownText(Green, std::to_string(GetGValue(C)));
    if (From != Blue) SetShownText(Blue, std::to_string(GetBValue(C)));
    Swatch->SetColor(C);
    FUpdating = false;
  }

  TColorField* Field = nullptr;
  TPanel* Swatch = nullptr;
  TEdit *Hex = nullptr, *Red = nullptr, *Green = nullptr, *Blue = nullptr;
  std::map<TEdit*, std::string> FAccepted;  // each text as it last stood allowed
  bool FUpdating = false;
};
}  // namespace

TColorDialog::TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}
TColorDialog::~TColorDialog() {
  // The open form's callbacks hold a pointer to this dialog, so the form has to be closed before
  // the dialog goes.
  if (FForm) FForm->CancelModal();
}

void TColorDialog::Execute(TForm* OwnerForm, std::function<void(bool Confirmed)> OnDone) {
  if (FForm) return;
  auto* form = new TColorDialogForm(ColorToRGB(FColor));
  form->SetFreeOnClose(true);
  FForm = form;
  form->SetPopupParent(OwnerForm);
  const int ppi = OwnerForm ? OwnerForm->PixelsPerInch() : 96;
  // Scaling comes before the centring below, which needs the final size. With an owner at 100 that
  // is 800 wide, a form 384 wide lands at 308.
  if (ppi != 96) form->ScaleBy(ppi, 96);
  form->SetPixelsPerInch(ppi);
  form->FinishLoading();
  if (OwnerForm) {
    form->SetBounds(OwnerForm->Left() + (OwnerForm->Width() - form->Width()) / 2,
                    OwnerForm->Top() + (OwnerForm->Height() - form->Height()) / 2, form->Width(), form->Height());
  }
  // OnShow is looked up when the form shows, and FForm is already set by then, so a handler can
  // reach the window through DialogForm.
  form->OnShow = [this](TObject*) {
    if (OnShow) OnShow(this);
  };
  form->ShowModal([this, form, OnDone = std::move(OnDone)](TModalResult Result) {
    // Cleared before OnDone runs, so the handler may call Execute again. The colour is stored
    // first as well, so the handler reads the new one; after a cancel it keeps its old value.
    FForm = nullptr;
    if (Result == mrOk) FColor = form->Picked;
    if (OnDone) OnDone(Result == mrOk);
  });
}
