#pragma once
// What the X11 preset tests compare between two Dicewalk modules: every parameter's value, every
// CC assignment and the current preset name, one per line.

#include <cstdio>
#include <string>

#include "core/bkMidiCC.h"
#include "core/bkPluginEditor.h"
#include "core/bkVSTPluginBaseDM.h"
#include "platform/vst/VstInterface.h"

// An open editor as the module sees it, counting the refreshes of its controls.
class TQuietEditor : public IVSTPluginEditor {
 public:
  bool IsEditorActive() const override { return true; }
  void UpdateValueAllControls() override { ++Refreshes; }
  void ControlSetValue(int) override {}
  void UpdateInfoPanel(const std::string&, TInfoPanelType) override {}
  void MidiLearnNote(int, int) override {}
  void MouseWheelFocus() override {}
  int Refreshes = 0;
};

inline std::string PresetState(TVSTPluginBase& Module) {
  std::string text;
  char line[160];
  for (int i = 0; i < Module.ParameterData()->Count(); ++i) {
    const TVSTParameterDataItem& item = Module.ParameterData()->Items(i);
    std::snprintf(line, sizeof line, "%s %.9g\n", item.Name().c_str(), double(item.Value()));
    text += line;
  }
  for (int i = 0; i < Module.MidiCCList()->Count(); ++i) {
    const TMidiCCItem* cc = Module.MidiCCList()->Items(i);
    std::snprintf(line, sizeof line, "cc %d %s\n", cc->CC(), cc->ParameterName().c_str());
    text += line;
  }
  return text + "name " + Module.CurrentPresetName() + "\n";
}
