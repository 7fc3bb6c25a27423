#pragma once
// What the module base needs of an open editor. The editor framework's editor bases implement it
// beside the window layer's form; the core reaches the editor only through this interface, and
// only on the user-interface thread.

#include <string>

// How an info text shows: a value text cleared after 2.5 s, a prompt that stays until replaced, a
// system message shown for 2.5 s.
enum TInfoPanelType { iptStandard, iptSystem, iptSystemShort };

class IVSTPluginEditor {
 public:
  // The form is fully shown and its controls are bound; until then nothing is applied to it.
  virtual bool IsEditorActive() const = 0;
  virtual void UpdateValueAllControls() = 0;
  virtual void ControlSetValue(int ParameterIndex) = 0;
  virtual void UpdateInfoPanel(const std::string& Text, TInfoPanelType InfoPanelType) = 0;
  virtual void MidiLearnNote(int Channel, int NoteNo) = 0;
  // The menu editor shows the current preset name; other editors have none.
  virtual void UpdatePresetName() {}
  // Gives the focus to the control under the mouse so that the wheel turn the host forwards next
  // reaches it.
  virtual void MouseWheelFocus() = 0;

 protected:
  ~IVSTPluginEditor() = default;
};
