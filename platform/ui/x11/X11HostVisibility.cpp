// Our top-level windows follow the host's top-level window they stand over: when the host hides
// it (closes its plug-in window, is minimised), our boxes leave the screen with it and come back
// when it shows again; an open menu closes, as a click elsewhere would close it. The host's window
// is another program's: we only listen to its structure events, on our own connection.
#include <algorithm>

#include "platform/ui/x11/X11Internal.h"

Window TX11Backend::FollowHostOf(Window Owner) {
  // A box over a box of ours follows the host's window that the first one follows.
  if (TX11Window* own = WindowOf(Owner); own && !own->Embedded()) return own->HostTop();
  const Window top = TopLevelOf(FDisplay, Owner, AtomOf("WM_STATE"));
  if (TX11Window* own = WindowOf(top)) return own->HostTop();
  if (FHostTops.count(top)) return top;
  // The host may destroy its window at any moment.
  TX11ErrorTrap trap(FDisplay, TX11ErrorTrap::OthersWindows);
  // Listening first, then asking: no change between the two is missed.
  XSelectInput(FDisplay, top, StructureNotifyMask);
  XWindowAttributes a{};
  if (!XGetWindowAttributes(FDisplay, top, &a) || trap.Failed()) return 0;
  FHostTops[top] = a.map_state != IsUnmapped;
  return top;
}

bool TX11Backend::HostShown(Window HostTop) const {
  const auto it = FHostTops.find(HostTop);
  return it == FHostTops.end() || it->second;
}

void TX11Backend::HandleHostEvent(const XEvent& E) {
  const auto it = FHostTops.find(E.xany.window);
  if (it == FHostTops.end()) return;
  if (E.type == DestroyNotify) {
    FHostTops.erase(it);
    return;
  }
  if (E.type != MapNotify && E.type != UnmapNotify) return;
  const bool shown = E.type == MapNotify;
  if (it->second == shown) return;
  it->second = shown;
  const Window top = it->first;
  // A copy: closing a menu runs the layer's code, which may close windows.
  const std::vector<TX11Window*> windows = FWindows;
  for (TX11Window* w : windows)
    if (std::find(FWindows.begin(), FWindows.end(), w) != FWindows.end() && w->HostTop() == top) w->HostShown(shown);
}

void TX11Window::HostShown(bool Shown) {
  if (FDestroyed || !FShown) return;
  if (Unmanaged()) {
    if (Popup() && !Shown) {
      TInputEvent e;
      e.Kind = ikClose;
      SendInput(e);
    }
    return;
  }
  Display* d = FBackend.Connection();
  TX11ErrorTrap trap(d);
  if (!Shown && !FHiddenWithHost) {
    FHiddenWithHost = true;
    // The box that had the keyboard takes it back when it returns.
    FFocusWanted = FBackend.Active() == this;
    XWithdrawWindow(d, FWindow, DefaultScreen(d));
    FMapped = false;
  } else if (Shown && FHiddenWithHost) {
    FHiddenWithHost = false;
    XMapRaised(d, FWindow);
    FDirty.AddAll();
  }
}
