// The other process of the preset clipboard test: a Dicewalk module whose editor runs Paste Preset
// on the X11 clipboard, then prints the module's state (PresetState).
#include <cstdio>

#include "core/BinClipboard.h"
#include "editor/bkBaseForm.h"
#include "editor/bkEditorServices.h"
#include "editor/bkPresetCommands.h"
#include "platform/ui/Application.h"
#include "platform/ui/x11/X11Backend.h"
#include "tests/editor/DicewalkModule.h"
#include "tests/editor/PresetState.h"

int main() {
  if (!InstallX11Backend()) return 2;
  InstallEditorServices();
  Application().NoteUserInterfaceThread();
  TTestHost host;
  TVSTPluginBase* module = CreateDicewalkModule(host);
  if (!module) return 3;
  int result = 0;
  {
    TBaseForm form(nullptr);
    TQuietEditor editor;
    TBinClipboard clipboard;
    clipboard.SetFormatName("DicewalkPreset");
    TPresetCommands commands(*module, form, editor, clipboard);
    commands.PastePreset();
    std::fputs(PresetState(*module).c_str(), stdout);
    if (editor.Refreshes != 1) result = 1;
  }
  host.Close();
  return result;
}
