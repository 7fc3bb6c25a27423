// The screen-wide press watch: the X input extension's raw button events, selected on the root
// window. Raw events reach every client that selects them, grab or not, and take nothing from the
// program whose window is pressed, so the host still gets its click.
#include "platform/ui/Forms.h"
#include "platform/ui/x11/X11Backend.h"
#include "platform/ui/x11/X11Internal.h"

#include <X11/extensions/XInput2.h>

namespace {
// Raw events for grabs of other clients came with version 2.1.
constexpr int kNeededMinor = 1;
// X reports wheel steps as presses of buttons 4 to 7; they are not presses to a user.
bool IsWheel(int Button) { return Button >= 4 && Button <= 7; }
}  // namespace

bool TX11Backend::InputExtensionReady() {
  if (FInputExtensionIgnored) return false;
  if (FInputExtension < 0) {
    FInputExtension = 0;
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(FDisplay, "XInputExtension", &opcode, &event, &error)) {
      // Asked once a connection: the server keeps the version a client first announces.
      int major = 2, minor = 2;
      TX11ErrorTrap trap(FDisplay);
      if (XIQueryVersion(FDisplay, &major, &minor) == Success && !trap.Failed() &&
          (major > 2 || (major == 2 && minor >= kNeededMinor)))
        FInputExtension = opcode;
    }
  }
  return FInputExtension > 0;
}

void TX11Backend::IgnoreInputExtension(bool Ignore) { FInputExtensionIgnored = Ignore; }

void IgnoreX11InputExtension(bool Ignore) {
  if (TX11Backend* b = InstalledX11Backend()) b->IgnoreInputExtension(Ignore);
}

bool TX11Backend::SelectScreenPresses() {
  if (!FDisplay || !InputExtensionReady()) return false;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  if (FPressWatch || FPopupsHeard) XISetMask(bits, XI_RawButtonPress);
  XIEventMask mask;
  mask.deviceid = XIAllMasterDevices;
  mask.mask_len = int(sizeof bits);
  mask.mask = bits;
  TX11ErrorTrap trap(FDisplay);
  XISelectEvents(FDisplay, DefaultRootWindow(FDisplay), &mask, 1);
  // Now: the press that closes a popup may come before the pump flushes.
  XFlush(FDisplay);
  return !trap.Failed();
}

bool TX11Backend::SetScreenPressWatch(std::function<void(TPoint ScreenPos)> OnPress) {
  FPressWatch = nullptr;
  if (!Open() || !InputExtensionReady()) return false;
  FPressWatch = std::move(OnPress);
  if (SelectScreenPresses()) return true;
  FPressWatch = nullptr;
  return false;
}

void TX11Backend::HandleScreenPress(XEvent& E) {
  XGenericEventCookie& cookie = E.xcookie;
  if (FInputExtension <= 0 || cookie.extension != FInputExtension || cookie.evtype != XI_RawButtonPress) return;
  if (!XGetEventData(FDisplay, &cookie)) return;
  const int button = static_cast<const XIRawEvent*>(cookie.data)->detail;
  XFreeEventData(FDisplay, &cookie);
  if (IsWheel(button)) return;
  // A press on another program's window closes the open popups (one on ours reaches the
  // innermost popup as its own event).
  if (FPopupsHeard && !FPopups.empty() && !NativeWindowAtCursor()) {
    TInputEvent e;
    e.Kind = ikClose;
    FPopups.back()->Events()->Input(e);
  }
  TPoint pos;
  if (!FPressWatch || !GetCursorPos(pos)) return;
  // A copy: the watch may stop or replace itself.
  const std::function<void(TPoint)> watch = FPressWatch;
  TForm::Dispatch([&] { watch(pos); });
}
