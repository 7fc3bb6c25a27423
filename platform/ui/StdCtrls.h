#pragma once
// The standard controls the maker's controls derive from: the label, the static text, the push
// button, the panel and the spin button, drawn in the system look or the active style's colours.

#include <memory>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Timer.h"

// The key of a caption's accelerator ("&Yes" gives 'Y'), 0 when it has none.
int AcceleratorKey(const std::string& Caption);

class TCustomLabel : public TGraphicControl {
 public:
  explicit TCustomLabel(TComponent* AOwner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);

  // The text the label shows for its caption.
  virtual std::string GetLabelText() const { return Caption(); }

 protected:
  void Paint() override;
  void AdjustSize() override;
  unsigned TextFlags() const;

 private:
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FAutoSize = true;
  bool FTransparent = false;
  bool FShowAccelChar = true;
};

class TLabel : public TCustomLabel {
 public:
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

class TStaticText : public TWinControl {
 public:
  explicit TStaticText(TComponent* AOwner);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value) { FAlignment = Value; Invalidate(); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; Invalidate(); }
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value) { FShowAccelChar = Value; Invalidate(); }

 protected:
  void PaintWindow(TCanvas& Canvas) override;

 private:
  TAlignment FAlignment = taLeftJustify;
  bool FTransparent = false;
  bool FShowAccelChar = true;
};

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* AOwner);

  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool Default() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; Invalidate(); }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }

  // Sets the form's modal result (when the button has one), then OnClick.
  void Click() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  void KeyUp(int& Key, TShiftState Shift) override;

  bool FocusOnClick() const override { return true; }
  bool WantsDoubleClicks() const override { return false; }
  bool IsDefaultButton() const override { return FDefault; }
  bool IsCancelButton() const override { return FCancel; }
  bool ClicksOnEnter() const override { return true; }
  bool HasAccelerator(int Key) const override { return Key != 0 && AcceleratorKey(Caption()) == Key; }

 protected:
  void PaintWindow(TCanvas& Canvas) override;

 private:
  TModalResult FModalResult = mrNone;
  bool FDefault = false;
  bool FCancel = false;
  bool FPressed = false;    // the left button went down on the button and is still held
  bool FPressedIn = false;  // ... and the pointer is over it
  bool FSpaceDown = false;
};

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* AOwner);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value) { FAlignment = Value; Invalidate(); }
  TRect AlignRect() const override;

 protected:
  void Paint() override;

 private:
  TBevelCut FBevelOuter = bvRaised;
  TAlignment FAlignment = taCenter;
};

class TPanel : public TCustomPanel {
 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

// An up and a down arrow, one above the other; a press repeats while it is held.
class TSpinButton : public TWinControl {
 public:
  explicit TSpinButton(TComponent* AOwner);

  TBitmap& UpGlyph() { return FUpGlyph; }
  TBitmap& DownGlyph() { return FDownGlyph; }
  TNotifyEvent OnUpClick;
  TNotifyEvent OnDownClick;

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  bool FocusOnClick() const override { return true; }
  bool WantsDoubleClicks() const override { return false; }
  bool WantsKey(int Key) const override { return Key == VK_UP || Key == VK_DOWN; }

 protected:
  void PaintWindow(TCanvas& Canvas) override;

 private:
  enum TSpinPart { spNone, spUp, spDown };
  void Step(TSpinPart Part);
  TBitmap FUpGlyph, FDownGlyph;
  TSpinPart FPressed = spNone;
  TTimer* FRepeat = nullptr;
};
