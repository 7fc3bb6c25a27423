/*
 * Connects the lower layers to the windowed services, all inside one call_once. An exception
 * leaves the flag unset, which is what lets a later call retry, and the outer catch keeps it from
 * crossing noexcept, which would end the process.
 */
#include "editor/bkEditorServices.h"

#include <mutex>

#include "controls/bkBoundControl.h"
#include "editor/bkCommonForms.h"
#include "editor/bkInputDlgNumeric.h"
#include "editor/bkWindowClipboardService.h"
#include "editor/bkWindowUserInterface.h"
#include "platform/ui/Application.h"

void InstallEditorServices() noexcept {
  static std::once_flag installed;
  try {
    std::call_once(installed, [] {
      // The notices of the host's other threads wait for the user-interface thread's pump.
      Application().AddPumpHandler([] { WindowUserInterface().ShowQueuedMessages(); });
      SetUserInterface(&WindowUserInterface());
      SetClipboardService(&WindowClipboardService());
      SetEnterValueDialog([](TControl* Control, const std::string& Title, const std::string& Prompt, float Value,
                             float MinValue, float MaxValue, TValueConfirmedEvent OnConfirmed) {
        // Without a base form above the control the dialog has no parent and centres on its
        // monitor. The 0 is the number of decimals.
        InputNumberDialog(FindParentBaseForm(Control), Title, Prompt, Value, 0, MinValue, MaxValue,
                          [OnConfirmed = std::move(OnConfirmed)](bool Confirmed, float Entered) {
                            if (Confirmed) OnConfirmed(Entered);
                          });
      });
    });
  } catch (...) {
  }
}
