// The library's entry: the host's VSTPluginMain (also exported as main) installs the editor's services
// and creates a Dicewalk module, whose editor draws on the X server when there is one.
#include "arpeggiator/bkPlugin.h"
#include "editor/bkEditorServices.h"
#include "platform/ui/x11/X11Backend.h"
#include "platform/vst/VSTModuleMain.h"

namespace {

class TDicewalkX11Plugin : public TVSTPlugin {
 public:
  TDicewalkX11Plugin() { InstallX11Backend(); }
};

}  // namespace

BRISKLOW_VST_ENTRY(TDicewalkX11Plugin, InstallEditorServices);
