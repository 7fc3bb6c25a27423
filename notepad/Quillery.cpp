// The library's entry: the host's VSTPluginMain (also exported as main) creates a Quillery module.
#include "notepad/bkPlugin.h"
#include "platform/vst/VSTModuleMain.h"

BRISKLOW_VST_ENTRY(TVSTPlugin);
