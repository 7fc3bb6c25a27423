#pragma once
// The X11 backend's own classes, shared by its source files only (this header brings Xlib's
// macros along, so nothing outside this folder includes it).

// The layer's headers come first: Xlib defines macros (None, Bool, Status, ...) that they must not see.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UiBackend.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo.h>

class TX11Backend;

// The top-level window that holds W, as a window manager knows it.
Window TopLevelOf(Display* D, Window W, Atom WmState);

// While one exists, X errors caused by our own connection are recorded instead of reaching the
// process's handler (which the host may own, and whose default ends the process); errors of
// other connections go on to the handler that was installed before. Nested traps share the
// outermost one, which syncs and puts the previous handler back when it ends.
class TX11ErrorTrap {
 public:
  // What an error inside the trap means. Ours: a request of ours refused, a fault, which
  // X11ErrorCount counts. OthersWindows: a question about a window of another program (the host,
  // the window manager's frames), which its owner may destroy or reparent between any two of our
  // requests; an error there is that race lost, which the caller sees through the calls' results
  // and Failed(), and which neither counts nor fails a trap around this one. Traps inside an
  // OthersWindows trap are of its kind.
  enum TKind { Ours, OthersWindows };
  explicit TX11ErrorTrap(Display* D, TKind Kind = Ours);
  ~TX11ErrorTrap();
  TX11ErrorTrap(const TX11ErrorTrap&) = delete;
  TX11ErrorTrap& operator=(const TX11ErrorTrap&) = delete;
  // Waits for the server's answers so far and tells whether any of them was an error since the
  // trap began (or since the last Clear).
  bool Failed();
  void Clear();

 private:
  Display* FDisplay;
  bool FOuter;
  bool FOthers;                // this trap began the questions about others' windows
  bool FFailedBefore = false;  // what a trap around this one had seen when it began
};

class TX11Window : public INativeWindow {
 public:
  TX11Window(TX11Backend& Backend, const TNativeWindowParams& Params, INativeWindowEvents* Events);
  ~TX11Window() override;

  uintptr_t Handle() const override { return FWindow; }
  void SetBounds(const TRect& Bounds) override;
  void SetVisible(bool Visible) override;
  void SetCaption(const std::string& Caption) override;
  void Invalidate() override;
  void InvalidateRect(const TRect& R) override;
  void SetRedraw(bool Enabled) override;
  void Activate() override;
  void SetCursor(TCursor Cursor) override;
  void SetCapture(bool Captured) override;
  TPoint ClientOrigin() const override;

  bool Created() const { return FWindow != 0; }
  bool Embedded() const { return FParams.ParentHandle != 0; }
  bool Popup() const { return FParams.Popup && !Embedded(); }
  // Popups and tooltips stand outside the window manager's care.
  bool Unmanaged() const { return (FParams.Popup || FParams.Tooltip) && !Embedded(); }
  // Grabs the pointer (events outside reported to this window, relative to it) and the keyboard
  // for this popup; false when the server refuses (another program holds a grab).
  bool GrabInput();
  Window XWindow() const { return FWindow; }
  INativeWindowEvents* Events() const { return FEvents; }
  // Handles one event of this window; the window may be gone when it returns.
  void HandleEvent(XEvent& E);
  // Draws now when drawing is due.
  void PaintIfDue();
  // Asks the server for the keyboard focus (only when the window is viewable; a popup only while
  // it holds the keyboard through the focus).
  void TakeFocus();
  // The connection closes (the library unloads) while the form still exists: the window is
  // given up and does nothing from now on.
  void ConnectionClosing();
  // The host's top-level window this one follows (0: none): a box of ours over the host's window
  // hides while that is hidden, and a menu closes.
  Window HostTop() const { return FHostTop; }
  void HostShown(bool Shown);  // X11HostVisibility.cpp
  // The server went away: what the window held on it is let go without a word to it, and the
  // window does nothing from now on.
  void ConnectionLost();

 private:
  void CreateTopLevel(Display* D);
  void CreatePopup(Display* D);
  void SetSizeHints();
  void SendInput(TInputEvent E);
  // One handler for each kind of event HandleEvent takes.
  void ConfigureEvent(const XConfigureEvent& C);
  void FocusEvent(const XFocusChangeEvent& F, bool In);
  void ButtonEvent(const XButtonEvent& B, bool Press);
  // Takes the moves queued right behind E's too.
  void MotionEvent(XEvent& E);
  void CrossingEvent(const XCrossingEvent& C, bool Enter);
  void KeyReleaseEvent(XKeyEvent& K);
  void KeyEvent(XKeyEvent& E, bool Down);

  TX11Backend& FBackend;
  TNativeWindowParams FParams;
  INativeWindowEvents* FEvents;
  Window FWindow = 0;
  Visual* FVisual = nullptr;
  XIC FInputContext = nullptr;
  cairo_surface_t* FSurface = nullptr;
  bool FMapped = false;       // the server reported it mapped (and not destroyed)
  bool FDestroyed = false;    // the server destroyed it (the host's window went first)
  TDirtyArea FDirty;
  bool FRedraw = true;
  bool FFocusWanted = false;  // take the focus as soon as the window is viewable
  bool FFocused = false;      // the server's keyboard focus is here
  TCursor FCursor = crDefault;
  Window FHostTop = 0;
  bool FShown = false;           // the layer shows it
  bool FHiddenWithHost = false;  // shown by the layer, but held off the screen with the host's window
};

class TX11Backend : public TUiBackend {
 public:
  TX11Backend();
  ~TX11Backend() override;

  std::unique_ptr<INativeWindow> CreateNativeWindow(const TNativeWindowParams& Params, INativeWindowEvents* Events) override;
  uint64_t NowMs() override;
  void ProcessMessages() override;
  void FlushMouseEvents() override;
  std::vector<TMonitorInfo> Monitors() override;
  bool GetCursorPos(TPoint& Pos) override;
  bool IsKeyDown(int VirtualKey) override;
  std::string ClipboardText() override;
  bool ClipboardHasText() override;
  void SetClipboardText(const std::string& Text) override;
  bool ClipboardHasFormat(const std::string& Format) override;
  std::vector<uint8_t> ClipboardData(const std::string& Format) override;
  void SetClipboardData(const std::string& Format, const std::vector<uint8_t>& Data) override;

  uintptr_t NativeWindowAtCursor() override;
  bool SetScreenPressWatch(std::function<void(TPoint ScreenPos)> OnPress) override;

  // ---- for the backend's own classes ----
  // The connection, opened when first needed and kept while the library is loaded (the drawing
  // library keeps state for each connection it ever saw); null without a display.
  Display* Open();
  // Hands the clipboard over to the desktop's clipboard manager, if any, and closes.
  void Close();
  // When the server of the connection went away (X11Connection.cpp): the connection is set
  // aside, every window of it given up, and the next Open makes a new one. A lost connection is
  // closed only with the backend: code below us on the stack may still hold it.
  void DropLostConnection();
  Display* Connection() const { return FDisplay; }
  Atom AtomOf(const char* Name);
  XIM InputMethod() const { return FInputMethod; }
  void SurfaceCreated(cairo_surface_t* Surface);
  Cursor CursorOf(TCursor Cursor);
  void WindowCreated(TX11Window* W);
  void WindowDestroyed(TX11Window* W);
  TX11Window* WindowOf(Window W) const;
  bool IsOwnWindow(Window W) const;
  // The window of ours that has the keyboard focus (the layer's active window).
  void SetActive(TX11Window* W);
  TX11Window* Active() const { return FActive; }
  void FocusLeft(TX11Window* W);
  // The popup shown last has the input: the next one back takes it over when it goes, and it goes
  // back where it was when the last one goes. Where the screen's presses are heard, a popup takes
  // no grab (a press on another program's window reaches it): it has the keyboard focus, our own
  // windows' pointer events are its own, and a press outside our windows closes it. Elsewhere it
  // grabs the pointer and the keyboard.
  void PopupShown(TX11Window* W);
  void PopupGone(TX11Window* W);
  bool PopupHoldsInput() const { return !FPopups.empty() && (FGrabbed || FPopupsHeard); }
  bool PopupHoldsFocus(const TX11Window* W) const { return FPopupsHeard && !FPopups.empty() && FPopups.back() == W; }
  // Tests only: acts as if the server had no input extension (false: as it is).
  void IgnoreInputExtension(bool Ignore);
  // The moment (server time) of the event being handled, while one is handled.
  void BeginEvent(Time T);
  void EndEvent();
  Time LastEventTime() const { return FLastServerTime; }
  // The host's top-level window that a new top-level window of ours over Owner follows, watched
  // from now on (0: none); whether it is shown (X11HostVisibility.cpp).
  Window FollowHostOf(Window Owner);
  bool HostShown(Window HostTop) const;

 private:
  void Pump();                 // handle what is pending, run due timers, draw
  void HandleEvent(XEvent& E);
  void PaintDue();
  void GrabForInnermostPopup();
  void ReleaseGrab();
  // While popups hold the input without a grab: an event of another window of ours that the
  // innermost popup takes, as its grab would (false: handle it where it happened).
  bool ToInnermostPopup(XEvent& E);
  void GiveFocusBack(Window Leaving);
  bool FocusInOwnWindow();
  // Clipboard (X11Clipboard.cpp).
  Window ClipboardWindow();
  void Own(std::map<Atom, std::vector<uint8_t>> Data);
  void ServeSelectionRequest(const XSelectionRequestEvent& R);
  void ServePendingRequests();
  // The largest property one request may write.
  long MaxPropertyBytes();
  // A reader's window in the middle of one of our incremental transfers: its deletions ask for
  // the next piece, its end ends the transfer.
  bool IsTransferEvent(const XEvent& E) const;
  void HandleTransferEvent(const XEvent& E);
  bool OwnsClipboard() const { return !FClipData.empty(); }
  // The owner's data for Target, whole: done; refused (no owner, or not that target); failed (no
  // answer in time, the owner gone half way, too large), which leaves Data empty.
  enum TReadResult { rrDone, rrRefused, rrFailed };
  TReadResult ReadSelection(Atom Target, std::vector<uint8_t>& Data, Atom& Type);
  // Waits for an event of Type on W until Deadline (our clock), serving our own clipboard
  // meanwhile; with Owner, gives up as soon as the clipboard is no longer Owner's.
  enum TWaitResult { wrEvent, wrTimedOut, wrOwnerGone };
  TWaitResult WaitForEvent(Window W, int Type, XEvent& E, uint64_t Deadline, Window Owner);
  void HandOverClipboard();
  // The screen-wide press watch (X11PressWatch.cpp): whether the connection has the input
  // extension at the version it needs, and one of its events.
  bool InputExtensionReady();
  void HandleScreenPress(XEvent& E);
  // Raw presses are selected while the watch or a popup listens.
  bool SelectScreenPresses();
  // An event of a host's top-level window that windows of ours follow.
  void HandleHostEvent(const XEvent& E);

  void CloseLostConnections();
  // The targets the clipboard's owner offers (ours when we own it).
  std::vector<Atom> ClipboardTargets();

  Display* FDisplay = nullptr;
  bool FConnectionLost = false;  // set by Xlib when FDisplay's server went away
  struct TLostConnection {
    Display* Connection;
    XIM InputMethod;
    cairo_device_t* CairoDevice;
  };
  std::vector<TLostConnection> FLostConnections;
  XIM FInputMethod = nullptr;
  cairo_device_t* FCairoDevice = nullptr;  // cairo's state for the connection, finished before it closes
  std::map<std::string, Atom> FAtoms;
  std::map<TCursor, Cursor> FCursors;
  std::vector<TX11Window*> FWindows;
  TX11Window* FActive = nullptr;
  int FPumpDepth = 0;
  // Server time to our clock: the smallest (local - server) seen, so mapped times never lie ahead.
  bool FHaveTimeOffset = false;
  int64_t FTimeOffset = 0;
  Time FLastServerTime = 0;
  uint64_t FServerTimeHigh = 0;  // server time wraps every 49 days
  int FEventDepth = 0;
  uint64_t FEventNow = 0;
  std::vector<TX11Window*> FPopups;  // shown popups, innermost last
  bool FGrabbed = false;
  uint64_t FGrabWantedSince = 0;     // while a grab is refused: since when it is asked for
  bool FPopupsHeard = false;         // the shown popups hear the screen's presses and hold no grab
  Window FFocusBeforePopups = 0;     // where the keyboard focus goes back when they close
  // The CLIPBOARD content we own, by target.
  Window FClipWindow = 0;
  std::map<Atom, std::vector<uint8_t>> FClipData;
  std::function<void(TPoint)> FPressWatch;
  int FInputExtension = -1;  // the input extension's major opcode on the connection; 0: none; -1: not asked
  bool FInputExtensionIgnored = false;
  std::map<Window, bool> FHostTops;  // the host's top-level windows followed, and whether each is shown
  // What we serve piece by piece, each to one reader's property (a copy: the clipboard may
  // change meanwhile).
  struct TOutgoingTransfer {
    Window Requestor = 0;
    Atom Property = 0;
    Atom Type = 0;
    std::vector<uint8_t> Data;
    size_t Offset = 0;
    uint64_t LastMs = 0;  // when the reader last took a piece
  };
  std::vector<TOutgoingTransfer> FTransfers;
  int FReadProperty = 0;  // which of our properties the next read uses
};

TX11Backend* InstalledX11Backend();

// A lost server ends the process in Xlib's default handling; on a watched connection it sets
// *Lost instead and every later request on it does nothing. Connections of others (the host's own)
// keep the handling they had. Forget before the connection is closed.
void WatchConnection(Display* D, bool* Lost);
void ForgetConnection(Display* D);
