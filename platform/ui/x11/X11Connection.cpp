// A connection whose X server went away: Xlib's default is to end the process, which here is the
// host's. Our connections get the exit handler libX11 provides instead, which only marks them
// lost; the backend then sets the connection aside and gives its windows up.
#include <algorithm>

#include "platform/ui/x11/X11Internal.h"

namespace {
// Only the user-interface thread talks to our connections.
std::vector<Display*> gWatched;
XIOErrorHandler gPreviousIOHandler = nullptr;

int IOErrorHandler(Display* D) {
  // Returning hands a connection of ours on to its exit handler; the others go where they went.
  if (std::find(gWatched.begin(), gWatched.end(), D) != gWatched.end()) return 0;
  return gPreviousIOHandler ? gPreviousIOHandler(D) : 0;
}

void ConnectionLostExit(Display*, void* Lost) { *static_cast<bool*>(Lost) = true; }
}  // namespace

void WatchConnection(Display* D, bool* Lost) {
  XSetIOErrorExitHandler(D, ConnectionLostExit, Lost);
  gWatched.push_back(D);
  // Installed again with each connection: a handler the host set meanwhile comes after ours.
  const XIOErrorHandler previous = XSetIOErrorHandler(IOErrorHandler);
  if (previous != IOErrorHandler) gPreviousIOHandler = previous;
}

void ForgetConnection(Display* D) {
  gWatched.erase(std::remove(gWatched.begin(), gWatched.end(), D), gWatched.end());
  if (!gWatched.empty()) return;
  // Put back what was there, unless someone replaced our handler meanwhile.
  const XIOErrorHandler current = XSetIOErrorHandler(gPreviousIOHandler);
  if (current != IOErrorHandler) XSetIOErrorHandler(current);
  gPreviousIOHandler = nullptr;
}

void TX11Backend::DropLostConnection() {
  if (!FConnectionLost || !FDisplay) return;
  FConnectionLost = false;
  FLostConnections.push_back({FDisplay, FInputMethod, FCairoDevice});
  FDisplay = nullptr;
  FInputMethod = nullptr;
  FCairoDevice = nullptr;
  // What the server held for us is gone with it.
  const std::vector<TX11Window*> windows = std::move(FWindows);
  FWindows.clear();
  for (TX11Window* w : windows) w->ConnectionLost();
  FPopups.clear();
  FPopupsHeard = false;
  FFocusBeforePopups = 0;
  FGrabbed = false;
  FGrabWantedSince = 0;
  FActive = nullptr;
  FAtoms.clear();
  FCursors.clear();
  FClipWindow = 0;
  FClipData.clear();
  FHaveTimeOffset = false;
  FLastServerTime = 0;
  FServerTimeHigh = 0;
}

void TX11Backend::CloseLostConnections() {
  for (const TLostConnection& c : FLostConnections) {
    if (c.CairoDevice) {
      cairo_device_finish(c.CairoDevice);
      cairo_device_destroy(c.CairoDevice);
    }
    if (c.InputMethod) XCloseIM(c.InputMethod);
    ForgetConnection(c.Connection);
    XCloseDisplay(c.Connection);
  }
  FLostConnections.clear();
}
