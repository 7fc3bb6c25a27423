#pragma once
// The headless backend: forms render into image surfaces, input and time are scripted, modal forms
// get scripted answers, and the monitors and the clipboard are fakes. Every behaviour test uses it;
// so does picturing a form without a display.
//
// Input goes to a shown form in its client coordinates (or to the screen, where the window under
// the point or the one holding the capture receives it). Held keys and buttons make the shift state
// and answer IsKeyDown. The screen press watch hears of every press injected, into a form of ours
// or (PressElsewhere) onto another program's window. The clock starts at 1000 ms and moves only
// with AdvanceTime, which fires the timers that fall due on the way, in time order.
//
// Installing another backend leaves the windows of this one inert, not dangling.
//
// A modal form is answered as a user would answer it once the call that showed it has returned:
// after the scripted input event that opened it has been handled whole (or at the next
// ProcessMessages, for one opened by a direct call), the next pushed modal script runs with the
// form; the forms that the script opens are answered in turn; then, if the form is still open, it
// is closed through the window system, and if even that leaves it open, hidden. HoldModalForms
// leaves them open instead, for tests of what happens while one is open.

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/UiBackend.h"

class THeadlessWindow;

class THeadlessBackend : public TUiBackend {
 public:
  THeadlessBackend();
  ~THeadlessBackend() override;

  // TUiBackend
  std::unique_ptr<INativeWindow> CreateNativeWindow(const TNativeWindowParams& Params, INativeWindowEvents* Events) override;
  uint64_t NowMs() override { return FNow; }
  void ProcessMessages() override;
  void FlushMouseEvents() override { ++FFlushCount; }
  std::vector<TMonitorInfo> Monitors() override { return FMonitors; }
  bool GetCursorPos(TPoint& Pos) override;
  // The window under the cursor: the active one first, then the others, newest first.
  uintptr_t NativeWindowAtCursor() override;
  bool IsKeyDown(int VirtualKey) override;
  std::string ClipboardText() override;
  bool ClipboardHasText() override { return !FClipText.empty(); }
  void SetClipboardText(const std::string& Text) override;
  bool ClipboardHasFormat(const std::string& Format) override;
  std::vector<uint8_t> ClipboardData(const std::string& Format) override;
  void SetClipboardData(const std::string& Format, const std::vector<uint8_t>& Data) override;
  // Every press the tests inject tells the watch, before the window pressed hears of it (as on X).
  bool SetScreenPressWatch(std::function<void(TPoint ScreenPos)> OnPress) override;

  // Monitors (the default: one 1920 x 1080 primary monitor at 96 pixels per inch).
  void SetMonitors(std::vector<TMonitorInfo> Monitors) { FMonitors = std::move(Monitors); }
  static TMonitorInfo MakeMonitor(uintptr_t Handle, TRect Bounds, bool Primary, int PixelsPerInch);
  // The screen position of a host window that embedded forms sit in (default 0, 0).
  void SetHostWindowOrigin(uintptr_t HostHandle, TPoint Origin) { FHostOrigins[HostHandle] = Origin; }
  void SetCursorKnown(bool Known) { FCursorKnown = Known; }

  // Time.
  void AdvanceTime(uint32_t Ms);
  // Moves the clock without firing timers, as when the host stops pumping for a while; the next
  // ProcessMessages fires each late timer once.
  void JumpTime(uint32_t Ms) { FNow += Ms; }

  // Keys held down (VK_SHIFT, VK_CONTROL, VK_MENU, or any key); they add to the shift state.
  void HoldKey(int VirtualKey, bool Down);

  // Mouse in a form's client coordinates.
  void MouseMove(TForm& Form, int X, int Y);
  // The pointer left the form's window.
  void MouseLeave(TForm& Form);
  void MouseDown(TForm& Form, TMouseButton Button, int X, int Y);
  void MouseUp(TForm& Form, TMouseButton Button, int X, int Y);
  void Click(TForm& Form, int X, int Y, TMouseButton Button = mbLeft);
  void DoubleClick(TForm& Form, int X, int Y);
  void Wheel(TForm& Form, int X, int Y, int WheelDelta);
  // Mouse at a screen point: to the window holding the capture, else the popup shown last, else
  // the one under the point.
  void MouseMoveScreen(TPoint P);
  // A click on another program's window at a screen point: none of ours receives it, the pointer
  // moves there, an open popup closes (as the real screen closes it) and the screen press watch
  // tells of the press.
  void PressElsewhere(TPoint ScreenPos);
  // Whether the screen can be watched (default true): false stands for a server without the
  // input extension.
  void SetScreenPressWatchAvailable(bool Available);
  bool ScreenPressWatched() const { return bool(FPressWatch); }
  // The centre of a control, in its form's client coordinates.
  static TPoint CenterOf(const TControl& Control);
  void ClickControl(TControl& Control, TMouseButton Button = mbLeft);

  // Keys to the form's focus.
  void KeyDown(TForm& Form, int Key);
  void KeyUp(TForm& Form, int Key);
  void PressKey(TForm& Form, int Key);
  void TypeText(TForm& Form, const std::string& Text);
  // Types as a keyboard does, into the active window at each key (a dialog closed by a key leaves
  // the rest to the window behind it): per character its key goes down (Shift held for a capital),
  // the character follows and the key goes up; a character without a key of its own ("é") comes
  // alone; while Alt is held only the keys go. Letters, digits, space, minus, full stop, Return,
  // Escape, Tab and Backspace have keys.
  void TypeKeys(const std::string& Text);

  // The window system asks the form to close (title-bar close, window manager).
  void CloseWindow(TForm& Form);
  // The form's monitor changed its pixels per inch.
  void ChangeDpi(TForm& Form, int PixelsPerInch);

  // Modal scripts, run in order on the modal forms as they are answered.
  void PushModalScript(std::function<void(TForm&)> Script) { FModalScripts.push_back(std::move(Script)); }
  // A script that clicks the owned component of that name.
  void PushModalClick(const std::string& ComponentName);
  size_t PendingModalScripts() const { return FModalScripts.size(); }
  // Answers the modal forms shown and not answered yet (ProcessMessages does it too); inside a
  // script, those the script opened.
  void AnswerModalForms();
  // Shows Form modally, answers it at once as above and gives the result its completion got
  // (kStillOpen while it is held open).
  static constexpr TModalResult kStillOpen = -1;
  TModalResult ShowModalAndAnswer(TForm& Form);
  // While held, modal forms stay open and the scripts wait.
  void HoldModalForms(bool Hold) { FHoldModals = Hold; }
  // Class name, caption and result of every modal form, in the order they closed.
  struct TModalRecord {
    std::string ClassName;
    std::string Caption;
    TModalResult Result;
  };
  const std::vector<TModalRecord>& ModalLog() const { return FModalLog; }

  // The cursor the form's window shows now.
  TCursor WindowCursor(TForm& Form);
  int InvalidateCount() const { return FInvalidateCount; }
  // Draws every shown window whose drawing is due, as the window system's pump does: the parts
  // invalidated since its last paint (all of it the first time and after a resize).
  void PaintDue();
  int FlushCount() const { return FFlushCount; }

 private:
  friend class THeadlessWindow;
  THeadlessWindow* WindowOf(TForm& Form);
  THeadlessWindow* WindowAtScreen(TPoint P) const;
  void Send(THeadlessWindow& W, TInputEvent E);
  void TellPressWatch(TPoint ScreenPos);
  void Answer(TForm& Form);
  void AnswerShown();
  void ModalWindowShown(THeadlessWindow& W);
  void ModalWindowHidden(THeadlessWindow& W);
  static TForm* FormOf(const THeadlessWindow& W);
  TShiftState ShiftState() const;

  uint64_t FNow = 1000;
  std::vector<TMonitorInfo> FMonitors;
  std::map<uintptr_t, TPoint> FHostOrigins;
  std::vector<THeadlessWindow*> FWindows;
  THeadlessWindow* FActive = nullptr;
  THeadlessWindow* FCaptured = nullptr;
  uintptr_t FNextHandle = 0x1000;
  TPoint FCursor{0, 0};
  bool FCursorKnown = true;
  std::set<int> FKeys;
  uint32_t FButtons = 0;
  std::string FClipText;
  std::map<std::string, std::vector<uint8_t>> FClipData;
  std::deque<std::function<void(TForm&)>> FModalScripts;
  std::vector<TModalRecord> FModalLog;
  std::vector<THeadlessWindow*> FUnanswered;  // modal windows shown, oldest first
  bool FHoldModals = false;
  bool FAnswering = false;
  int FSendDepth = 0;
  int FInvalidateCount = 0;
  int FFlushCount = 0;
  bool FPressWatchAvailable = true;
  std::function<void(TPoint)> FPressWatch;
};

// Installs a fresh headless backend as the layer's backend and answers it.
THeadlessBackend& InstallHeadlessBackend();
