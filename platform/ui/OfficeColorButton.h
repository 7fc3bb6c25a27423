#pragma once
// The Office-style colour button of the colour-button pack: a button showing the selected colour
// with an arrow part; a press opens a drop-down swatch window under it with a "Default" entry (the
// button's default colour), a grid of the standard swatches and an "Other Colors..." entry that
// opens a colour dialog (or hands over to OnShowOwnerColorDialog). The selected colour is always a
// real colour: there is no "no colour" entry, and the sentinels clNone and clDefault read as the
// default colour.

#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

struct TOfficeColorButtonProperties {
  bool ShowDragBar = true;  // this pack's swatch window never floats; kept for the settings
  int ArrowWidth = 13;      // the arrow part of the button
  int ColorSize = 18;       // a swatch of the grid
  int ButtonHeight = 25;    // the "Default" and "Other Colors..." entries
  TFont DefaultColorFont;
  TFont CustomColorFont;
  std::string DefaultColorCaption = "Default";
  std::string DefaultColorHint = "Default";
  std::string CustomColorCaption = "Other Colors...";
  std::string CustomColorHint = "Other Colors...";
  std::string NoneColorCaption = "No Color";  // not offered
  std::string NoneColorHint = "No Color";
  std::string FloatWindowCaption = "Color Window";
  std::string DragBarHint = "Drag to float";
};

class TJvOfficeColorButton;

// The drop-down swatch window (shown modally as a popup; a press outside it closes it).
class TColorSwatchWindow : public TForm {
 public:
  explicit TColorSwatchWindow(TJvOfficeColorButton& Button);

  enum TEntry { seNone = -1, seDefault = -2, seOther = -3 };  // else a swatch index
  // The entry under a client point.
  int EntryAt(TPoint P) const;
  TRect EntryRect(int Entry) const;
  // The entry chosen when it closed (seNone: nothing).
  int Chosen() const { return FChosen; }
  void Layout();

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  bool WantsKey(int) const override { return true; }
  bool IsPopup() const override { return true; }

 protected:
  void PaintWindow(TCanvas& Canvas) override;
  void Deactivate() override;

 private:
  void Finish(int Entry);
  TJvOfficeColorButton& FButton;
  int FHot = seNone;
  int FChosen = seNone;
};

class TJvOfficeColorButton : public TCustomControl {
 public:
  explicit TJvOfficeColorButton(TComponent* AOwner);
  ~TJvOfficeColorButton() override;

  TOfficeColorButtonProperties& Properties() { return FProperties; }
  TColor SelectedColor() const;
  void SetSelectedColor(TColor Value);
  TColor DefaultColor() const { return FDefaultColor; }
  void SetDefaultColor(TColor Value);
  // Each entry "colour=caption", the colour a decimal number or a colour constant's name.
  std::vector<std::string>& StandardColors() { return FStandardColors; }
  TColor StandardColor(int Index) const;
  std::string StandardCaption(int Index) const;
  // The swatch window while it is open (null otherwise).
  TColorSwatchWindow* SwatchWindow() const { return FSwatch.Get(); }
  // The swatch window's frame: bsSingle (a one-pixel frame) or bsNone.
  TFormBorderStyle SwatchBorderStyle() const { return FSwatchBorder; }
  void SetSwatchBorderStyle(TFormBorderStyle Value) { FSwatchBorder = Value; }

  // Redraws the button and its parts.
  void RefreshControls();
  // Opens the swatch window under the button; the entry chosen there takes effect when it closes.
  virtual void DropDown();

  TNotifyEvent OnColorChange;
  // When set, "Other Colors..." calls it instead of opening the pack's own colour dialog.
  TNotifyEvent OnShowOwnerColorDialog;

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  bool WantsDoubleClicks() const override { return false; }
  bool FocusOnClick() const override { return true; }

 protected:
  void Paint() override;
  // The pack's own "Other Colors...": its colour dialog.
  void ShowOwnColorDialog();

 private:
  friend class TColorSwatchWindow;
  void Choose(int Entry);

  TOfficeColorButtonProperties FProperties;
  TColor FSelectedColor = clDefault;
  TColor FDefaultColor = clBlack;
  std::vector<std::string> FStandardColors;
  TComponentRef<TColorSwatchWindow> FSwatch;
  TFormBorderStyle FSwatchBorder = bsSingle;
};

// A colour written as the settings and swatch lists write it: a decimal number, or the name of a
// colour constant (clBlack, clCream, ...). False for anything else.
bool StringToColor(const std::string& Text, TColor& Color);
