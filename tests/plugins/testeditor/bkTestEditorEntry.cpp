// TestEditor.so: the test editor's plug-in, drawing on the X server when there is one.
#include "editor/bkEditorServices.h"
#include "platform/ui/x11/X11Backend.h"
#include "platform/vst/VSTModuleMain.h"
#include "tests/plugins/testeditor/bkTestEditor.h"

namespace {

class TTestEditorX11Plugin : public TTestEditorPlugin {
 public:
  TTestEditorX11Plugin() { InstallX11Backend(); }
};

}  // namespace

BRISKLOW_VST_ENTRY(TTestEditorX11Plugin, InstallEditorServices);
