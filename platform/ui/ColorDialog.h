#pragma once
// The colour dialog that stands for the system's: a hue, saturation and value field (a square of
// saturation across and value down for the chosen hue, and a hue strip beside it), the colour as a
// hex text (#RRGGBB) and as red, green and blue numbers, a swatch of the colour, OK and Cancel.
// Execute shows it modally over its owner form and returns; its completion learns whether the user
// confirmed. OnShow runs
// while the dialog is shown, so a handler can move it (DialogForm, then SetBounds).

#include <functional>
#include <memory>

#include "platform/ui/Controls.h"

class TForm;
class TEdit;

// The hue, saturation and value field of the dialog.
class TColorField : public TCustomControl {
 public:
  explicit TColorField(TComponent* AOwner);
  TColor Color() const;  // the picked colour (the control's own colour stays its background)
  void SetPickedColor(TColor Value);
  double Hue() const { return FHue; }                // 0..360
  double Saturation() const { return FSaturation; }  // 0..1
  double Value() const { return FValue; }            // 0..1
  TNotifyEvent OnChange;

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // The saturation and value square and the hue strip, in client coordinates.
  TRect SquareRect() const;
  TRect HueRect() const;

 protected:
  void Paint() override;

 private:
  void Pick(int X, int Y);
  double FHue = 0, FSaturation = 0, FValue = 0;
  int FDragging = 0;  // 1: the square, 2: the hue strip
};

enum TColorDialogOption { cdFullOpen = 1 };

class TColorDialog : public TComponent {
 public:
  explicit TColorDialog(TComponent* AOwner);
  ~TColorDialog() override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  unsigned Options() const { return FOptions; }
  void SetOptions(unsigned Value) { FOptions = Value; }
  // The dialog's window while it is open (null otherwise).
  TForm* DialogForm() const { return FForm.Get(); }

  TNotifyEvent OnShow;

  // Shows the dialog modally above Owner (may be null) at Owner's pixels per inch and returns.
  // When it closes, Color holds the colour chosen if the user confirmed, and OnDone learns which.
  // Freeing the dialog while it is open closes it without OnDone. Nothing happens while it is
  // open already.
  void Execute(TForm* OwnerForm, std::function<void(bool Confirmed)> OnDone);

 private:
  TColor FColor = 0;
  unsigned FOptions = 0;
  TComponentRef<TForm> FForm;
};

// Hue (0..360), saturation and value (0..1) of a colour and back.
void ColorToHSV(TColor C, double& H, double& S, double& V);
TColor HSVToColor(double H, double S, double V);
// "#RRGGBB" and back; false for a text that is no such colour (a leading # is optional).
std::string ColorToHex(TColor C);
bool HexToColor(const std::string& Text, TColor& C);
