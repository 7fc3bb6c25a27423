/*
 * Implements the basic controls: labels, static text, push button, panel and spin button. Property
 * setters ignore an unchanged value and otherwise store it, then resize, realign or repaint as
 * that property needs. Mouse and key handlers only change small state flags and invalidate; the
 * paint methods turn those flags into colours and shapes, taking them from the active style if
 * there is one and from system colours otherwise.
 */
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/Forms.h"
#include "platform/ui/Styles.h"

// Finds the first single ampersand and returns the upper-case character after it, or 0 if there is
// none. A doubled ampersand is skipped as literal text: "Save && E&xit" passes over the pair and
// returns 'X'. An ampersand at the very end counts for nothing.
int AcceleratorKey(const std::string& Caption) {
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return std::toupper(static_cast<unsigned char>(Caption[i + 1]));
  }
  return 0;
}

namespace {
// Under a style, disabled takes precedence over pressed. Without one the face does not show the
// disabled state; only the text turns grey.
TColor FaceColor(bool Pressed, bool Enabled) {
  if (!TStyleManager::IsCustomStyleActive()) return Pressed ? cl3DLight : clBtnFace;
  return StyleServices().GetStyleColor(!Enabled ? scButtonDisabled : Pressed ? scButtonPressed : scButtonNormal);
}
TColor ButtonTextColor(bool Pressed, bool Enabled) {
  if (!TStyleManager::IsCustomStyleActive()) return Enabled ? clBtnText : clGrayText;
  return StyleServices().GetStyleFontColor(!Enabled ? sfButtonTextDisabled : Pressed ? sfButtonTextPressed : sfButtonTextNormal);
}
}  // namespace

// ---------------------------------------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 65, 17); }

// Alignment does not alter the measured size, so a repaint is enough. AdjustSize uses it later to
// decide which edge stays put.
void TCustomLabel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  AdjustSize();
  Invalidate();
}

// Switching on fits the label at once; switching off leaves the bounds as they are.
void TCustomLabel::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  AdjustSize();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
  if (Value == FShowAccelChar) return;
  FShowAccelChar = Value;
  AdjustSize();
  Invalidate();
}

// Shared by AdjustSize and Paint, so that text is measured with the same wrapping and prefix rules
// it is drawn with.
unsigned TCustomLabel::TextFlags() const {
  unsigned f = FWordWrap ? DT_WORDBREAK : 0;
  if (FAlignment == taCenter) f |= DT_CENTER;
  else if (FAlignment == taRightJustify) f |= DT_RIGHT;
  if (!FShowAccelChar) f |= DT_NOPREFIX;
  return f;
}

void TCustomLabel::AdjustSize() {
  if (!FAutoSize) return;
  TCanvas measure;
  measure.Font() = Font();
  std::string text = GetLabelText();
  // An empty caption is measured as a space, which keeps the label one line high.
  if (text.empty()) text.push_back(' ');
  // With word wrap the current width is the limit and only the height follows the text; otherwise
  // both come from the text.
  TRect r = Rect(0, 0, FWordWrap ? Width() : 0, 0);
  measure.DrawText(text, r, TextFlags() | DT_CALCRECT);
  int w = FWordWrap ? Width() : r.Width(), h = r.Height();
  // A side that the alignment in the parent dictates keeps its present size, so autosizing does
  // not work against it.
  if (Align() == alTop || Align() == alBottom || Align() == alClient) w = Width();
  if (Align() == alLeft || Align() == alRight || Align() == alClient) h = Height();
  int left = Left();
  if (!FWordWrap && Align() == alNone) {
    // Keeps the aligned edge or the centre in place. A label at Left 10 with Width 65 that shrinks
    // to 40 moves to Left 35 if right-aligned, so its right edge stays at 75; centred, it moves to
    // 22.
    if (FAlignment == taRightJustify) left = Left() + Width() - w;
    else if (FAlignment == taCenter) left = Left() + (Width() - w) / 2;
  }
  SetBounds(left, Top(), w, h);
}

void TCustomLabel::Paint() {
  TCanvas& c = Canvas();
  const TRect client = ClientRect();
  if (!FTransparent) {
    c.Brush() = TBrush{Color(), bsSolid};
    c.FillRect(client);
  }
  c.Brush().Style = bsClear;
  if (!EnabledInChain()) c.Font().SetColor(clGrayText);
  const std::string text = GetLabelText();
  TRect r = client;
  if (FLayout != tlTop) {
    // Measuring overwrites the rectangle, so it works on a copy. With a client height of 40 and
    // text 17 high, dy is 23 at the bottom and 11 in the centre. Text taller than the client gives
    // a negative dy and starts above the top edge.
    TRect calc = client;
    c.DrawText(text, calc, TextFlags() | DT_CALCRECT);
    const int dy = FLayout == tlBottom ? client.Height() - calc.Height() : (client.Height() - calc.Height()) / 2;
    r.Top += dy;
  }
  c.DrawText(text, r, TextFlags() | (FLayout != tlTop ? DT_NOCLIP : 0));
}

// ---------------------------------------------------------------------------------------------

TStaticText::TStaticText(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 65, 17);
  SetParentBackground(false);
}

// Unlike the label, this text has no vertical layout or autosizing: it starts at the top and wraps
// at the client width.
void TStaticText::PaintWindow(TCanvas& Canvas) {
  if (!FTransparent) {
    Canvas.Brush() = TBrush{Color(), bsSolid};
    Canvas.FillRect(ClientRect());
  }
  Canvas.Brush().Style = bsClear;
  Canvas.Font() = Font();
  TRect r = ClientRect();
  const unsigned align = FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : DT_LEFT;
  Canvas.DrawText(Caption(), r, align | DT_WORDBREAK | (FShowAccelChar ? 0 : DT_NOPREFIX));
}

// ---------------------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TButton::Click() {
  // The form's result is set before the inherited Click, so code run from there finds it in place
  // and can still change it.
  if (FModalResult != mrNone)
    if (TForm* form = ParentFormOf()) form->SetModalResult(FModalResult);
  TWinControl::Click();
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    // FPressed lasts as long as the left button is held; FPressedIn also follows whether the
    // pointer is over the button, and it alone decides the pressed look.
    FPressed = FPressedIn = true;
    Invalidate();
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    FPressed = FPressedIn = false;
    Invalidate();
  }
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TButton::MouseMove(TShiftState Shift, int X, int Y) {
  if (FPressed) {
    const bool in = ClientRect().Contains(Point(X, Y));
    // Repaints only when the pointer crosses the edge, not on every move.
    if (in != FPressedIn) {
      FPressedIn = in;
      Invalidate();
    }
  }
  TWinControl::MouseMove(Shift, X, Y);
}

void TButton::KeyDown(int& Key, TShiftState Shift) {
  // The inherited handler goes first and gets the key by reference, so if it sets Key to 0 the
  // space does nothing here.
  TWinControl::KeyDown(Key, Shift);
  if (Key == VK_SPACE) {
    FSpaceDown = true;
    Key = 0;
    Invalidate();
  }
}

void TButton::KeyUp(int& Key, TShiftState Shift) {
  TWinControl::KeyUp(Key, Shift);
  // Requiring FSpaceDown ignores a release whose press went to another control. The flag and the
  // key are settled before Click, which may run arbitrary code.
  if (Key == VK_SPACE && FSpaceDown) {
    FSpaceDown = false;
    Key = 0;
    Invalidate();
    Click();
  }
}

void TButton::PaintWindow(TCanvas& Canvas) {
  const bool down = FPressedIn || FSpaceDown, enabled = EnabledInChain();
  const TRect r = ClientRect();
  Canvas.Brush() = TBrush{FaceColor(down, enabled), bsSolid};
  Canvas.Pen() = TPen{Focused() || FDefault ? clHighlight : clBtnShadow, Focused() ? 2 : 1};
  // Under a skin the focused button and the default one are framed in the skin's button text, so
  // the default button stands out while the focus is in an edit.
  if (TStyleManager::IsCustomStyleActive())
    Canvas.Pen().Color = Focused() || FDefault ? StyleServices().GetStyleFontColor(sfButtonTextFocused)
                                               : StyleServices().GetStyleColor(scBorder);
  Canvas.Rectangle(r);
  Canvas.Font() = Font();
  Canvas.Font().SetColor(ButtonTextColor(down, enabled));
  Canvas.Brush().Style = bsClear;
  TRect t = r;
  if (down) {
    t.Left += 1;
    t.Top += 1;
  }
  Canvas.DrawText(Caption(), t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// ---------------------------------------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 185, 41);
  SetParentColor(false);
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
  if (Value == FBevelOuter) return;
  FBevelOuter = Value;
  // AlignRect depends on the bevel, so aligned children have to be placed again.
  Realign();
  Invalidate();
}

// Keeps aligned children off the one-pixel bevel: an inherited area of 185 by 41 becomes 183 by
// 39.
TRect TCustomPanel::AlignRect() const {
  TRect r = TWinControl::AlignRect();
  if (FBevelOuter != bvNone) {
    r.Left += 1;
    r.Top += 1;
    r.Right -= 1;
    r.Bottom -= 1;
  }
  return r;
}

void TCustomPanel::Paint() {
  TCanvas& c = Canvas();
  const TRect r = ClientRect();
  if (!ParentBackground()) {
    c.Brush() = TBrush{Color(), bsSolid};
    c.FillRect(r);
  }
  if (FBevelOuter != bvNone) {
    const TColor light = FBevelOuter == bvRaised ? clBtnHighlight : clBtnShadow;
    const TColor dark = FBevelOuter == bvRaised ? clBtnShadow : clBtnHighlight;
    // The light top and left strips come first, so the dark ones own the two corners they share,
    // bottom left and top right.
    c.Brush() = TBrush{light, bsSolid};
    c.FillRect(Rect(r.Left, r.Top, r.Right, r.Top + 1));
    c.FillRect(Rect(r.Left, r.Top, r.Left + 1, r.Bottom));
    c.Brush() = TBrush{dark, bsSolid};
    c.FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
    c.FillRect(Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
  }
  if (!Caption().empty()) {
    c.Brush().Style = bsClear;
    TRect t = r;
    const unsigned align = FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : DT_LEFT;
    c.DrawText(Caption(), t, align | DT_VCENTER | DT_SINGLELINE);
  }
}

// ---------------------------------------------------------------------------------------------

TSpinButton::TSpinButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 20, 25);
  SetTabStop(true);
  FRepeat = new TTimer(this);
  FRepeat->SetEnabled(false);
  FRepeat->SetOnTimer([this](TObject*) {
    // Shortens the long first wait set by MouseDown to the repeat rate. The enabled test stops the
    // steps if the control is disabled while held.
    FRepeat->SetInterval(100);
    if (FPressed != spNone && EnabledInChain()) Step(FPressed);
  });
}

// The control keeps no value of its own; a step is just a call to the handler for that direction,
// if one is set.
void TSpinButton::Step(TSpinPart Part) {
  const TNotifyEvent& e = Part == spUp ? OnUpClick : OnDownClick;
  if (e) e(this);
}

void TSpinButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // PaintWindow splits at the same point: at height 25, rows 0 to 11 step up and rows 12 to 24
  // step down.
  FPressed = Y < Height() / 2 ? spUp : spDown;
  Invalidate();
  Step(FPressed);
  // Must be set on each press, because an earlier hold leaves the interval at 100.
  FRepeat->SetInterval(400);
  FRepeat->SetEnabled(true);
}

void TSpinButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    FRepeat->SetEnabled(false);
    FPressed = spNone;
    Invalidate();
  }
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TSpinButton::KeyDown(int& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // Each key-down event makes one step without the timer, and the zeroed key marks it as used.
  if (Key == VK_UP || Key == VK_DOWN) {
    Step(Key == VK_UP ? spUp : spDown);
    Key = 0;
  }
}

void TSpinButton::PaintWindow(TCanvas& Canvas) {
  const int half = Height() / 2;
  const bool enabled = EnabledInChain();
  for (int part = 0; part < 2; ++part) {
    const TRect r = part == 0 ? Rect(0, 0, Width(), half) : Rect(0, half, Width(), Height());
    const bool down = FPressed == (part == 0 ? spUp : spDown);
    Canvas.Brush() = TBrush{FaceColor(down, enabled), bsSolid};
    Canvas.Pen() = TPen{TStyleManager::IsCustomStyleActive() ? StyleServices().GetStyleColor(scBorder) : clBtnShadow, 1};
    Canvas.Rectangle(r);
    const TBitmap& glyph = part == 0 ? FUpGlyph : FDownGlyph;
    if (!glyph.Empty()) {
      Canvas.Draw(r.Left + (r.Width() - glyph.Width()) / 2, r.Top + (r.Height() - glyph.Height()) / 2, glyph);
      continue;
    }
    const int cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2;
    // In an upper half of 20 by 12, s is 3 and the centre is (10, 6), giving a triangle of (7, 7),
    // (13, 7) and (10, 4). The minimum of 2 keeps the arrow visible on very small buttons.
    const int s = std::max(2, std::min(r.Width(), r.Height()) / 4);
    Canvas.Brush() = TBrush{ButtonTextColor(down, enabled), bsSolid};
    Canvas.Pen() = TPen{Canvas.Brush().Color, 1};
    if (part == 0) Canvas.Polygon({Point(cx - s, cy + s / 2), Point(cx + s, cy + s / 2), Point(cx, cy - s / 2 - 1)});
    else Canvas.Polygon({Point(cx - s, cy - s / 2), Point(cx + s, cy - s / 2), Point(cx, cy + s / 2 + 1)});
  }
}
