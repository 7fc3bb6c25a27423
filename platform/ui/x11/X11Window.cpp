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
    case ConfigureNotify:
      ConfigureEvent(E.xconfigure);
      return;
    case ClientMessage:
      if (E.xclient.message_type == FBackend.AtomOf("WM_PROTOCOLS") &&
          Atom(E.xclient.data.l[0]) == FBackend.AtomOf("WM_DELETE_WINDOW")) {
        TInputEvent e;
        e.Kind = ikClose;
        SendInput(e);
      }
      return;
    case FocusIn:
    case FocusOut:
      FocusEvent(E.xfocus, E.type == FocusIn);
      return;
    case ButtonPress:
    case ButtonRelease:
      ButtonEvent(E.xbutton, E.type == ButtonPress);
      return;
    case MotionNotify:
      MotionEvent(E);
      return;
    case EnterNotify:
    case LeaveNotify:
      CrossingEvent(E.xcrossing, E.type == EnterNotify);
      return;
    case KeyPress:
      KeyEvent(E.xkey, true);
      return;
    case KeyRelease:
      KeyReleaseEvent(E.xkey);
      return;
    default:
      return;
  }
}

namespace {

// The layer's pointer event at a button, motion or crossing event's place.
template <class TXPointerEvent>
TInputEvent PointerInput(TInputKind Kind, const TXPointerEvent& P) {
  TInputEvent e;
  e.Kind = Kind;
  e.X = P.x;
  e.Y = P.y;
  e.ScreenX = P.x_root;
  e.ScreenY = P.y_root;
  e.Shift = ShiftOf(P.state);
  return e;
}

}  // namespace

void TX11Window::ConfigureEvent(const XConfigureEvent& C) {
  if (Embedded()) return;
  const Window self = FWindow;
  TX11Backend& backend = FBackend;  // read after an event, which may have freed this window
  const TPoint o = ClientOrigin();
  if (o.X != FParams.Bounds.Left || o.Y != FParams.Bounds.Top) {
    FParams.Bounds = Bounds(o.X, o.Y, FParams.Bounds.Width(), FParams.Bounds.Height());
    TInputEvent e;
    e.Kind = ikMoved;
    e.ScreenX = o.X;
    e.ScreenY = o.Y;
    SendInput(e);
    if (!backend.WindowOf(self)) return;
  }
  if (C.width != FParams.Bounds.Width() || C.height != FParams.Bounds.Height()) {
    FParams.Bounds = Bounds(FParams.Bounds.Left, FParams.Bounds.Top, C.width, C.height);
    if (FSurface) cairo_xlib_surface_set_size(FSurface, C.width, C.height);
    FDirty.AddAll();
    TInputEvent e;
    e.Kind = ikResized;
    e.X = C.width;
    e.Y = C.height;
    SendInput(e);
  }
}

void TX11Window::FocusEvent(const XFocusChangeEvent& F, bool In) {
  // A popup's activation follows its grab, not the focus (which its grab reports here too).
  if (F.detail == NotifyPointer || Popup()) return;
  if (!In) {
    if (F.detail == NotifyInferior) return;
    FFocused = false;
    if (FInputContext) XUnsetICFocus(FInputContext);
    FBackend.FocusLeft(this);
    return;
  }
  FFocused = true;
  if (FInputContext) XSetICFocus(FInputContext);
  // The focus a press asked for arrives after the popup that press opened took the keyboard:
  // the popup stays the active window, and the focus comes back here when its grab ends.
  if (FBackend.PopupHoldsInput()) return;
  FBackend.SetActive(this);
}

void TX11Window::ButtonEvent(const XButtonEvent& B, bool Press) {
  TEventScope scope(FBackend, B.time);
  if (B.button == Button4 || B.button == Button5) {
    if (!Press) return;
    TInputEvent e = PointerInput(ikMouseWheel, B);
    e.WheelDelta = B.button == Button4 ? 120 : -120;
    SendInput(e);
    return;
  }
  if (B.button > Button3) return;
  TInputEvent e = PointerInput(Press ? ikMouseDown : ikMouseUp, B);
  e.Button = B.button == Button1 ? mbLeft : B.button == Button3 ? mbRight : mbMiddle;
  if (Press) {
    // A press on a window that a modal dialog disables leaves the keyboard with the dialog.
    if (!FFocused && FEvents->InputEnabled()) TakeFocus();
    e.Shift = e.Shift | ShiftOf(e.Button);
  } else {
    e.Shift = e.Shift.Without(ShiftOf(e.Button));
  }
  SendInput(e);
}

void TX11Window::MotionEvent(XEvent& E) {
  Display* d = FBackend.Connection();
  const Window self = FWindow;
  TX11Backend& backend = FBackend;  // read after an event, which may have freed this window
  // Only the latest of the moves queued in a row counts: a move behind a press or a release
  // stays behind it, or a drag would lose its last stretch to the move after its release.
  while (XEventsQueued(d, QueuedAlready) > 0) {
    XEvent next;
    XPeekEvent(d, &next);
    if (next.type != MotionNotify || next.xmotion.window != FWindow) break;
    XNextEvent(d, &E);
  }
  TEventScope scope(FBackend, E.xmotion.time);
  const TInputEvent e = PointerInput(ikMouseMove, E.xmotion);
  SendInput(e);
  if (backend.WindowOf(self)) SetCursor(CursorAt(this, Point(e.X, e.Y)));
}

void TX11Window::CrossingEvent(const XCrossingEvent& C, bool Enter) {
  if (C.mode != NotifyNormal) return;
  if (!Enter && C.detail == NotifyInferior) return;
  TEventScope scope(FBackend, C.time);
  SendInput(PointerInput(Enter ? ikMouseMove : ikMouseLeave, C));
}

void TX11Window::KeyReleaseEvent(XKeyEvent& K) {
  // The server's key repeat sends a release and a press with one time stamp; the layer, as the
  // system it stands for, sees repeated presses only.
  Display* d = FBackend.Connection();
  if (XEventsQueued(d, QueuedAfterReading)) {
    XEvent next;
    XPeekEvent(d, &next);
    if (next.type == KeyPress && next.xkey.time == K.time && next.xkey.keycode == K.keycode) return;
  }
  KeyEvent(K, false);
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
