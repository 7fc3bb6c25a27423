#pragma once
// The X11 backend's own classes, shared by its source files only (this header brings Xlib's
// macros along, so nothing outside this folder includes it).

// The layer's headers come first: Xlib defines macros (None, Bool, Status, ...) that they must not see.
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

// While one exists, X errors caused by our own connection are recorded instead of reaching the
// process's handler (which the host may own, and whose default ends the process); errors of
// other connections go on to the handler that was installed before. Nested traps share the
// outermost one, which syncs and puts the previous handler back when it ends.
class TX11ErrorTrap {
 public:
  explicit TX11ErrorTrap(Display* D);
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
  // Asks the server for the keyboard focus (only when the window is viewable).
  void TakeFocus();
  // The connection closes (the library unloads) while the form still exists: the window is
  // given up and does nothing from now on.
  void ConnectionClosing();

 private:
  void CreateTopLevel(Display* D);
  void CreatePopup(Display* D);
  void SetSizeHints();
  void SendInput(TInputEvent E);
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
  void SetClipboardText(const std::string& Text) override;
  bool ClipboardHasFormat(const std::string& Format) override;
  std::vector<uint8_t> ClipboardData(const std::string& Format) override;
  void SetClipboardData(const std::string& Format, const std::vector<uint8_t>& Data) override;

  uintptr_t NativeWindowAtCursor() override;

  // ---- for the backend's own classes ----
  // The connection, opened when first needed and kept while the library is loaded (the drawing
  // library keeps state for each connection it ever saw); null without a display.
  Display* Open();
  // Hands the clipboard over to the desktop's clipboard manager, if any, and closes.
  void Close();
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
  // Popups hold the pointer and keyboard grabs while shown: the one shown last holds them, the
  // next one back takes them over when it goes, and they are released when the last one goes.
  void PopupShown(TX11Window* W);
  void PopupGone(TX11Window* W);
  // A shown popup holds the pointer and keyboard grabs.
  bool PopupHoldsInput() const { return !FPopups.empty() && FGrabbed; }
  // The moment (server time) of the event being handled, while one is handled.
  void BeginEvent(Time T);
  void EndEvent();
  Time LastEventTime() const { return FLastServerTime; }

 private:
  void Pump();                 // handle what is pending, run due timers, draw
  void HandleEvent(XEvent& E);
  void PaintDue();
  void GrabForInnermostPopup();
  void ReleaseGrab();
  // Clipboard (X11Clipboard.cpp).
  Window ClipboardWindow();
  void Own(std::map<Atom, std::vector<uint8_t>> Data);
  void ServeSelectionRequest(const XSelectionRequestEvent& R);
  void ServePendingRequests();
  bool OwnsClipboard() const { return !FClipData.empty(); }
  bool ReadSelection(Atom Target, std::vector<uint8_t>& Data, Atom& Type);
  bool WaitForEvent(Window W, int Type, XEvent& E, int TimeoutMs);
  void HandOverClipboard();

  Display* FDisplay = nullptr;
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
  // The CLIPBOARD content we own, by target.
  Window FClipWindow = 0;
  std::map<Atom, std::vector<uint8_t>> FClipData;
};

TX11Backend* InstalledX11Backend();
