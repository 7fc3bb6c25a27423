/*
 * Draws a box with a caption beside it and flips its state on a mouse press. MouseDown stores the
 * new state, repaints, and reports it through RaiseChange and then OnClick, whereas SetChecked and
 * Interface_SetValue store and repaint without reporting. Loaded supplies the colours that Paint
 * uses for the box.
 */
#include "controls/bkToggle.h"

#include <cmath>

#include "controls/bkCommonDraw.h"
#include "controls/bkSkinColors.h"
#include "core/bkCommon.h"
#include "platform/ui/Styles.h"

TbkToggle::TbkToggle(TComponent* AOwner) : TbkBoundControl<TCustomControl>(AOwner) {
  SetBounds(Left(), Top(), 100, 32);
  Font().SetColor(clWindowText);
  SetTabStop(true);
}

void TbkToggle::SetCaption(const std::string& Value) {
  TControl::SetCaption(Value);
  Invalidate();
}

void TbkToggle::Interface_InitControl(const TParameterDescription& Parameter) {
  // A caption that is already set wins over the parameter's name.
  if (Caption().empty()) SetCaption(Parameter.Name);
}

void TbkToggle::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  Invalidate();
}

void TbkToggle::Interface_SetValue(float aValue) {
  const int n = RoundToInt(aValue);
  // The value is rounded first, so 0.3 counts as off and 0.8 as on; any other whole number than 0
  // also checks the toggle.
  if ((n == 0 && !FChecked) || (n == 1 && FChecked)) return;
  FChecked = n != 0;
  Invalidate();
}

void TbkToggle::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TakeFocus(this);
  // A refusal leaves the state alone, though the focus has already been taken.
  if (!AskBeforeMouseDown(Button, Shift, X, Y)) return;
  FChecked = !FChecked;
  Invalidate();
  RaiseChange(FParameterName);
  if (OnClick) OnClick(this);
}

void TbkToggle::Loaded() {
  TbkBoundControl<TCustomControl>::Loaded();
  if (!TStyleManager::IsCustomStyleActive()) return;
  const TCustomStyleServices& style = StyleServices();
  // The toggle stands on a panel and shows it around its box and caption, whatever the skin (the
  // style's window colour is white where the panels are grey).
  SetParentColor(true);
  Font().SetColor(style.GetStyleFontColor(sfTextLabelNormal));
  // A custom style that matches no skin still gives the ground and text colour above, but the box
  // keeps its own colours.
  if (const TSkinColors* skin = ActiveSkinColors()) {
    FColorBorder = skin->Frame;
    FColorOff = skin->Face;
    FColorOn = skin->Value;
  }
}

void TbkToggle::Paint() {
  if (IsPainting) return;
  const TbkPaintGuard guard(IsPainting);
  TCanvas& c = Canvas();
  c.Font() = Font();
  const int th = MeasureTextHeight(Font(), "");
  const int w = Width(), h = Height();
  c.Brush() = TBrush{Color(), bsSolid};
  c.FillRect(ClientRect());
  c.Pen() = TPen{FColorBorder, 1};
  c.Brush() = TBrush{FColorOff, bsSolid};
  // The box follows the text height: 20 in a control 32 high gives a side of 16 and a top of 8.
  const int a = RoundToInt(th * 0.8);
  const int t = RoundToInt((h - a) / 2.0);
  DrawFrameRect(c, Rect(1, t, a, t + a - 1));
  if (FChecked) {
    c.Brush() = TBrush{FColorOn, bsSolid};
    c.Pen() = TPen{FColorOn, 1};
    // Inset by 3 pixels on each side so that the frame stays visible: the box 1, 8, 16, 23 gets
    // the mark 4, 11, 13, 20.
    DrawFrameRect(c, Rect(4, t + 3, a - 3, t + a - 4));
  }
  c.Brush().Style = bsClear;
  // The gap after the box scales from 4 pixels at 96 per inch. The factor and the truncation lift
  // the text slightly: 32 high with text of 20 gives 5.94, hence 5 instead of 6.
  TRect r = Rect(a + MulDiv(4, PixelsPerInch(), 96), static_cast<int>(std::trunc((h - th) / 2.0 * 0.99)), w, h);
  c.DrawText(Caption(), r, DT_LEFT | DT_NOPREFIX);
}
