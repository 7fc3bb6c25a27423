// PresetsEditor.so: the Dicewalk module with an editor on the menu base and the product's preset
// clipboard format, drawing on the X server, so that vsthost runs the preset commands the way a
// host's user does. Vendor-specific calls (effVendorSpecific) stand for the user's choices:
//   index 7101: the main menu's "Copy Preset"; 7102: its "Paste Preset"; 7104: its "Load Preset"
//   (the call returns once the browser has closed);
//   index 7103, value P, opt CC: CC number CC assigned to parameter P (as MIDI learn would).
#include "arpeggiator/bkPlugin.h"
#include "core/bkMidiCC.h"
#include "editor/bkEditorServices.h"
#include "editor/bkVSTEditorMenu.h"
#include "platform/ui/x11/X11Backend.h"
#include "platform/vst/VSTModuleMain.h"

namespace {

class TfrmPresetsEditor : public TVSTEditorMenu {
 public:
  explicit TfrmPresetsEditor(TVSTPluginBase& Module) : TVSTEditorMenu(Module) {
    SetName("frmPresetsEditor");
    BinClipboardPreset.SetFormatName("DicewalkPreset");
    FinishLoading();
  }
};

class TPresetsEditorPlugin : public TVSTPlugin {
 public:
  static constexpr int VendorCopyPreset = 7101;
  static constexpr int VendorPastePreset = 7102;
  static constexpr int VendorAssignCC = 7103;
  static constexpr int VendorLoadPreset = 7104;

  TPresetsEditorPlugin() {
    InstallX11Backend();
    SetEditorWidth(656);
    SetEditorHeight(396);
    SetEditorFormClass(EditorFormClassOf<TfrmPresetsEditor, TVSTPluginBase>());
  }

  intptr_t VSTModuleVendorSpecific(int32_t Index, intptr_t Value, void* Ptr, float Float) override {
    auto* editor = dynamic_cast<TfrmPresetsEditor*>(EditorForm());
    switch (Index) {
      case VendorCopyPreset:
        if (!editor) return 0;
        editor->MainMenu_CopyPresetClick(editor->MainMenu_CopyPreset);
        return 1;
      case VendorPastePreset:
        if (!editor) return 0;
        editor->MainMenu_PastePresetClick(editor->MainMenu_PastePreset);
        return 1;
      case VendorLoadPreset:
        if (!editor) return 0;
        editor->MainMenu_LoadPresetClick(editor->MainMenu_LoadPreset);
        return 1;
      case VendorAssignCC:
        if (Value < 0 || Value >= ParameterData()->Count()) return 0;
        MidiCCList()->Add(int(Value), ParameterData()->Items(int(Value)).Name(), int(Float));
        return 1;
      default:
        return TVSTPlugin::VSTModuleVendorSpecific(Index, Value, Ptr, Float);
    }
  }
};

}  // namespace

BRISKLOW_VST_ENTRY(TPresetsEditorPlugin, InstallEditorServices);
