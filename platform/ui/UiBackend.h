#pragma once
// The seam between the window layer and a window system. The layer keeps every control itself and
// draws a whole form onto one cairo surface; a backend only gives each shown form a native window,
// delivers that window's input into the layer, and answers clock, monitor, key-state and clipboard
// questions. No loop of the layer's runs inside a host's call: a modal form is shown and the call
// returns; the host's next editor idle (ProcessMessages) drives it like any other window. Two backends exist: the headless one (tests, pictures) and X11.
//
// Contract for a backend:
// - CreateNativeWindow is called when a form is first shown. The window reports into the given
//   INativeWindowEvents until it is destroyed. A window inside a host's window that cannot be made
//   (no display, a host window that does not exist) raises EInvalidOperation: the host must learn
//   that nothing is shown. Coordinates in events are client coordinates of the
//   form, with the screen position alongside.
// - Paint: the backend calls Events->Paint(cr) with a cairo context whose origin is the client's
//   top-left corner whenever the window needs drawing (after Invalidate, exposure, resize), clipped
//   to what needs it: the rectangles invalidated since the last paint, as one rectangle.
// - Timers live in the layer (TApplication); a backend calls Application().ProcessTimers() from its
//   pump.
// - Every call into the layer from a backend goes through the layer's own dispatch, which catches
//   exceptions and shows them through the application's handler; a backend never sees one.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UiTypes.h"

enum TInputKind {
  ikMouseDown,
  ikMouseUp,
  ikMouseMove,
  ikMouseWheel,
  ikMouseLeave,  // the pointer left the window
  ikKeyDown,
  ikKeyUp,
  ikChar,        // text typed (UTF-8 in Text), after the key-down that produced it
  ikActivate,    // the window became the active one (keyboard focus arrived)
  ikDeactivate,
  ikClose,       // the window system asks the window to close (title-bar close, window manager)
  ikMoved,       // the window system moved the window: ScreenX/ScreenY is the new client origin
  ikResized,     // the window system resized the window: X/Y is the new client size
  ikDpiChanged,  // the window's monitor changed its pixels per inch: Key holds the new value
};

struct TInputEvent {
  TInputKind Kind = ikMouseMove;
  int32_t X = 0, Y = 0;              // client coordinates
  int32_t ScreenX = 0, ScreenY = 0;  // screen coordinates of the same point
  TMouseButton Button = mbLeft;      // the button pressed or released (mouse down/up only)
  TShiftState Shift;                 // keys and buttons held; a press already includes its button
  int32_t WheelDelta = 0;            // 120 per notch, positive away from the user
  int32_t Key = 0;                   // virtual-key number
  std::string Text;                  // ikChar
  uint64_t Time = 0;                 // when the user made it, on the NowMs clock (0: now)
};

// What a native window reports. Implemented by the layer's form; called by the backend.
class INativeWindowEvents {
 public:
  virtual ~INativeWindowEvents() = default;
  virtual void Paint(cairo_t* Cr) = 0;
  virtual void Input(const TInputEvent& Event) = 0;
  // False while a modal window disables this one: a press on it does not take the keyboard focus.
  virtual bool InputEnabled() const = 0;
};

struct TNativeWindowParams {
  TRect Bounds;                  // client rectangle: screen coordinates, or parent-relative when embedded
  uintptr_t ParentHandle = 0;    // embedded: the host's window (effEditOpen's pointer); 0: top level
  uintptr_t TransientFor = 0;    // top level: the owner window it stays above (0: none)
  bool Borderless = false;       // top level without decorations
  bool Modal = false;            // shown by ShowModal: the layer's other windows take no input meanwhile
  // A popup (a menu level): shown at exactly Bounds, undecorated and unmanaged; while it is shown
  // it takes all pointer and keyboard input, so a press anywhere outside it arrives at it with
  // client coordinates outside its rectangle. A popup shown while another is shown takes that
  // input over; when it hides, the input goes back to the one shown before it.
  bool Popup = false;
  // A tooltip: shown at exactly Bounds, undecorated, unmanaged and above the others; it takes no
  // input and never the keyboard focus.
  bool Tooltip = false;
  std::string Caption;
};

// What of a native window needs drawing: all of it, or the rectangles invalidated since its last
// paint, kept as the one rectangle that holds them.
class TDirtyArea {
 public:
  bool Empty() const { return !FAll && FPart.IsEmpty(); }
  void AddAll() { FAll = true; }
  void Add(const TRect& R) { FPart = UnionRect(FPart, R); }
  // Clips Cr to the area and empties it, as a paint of it begins.
  void ClipAndClear(cairo_t* Cr);

 private:
  bool FAll = true;  // a new window is drawn whole
  TRect FPart;
};

// One native window of a shown form.
class INativeWindow {
 public:
  virtual ~INativeWindow() = default;
  virtual uintptr_t Handle() const = 0;
  virtual void SetBounds(const TRect& Bounds) = 0;  // same coordinates as TNativeWindowParams
  virtual void SetVisible(bool Visible) = 0;
  virtual void SetCaption(const std::string& Caption) = 0;
  virtual void Invalidate() = 0;                    // ask for a Paint of the whole window soon
  virtual void InvalidateRect(const TRect& R) = 0;  // ask for a Paint of R (client coordinates) soon
  virtual void SetRedraw(bool Enabled) = 0;         // while off, invalidations are held back
  virtual void Activate() = 0;                      // raise and give the keyboard focus
  virtual void SetCursor(TCursor Cursor) = 0;
  virtual void SetCapture(bool Captured) = 0;       // grab the pointer from press to release
  virtual TPoint ClientOrigin() const = 0;          // screen position of the client's top-left corner
};

struct TMonitorInfo {
  uintptr_t Handle = 0;
  TRect BoundsRect;     // whole monitor, screen coordinates
  TRect WorkareaRect;   // without panels and docks
  bool Primary = false;
  int PixelsPerInch = -1;  // -1 when the system cannot say
};

class TUiBackend {
 public:
  virtual ~TUiBackend() = default;

  virtual std::unique_ptr<INativeWindow> CreateNativeWindow(const TNativeWindowParams& Params,
                                                            INativeWindowEvents* Events) = 0;

  // Milliseconds of a monotonic clock (the headless backend's clock is virtual).
  virtual uint64_t NowMs() = 0;
  // Handles what is pending without waiting (the editor-idle pump), then the due timers.
  virtual void ProcessMessages() = 0;
  // Drops every pending mouse event of the plug-in's windows.
  virtual void FlushMouseEvents() = 0;

  virtual std::vector<TMonitorInfo> Monitors() = 0;
  // False when the pointer position cannot be read.
  virtual bool GetCursorPos(TPoint& Pos) = 0;
  // The innermost native window of the layer's own under the pointer, 0 over another program's
  // window or when the position cannot be read.
  virtual uintptr_t NativeWindowAtCursor() = 0;
  // True while the key or button (VK_LBUTTON, VK_CONTROL, VK_MENU, ...) is held.
  virtual bool IsKeyDown(int VirtualKey) = 0;

  // Clipboard: text, and binary data under a format name. A read gives the whole content or
  // nothing (empty) when it cannot be had whole; asking whether there is text reads none of it.
  virtual std::string ClipboardText() = 0;
  virtual bool ClipboardHasText() = 0;
  virtual void SetClipboardText(const std::string& Text) = 0;
  virtual bool ClipboardHasFormat(const std::string& Format) = 0;
  virtual std::vector<uint8_t> ClipboardData(const std::string& Format) = 0;
  virtual void SetClipboardData(const std::string& Format, const std::vector<uint8_t>& Data) = 0;

  // Tells of every button press anywhere on the screen, in our windows or another program's,
  // as it happens and without taking it from that program: OnPress gets the pointer's screen
  // position, from the backend's pump. An empty OnPress stops the watch. Answers false when the
  // backend can't watch the whole screen; the caller then polls the pointer's buttons.
  virtual bool SetScreenPressWatch(std::function<void(TPoint ScreenPos)> OnPress) { (void)OnPress; return false; }
};

// The backend the layer uses. Until one is installed the headless backend serves.
TUiBackend& UiBackend();
void SetUiBackend(std::unique_ptr<TUiBackend> Backend);
