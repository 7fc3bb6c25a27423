#pragma once
// Hints: a control's Hint (or, where it has none, the first parent's that has one) shows as a
// tooltip, a small borderless window just below the pointer, once the pointer has rested on the
// control for HintPause. It goes when the pointer leaves the control or its window, at any press
// or key, and after HintHidePause on its own (then it waits for the pointer to leave the control).
// The forms' dispatch drives it; a tooltip's window takes no input and never the focus.

#include <cstdint>
#include <string>

#include "platform/ui/Forms.h"

constexpr uint32_t HintPause = 500;
constexpr uint32_t HintHidePause = 2500;

class THintWindow : public TForm {
 public:
  // Sized to Text in the hint font at the given pixels per inch.
  THintWindow(const std::string& Text, int PixelsPerInch);
  bool IsHintWindow() const override { return true; }

 protected:
  void PaintWindow(TCanvas& Canvas) override;
};

// The tooltip shown now; null when none is.
THintWindow* ShownHintWindow();

// For the forms' dispatch: the pointer moved over Control (null: over no control of a form, or
// with a button held) at a screen point; CancelHint hides the tooltip and forgets the control.
void HintMouseOver(TControl* Control, TPoint ScreenPos);
void CancelHint();
// The form hides or goes: a tooltip of one of its controls goes with it.
void CancelHintOf(const TForm& Form);
