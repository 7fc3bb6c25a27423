#pragma once
// The editor's five preset commands: Init, Load Preset (through the preset browser), Save Preset
// (through the name dialog), Copy Preset and Paste Preset (through the binary clipboard). The menu
// editor owns one TPresetCommands and calls it from its items; the module owns everything they move.
//
// While a preset is applied (Init, a load, a paste) the module's IsProcessingPreset is raised, so
// the audio thread skips its blocks, and the transport is off; both are restored on every path.
// A preset that is turned away changes nothing: the module's state, the current preset name and
// the controls stay as they were. A save that fails leaves the old file and the old name.

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"

class IVSTPluginEditor;
class TBinClipboard;
class TVSTPluginBase;

class TPresetCommands {
 public:
  // Form is the editor's form (the parent of the dialogs and the browser), Editor the same editor
  // as the module sees it, Clipboard its preset clipboard.
  TPresetCommands(TVSTPluginBase& Module, TForm& Form, IVSTPluginEditor& Editor, TBinClipboard& Clipboard);

  // Each command that asks the user shows its dialog and returns; its next step runs when the
  // dialog closes, the steps in the order of the synchronous command. Hooks of the product's
  // editor; empty ones do nothing.
  std::function<void()> BeforePresetLoad;  // before a load from a file or the clipboard
  std::function<void()> AfterPresetLoad;   // after one
  std::function<void()> AfterInitPreset;
  // The browser's size (the menu editor's GetPresetsFormSize); when empty, its own.
  std::function<TPoint()> PresetsFormSize;

  // "Initialize preset?", then InitPreset unless the answer is No.
  void Init();
  // The start-up preset "init", else every default, then the controls and the host refreshed.
  void InitPreset();
  void LoadPreset();
  void SavePreset();
  void CopyPreset();
  void PastePreset();

 private:
  // The controls, the module's property forms and the host after a preset was applied.
  void RefreshAfterLoad();
  // Load Preset's step after the browser: the file chosen, empty when none.
  void LoadPresetFile(const std::string& File);
  // Save Preset's steps after the name dialog, and after the overwrite question.
  void SavePresetNamed(const std::string& Typed);
  void WritePreset(const std::string& Name, const std::string& File, const std::vector<std::string>& Existing);
  void SaveFailed(const std::string& Before, const std::exception& Error);

  TVSTPluginBase& FModule;
  TForm& FForm;
  IVSTPluginEditor& FEditor;
  TBinClipboard& FClipboard;
};
