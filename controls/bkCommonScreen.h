#pragma once
// The screen and font operations of the common module that only the notepad uses: the work area of
// the monitor that holds a window, a dotted frame, the default user-interface font, and a choice
// between two values.

#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"

class TForm;

// The work area (the monitor less its panels) of the monitor that holds Control's window, the one
// nearest to it; without a control, the primary monitor's.
void WorkAreaRect(TRect& Rect, const TControl* Control);
int WorkAreaWidth(const TControl* Control);
int WorkAreaHeight(const TControl* Control);

// Black pixels on every other pixel of Rect's edges, each edge starting one pixel in from its
// start (corners included where the steps reach them); answers Rect shrunk by 1 on every side.
TRect DrawDottedRect(TCanvas& Canvas, const TRect& Rect);

// The system counts as the newest kind of its platform: the default font is "Segoe UI" 9.
bool IsWindowsVistaOrLater();
std::string DefaultFontName();
int DefaultFontSize();
// On older systems the form's font becomes the default font; nothing here.
void FixFormFont(TForm* Form);

template <class T>
T IfThenVariant(bool Condition, const T& TrueValue, const T& FalseValue) {
  return Condition ? TrueValue : FalseValue;
}
