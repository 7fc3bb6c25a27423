#include "platform/ui/x11/X11Backend.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/x11/X11Internal.h"
#include "platform/ui/x11/X11Keys.h"

#include <X11/XKBlib.h>
#include <X11/cursorfont.h>

namespace {
TX11Backend* gInstalled = nullptr;
constexpr uint64_t kPopupGrabPatienceMs = 1000;

uint64_t SteadyMs() {
  return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

// A window that stands in when there is no display: it shows nothing and reports nothing.
class TDetachedWindow : public INativeWindow {
 public:
  explicit TDetachedWindow(const TNativeWindowParams& P) : FBounds(P.Bounds) {}
  uintptr_t Handle() const override { return 0; }
  void SetBounds(const TRect& Bounds) override { FBounds = Bounds; }
  void SetVisible(bool) override {}
  void SetCaption(const std::string&) override {}
  void Invalidate() override {}
  void InvalidateRect(const TRect&) override {}
  void SetRedraw(bool) override {}
  void Activate() override {}
  void SetCursor(TCursor) override {}
  void SetCapture(bool) override {}
  TPoint ClientOrigin() const override { return Point(FBounds.Left, FBounds.Top); }

 private:
  TRect FBounds;
};
}  // namespace

bool InstallX11Backend() {
  if (!gInstalled) {
    auto backend = std::make_unique<TX11Backend>();
    gInstalled = backend.get();
    SetUiBackend(std::move(backend));
  }
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

bool X11BackendInstalled() { return gInstalled != nullptr; }
TX11Backend* InstalledX11Backend() { return gInstalled; }

uintptr_t NativeWindowAtCursor() { return gInstalled ? gInstalled->NativeWindowAtCursor() : 0; }

TForm* FormAtCursor() {
  const uintptr_t handle = NativeWindowAtCursor();
  if (!handle) return nullptr;
  for (TForm* f : TForm::AllForms())
    if (f->Handle() == handle) return f;
  return nullptr;
}

TX11Backend::TX11Backend() = default;

// The layer frees its backend when the library unloads, after the forms: closing hands the
// clipboard to the desktop's manager and gives up the windows of forms that outlive it.
TX11Backend::~TX11Backend() {
  if (gInstalled == this) gInstalled = nullptr;
  Close();
}

Display* TX11Backend::Open() {
  DropLostConnection();
  if (FDisplay) return FDisplay;
  FDisplay = XOpenDisplay(nullptr);
  if (!FDisplay) return nullptr;
  WatchConnection(FDisplay, &FConnectionLost);
  // Text input through the user's input method when one is there; key symbols otherwise.
  FInputMethod = XOpenIM(FDisplay, nullptr, nullptr, nullptr);
  return FDisplay;
}

void TX11Backend::Close() {
  DropLostConnection();
  CloseLostConnections();
  if (!FDisplay) return;
  // Closing the connection ends its grabs; the popups still open have nothing left to hand over.
  FPopups.clear();
  FPopupsHeard = false;
  FFocusBeforePopups = 0;
  ReleaseGrab();
  if (OwnsClipboard()) HandOverClipboard();
  for (TX11Window* w : FWindows) w->ConnectionClosing();
  {
    TX11ErrorTrap trap(FDisplay);
    for (auto& [kind, cursor] : FCursors) XFreeCursor(FDisplay, cursor);
    if (FClipWindow) XDestroyWindow(FDisplay, FClipWindow);
  }
  FCursors.clear();
  FClipWindow = 0;
  if (FCairoDevice) {
    cairo_device_finish(FCairoDevice);
    cairo_device_destroy(FCairoDevice);
    FCairoDevice = nullptr;
  }
  if (FInputMethod) XCloseIM(FInputMethod);
  FInputMethod = nullptr;
  FAtoms.clear();
  ForgetConnection(FDisplay);
  XCloseDisplay(FDisplay);
  FDisplay = nullptr;
  FClipData.clear();
  FTransfers.clear();
  FActive = nullptr;
  FPressWatch = nullptr;
  FInputExtension = -1;
  FHostTops.clear();
}

Atom TX11Backend::AtomOf(const char* Name) {
  const auto it = FAtoms.find(Name);
  if (it != FAtoms.end()) return it->second;
  const Atom a = FDisplay ? XInternAtom(FDisplay, Name, False) : 0;
  FAtoms[Name] = a;
  return a;
}

Cursor TX11Backend::CursorOf(TCursor Kind) {
  if (Kind == crDefault || !FDisplay) return 0;
  const auto it = FCursors.find(Kind);
  if (it != FCursors.end()) return it->second;
  unsigned shape = XC_left_ptr;
  switch (Kind) {
    case crHandPoint: shape = XC_hand2; break;
    case crIBeam: shape = XC_xterm; break;
    case crSizeWE: shape = XC_sb_h_double_arrow; break;
    case crSizeNS: shape = XC_sb_v_double_arrow; break;
    case crSizeAll: shape = XC_fleur; break;
    case crHourGlass: shape = XC_watch; break;
    default: break;
  }
  const Cursor c = XCreateFontCursor(FDisplay, shape);
  FCursors[Kind] = c;
  return c;
}

std::unique_ptr<INativeWindow> TX11Backend::CreateNativeWindow(const TNativeWindowParams& Params,
                                                               INativeWindowEvents* Events) {
  // A connection whose server went away is found out by the first request on it: then once more
  // on a new connection, to the server that may run there now.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!Open()) break;
    auto w = std::make_unique<TX11Window>(*this, Params, Events);
    if (w->Created()) return w;
    w.reset();
    if (!FConnectionLost) break;
  }
  // The host must learn that its window shows nothing; a dialog with nowhere to show answers at
  // once as closed (RunModalLoop).
  if (Params.ParentHandle) throw EInvalidOperation("The editor cannot be shown in the host's window");
  return std::make_unique<TDetachedWindow>(Params);
}

void TX11Backend::WindowCreated(TX11Window* W) { FWindows.push_back(W); }

void TX11Backend::SurfaceCreated(cairo_surface_t* Surface) {
  if (!FCairoDevice) FCairoDevice = cairo_device_reference(cairo_surface_get_device(Surface));
}

void TX11Backend::WindowDestroyed(TX11Window* W) {
  FWindows.erase(std::remove(FWindows.begin(), FWindows.end(), W), FWindows.end());
  if (FActive == W) FActive = nullptr;
  if (FWindows.empty() && OwnsClipboard()) HandOverClipboard();
}

TX11Window* TX11Backend::WindowOf(Window W) const {
  for (TX11Window* w : FWindows)
    if (w->XWindow() == W) return w;
  return nullptr;
}

bool TX11Backend::IsOwnWindow(Window W) const { return WindowOf(W) != nullptr; }

void TX11Backend::SetActive(TX11Window* W) {
  if (FActive == W) return;
  TX11Window* old = FActive;
  FActive = W;
  TInputEvent e;
  if (old) {
    e.Kind = ikDeactivate;
    old->Events()->Input(e);
  }
  // The deactivation may have moved the activation again, or closed the window.
  if (W && FActive == W && WindowOf(W->XWindow())) {
    e.Kind = ikActivate;
    W->Events()->Input(e);
  }
}

void TX11Backend::FocusLeft(TX11Window* W) {
  if (FActive != W) return;
  // Focus that moved into another of our windows arrives there as its own focus-in.
  if (FocusInOwnWindow()) return;
  SetActive(nullptr);
}

bool TX11Backend::FocusInOwnWindow() {
  // The focus is mostly in another program's window now, which may be gone by the time we ask
  // about it (a frame the window manager destroys, a host's window closing).
  TX11ErrorTrap trap(FDisplay, TX11ErrorTrap::OthersWindows);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(FDisplay, &focus, &revert);
  for (Window w = focus; w && w != PointerRoot;) {
    if (IsOwnWindow(w)) return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(FDisplay, w, &root, &parent, &children, &n)) break;
    if (children) XFree(children);
    if (parent == root) break;
    w = parent;
  }
  return false;
}

void TX11Backend::PopupShown(TX11Window* W) {
  FPopups.erase(std::remove(FPopups.begin(), FPopups.end(), W), FPopups.end());
  if (FPopups.empty()) {
    FPopupsHeard = FDisplay && InputExtensionReady();
    if (FPopupsHeard) FPopupsHeard = SelectScreenPresses();
    FFocusBeforePopups = 0;
    if (FPopupsHeard) {
      int revert = 0;
      XGetInputFocus(FDisplay, &FFocusBeforePopups, &revert);
    }
  }
  FPopups.push_back(W);
  if (FPopupsHeard) W->TakeFocus();
  else GrabForInnermostPopup();
}

void TX11Backend::PopupGone(TX11Window* W) {
  const auto it = std::find(FPopups.begin(), FPopups.end(), W);
  if (it == FPopups.end()) return;
  const bool innermost = it + 1 == FPopups.end();
  FPopups.erase(it);
  if (!innermost) return;
  if (FPopupsHeard) {
    if (!FPopups.empty()) {
      FPopups.back()->TakeFocus();
      return;
    }
    GiveFocusBack(W->XWindow());
    FPopupsHeard = false;
    SelectScreenPresses();
    return;
  }
  if (FPopups.empty()) ReleaseGrab();
  else GrabForInnermostPopup();
}

void TX11Backend::GiveFocusBack(Window Leaving) {
  const Window before = FFocusBeforePopups;
  FFocusBeforePopups = 0;
  if (!FDisplay) return;
  TX11ErrorTrap trap(FDisplay);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(FDisplay, &focus, &revert);
  // A program the user clicked may have taken the focus already: it keeps it.
  const bool ours = focus == Leaving || focus == None || focus == PointerRoot || focus == DefaultRootWindow(FDisplay);
  if (!ours || !before || before == Leaving || before == PointerRoot) return;
  // A window hidden meanwhile (with the host's) cannot take the focus: it stays where it went.
  XWindowAttributes wa{};
  if (!XGetWindowAttributes(FDisplay, before, &wa) || wa.map_state != IsViewable) return;
  XSetInputFocus(FDisplay, before, RevertToParent, CurrentTime);
  XFlush(FDisplay);
  trap.Failed();
}

bool TX11Backend::ToInnermostPopup(XEvent& E) {
  if (!FPopupsHeard || FPopups.empty()) return false;
  TX11Window* innermost = FPopups.back();
  if (E.xany.window == innermost->XWindow()) return false;
  if (!IsOwnWindow(E.xany.window)) return false;
  const TPoint o = innermost->ClientOrigin();
  switch (E.type) {
    case ButtonPress:
    case ButtonRelease:
      E.xbutton.window = innermost->XWindow();
      E.xbutton.x = E.xbutton.x_root - o.X;
      E.xbutton.y = E.xbutton.y_root - o.Y;
      break;
    case MotionNotify:
      E.xmotion.window = innermost->XWindow();
      E.xmotion.x = E.xmotion.x_root - o.X;
      E.xmotion.y = E.xmotion.y_root - o.Y;
      break;
    case KeyPress:
    case KeyRelease:
      E.xkey.window = innermost->XWindow();
      break;
    case EnterNotify:
    case LeaveNotify:
      return true;  // a grab would have kept these from the other windows too
    default:
      return false;
  }
  innermost->HandleEvent(E);
  return true;
}

void TX11Backend::GrabForInnermostPopup() {
  if (!FDisplay || FPopups.empty()) return;
  FGrabbed = FPopups.back()->GrabInput();
  if (FGrabbed) FGrabWantedSince = 0;
  else if (!FGrabWantedSince) FGrabWantedSince = SteadyMs();
}

void TX11Backend::ReleaseGrab() {
  FGrabWantedSince = 0;
  if (!FGrabbed || !FDisplay) {
    FGrabbed = false;
    return;
  }
  FGrabbed = false;
  TX11ErrorTrap trap(FDisplay);
  XUngrabPointer(FDisplay, CurrentTime);
  XUngrabKeyboard(FDisplay, CurrentTime);
  // Now, not at the next request: the pump may not run again for a while.
  XFlush(FDisplay);
}

uint64_t TX11Backend::NowMs() { return FEventDepth > 0 ? FEventNow : SteadyMs(); }

void TX11Backend::BeginEvent(Time T) {
  ++FEventDepth;
  const uint64_t now = SteadyMs();
  if (T == CurrentTime) {
    FEventNow = now;
    return;
  }
  // Unwrap the server's 32-bit milliseconds.
  if (FLastServerTime && T < FLastServerTime && FLastServerTime - T > 0x80000000u) FServerTimeHigh += 0x100000000ull;
  FLastServerTime = T;
  const int64_t server = int64_t(FServerTimeHigh + T);
  const int64_t offset = int64_t(now) - server;
  if (!FHaveTimeOffset || offset < FTimeOffset) FTimeOffset = offset;
  FHaveTimeOffset = true;
  FEventNow = uint64_t(server + FTimeOffset);
}

void TX11Backend::EndEvent() {
  if (FEventDepth > 0) --FEventDepth;
}

void TX11Backend::HandleEvent(XEvent& E) {
  if (E.type == GenericEvent) {
    HandleScreenPress(E);
    return;
  }
  if (XFilterEvent(&E, 0)) return;
  switch (E.type) {
    case SelectionRequest:
      ServeSelectionRequest(E.xselectionrequest);
      return;
    case SelectionClear:
      if (E.xselectionclear.selection == AtomOf("CLIPBOARD")) FClipData.clear();
      return;
    default:
      break;
  }
  if (IsTransferEvent(E)) {
    HandleTransferEvent(E);
    return;
  }
  if (ToInnermostPopup(E)) return;
  if (TX11Window* w = WindowOf(E.xany.window)) w->HandleEvent(E);
  else HandleHostEvent(E);
}

void TX11Backend::PaintDue() {
  // A copy: painting runs the layer's code, which may close windows.
  const std::vector<TX11Window*> windows = FWindows;
  for (TX11Window* w : windows)
    if (std::find(FWindows.begin(), FWindows.end(), w) != FWindows.end()) w->PaintIfDue();
}

void TX11Backend::Pump() {
  DropLostConnection();
  if (!FDisplay) return;
  ++FPumpDepth;
  {
    TX11ErrorTrap trap(FDisplay);
    while (FDisplay && XPending(FDisplay)) {
      XEvent e;
      XNextEvent(FDisplay, &e);
      HandleEvent(e);
    }
  }
  // A popup shown while another program held a grab asks again; one that cannot have the input
  // for a second could never be closed by a click outside it, so it is closed.
  if (FDisplay && !FPopups.empty() && !FGrabbed && !FPopupsHeard) {
    GrabForInnermostPopup();
    if (!FGrabbed && SteadyMs() - FGrabWantedSince > kPopupGrabPatienceMs) {
      FGrabWantedSince = 0;
      TInputEvent e;
      e.Kind = ikClose;
      FPopups.back()->Events()->Input(e);
    }
  }
  DropLostConnection();
  --FPumpDepth;
}

namespace {
// A pump inside an event's handler runs on the real clock again: the event's time stands only for
// the event itself.
struct TRealClock {
  int& Depth;
  int Saved;
  explicit TRealClock(int& EventDepth) : Depth(EventDepth), Saved(EventDepth) { Depth = 0; }
  ~TRealClock() { Depth = Saved; }
};
}  // namespace

void TX11Backend::ProcessMessages() {
  TRealClock clock(FEventDepth);
  ++FPumpDepth;
  Pump();
  Application().ProcessTimers();
  if (FDisplay) {
    TX11ErrorTrap trap(FDisplay);
    PaintDue();
  }
  --FPumpDepth;
}

void TX11Backend::FlushMouseEvents() {
  if (!FDisplay) return;
  TX11ErrorTrap trap(FDisplay);
  XSync(FDisplay, False);
  XEvent e;
  const long mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
  while (XCheckMaskEvent(FDisplay, mask, &e)) {
  }
}

namespace {
// Reads the pointer on a connection of ours (a short-lived one when no window is open).
struct TPointerState {
  bool Known = false;
  int X = 0, Y = 0;
  unsigned Mask = 0;
  Window Deepest = 0;
};
}  // namespace

static TPointerState QueryPointer(TX11Backend& B, bool Descend, std::vector<Window>* Chain) {
  TPointerState s;
  Display* d = B.Open();
  if (!d) return s;
  TX11ErrorTrap trap(d);
  Window root = DefaultRootWindow(d), child = 0, r = 0;
  int wx = 0, wy = 0;
  if (!XQueryPointer(d, root, &r, &child, &s.X, &s.Y, &wx, &wy, &s.Mask)) return s;
  s.Known = true;
  while (Descend && child) {
    if (Chain) Chain->push_back(child);
    s.Deepest = child;
    Window next = 0;
    int x = 0, y = 0;
    unsigned m = 0;
    if (!XQueryPointer(d, child, &r, &next, &s.X, &s.Y, &x, &y, &m)) break;
    child = next;
  }
  return s;
}

bool TX11Backend::GetCursorPos(TPoint& Pos) {
  const TPointerState s = QueryPointer(*this, false, nullptr);
  if (!s.Known) return false;
  Pos = Point(s.X, s.Y);
  return true;
}

uintptr_t TX11Backend::NativeWindowAtCursor() {
  std::vector<Window> chain;
  QueryPointer(*this, true, &chain);
  uintptr_t found = 0;
  for (Window w : chain)
    if (IsOwnWindow(w)) found = w;
  return found;
}

bool TX11Backend::IsKeyDown(int VirtualKey) {
  if (VirtualKey == VK_LBUTTON || VirtualKey == VK_RBUTTON || VirtualKey == VK_MBUTTON || VirtualKey == VK_SHIFT ||
      VirtualKey == VK_CONTROL || VirtualKey == VK_MENU) {
    const TPointerState s = QueryPointer(*this, false, nullptr);
    switch (VirtualKey) {
      case VK_LBUTTON: return s.Mask & Button1Mask;
      case VK_RBUTTON: return s.Mask & Button3Mask;
      case VK_MBUTTON: return s.Mask & Button2Mask;
      case VK_SHIFT: return s.Mask & ShiftMask;
      case VK_CONTROL: return s.Mask & ControlMask;
      default: return s.Mask & Mod1Mask;
    }
  }
  Display* d = Open();
  if (!d) return false;
  bool down = false;
  {
    TX11ErrorTrap trap(d);
    char keys[32] = {};
    XQueryKeymap(d, keys);
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(d, &minCode, &maxCode);
    for (int code = minCode; code <= maxCode && !down; ++code) {
      if (!(keys[code / 8] & (1 << (code % 8)))) continue;
      down = VirtualKeyOfKeysym(XkbKeycodeToKeysym(d, KeyCode(code), 0, 0)) == VirtualKey;
    }
  }
  return down;
}
