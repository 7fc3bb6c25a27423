// The library's entry: the host's VSTPluginMain (also exported as main) creates a Dicewalk module.
#include "arpeggiator/bkPlugin.h"
#include "platform/vst/VSTModuleMain.h"

BRISKLOW_VST_ENTRY(TVSTPlugin);
