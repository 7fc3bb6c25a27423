// The menu editor's preset entries: each runs its command of TPresetCommands on this editor, with
// the product editor's hooks around the loads.
#include "editor/bkVSTEditorMenu.h"

TPresetCommands& TVSTEditorMenu::PresetCommands() {
  if (FPresetCommands) return *FPresetCommands;
  FPresetCommands = std::make_unique<TPresetCommands>(VSTPlugin(), *this, *this, BinClipboardPreset);
  TPresetCommands& commands = *FPresetCommands;
  commands.BeforePresetLoad = [this] { BeforePresetLoad(); };
  commands.AfterPresetLoad = [this] { AfterPresetLoad(); };
  commands.AfterInitPreset = [this] { AfterInitPreset(); };
  commands.PresetsFormSize = [this] { return GetPresetsFormSize(); };
  return commands;
}

void TVSTEditorMenu::MainMenu_InitClick(TObject*) { PresetCommands().Init(); }
void TVSTEditorMenu::MainMenu_LoadPresetClick(TObject*) { PresetCommands().LoadPreset(); }
void TVSTEditorMenu::MainMenu_SavePresetClick(TObject*) { PresetCommands().SavePreset(); }
void TVSTEditorMenu::MainMenu_CopyPresetClick(TObject*) { PresetCommands().CopyPreset(); }
void TVSTEditorMenu::MainMenu_PastePresetClick(TObject*) { PresetCommands().PastePreset(); }
