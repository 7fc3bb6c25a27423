// The screen-wide press watch: the X input extension's raw button events, selected on the root
// window. Raw events reach every client that selects them, grab or not, and take nothing from the
// program whose window is pressed, so the host still gets its click.
#include "platform/ui/Forms.h"
#include "platform/ui/x11/X11Internal.h"

#include <X11/extensions/XInput2.h>

namespace {
// Raw events for grabs of other clients came with version 2.1.
constexpr int kNeededMinor = 1;
// X reports wheel steps as presses of buttons 4 to 7; they are not presses to a user.
bool IsWheel(int Button) { return Button >= 4 && Button <= 7; }
}  // namespace

bool TX11Backend::InputExtensionReady() {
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

bool TX11Backend::SetScreenPressWatch(std::function<void(TPoint ScreenPos)> OnPress) {
  if (!Open() || !InputExtensionReady()) {
    FPressWatch = nullptr;
    return false;
  }
  const bool watch = bool(OnPress);
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  if (watch) XISetMask(bits, XI_RawButtonPress);
  XIEventMask mask;
  mask.deviceid = XIAllMasterDevices;
  mask.mask_len = int(sizeof bits);
  mask.mask = bits;
  TX11ErrorTrap trap(FDisplay);
  XISelectEvents(FDisplay, DefaultRootWindow(FDisplay), &mask, 1);
  if (trap.Failed()) {
    FPressWatch = nullptr;
    return false;
  }
  FPressWatch = std::move(OnPress);
  return true;
}

void TX11Backend::HandleScreenPress(XEvent& E) {
  XGenericEventCookie& cookie = E.xcookie;
  if (FInputExtension <= 0 || cookie.extension != FInputExtension || cookie.evtype != XI_RawButtonPress) return;
  if (!XGetEventData(FDisplay, &cookie)) return;
  const int button = static_cast<const XIRawEvent*>(cookie.data)->detail;
  XFreeEventData(FDisplay, &cookie);
  TPoint pos;
  if (!FPressWatch || IsWheel(button) || !GetCursorPos(pos)) return;
  // A copy: the watch may stop or replace itself.
  const std::function<void(TPoint)> watch = FPressWatch;
  TForm::Dispatch([&] { watch(pos); });
}
