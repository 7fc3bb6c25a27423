/*
 * Finds monitor work areas, draws dotted frames and supplies the default font. The width and
 * height queries both go through WorkAreaRect, so they share its choice of monitor.
 */
#include "controls/bkCommonScreen.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"

void WorkAreaRect(TRect& Rect, const TControl* Control) {
  // A control that has no parent form is treated like a null one and gets the primary monitor.
  const TForm* form = Control ? Control->ParentFormOf() : nullptr;
  if (!form) {
    Rect = Screen().PrimaryMonitor()->WorkareaRect();
    return;
  }
  const TPoint origin = form->ClientOrigin();
  Rect = Screen().MonitorFromRect(Bounds(origin.X, origin.Y, form->Width(), form->Height()))->WorkareaRect();
}

int WorkAreaWidth(const TControl* Control) {
  TRect r;
  WorkAreaRect(r, Control);
  return r.Right - r.Left;
}

int WorkAreaHeight(const TControl* Control) {
  TRect r;
  WorkAreaRect(r, Control);
  return r.Bottom - r.Top;
}

TRect DrawDottedRect(TCanvas& Canvas, const TRect& Rect) {
  const int l = Rect.Left, t = Rect.Top, r = Rect.Right, b = Rect.Bottom;
  // Starting one pixel in and stepping by 2, a rectangle from 0 to 5 gets dots at 1 and 3 on each
  // edge. Right and bottom are exclusive, so those edges lie at r - 1 and b - 1.
  for (int y = t + 1; y < b; y += 2) {
    Canvas.SetPixel(l, y, clBlack);
    Canvas.SetPixel(r - 1, y, clBlack);
  }
  for (int x = l + 1; x < r; x += 2) {
    Canvas.SetPixel(x, t, clBlack);
    Canvas.SetPixel(x, b - 1, clBlack);
  }
  return ::Rect(l + 1, t + 1, r - 1, b - 1);
}

bool IsWindowsVistaOrLater() { return true; }
std::string DefaultFontName() { return IsWindowsVistaOrLater() ? "Segoe UI" : "Tahoma"; }
int DefaultFontSize() { return IsWindowsVistaOrLater() ? 9 : 8; }

void FixFormFont(TForm* Form) {
  // The version test is constantly true, so this returns before the form is touched.
  if (IsWindowsVistaOrLater() || !Form) return;
  Form->Font().SetName(DefaultFontName());
  Form->Font().SetSize(DefaultFontSize());
}
