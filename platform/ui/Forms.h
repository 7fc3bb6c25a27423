#pragma once
// Forms: the windows of the layer. A form is embedded in a host window (SetParentWindow) or stands
// at the top level, optionally borderless and owned by a popup parent; Show shows it, ShowModal shows
// it modally and returns at once: the host's next idle calls drive it, and its result reaches the
// caller through a completion when it closes. The form routes its native window's input to its
// controls: the press carries its button, capture runs from press to release, a second press soon
// after the first gives the order press, release (click), double-click, press with ssDouble,
// release. KeyPreview lets the form see keys before the focused control.

#include <memory>

#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/UiBackend.h"

class TMonitor;
class TBitmap;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
// What the caller of ShowModal learns when the form closes: its modal result (mrNone when it was
// hidden without one).
using TModalDoneEvent = std::function<void(TModalResult Result)>;

class TForm : public TWinControl, private INativeWindowEvents {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value) { FBorderStyle = Value; }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool Value) { FScaled = Value; }
  // Sets the size of the client area (the whole form: the layer's forms carry no frame of their own).
  void SetClientWidth(int Value) { SetWidth(Value); }
  void SetClientHeight(int Value) { SetHeight(Value); }

  // The form whose window owns this one's: the dialog stays above it.
  TForm* PopupParent() const { return FPopupParent; }
  void SetPopupParent(TForm* Value);
  // The host window the form is embedded in (0: a top-level form).
  uintptr_t ParentWindow() const { return FParentWindow; }
  void SetParentWindow(uintptr_t Value) { FParentWindow = Value; }
  // Places the form in a host's window at 0,0 at its own size and shows it: an editor's opening.
  // Without a window (0) it raises EInvalidOperation and shows nothing, since the form would
  // otherwise stand alone on the screen.
  void ShowEmbedded(uintptr_t HostWindow);

  TControl* ActiveControl() const { return FActiveControl; }
  // Moves the focus (exit of the old control, enter of the new); null leaves the form itself focused.
  void SetActiveControl(TWinControl* Control);
  void FocusControl(TWinControl* Control) { SetActiveControl(Control); }
  // The next focusable control after Current in tab order (wrapping), or null.
  TWinControl* FindNextControl(TWinControl* Current, bool GoForward, bool CheckTabStop) const;
  void SelectNext(TWinControl* Current, bool GoForward, bool CheckTabStop);
  void SetFocus() override;
  bool CanFocus() const override { return Showing() && Enabled(); }
  bool Active() const { return FActive; }

  TModalResult ModalResult() const { return FModalResult; }
  // A modal form closes when a result is set (its close query may refuse, which clears it again).
  void SetModalResult(TModalResult Value);
  bool IsModal() const { return FModal; }

  void SetVisible(bool Value) override;
  bool Showing() const override { return FVisible && FNative != nullptr; }
  // Shows the form modally and returns at once. While it is open the layer's other forms take no
  // input, and the press that was under way in them ends. When a modal result is set (or the form
  // is hidden) it leaves the modal state and OnDone runs once, after the event that closed it has
  // been handled, while the form still exists; a form freed first never runs it.
  void ShowModal(TModalDoneEvent OnDone = {});
  // A form whose closing frees it (a dialog made for one question): released once its completion
  // has run, or once it closes without one.
  void SetFreeOnClose(bool Value) { FFreeOnClose = Value; }
  // Ends the form's modal state as cancelled, and that of every modal form opened above it,
  // innermost first: their windows go and their completions are dropped unrun.
  void CancelModal();
  // Ends the open modal forms that stand over Over (owned by it through their popup parents, and
  // any opened above them), innermost first, as cancelled: their windows go from the screen and
  // their completions are dropped unrun, since the caller that waits for them is going. Null ends
  // every open one.
  static void CancelModalForms(const TForm* Over);
  // True while a modal form is open.
  static bool ModalFormOpen();
  // True while a modal form over this form's editor (or one of no editor's) is open above it: this
  // one takes no input. Another editor's dialog leaves it free.
  bool InputBlocked() const;
  // As the window system's close asks: a modal form answers mrCancel; others hide (or free).
  void Close();
  virtual bool CloseQuery();
  // A form that asks the window system for a popup window (a menu level): see TNativeWindowParams.
  virtual bool IsPopup() const { return false; }
  // A form that shows a hint: a tooltip window, never active, taking no input.
  virtual bool IsHintWindow() const { return false; }
  // Frees the form once its current event is handled.
  void Release();

  // Sends a window message to the form's WndProc and answers its result.
  intptr_t Perform(uint32_t Msg, uintptr_t WParam, intptr_t LParam);
  virtual void WndProc(TMessage& Message);

  // The monitor that holds the form's centre (nearest, else the primary one).
  TMonitor* Monitor() const;

  TPoint ClientOrigin() const override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void ChangeScale(int M, int D) override;

  INativeWindow* NativeWindow() const { return FNative.get(); }
  bool HandleAllocated() const { return FNative != nullptr; }
  uintptr_t Handle() const { return FNative ? FNative->Handle() : 0; }

  // Repaints the whole window now.
  void RedrawWindow();
  // Draws the whole form into a 24-bit bitmap of its size.
  void PaintToBitmap(TBitmap& Bitmap);
  bool SaveToPngFile(const std::string& FileName);

  // Called by controls when they need drawing: the whole form, or a rectangle of its client area.
  void InvalidateForm();
  void InvalidateRect(const TRect& R);
  TControl* CaptureControl() const { return FCapture; }
  void SetCaptureControl(TControl* Control);

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  // Runs a step of the layer's dispatch: an exception is shown through the application's handler.
  static void Dispatch(const std::function<void()>& Step);

  // The forms of the layer that exist now, in creation order.
  static const std::vector<TForm*>& AllForms();

 protected:
  virtual void DoShow();
  virtual void DoHide();
  virtual void Activate();
  virtual void Deactivate();
  virtual void DoClose(TCloseAction& Action);
  void PaintWindow(TCanvas& Canvas) override;
  void TextChanged() override;

 private:
  friend class TControl;
  void Paint(cairo_t* Cr) override;
  void Input(const TInputEvent& Event) override;
  bool InputEnabled() const override { return !InputBlocked(); }
  TForm* BlockingModalForm() const;
  // Hands the activation (and the keyboard) to the modal form that disables this one.
  void ActivateModalForm();
  void HandleInput(const TInputEvent& Event);
  void HandleMouse(const TInputEvent& Event);
  void HandleKey(const TInputEvent& Event);
  bool DialogKey(int Key, TShiftState Shift);
  void CreateNativeWindow();
  void DestroyNativeWindow();
  void ControlDestroyed(TControl* Control);
  void TrackMouseOver(TControl* Control);
  void EndDragMove();
  // Ends the press under way: the control holding the capture gets its release (no click), and
  // the buttons count as up, so the next press goes to the control under the pointer.
  void EndPress();
  // Leaves the modal state with the current result; RunDone false drops the completion.
  void EndModal(bool RunDone);
  bool Contains(const TControl* Control) const;

  TFormBorderStyle FBorderStyle = bsSizeable;
  bool FKeyPreview = false;
  bool FDialogKeyTaken = false;  // the last key-down was a dialog key: its character goes nowhere
  int FPixelsPerInch = 96;
  bool FScaled = true;
  TComponentRef<TForm> FPopupParent;
  uintptr_t FParentWindow = 0;
  // The controls the dispatch keeps track of read null once freed: a handler may free the control
  // whose event it handles.
  TComponentRef<TWinControl> FActiveControl;
  TComponentRef<TControl> FCapture;
  TComponentRef<TControl> FMouseOver;
  bool FActive = false;
  bool FModal = false;
  bool FFreeOnClose = false;
  TModalDoneEvent FOnModalDone;
  TComponentRef<TForm> FModalPrevious;  // the form active before, which gets the activation back
  bool FShown = false;
  TModalResult FModalResult = mrNone;
  std::unique_ptr<INativeWindow> FNative;
  bool FRedrawEnabled = true;

  // Double-click detection.
  TComponentRef<TControl> FLastPressControl;
  TMouseButton FLastPressButton = mbLeft;
  uint64_t FLastPressTime = 0;
  TPoint FLastPressPos;
  bool FLastPressWasDouble = false;
  TComponentRef<TControl> FClickPending;
  uint32_t FButtonsDown = 0;
  TPoint FLastMousePos;

  // The move by the caption.
  bool FDragMoving = false;
  TPoint FDragStartCursor;
  TPoint FDragStartPos;
};

// The form a control belongs to, walking up its parents.
TForm* GetParentForm(const TControl* Control);
// Component itself when it is a form, else the first form up its chain of owners (a menu owned by a
// control finds the control's form); null when none.
TForm* FindOwnerForm(TComponent* Component);
