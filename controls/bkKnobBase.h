#pragma once
// The event types of the dial inside the knob; the knob forwards them with its ParameterName.

#include <functional>

#include "controls/bkCommon.h"

using TbkKnobBaseBeforeMouseDownEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y, bool& Continue)>;
using TbkKnobBaseBeforeMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Continue)>;
