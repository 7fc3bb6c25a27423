#pragma once
// The mouse cursor a window shows: the screen's cursor while one is set (an hourglass during long
// work), else that of the control under the pointer (or holding the mouse) or of its nearest
// parent that has one.

#include "platform/ui/UiBackend.h"

TCursor CursorAt(const INativeWindow* Window, TPoint ClientPos);
