#pragma once
// A Dicewalk module for the X11 preset tests, created here so that their own sources need not see
// the arpeggiator's headers beside the window layer's.

#include "core/bkVSTPluginBaseDM.h"

// Through the VST entry, with a host that answers only its version. Free with TVSTModule::Free.
TVSTPluginBase* CreateDicewalkModule();
