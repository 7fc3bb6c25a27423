#pragma once
// The slider's own event types.

#include <functional>
#include <string>

#include "controls/bkCommon.h"

// The text written across the bar.
using TbkSliderGetTextEvent = std::function<void(TObject* Sender, const std::string& ParameterName, float Value,
                                                 float ValueAlt, std::string& Text)>;
// The text of a value item of the slider's popup menu.
using TbkSliderGetTextMenuEvent =
    std::function<void(TObject* Sender, const std::string& ParameterName, float Value, std::string& Text)>;
