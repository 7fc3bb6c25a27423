#pragma once
// A Dicewalk module for the X11 preset tests, created here so that their own sources need not see
// the arpeggiator's headers beside the window layer's.

#include "core/bkVSTPluginBaseDM.h"
#include "tests/support/TestHost.h"

// Through the VST entry, in Host (one that answers only its version), which closes it.
TVSTPluginBase* CreateDicewalkModule(TTestHost& Host);
