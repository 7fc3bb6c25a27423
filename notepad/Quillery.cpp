// The library's entry: the host's VSTPluginMain (also exported as main) installs the editor's and
// the notepad's services and creates a Quillery module.
#include "notepad/bkEditor.h"
#include "notepad/bkPlugin.h"
#include "notepad/bkNotepadServices.h"
#include "platform/ui/x11/X11Backend.h"
#include "platform/vst/VSTModuleMain.h"

namespace {
// The module with its editor, drawn on the X server in a host (the display opens when the editor
// first needs it).
class TQuilleryModule : public TVSTPlugin {
 public:
  TQuilleryModule() {
    InstallX11Backend();
    SetEditorFormClass(EditorFormClassOf<TfrmEditor, TVSTPlugin>());
  }
};
}  // namespace

BRISKLOW_VST_ENTRY(TQuilleryModule, InstallNotepadServices);
