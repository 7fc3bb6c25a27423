#pragma once
// Where a window that drops down from a control goes: under it, its left edge under the control's,
// kept inside the work area of the control's monitor, and above the control where the work area
// ends below it.

#include "platform/ui/Controls.h"

// The screen rectangle of a drop-down window of Width x Height for Anchor.
TRect DropDownBounds(const TControl& Anchor, int Width, int Height);
