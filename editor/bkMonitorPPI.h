#pragma once
// A monitor's pixels per inch, read anew at every call.

#include <cstdint>

class TForm;

// The monitor's effective pixels per inch, at least 96; -1 when it cannot be read.
int GetMonitorPPI(uintptr_t Monitor);
// The pixels per inch of the monitor that holds the form; 96 when they cannot be read.
int GetFormMonitorPPI(TForm* Form);
// GetMonitorPPI with 96 for a monitor that cannot be read.
int GetMonitorHandlePPI(uintptr_t Monitor);
