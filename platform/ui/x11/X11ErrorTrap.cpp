#include "platform/ui/x11/X11Backend.h"
#include "platform/ui/x11/X11Internal.h"

namespace {
// Only the user-interface thread talks to our connection, so one trap is active at a time.
Display* gTrapDisplay = nullptr;
XErrorHandler gPrevious = nullptr;
int gDepth = 0;
bool gFailed = false;
bool gOthersWindows = false;
unsigned long gErrorCount = 0;

int TrapHandler(Display* D, XErrorEvent* E) {
  if (D == gTrapDisplay) {
    gFailed = true;
    if (!gOthersWindows) ++gErrorCount;
    return 0;
  }
  return gPrevious ? gPrevious(D, E) : 0;
}
}  // namespace

unsigned long X11ErrorCount() { return gErrorCount; }

TX11ErrorTrap::TX11ErrorTrap(Display* D, TKind Kind)
    : FDisplay(D), FOuter(D && gDepth == 0), FOthers(D && Kind == OthersWindows && !gOthersWindows) {
  if (!D) return;
  if (FOuter) {
    gTrapDisplay = D;
    gFailed = false;
    gPrevious = XSetErrorHandler(TrapHandler);
  }
  if (FOthers) {
    // The answers to what we asked before are about our own requests: they count.
    XSync(D, False);
    FFailedBefore = gFailed;
    gFailed = false;
    gOthersWindows = true;
  }
  ++gDepth;
}

TX11ErrorTrap::~TX11ErrorTrap() {
  if (!FDisplay) return;
  if (FOthers) {
    XSync(FDisplay, False);
    gOthersWindows = false;
    gFailed = FFailedBefore;
  }
  --gDepth;
  if (!FOuter) return;
  XSync(FDisplay, False);
  // Put back what was there, unless someone replaced our handler meanwhile.
  const XErrorHandler current = XSetErrorHandler(gPrevious);
  if (current != TrapHandler) XSetErrorHandler(current);
  gPrevious = nullptr;
  gTrapDisplay = nullptr;
}

bool TX11ErrorTrap::Failed() {
  if (!FDisplay) return true;
  XSync(FDisplay, False);
  return gFailed;
}

void TX11ErrorTrap::Clear() {
  if (FDisplay) XSync(FDisplay, False);
  gFailed = false;
}
