// The library's entry: the host's VSTPluginMain (also exported as main) installs the editor's and
// the notepad's services and creates a Quillery module, whose editor draws on the X server when
// there is one (the display opens when the editor first needs it).
#include "notepad/bkNotepadServices.h"
#include "notepad/bkPlugin.h"
#include "platform/ui/x11/X11Backend.h"
#include "platform/vst/VSTModuleMain.h"

namespace {

class TQuilleryX11Plugin : public TVSTPlugin {
 public:
  TQuilleryX11Plugin() { InstallX11Backend(); }
};

}  // namespace

BRISKLOW_VST_ENTRY(TQuilleryX11Plugin, InstallNotepadServices);
