#pragma once
// A check box drawn by the system itself: a small square box, filled with an inner square when
// checked, and a caption to its right. Every press toggles it. Bound to an on/off parameter, or
// used unbound as a plain check box.

#include <string>

#include "controls/bkBoundControl.h"

class TbkToggle : public TbkBoundControl<TCustomControl> {
 public:
  explicit TbkToggle(TComponent* AOwner);

  // The standard events the editor binds: those of every bound control.
  static constexpr unsigned BoundEvents = beChange | beBeforeMouseDown;

  // Repaints also when the text stays the same.
  void SetCaption(const std::string& Value);
  bool Checked() const { return FChecked; }
  // Raises no event.
  void SetChecked(bool Value);
  TColor ColorBorder() const { return FColorBorder; }
  void SetColorBorder(TColor Value) { FColorBorder = Value; Invalidate(); }
  TColor ColorOn() const { return FColorOn; }
  void SetColorOn(TColor Value) { FColorOn = Value; Invalidate(); }
  TColor ColorOff() const { return FColorOff; }
  void SetColorOff(TColor Value) { FColorOff = Value; Invalidate(); }

  float Interface_GetValue() override { return FChecked ? 1.0f : 0.0f; }
  // A bound toggle whose form gave it no caption shows its parameter's name.
  void Interface_InitControl(const TParameterDescription& Parameter) override;
  void Interface_SetValue(float aValue) override;


  // Any button toggles; the press never reaches the layer's own press handling.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // The toggle raises OnClick from its press, after OnChange; the layer's click adds nothing.
  void Click() override {}

 protected:
  void Loaded() override;
  void Paint() override;

 private:
  bool FChecked = false;
  TColor FColorBorder = clWindowFrame;
  TColor FColorOn = clMedGray;
  TColor FColorOff = clWindow;
  bool IsPainting = false;
};
