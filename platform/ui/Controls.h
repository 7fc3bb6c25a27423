#pragma once
// Controls: a parent, bounds, alignment with margins, visibility, enabled state, font, colour and
// the mouse, wheel and key events with their shift states. Windowed controls (TWinControl) hold
// children, take the keyboard focus and order it by tab order; painted controls draw on a canvas
// (TGraphicControl without a window of its own, TCustomControl with one). Only forms have native
// windows: the layer draws every control of a form onto the form's surface and routes the form's
// input to the control under the pointer, or to the one that holds the mouse capture.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Component.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiTypes.h"

class TWinControl;
class TForm;
class TPopupMenu;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, std::string& Key)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

struct TMargins {
  int Left = 3, Top = 3, Right = 3, Bottom = 3;
  friend bool operator==(const TMargins&, const TMargins&) = default;
};

// One length that rescales from the value it had at its origin density, so that going from one
// density to another and back lands on the same pixels as going there at once. A value changed
// by anything but rescaling (the program, the alignment) becomes the new origin.
class TScaledLength {
 public:
  // The length at the density M, when Current is at D.
  int Scale(int Current, int M, int D) {
    if (!FValid || Current != FLast || D != FDensity) {
      FOrigin = Current;
      FOriginDensity = D;
      FValid = D != 0;
    }
    FDensity = M;
    FLast = FValid ? MulDiv(FOrigin, M, FOriginDensity) : Current;
    return FLast;
  }

 private:
  int FOrigin = 0, FOriginDensity = 0, FDensity = 0, FLast = 0;
  bool FValid = false;
};

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  // The form whose surface shows the control (null while it has none).
  TForm* ParentFormOf() const;

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int V) { SetBounds(V, FTop, FWidth, FHeight); }
  void SetTop(int V) { SetBounds(FLeft, V, FWidth, FHeight); }
  void SetWidth(int V) { SetBounds(FLeft, FTop, V, FHeight); }
  void SetHeight(int V) { SetBounds(FLeft, FTop, FWidth, V); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  // Screen position of the client's top-left corner.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  bool AlignWithMargins() const { return FAlignWithMargins; }
  void SetAlignWithMargins(bool Value);
  const TMargins& Margins() const { return FMargins; }
  void SetMargins(const TMargins& Value);
  void SetMargins(int L, int T, int R, int B) { SetMargins(TMargins{L, T, R, B}); }

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so is every parent up to a shown form.
  virtual bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  // Enabled, and so is every parent.
  bool EnabledInChain() const;

  // Changing the font's properties ends ParentFont, as the form library does.
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& Value) { FFont.Assign(Value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  TColor Color() const;
  virtual void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  const std::string& Text() const { return FCaption; }
  void SetText(const std::string& Value) { SetCaption(Value); }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value) { FCursor = Value; }
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }

  void Invalidate();
  void Repaint() { Invalidate(); }
  void BringToFront();
  void SendToBack();

  // Mouse capture: the control gets every mouse event of its form until released.
  bool MouseCapture() const;
  void SetMouseCapture(bool Value);

  // Proportional rescale by M/D: position, size, margins and (unless ParentFont) the font height,
  // each from its origin density when M and D are densities in a row (see TScaledLength).
  virtual void ChangeScale(int M, int D);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;
  TContextPopupEvent OnContextPopup;
  // The context menu (not owned; null again once the menu is freed): the context step pops it up
  // where OnContextPopup leaves the request unhandled.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);

  // Input steps, called by the form's dispatch. Each fires its event; derived controls extend them.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void Click();
  virtual void DblClick();
  // MousePos in screen coordinates; True when handled.
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void DoContextPopup(TPoint MousePos, bool& Handled);
  // Whether a second press soon after the first counts as a double-click.
  virtual bool WantsDoubleClicks() const { return true; }
  virtual bool IsWindowed() const { return false; }

  // Draws the control on Canvas, whose origin is the control's top-left corner.
  virtual void PaintTo(TCanvas& Canvas);

 protected:
  virtual void Resize();
  virtual void FontChanged();
  virtual void TextChanged() { Invalidate(); }
  // Called when the parent's font or colour changed, for controls that follow it.
  virtual void ParentFontChanged();
  // Lets a control fit its size to its content (labels with AutoSize).
  virtual void AdjustSize() {}
  void RequestAlign();

  friend class TWinControl;
  friend class TForm;

  TWinControl* FParent = nullptr;
  TComponentRef<TPopupMenu> FPopupMenu;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  // The edges, margins and font height as rescaling keeps them.
  struct TScaledGeometry {
    TScaledLength Left, Top, Right, Bottom, Width, Height;
    TScaledLength MarginLeft, MarginTop, MarginRight, MarginBottom, FontHeight;
  } FScaledGeometry;
  TAlign FAlign = alNone;
  bool FAlignWithMargins = false;
  TMargins FMargins;
  bool FVisible = true;
  bool FEnabled = true;
  TFont FFont;
  bool FParentFont = true;
  bool FFollowingParentFont = false;
  TColor FColor = clBtnFace;
  bool FParentColor = true;
  std::string FCaption;
  TCursor FCursor = crDefault;
  std::string FHint;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const { return FControls.at(static_cast<size_t>(Index)); }
  const std::vector<TControl*>& ControlList() const { return FControls; }

  int TabOrder() const;
  void SetTabOrder(int Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  virtual bool CanFocus() const;
  bool Focused() const;
  // Raises EInvalidOperation ("Cannot focus a disabled or invisible window") when it cannot.
  virtual void SetFocus();
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  bool ParentBackground() const { return FParentBackground; }
  void SetParentBackground(bool Value) { FParentBackground = Value; Invalidate(); }
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }

  // The innermost visible, enabled child (or this) at a client point; graphic children lie under
  // windowed ones, later ones above earlier ones.
  TControl* ControlAtPos(TPoint P, bool AllowDisabled = false);
  // The windowed controls below this one in tab order, depth first.
  void GetTabOrderList(std::vector<TWinControl*>& List) const;

  // Proportional rescale of this control and all it holds.
  void ScaleBy(int M, int D);
  void ChangeScale(int M, int D) override;

  void DisableAlign() { ++FAlignLock; }
  void EnableAlign();
  // Lays out the aligned children in the client area less the border (and the margins of those
  // that align with them): top ones from the top down, then bottom, left, right, and client last.
  void Realign();
  // The area children align in.
  virtual TRect AlignRect() const;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  virtual void KeyDown(int& Key, TShiftState Shift);
  virtual void KeyUp(int& Key, TShiftState Shift);
  virtual void KeyPress(std::string& Key);
  virtual void DoEnter();
  virtual void DoExit();
  // Whether a click gives the control the focus (buttons and edits do, containers do not).
  virtual bool FocusOnClick() const { return false; }
  // Whether the control uses the arrow, tab or Enter keys itself instead of the dialog navigation.
  virtual bool WantsKey(int /*Key*/) const { return false; }
  // Whether the control takes typed text (edits, memos): while it has the focus every printable key
  // and its character are its own, and a letter or digit reaches a button's accelerator only with Alt.
  virtual bool WantsTextInput() const { return false; }
  // Dialog navigation: the form's Enter, Escape and accelerator keys click controls that say so.
  virtual bool IsDefaultButton() const { return false; }
  virtual bool IsCancelButton() const { return false; }
  virtual bool ClicksOnEnter() const { return false; }
  virtual bool HasAccelerator(int /*Key*/) const { return false; }
  bool IsWindowed() const override { return true; }

  void PaintTo(TCanvas& Canvas) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  // The control's own drawing, before its children: the background in its colour by default.
  virtual void PaintWindow(TCanvas& Canvas);
  void ScaleChildren(int M, int D);
  void FontChanged() override;

 private:
  friend class TControl;
  void InsertControl(TControl* C);
  void RemoveControl(TControl* C);

  std::vector<TControl*> FControls;      // z-order, bottom first
  std::vector<TWinControl*> FTabList;    // tab order of the windowed children
  bool FTabStop = false;
  int FBorderWidth = 0;
  bool FParentBackground = true;
  bool FDoubleBuffered = false;
  int FAlignLock = 0;
  bool FAligning = false;
};

// A control without a window of its own, drawn on its parent's surface.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
  TCanvas& Canvas() { return FCanvas; }
  void PaintTo(TCanvas& Canvas) override;

 protected:
  virtual void Paint() {}
  TCanvas FCanvas;
};

// A windowed control that paints itself.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
  TCanvas& Canvas() { return FCanvas; }

 protected:
  void PaintWindow(TCanvas& Canvas) override;
  virtual void Paint() {}
  TCanvas FCanvas;
};

class EInvalidOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Ends the mouse capture of whatever control holds it.
void ReleaseCapture();
// The innermost windowed control of the layer's shown forms at a screen point; null when none is.
TWinControl* FindVCLWindow(TPoint ScreenPos);
// The innermost control of any kind there (graphic ones included).
TControl* FindControlAtScreen(TPoint ScreenPos);
