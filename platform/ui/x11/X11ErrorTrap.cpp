#include "platform/ui/x11/X11Backend.h"
#include "platform/ui/x11/X11Internal.h"

namespace {
// Only the user-interface thread talks to our connection, so one trap is active at a time.
Display* gTrapDisplay = nullptr;
XErrorHandler gPrevious = nullptr;
int gDepth = 0;
bool gFailed = false;
unsigned long gErrorCount = 0;

int TrapHandler(Display* D, XErrorEvent* E) {
  if (D == gTrapDisplay) {
    gFailed = true;
    ++gErrorCount;
    return 0;
  }
  return gPrevious ? gPrevious(D, E) : 0;
}
}  // namespace

unsigned long X11ErrorCount() { return gErrorCount; }

TX11ErrorTrap::TX11ErrorTrap(Display* D) : FDisplay(D), FOuter(D && gDepth == 0) {
  if (!D) return;
  if (FOuter) {
    gTrapDisplay = D;
    gFailed = false;
    gPrevious = XSetErrorHandler(TrapHandler);
  }
  ++gDepth;
}

TX11ErrorTrap::~TX11ErrorTrap() {
  if (!FDisplay) return;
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
