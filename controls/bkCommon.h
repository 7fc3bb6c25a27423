#pragma once
// The event types every bound control of the maker shares. Each handler that takes a ParameterName
// receives the raising control's ParameterName, so one editor handler serves every control.

#include <functional>
#include <string>

#include "platform/ui/Component.h"
#include "platform/ui/UiTypes.h"

class TbkPopupMenu;

// Every press, before the control acts on it; Continue False refuses the press.
using TbkBeforeMouseDownEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                                   int Y, const std::string& ParameterName, bool& Continue)>;
// Every wheel message, before the control acts on it; Continue False leaves it unhandled.
using TbkBeforeMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos,
                                                    const std::string& ParameterName, bool& Continue)>;
// The user changed the control's value.
using TbkChangeEvent = std::function<void(TObject* Sender, const std::string& ParameterName)>;
// Ctrl + left press: the editor puts the parameter back to its default.
using TbkDefaultValueEvent = std::function<void(TObject* Sender, const std::string& ParameterName)>;
// The text the control shows for Value.
using TbkGetTextEvent =
    std::function<void(TObject* Sender, const std::string& ParameterName, float Value, std::string& Text)>;
// The text of a value item of the popup menu.
using TbkGetTextMenuEvent =
    std::function<void(TObject* Sender, const std::string& ParameterName, float Value, std::string& Text)>;
// The submenu a value item goes into; an empty caption keeps it in the top level.
using TbkGetPopupGroupEvent =
    std::function<void(TObject* Sender, const std::string& ParameterName, int Value, std::string& GroupCaption)>;
// The popup menu has been filled.
using TbkPopulatePopupMenuEvent =
    std::function<void(TObject* Sender, const std::string& ParameterName, TbkPopupMenu* Popup)>;
// The range of the value items, before they are added.
using TbkPopulatePopupMenuGetMinMaxEvent = std::function<void(TObject* Sender, int& Min, int& Max)>;
// The popup menu opens, or closes.
using TbkPopupPopupMenuEvent =
    std::function<void(TObject* Sender, const std::string& ParameterName, TbkPopupMenu* Popup)>;
// Asks for a typed value in place of the knob's own dialog, starting from Value; the handler calls
// SetValue with the value to take once the user confirmed one (never, to keep the value).
using TbkGetEnterValue =
    std::function<void(TObject* Sender, float Value, std::function<void(float Value)> SetValue)>;
// Before the numeric input's dialog opens: its range and initial value may change.
using TbkEnterValueBeforeEvent =
    std::function<void(TObject* Sender, int& MinValue, int& MaxValue, float& InputValue)>;
// After the numeric input's dialog was confirmed: the entered value may change.
using TbkEnterValueAfterEvent = std::function<void(TObject* Sender, float& InputValue)>;

// The standard events the editor binds in one call (BindControlEvents). Each bound control kind
// lists the ones it declares in a static BoundEvents, from these flags.
enum TbkBoundEvent : unsigned {
  beChange = 1u << 0,
  beDefaultValue = 1u << 1,
  beBeforeMouseDown = 1u << 2,
  beBeforeMouseWheel = 1u << 3,
};
