/*
 * Holds a float value between whole-number bounds and shows it rounded. Drag, wheel, dialog and
 * menu all end in SetValue, which clamps, repaints and raises the change, while Interface_SetValue
 * and the two bound setters alter the value silently. MouseDown decides whether a press may edit,
 * and MouseMove and DblClick rely on that answer. The popup is created in Loaded, filled when it
 * opens, and marked for refilling when a bound changes.
 */
#include "controls/bkNumericInput.h"

#include "controls/bkCommonDraw.h"
#include "controls/bkControlGestures.h"
#include "controls/bkSkinColors.h"
#include "core/bkCommon.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Styles.h"

TbkNumericInput::TbkNumericInput(TComponent* AOwner) : TbkNumberControl<TCustomControl>(AOwner) {
  SetBounds(Left(), Top(), 42, 21);
  Font().SetColor(clWindowText);
  Font().SetSize(9);
  Font().SetStyle(fsBold);
  Font().SetName("Segoe UI");
  SetParentFont(false);
  SetTabStop(true);
}

void TbkNumericInput::SetBorderWidth(int Value) {
  if (Value == FBorderWidth) return;
  FBorderWidth = Value;
  Invalidate();
}

void TbkNumericInput::SetHighlight(bool Value) {
  if (Value == FHighlight) return;
  FHighlight = Value;
  Invalidate();
}

void TbkNumericInput::SetMaxValue(int Value) {
  if (Value == FMaxValue) return;
  FMaxValue = Value;
  // Pulls the value down without raising a change: 80 under a new maximum of 50 becomes 50.
  if (FValue > static_cast<float>(FMaxValue)) FValue = static_cast<float>(FMaxValue);
  Invalidate();
  // The menu's items were built from the old bounds, so the next opening must refill it.
  PopupMenuPopulated = false;
}

void TbkNumericInput::SetMinValue(int Value) {
  if (Value == FMinValue) return;
  FMinValue = Value;
  if (static_cast<float>(FMinValue) > FValue) FValue = static_cast<float>(FMinValue);
  Invalidate();
  PopupMenuPopulated = false;
}

void TbkNumericInput::TakeRange(float Min, float Max) {
  // Each setter pulls the value into its own bound: a value of 50 given the range 120 to 127 ends
  // at 120.
  SetMinValue(RoundToInt(Min));
  SetMaxValue(RoundToInt(Max));
}

void TbkNumericInput::SetValue(float Value) {
  // Clamping comes before the comparison, so a step up from the maximum ends as an equal value and
  // raises no change.
  ClampSingle(Value, static_cast<float>(FMinValue), static_cast<float>(FMaxValue));
  if (Value == FValue) return;
  FValue = Value;
  Invalidate();
  RaiseChange(FParameterName);
}

void TbkNumericInput::SetEnabled(bool Value) {
  TbkNumberControl<TCustomControl>::SetEnabled(Value);
  Invalidate();
}

// Clamps and compares as SetValue does but skips RaiseChange, so a value written through the
// interface is not reported back as an edit.
void TbkNumericInput::Interface_SetValue(float aValue) {
  ClampSingle(aValue, static_cast<float>(FMinValue), static_cast<float>(FMaxValue));
  if (aValue == FValue) return;
  FValue = aValue;
  Invalidate();
}

void TbkNumericInput::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TakeFocus(this);
  // The answer outlives this call: later moves and double-clicks use it until the next press.
  CanChangeValue = AskBeforeMouseDown(Button, Shift, X, Y);
  if (!CanChangeValue) return;
  // A press taken as a request for the default value ends here, without the inherited handling.
  if (RaiseDefaultValue(OnDefaultValue, this, Shift, FParameterName)) return;
  if (Button == mbLeft) MousePosY = Y;
  TbkNumberControl<TCustomControl>::MouseDown(Button, Shift, X, Y);
}

void TbkNumericInput::MouseMove(TShiftState Shift, int X, int Y) {
  if (CanChangeValue && Shift.Has(ssLeft) && !Shift.Has(ssCtrl)) {
    Screen().SetCursor(crSizeNS);
    const float step = NumericInputDragStep(Shift.Has(ssShift));
    // Only the direction counts, not the distance: moving from Y 40 to 39 or to 30 adds one step
    // either way.
    if (Y < MousePosY) SetValue(FValue + step);
    else if (Y > MousePosY) SetValue(FValue - step);
    Invalidate();
    // The next move is compared with this point, not with where the press began, so reversing
    // direction takes effect at once.
    MousePosY = Y;
  }
  TbkNumberControl<TCustomControl>::MouseMove(Shift, X, Y);
}

void TbkNumericInput::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Screen().SetCursor(crDefault);
  MousePosY = -1;
  TbkNumberControl<TCustomControl>::MouseUp(Button, Shift, X, Y);
}

bool TbkNumericInput::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  // A refusal also skips the inherited wheel handling; a pointer outside the control only skips
  // the value change.
  if (!AskContinue(OnBeforeMouseWheel, this, Shift, WheelDelta, MousePos, FParameterName)) return false;
  if (IsMouseOverControl(this)) SetValue(FValue + SignedWheelStep(WheelDelta, NumericInputWheelDelta));
  return TbkNumberControl<TCustomControl>::DoMouseWheel(Shift, WheelDelta, MousePos);
}

void TbkNumericInput::DblClick() {
  if (!DoubleClickAccepted(CanChangeValue)) return;
  EnterValue();
  TbkNumberControl<TCustomControl>::DblClick();
}

void TbkNumericInput::EnterValue() {
  float v = static_cast<float>(RoundToInt(FValue));
  // Local copies, so the handler below cannot alter the control's own range.
  int min = FMinValue, max = FMaxValue;
  if (OnEnterValueBefore) OnEnterValueBefore(this, min, max, v);
  const std::string prompt = EnterValuePrompt(FParameterName, min, max, FParameter_PositiveSign, FParameter_Percent);
  ShowEnterValueDialog(this, "Enter Value", prompt, v, static_cast<float>(min), static_cast<float>(max),
                       [this](float Value) {
                         // Runs before the value is stored, so Value() still gives the old one
                         // here. SetValue then clamps to the control's own bounds, whatever limits
                         // the dialog used.
                         if (OnEnterValueAfter) OnEnterValueAfter(this, Value);
                         SetValue(Value);
                       });
}

std::string TbkNumericInput::DisplayText() {
  std::string text = ValueText(RoundToInt(FValue), FParameter_PositiveSign, FParameter_Percent);
  // The handler gets the unrounded value along with the text made from the rounded one.
  if (OnGetText) OnGetText(this, FParameterName, FValue, text);
  return text;
}

void TbkNumericInput::Paint() {
  DrawControlBackground(FHighlight ? FColorHighlight : FColor, FBorderWidth, FColorBorder, 0);
  const std::string text = DisplayText();
  if (text.empty()) return;
  TCanvas& c = Canvas();
  c.Font() = Font();
  c.Font().SetColor(Enabled() ? FColorText : FColorTextDisabled);
  c.Brush().Style = bsClear;
  // Left-aligned text keeps 5 pixels free on both sides: a width of 42 leaves 32.
  TRect r = FCenter ? ClientRect() : Rect(5, 0, Width() - 5, Height());
  c.DrawText(text, r, (FCenter ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE);
}

void TbkNumericInput::FillPopup() {
  FPopup->Clear();
  PopupMenuPopulated = true;
  FPopup->AddCommand("Enter Value...", [this] { EnterValue(); });
  FPopup->InsertSeparator(1);
  // With this off, the menu holds just the command and separator until OnPopulatePopupMenu is
  // raised.
  if (FAutoPopulatePopup) {
    TbkValuePopupMenu::TValueItems items;
    items.Min = FMinValue;
    items.Max = FMaxValue;
    if (OnPopulatePopupMenuGetMinMax) OnPopulatePopupMenuGetMinMax(this, items.Min, items.Max);
    // The widest text is taken from the maximum: 100 with a percent sign gives 3 + 1 = 4
    // characters.
    items.Width = CharacterCount(IntToStrSigned(FMaxValue, false)) + (FParameter_Percent ? 1 : 0);
    items.Text = FPopup->ItemTexts(
        [this](int I) { return ValueText(I, FParameter_PositiveSign, FParameter_Percent); }, OnGetTextMenu);
    items.GroupCaption = FPopup->GroupCaptions(OnGetPopupGroup);
    items.Choose = [this](int I) { SetValue(static_cast<float>(I)); };
    FPopup->AddValueItems(items);
  }
  // Raised last, so the handler finds the value items already in place.
  FPopup->Raise(OnPopulatePopupMenu);
}

void TbkNumericInput::PopupOpen() {
  // Filling is skipped while the items are still current, but Opened runs each time with the
  // present value.
  if (!PopupMenuPopulated) FillPopup();
  FPopup->Opened(FAutoCheckPopupByTag, RoundToInt(FValue), OnPopupPopupMenu);
}

void TbkNumericInput::Loaded() {
  TbkNumberControl<TCustomControl>::Loaded();
  // Without an active skin the colours keep their defaults.
  if (const TSkinColors* skin = ActiveSkinColors()) {
    FColor = skin->Face;
    FColorBorder = skin->Frame;
    FColorHighlight = skin->Highlight;
    FColorText = StyleServices().GetStyleFontColor(sfEditBoxTextNormal);
    FColorTextDisabled = StyleServices().GetStyleFontColor(sfEditBoxTextDisabled);
  }
  // Decided once, here: a later SetShowPopup neither creates nor removes the menu.
  if (FShowPopup)
    FPopup = std::make_unique<TbkValuePopupMenu>(this, FParameterName, [this] { PopupOpen(); }, OnClosePopupMenu);
}
