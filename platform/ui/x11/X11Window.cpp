#include <algorithm>

#include "platform/ui/x11/X11Cursor.h"
#include "platform/ui/x11/X11Internal.h"
#include "platform/ui/x11/X11Keys.h"

#include <cairo-xlib.h>

namespace {

constexpr long kEventMask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | EnterWindowMask | LeaveWindowMask | KeyPressMask |
                            KeyReleaseMask | FocusChangeMask;

TShiftState ShiftOf(unsigned State) {
  uint32_t s = 0;
  if (State & ShiftMask) s |= ssShift;
  if (State & ControlMask) s |= ssCtrl;
  if (State & Mod1Mask) s |= ssAlt;
  if (State & Button1Mask) s |= ssLeft;
  if (State & Button2Mask) s |= ssMiddle;
  if (State & Button3Mask) s |= ssRight;
  return TShiftState(s);
}

TShiftStateItem ShiftOf(TMouseButton B) { return B == mbLeft ? ssLeft : B == mbRight ? ssRight : ssMiddle; }

}  // namespace

// The window a window manager knows as the top level holding W: the highest ancestor that carries
// WM_STATE, else the child of the root window. The ancestors are the host's and the window
// manager's, which go and move as they like (a frame goes when its window is withdrawn): an
// ancestor gone in the middle ends the walk with what was found below it.
Window TopLevelOf(Display* D, Window W, Atom WmState) {
  TX11ErrorTrap trap(D, TX11ErrorTrap::OthersWindows);
  Window top = W, managed = 0;
  for (Window w = W; w;) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(D, w, WmState, 0, 0, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        type != 0)
      managed = w;
    if (data) XFree(data);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(D, w, &root, &parent, &children, &n)) break;
    if (children) XFree(children);
    top = w;
    if (parent == root || !parent) break;
    w = parent;
  }
  return managed ? managed : top;
}

namespace {

// Runs the layer's handling of an event with the event's server time as the layer's clock.
struct TEventScope {
  TX11Backend& B;
  TEventScope(TX11Backend& Backend, Time T) : B(Backend) { B.BeginEvent(T); }
  ~TEventScope() { B.EndEvent(); }
};

}  // namespace

TX11Window::TX11Window(TX11Backend& Backend, const TNativeWindowParams& Params, INativeWindowEvents* Events)
    : FBackend(Backend), FParams(Params), FEvents(Events) {
  Display* d = FBackend.Connection();
  TX11ErrorTrap trap(d);
  const int w = std::max(1, Params.Bounds.Width()), h = std::max(1, Params.Bounds.Height());
  XSetWindowAttributes a{};
  a.event_mask = kEventMask;
  a.bit_gravity = NorthWestGravity;
  if (Embedded()) {
    XWindowAttributes parent{};
    if (!XGetWindowAttributes(d, Window(Params.ParentHandle), &parent) || trap.Failed()) return;
    FWindow = XCreateWindow(d, Window(Params.ParentHandle), Params.Bounds.Left, Params.Bounds.Top, unsigned(w),
                            unsigned(h), 0, CopyFromParent, InputOutput, CopyFromParent, CWEventMask | CWBitGravity,
                            &a);
    FVisual = parent.visual;
  } else {
    FVisual = DefaultVisual(d, DefaultScreen(d));
    // A popup or tooltip stands outside the window manager's care, so it shows exactly where the
    // layer put it.
    a.override_redirect = Unmanaged() ? True : False;
    a.save_under = a.override_redirect;
    FWindow = XCreateWindow(d, DefaultRootWindow(d), Params.Bounds.Left, Params.Bounds.Top, unsigned(w), unsigned(h), 0,
                            CopyFromParent, InputOutput, CopyFromParent,
                            CWEventMask | CWBitGravity | CWOverrideRedirect | CWSaveUnder, &a);
    if (FWindow) {
      if (Unmanaged()) CreatePopup(d);
      else CreateTopLevel(d);
    }
  }
  if (trap.Failed()) {
    if (FWindow) XDestroyWindow(d, FWindow);
    FWindow = 0;
    return;
  }
  if (XIM im = FBackend.InputMethod()) {
    FInputContext = XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, FWindow,
                              XNFocusWindow, FWindow, nullptr);
    long filter = 0;
    if (FInputContext && !XGetICValues(FInputContext, XNFilterEvents, &filter, nullptr))
      XSelectInput(d, FWindow, kEventMask | filter);
  }
  FSurface = cairo_xlib_surface_create(d, FWindow, FVisual, w, h);
  FBackend.SurfaceCreated(FSurface);
  FBackend.WindowCreated(this);
  if (!Embedded() && Params.TransientFor) FHostTop = FBackend.FollowHostOf(Window(Params.TransientFor));
}

void TX11Window::CreateTopLevel(Display* D) {
  Atom del = FBackend.AtomOf("WM_DELETE_WINDOW");
  XSetWMProtocols(D, FWindow, &del, 1);
  XClassHint cls{const_cast<char*>("brisklow"), const_cast<char*>("Brisklow")};
  XSetClassHint(D, FWindow, &cls);
  SetCaption(FParams.Caption);
  if (FParams.TransientFor)
    XSetTransientForHint(D, FWindow, TopLevelOf(D, Window(FParams.TransientFor), FBackend.AtomOf("WM_STATE")));
  if (FParams.Borderless) {
    // Motif hints: decorations flag set, no decorations.
    long hints[5] = {2, 0, 0, 0, 0};
    const Atom motif = FBackend.AtomOf("_MOTIF_WM_HINTS");
    XChangeProperty(D, FWindow, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
  }
  Atom type = FBackend.AtomOf(FParams.TransientFor ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
  XChangeProperty(D, FWindow, FBackend.AtomOf("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
  if (FParams.Modal && FParams.TransientFor) {
    Atom modal = FBackend.AtomOf("_NET_WM_STATE_MODAL");
    XChangeProperty(D, FWindow, FBackend.AtomOf("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&modal), 1);
  }
  SetSizeHints();
}

void TX11Window::CreatePopup(Display* D) {
  // For compositors and pagers: what the window is and whose it is.
  XClassHint cls{const_cast<char*>("brisklow"), const_cast<char*>("Brisklow")};
  XSetClassHint(D, FWindow, &cls);
  if (FParams.TransientFor)
    XSetTransientForHint(D, FWindow, TopLevelOf(D, Window(FParams.TransientFor), FBackend.AtomOf("WM_STATE")));
  Atom type = FBackend.AtomOf(FParams.Tooltip ? "_NET_WM_WINDOW_TYPE_TOOLTIP" : "_NET_WM_WINDOW_TYPE_POPUP_MENU");
  XChangeProperty(D, FWindow, FBackend.AtomOf("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
}

bool TX11Window::GrabInput() {
  if (FDestroyed) return false;
  Display* d = FBackend.Connection();
  TX11ErrorTrap trap(d);
  const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
  if (XGrabPointer(d, FWindow, False, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) != GrabSuccess)
    return false;
  if (XGrabKeyboard(d, FWindow, False, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess) {
    XUngrabPointer(d, CurrentTime);
    XFlush(d);
    return false;
  }
  return true;
}

void TX11Window::SetSizeHints() {
  XSizeHints* h = XAllocSizeHints();
  if (!h) return;
  // Placed where the layer says, client area at that point, at a fixed size.
  h->flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize | PWinGravity;
  h->x = FParams.Bounds.Left;
  h->y = FParams.Bounds.Top;
  h->width = h->min_width = h->max_width = std::max(1, FParams.Bounds.Width());
  h->height = h->min_height = h->max_height = std::max(1, FParams.Bounds.Height());
  h->win_gravity = StaticGravity;
  XSetWMNormalHints(FBackend.Connection(), FWindow, h);
  XFree(h);
}

TX11Window::~TX11Window() {
  if (!FWindow) return;
  ConnectionClosing();
  FBackend.WindowDestroyed(this);
}

void TX11Window::ConnectionClosing() {
  // Whatever way the window goes, a grab it holds goes with it.
  if (Popup()) FBackend.PopupGone(this);
  Display* d = FBackend.Connection();
  if (!d) return;
  TX11ErrorTrap trap(d);
  if (FInputContext) XDestroyIC(FInputContext);
  FInputContext = nullptr;
  if (FSurface) cairo_surface_destroy(FSurface);
  FSurface = nullptr;
  if (!FDestroyed) XDestroyWindow(d, FWindow);
  FDestroyed = true;
  FMapped = false;
}

void TX11Window::ConnectionLost() {
  // The requests these make go nowhere now; the calls only free what we hold.
  if (FInputContext) XDestroyIC(FInputContext);
  FInputContext = nullptr;
  if (FSurface) cairo_surface_destroy(FSurface);
  FSurface = nullptr;
  FDestroyed = true;
  FMapped = false;
  FFocused = false;
}

void TX11Window::SetBounds(const TRect& Bounds) {
  FParams.Bounds = Bounds;
  if (FDestroyed) return;
  Display* d = FBackend.Connection();
  TX11ErrorTrap trap(d);
  const int w = std::max(1, Bounds.Width()), h = std::max(1, Bounds.Height());
  if (!Embedded() && !Unmanaged()) SetSizeHints();
  XMoveResizeWindow(d, FWindow, Bounds.Left, Bounds.Top, unsigned(w), unsigned(h));
  if (FSurface) cairo_xlib_surface_set_size(FSurface, w, h);
  FDirty.AddAll();
}

void TX11Window::SetVisible(bool Visible) {
  if (FDestroyed) return;
  Display* d = FBackend.Connection();
  TX11ErrorTrap trap(d);
  FShown = Visible;
  FHiddenWithHost = false;
  if (Visible) {
    // A box shown while the host's window is hidden comes up with it.
    if (!Embedded() && !Unmanaged() && !FBackend.HostShown(FHostTop)) {
      FHiddenWithHost = true;
      return;
    }
    if (Embedded()) XMapWindow(d, FWindow);
    else XMapRaised(d, FWindow);
    FDirty.AddAll();
    if (Popup()) FBackend.PopupShown(this);
  } else {
    if (Popup()) FBackend.PopupGone(this);
    if (Embedded() || Unmanaged()) XUnmapWindow(d, FWindow);
    else XWithdrawWindow(d, FWindow, DefaultScreen(d));
    FMapped = false;
    FFocusWanted = false;
    if (FBackend.Active() == this) FBackend.SetActive(nullptr);
  }
}

void TX11Window::SetCaption(const std::string& Caption) {
  FParams.Caption = Caption;
  if (FDestroyed || Embedded()) return;
  Display* d = FBackend.Connection();
  TX11ErrorTrap trap(d);
  XStoreName(d, FWindow, Caption.c_str());
  XChangeProperty(d, FWindow, FBackend.AtomOf("_NET_WM_NAME"), FBackend.AtomOf("UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(Caption.data()), int(Caption.size()));
}

void TX11Window::Invalidate() { FDirty.AddAll(); }

void TX11Window::InvalidateRect(const TRect& R) { FDirty.Add(R); }

void TX11Window::SetRedraw(bool Enabled) { FRedraw = Enabled; }

void TX11Window::Activate() {
  // An embedded editor becomes the layer's active window without taking the keyboard from the
  // host; it takes the focus when it is clicked. A dialog takes it at once, and so does a modal
  // window laid inside the editor (typing goes there wherever the pointer is). A popup has the
  // keyboard through its grab or the focus it takes when shown (X11Backend.cpp), which goes back
  // where it was when the last popup goes.
  if (Unmanaged() && !FDestroyed) {
    TX11ErrorTrap trap(FBackend.Connection());
    XRaiseWindow(FBackend.Connection(), FWindow);
  } else if ((!Embedded() || FParams.Modal) && !FDestroyed) {
    TX11ErrorTrap trap(FBackend.Connection());
    XRaiseWindow(FBackend.Connection(), FWindow);
    TakeFocus();
  }
  FBackend.SetActive(this);
}

void TX11Window::TakeFocus() {
  if (FDestroyed || (Unmanaged() && !FBackend.PopupHoldsFocus(this))) return;
  Display* d = FBackend.Connection();
  TX11ErrorTrap trap(d);
  XWindowAttributes wa{};
  // A focus request on a window that is not viewable is an error: ask again once it is mapped.
  if (!FMapped || !XGetWindowAttributes(d, FWindow, &wa) || wa.map_state != IsViewable) {
    FFocusWanted = true;
    return;
  }
  FFocusWanted = false;
  // A popup that opens takes the keyboard whatever happened before, as its grab would.
  const Time t = Unmanaged() ? CurrentTime : FBackend.LastEventTime();
  XSetInputFocus(d, FWindow, RevertToParent, t ? t : CurrentTime);
  trap.Failed();  // the focus may have gone elsewhere meanwhile; nothing to undo
}

void TX11Window::SetCursor(TCursor Cursor) {
  if (Cursor == FCursor || FDestroyed) return;
  FCursor = Cursor;
  Display* d = FBackend.Connection();
  TX11ErrorTrap trap(d);
  if (Cursor == crDefault) XUndefineCursor(d, FWindow);
  else XDefineCursor(d, FWindow, FBackend.CursorOf(Cursor));
}

// The server grabs the pointer for us from a press to its release, which is all the layer's
// capture asks for.
void TX11Window::SetCapture(bool) {}

TPoint TX11Window::ClientOrigin() const {
  if (FDestroyed) return Point(FParams.Bounds.Left, FParams.Bounds.Top);
  Display* d = FBackend.Connection();
  TX11ErrorTrap trap(d);
  int x = 0, y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(d, FWindow, DefaultRootWindow(d), 0, 0, &x, &y, &child))
    return Point(FParams.Bounds.Left, FParams.Bounds.Top);
  return Point(x, y);
}

void TX11Window::PaintIfDue() {
  if (FDirty.Empty() || !FRedraw || !FMapped || FDestroyed || !FSurface) return;
  // Drawn off screen first, then shown in one step, so a repaint does not flicker.
  cairo_t* cr = cairo_create(FSurface);
  FDirty.ClipAndClear(cr);
  cairo_push_group(cr);
  FEvents->Paint(cr);
  cairo_pop_group_to_source(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_surface_t* target = cairo_get_target(cr);
  cairo_surface_flush(target);
  cairo_destroy(cr);
}

void TX11Window::SendInput(TInputEvent E) {
  // Inside an event's scope the clock reads the event's own time.
  E.Time = FBackend.NowMs();
  FEvents->Input(E);
}

void TX11Window::HandleEvent(XEvent& E) {
  Display* d = FBackend.Connection();
  const Window self = FWindow;
  TX11Backend& backend = FBackend;  // read after an event, which may have freed this window
  switch (E.type) {
    case Expose:
      FDirty.Add(Bounds(E.xexpose.x, E.xexpose.y, E.xexpose.width, E.xexpose.height));
      return;
    case MapNotify:
      FMapped = true;
      FDirty.AddAll();
      if (FFocusWanted) TakeFocus();
      return;
    case UnmapNotify:
      FMapped = false;
      return;
    case DestroyNotify:
      if (E.xdestroywindow.window == FWindow) {
        FDestroyed = true;
        FMapped = false;
      }
      return;
    case ConfigureNotify: {
      if (Embedded()) return;
      const TPoint o = ClientOrigin();
      const int w = E.xconfigure.width, h = E.xconfigure.height;
      if (o.X != FParams.Bounds.Left || o.Y != FParams.Bounds.Top) {
        FParams.Bounds = Bounds(o.X, o.Y, FParams.Bounds.Width(), FParams.Bounds.Height());
        TInputEvent e;
        e.Kind = ikMoved;
        e.ScreenX = o.X;
        e.ScreenY = o.Y;
        SendInput(e);
        if (!backend.WindowOf(self)) return;
      }
      if (w != FParams.Bounds.Width() || h != FParams.Bounds.Height()) {
        FParams.Bounds = Bounds(FParams.Bounds.Left, FParams.Bounds.Top, w, h);
        if (FSurface) cairo_xlib_surface_set_size(FSurface, w, h);
        FDirty.AddAll();
        TInputEvent e;
        e.Kind = ikResized;
        e.X = w;
        e.Y = h;
        SendInput(e);
      }
      return;
    }
    case ClientMessage:
      if (E.xclient.message_type == FBackend.AtomOf("WM_PROTOCOLS") &&
          Atom(E.xclient.data.l[0]) == FBackend.AtomOf("WM_DELETE_WINDOW")) {
        TInputEvent e;
        e.Kind = ikClose;
        SendInput(e);
      }
      return;
    case FocusIn:
      // A popup's activation follows its grab, not the focus (which its grab reports here too).
      if (E.xfocus.detail == NotifyPointer || Popup()) return;
      FFocused = true;
      if (FInputContext) XSetICFocus(FInputContext);
      // The focus a press asked for arrives after the popup that press opened took the keyboard:
      // the popup stays the active window, and the focus comes back here when its grab ends.
      if (FBackend.PopupHoldsInput()) return;
      FBackend.SetActive(this);
      return;
    case FocusOut:
      if (E.xfocus.detail == NotifyPointer || E.xfocus.detail == NotifyInferior || Popup()) return;
      FFocused = false;
      if (FInputContext) XUnsetICFocus(FInputContext);
      FBackend.FocusLeft(this);
      return;
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& b = E.xbutton;
      TEventScope scope(FBackend, b.time);
      TInputEvent e;
      e.X = b.x;
      e.Y = b.y;
      e.ScreenX = b.x_root;
      e.ScreenY = b.y_root;
      e.Shift = ShiftOf(b.state);
      if (b.button == Button4 || b.button == Button5) {
        if (E.type == ButtonRelease) return;
        e.Kind = ikMouseWheel;
        e.WheelDelta = b.button == Button4 ? 120 : -120;
        SendInput(e);
        return;
      }
      if (b.button > Button3) return;
      e.Button = b.button == Button1 ? mbLeft : b.button == Button3 ? mbRight : mbMiddle;
      if (E.type == ButtonPress) {
        // A press on a window that a modal dialog disables leaves the keyboard with the dialog.
        if (!FFocused && FEvents->InputEnabled()) TakeFocus();
        e.Kind = ikMouseDown;
        e.Shift = e.Shift | ShiftOf(e.Button);
      } else {
        e.Kind = ikMouseUp;
        e.Shift = e.Shift.Without(ShiftOf(e.Button));
      }
      SendInput(e);
      return;
    }
    case MotionNotify: {
      // Only the latest of the moves queued in a row counts: a move behind a press or a release
      // stays behind it, or a drag would lose its last stretch to the move after its release.
      while (XEventsQueued(d, QueuedAlready) > 0) {
        XEvent next;
        XPeekEvent(d, &next);
        if (next.type != MotionNotify || next.xmotion.window != FWindow) break;
        XNextEvent(d, &E);
      }
      const XMotionEvent& m = E.xmotion;
      TEventScope scope(FBackend, m.time);
      TInputEvent e;
      e.Kind = ikMouseMove;
      e.X = m.x;
      e.Y = m.y;
      e.ScreenX = m.x_root;
      e.ScreenY = m.y_root;
      e.Shift = ShiftOf(m.state);
      SendInput(e);
      if (backend.WindowOf(self)) SetCursor(CursorAt(this, Point(e.X, e.Y)));
      return;
    }
    case EnterNotify:
    case LeaveNotify: {
      const XCrossingEvent& c = E.xcrossing;
      if (c.mode != NotifyNormal) return;
      TEventScope scope(FBackend, c.time);
      TInputEvent e;
      e.X = c.x;
      e.Y = c.y;
      e.ScreenX = c.x_root;
      e.ScreenY = c.y_root;
      e.Shift = ShiftOf(c.state);
      if (E.type == EnterNotify) {
        e.Kind = ikMouseMove;
      } else {
        if (c.detail == NotifyInferior) return;
        e.Kind = ikMouseLeave;
      }
      SendInput(e);
      return;
    }
    case KeyPress:
      KeyEvent(E.xkey, true);
      return;
    case KeyRelease: {
      // The server's key repeat sends a release and a press with one time stamp; the layer, as
      // the system it stands for, sees repeated presses only.
      if (XEventsQueued(d, QueuedAfterReading)) {
        XEvent next;
        XPeekEvent(d, &next);
        if (next.type == KeyPress && next.xkey.time == E.xkey.time && next.xkey.keycode == E.xkey.keycode) return;
      }
      KeyEvent(E.xkey, false);
      return;
    }
    default:
      return;
  }
}

void TX11Window::KeyEvent(XKeyEvent& K, bool Down) {
  TEventScope scope(FBackend, K.time);
  const Window self = FWindow;
  TX11Backend& backend = FBackend;  // read after an event, which may have freed this window
  KeySym sym = 0;
  std::string looked;
  if (Down) {
    char buffer[64] = {};
    if (FInputContext) {
      Status status = 0;
      const int n = Xutf8LookupString(FInputContext, &K, buffer, sizeof buffer - 1, &sym, &status);
      if (status == XLookupChars || status == XLookupBoth) looked.assign(buffer, size_t(std::max(n, 0)));
      if (status != XLookupKeySym && status != XLookupBoth) sym = 0;
    } else {
      const int n = XLookupString(&K, buffer, sizeof buffer - 1, &sym, nullptr);
      // Latin-1 from the plain lookup; only its ASCII part is the same in UTF-8.
      if (n == 1 && static_cast<unsigned char>(buffer[0]) < 0x80) looked = std::string(1, buffer[0]);
    }
  }
  int vk = VirtualKeyOfKeysym(XLookupKeysym(&K, 0));
  if (!vk && sym) vk = VirtualKeyOfKeysym(sym);
  TInputEvent e;
  e.Shift = ShiftOf(K.state);
  // The server's state is the one before the event; the layer's includes the modifier itself.
  const TShiftStateItem own = vk == VK_SHIFT ? ssShift : vk == VK_CONTROL ? ssCtrl : vk == VK_MENU ? ssAlt : ssDouble;
  if (own != ssDouble) e.Shift = Down ? e.Shift | own : e.Shift.Without(own);
  if (vk) {
    e.Kind = Down ? ikKeyDown : ikKeyUp;
    e.Key = vk;
    SendInput(e);
    if (!backend.WindowOf(self)) return;
  }
  if (!Down || (K.state & Mod1Mask)) return;  // Alt with a key is a command, not typing
  const std::string text = TextOfKeysym(sym, looked, K.state & ControlMask);
  if (text.empty()) return;
  e.Kind = ikChar;
  e.Key = 0;
  e.Text = text;
  SendInput(e);
}
