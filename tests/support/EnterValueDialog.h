#pragma once
// Scripted answers to the Enter Value dialog (the numeric input dialog) on the headless window
// layer, typed and confirmed the way a user does.

#include <string>

#include "editor/bkInputDlgNumeric.h"
#include "platform/ui/HeadlessBackend.h"

// What the dialog showed when it opened.
struct TEnterValueSeen {
  std::string Title, Prompt, Initial;
};

// The next Enter Value dialog: records what it showed in Seen, then selects its text, types
// Typed and presses Enter (or presses Escape when Typed is empty).
inline void AnswerEnterValue(THeadlessBackend& H, const std::string& Typed, TEnterValueSeen* Seen = nullptr) {
  H.PushModalScript([&H, Typed, Seen](TForm& F) {
    auto& dlg = dynamic_cast<TfrmInputDlgNumeric&>(F);
    if (Seen) *Seen = {dlg.lblTitle->Caption(), dlg.lblPrompt->Caption(), dlg.txtValue->Text()};
    if (Typed.empty()) {
      H.PressKey(F, VK_ESCAPE);
      return;
    }
    dlg.txtValue->SelectAll();
    // With keys, as from a keyboard: a dialog shown again by the Enter of the one before is
    // answered before that Enter's character comes, and drops a character that comes without a key.
    H.TypeKeys(Typed);
    H.PressKey(F, VK_RETURN);
  });
}
