// The library's entry: the host's VSTPluginMain (also exported as main) installs the editor's services
// and creates a Quillery module.
#include "editor/bkEditorServices.h"
#include "notepad/bkPlugin.h"
#include "platform/vst/VSTModuleMain.h"

BRISKLOW_VST_ENTRY(TVSTPlugin, InstallEditorServices);
