#pragma once
// The test editor: a plug-in on the module base with an editor on the menu base that carries one
// control of each kind, each bound to a parameter of its own, so that the editor framework runs
// headless and through vsthost the way a product's editor runs.
//
// For host scripts two read-only parameters show the editor's side: "Shown Gate" the value the
// knob shows, "Shown Info" the info panel's text ("-" while no editor is open). Two vendor-specific
// calls act on the editor as its user does (effVendorSpecific, index VendorChooseMidiCCLearn: the
// main menu's "MIDI CC Learn"; index VendorPressControl with a parameter index as value: a left
// click on that parameter's control).

#include "controls/bkDropdownMenu.h"
#include "controls/bkKnob.h"
#include "controls/bkNumericInput.h"
#include "controls/bkSlider.h"
#include "controls/bkToggle.h"
#include "editor/bkVSTEditorMenu.h"
#include "platform/ui/StitchedImageList.h"

class TTestEditorPlugin;

// Parameter indexes, as the host sees them.
enum TTestEditorParameter {
  tepGate, tepSwing, tepSwingRange, tepOctave, tepLatch, tepMode, tepShownGate, tepShownInfo, TestEditorParameterCount
};

class TfrmTestEditor : public TVSTEditorMenu {
 public:
  explicit TfrmTestEditor(TTestEditorPlugin& AVSTPlugin);

  TStitchedImageList* Strips = nullptr;
  TbkKnob* knbGate = nullptr;
  TbkSlider* sldSwing = nullptr;  // "Swing", with "Swing Range" as its random range
  TbkNumericInput* nmiOctave = nullptr;
  TbkToggle* tglLatch = nullptr;
  TbkDropdownMenu* ddmMode = nullptr;

  void PPIChanged(int NewPPI) override;
  // The control bound to the parameter of that index, or null.
  TControl* ControlOf(int ParameterIndex);
};

class TTestEditorPlugin : public TVSTPluginBase {
 public:
  static constexpr int VendorChooseMidiCCLearn = 7001;
  static constexpr int VendorPressControl = 7002;

  TTestEditorPlugin();
  void RegisterParameters() override;
  std::string GetParameterDisplayValue(const std::string& ParameterName, TParameterDisplayType Type) override;
  intptr_t VSTModuleVendorSpecific(int32_t Index, intptr_t Value, void* Ptr, float Float) override;

  TfrmTestEditor* TestEditor() const { return dynamic_cast<TfrmTestEditor*>(EditorForm()); }
};
