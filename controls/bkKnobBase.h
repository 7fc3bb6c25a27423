#pragma once
// The dial inside the knob, and its event types, which the knob forwards with its ParameterName.

#include <functional>

#include "controls/bkCommon.h"
#include "platform/ui/Controls.h"
#include "platform/ui/StitchedImageList.h"

using TbkKnobBaseBeforeMouseDownEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y, bool& Continue)>;
using TbkKnobBaseBeforeMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Continue)>;

// The dial inside the knob: a frame of a stitched film strip for its value between Min and Max,
// turned by an upward drag and by the wheel (Shift makes both ten times finer), with the press
// gate of the bound controls and a double-click that first puts back the value of before the press.
class TbkKnobBase : public TCustomControl {
 public:
  explicit TbkKnobBase(TComponent* AOwner);

  float Value() const { return FValue; }
  // Clamped to Min..Max; a change of the stored value runs OnValueChange.
  void SetValue(float Value);
  float Min() const { return FMin; }
  void SetMin(float Value);
  float Max() const { return FMax; }
  void SetMax(float Value);
  // Pixels of drag for the whole range.
  float ScrollRange() const { return FScrollRange; }
  void SetScrollRange(float Value) { FScrollRange = Value; }
  float WheelStep() const { return FWheelStep; }
  void SetWheelStep(float Value) { FWheelStep = Value; }
  // Not owned; null again once the list is freed.
  TStitchedImageList* ImageList() const { return FImageList; }
  void SetImageList(TStitchedImageList* Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  bool CanChangeValue() const { return FCanChangeValue; }
  float MouseDownValue() const { return FMouseDownValue; }

  TbkKnobBaseBeforeMouseDownEvent OnBeforeMouseDown;
  TbkKnobBaseBeforeMouseWheelEvent OnBeforeMouseWheel;
  TNotifyEvent OnDefaultValue;
  TNotifyEvent OnValueChange;

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;

 protected:
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // Stores a value already clamped and tells of the change.
  void ChangeValue(float Value);

  float FValue = 0, FMin = 0, FMax = 100;
  float FScrollRange = 600, FWheelStep = 0.2f;
  TStitchedImageList* FImageList = nullptr;
  int FImageIndex = 0;
  bool FTransparent = true;
  bool FCanChangeValue = false;
  float FMouseDownValue = 0;
  bool FDragging = false;
  int FLastY = 0;
};
