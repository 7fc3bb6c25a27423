/*
 * Turns the anchor's corners into screen positions and fits the window into that monitor's work
 * area.
 */
#include "platform/ui/DropDown.h"

#include <algorithm>

#include "platform/ui/Screen.h"

TRect DropDownBounds(const TControl& Anchor, int Width, int Height) {
  const TPoint below = Anchor.ClientToScreen(Point(0, Anchor.Height()));
  const TRect work = Screen().MonitorFromPoint(below)->WorkareaRect();
  // The max keeps clamp's upper bound from falling below its lower one when the window is wider
  // than the work area.
  const int x = std::clamp(below.X, work.Left, std::max(work.Left, work.Right - Width));
  int y = below.Y;
  if (y + Height > work.Bottom) y = std::max(work.Top, Anchor.ClientToScreen(Point(0, 0)).Y - Height);
  return Bounds(x, y, Width, Height);
}
