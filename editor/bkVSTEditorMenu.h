#pragma once
// The editor base of a plug-in with presets: a heading bar across the top of the window (the main
// menu's button, the product name, the current preset's name, the info panel) and the main menu
// with the preset commands, MIDI learn, the lowest octave, scaling and skin, the user guide, the
// update and donation pages and the About box.
//
// The info panel shows three kinds of text: a value text (cleared 2.5 s later), a prompt that stays
// until it is replaced, and a system message shown for 2.5 s. While a prompt or a system message
// stands, value texts do not replace it; they only push its end 2.5 s ahead.

#include <string>

#include "controls/bkMenuButton.h"
#include "controls/bkPanel.h"
#include "controls/bkPopupMenu.h"
#include "controls/bkSpeedButton.h"
#include "controls/bkStaticText.h"
#include "editor/bkPresetCommands.h"
#include "editor/bkVSTEditorBase.h"

// The maker's donation page.
inline constexpr const char* DonationPageAddress = "https://www.brisklow.com/donate.html";

class TVSTEditorMenu : public TVSTEditorBase {
 public:
  explicit TVSTEditorMenu(TVSTPluginBase& AVSTPlugin);
  ~TVSTEditorMenu() override;

  TbkPanel* panHeading = nullptr;
  TbkMenuButton* btnMenu = nullptr;
  TbkStaticText* lblName = nullptr;
  TbkSpeedButton* btnPresets = nullptr;
  TbkPanel* panInfo = nullptr;
  TTimer* Timer_SysInfo = nullptr;
  TbkPopupMenu* MainMenu = nullptr;

  TMenuItem* MainMenu_Init = nullptr;
  TMenuItem* MainMenu_LoadPreset = nullptr;
  TMenuItem* MainMenu_SavePreset = nullptr;
  TMenuItem* MainMenu_CopyPreset = nullptr;
  TMenuItem* MainMenu_PastePreset = nullptr;
  TMenuItem* MainMenu_TeachCC = nullptr;
  TMenuItem* MainMenu_MidiCCLearn = nullptr;
  TMenuItem* MainMenu_MidiSetCC = nullptr;
  TMenuItem* MainMenu_MidiCCRemove = nullptr;
  TMenuItem* MainMain_LowestOctave = nullptr;
  TMenuItem* MainMain_LowestOctave_0 = nullptr;
  TMenuItem* MainMain_LowestOctave_min1 = nullptr;
  TMenuItem* MainMain_LowestOctave_min2 = nullptr;
  TMenuItem* MainMain_Scaling = nullptr;
  TMenuItem* MainMain_Skin = nullptr;
  TMenuItem* MainMenu_OpenUserGuide = nullptr;
  TMenuItem* MainMenu_CheckForUpdate = nullptr;
  TMenuItem* MainMenu_MakeADonation = nullptr;
  TMenuItem* MainMenu_About = nullptr;

  // ---- Overrides ----
  void ShowParameterValue(const std::string& ParameterName) override;
  void UpdateInfoPanel(const std::string& Text, TInfoPanelType InfoPanelType) override;

  // ---- Virtual operations introduced here, in slot order ----
  virtual void LowestOctaveChanged() {}
  virtual void AfterPresetLoad() {}
  virtual void BeforePresetLoad() {}
  // The preset browser's size: the client size less 16 pixels at 96 pixels per inch each way.
  virtual TPoint GetPresetsFormSize();

  // ---- The preset commands (bkVSTEditorMenu_Presets.cpp) ----
  // The menu's five entries and btnPresets run the commands of TPresetCommands.
  virtual void MainMenu_InitClick(TObject* Sender);
  virtual void MainMenu_LoadPresetClick(TObject* Sender);
  virtual void MainMenu_SavePresetClick(TObject* Sender);
  virtual void MainMenu_CopyPresetClick(TObject* Sender);
  virtual void MainMenu_PastePresetClick(TObject* Sender);
  void btnPresetsClick(TObject* Sender) { MainMenu_LoadPresetClick(Sender); }

  // Shows the module's current preset name on btnPresets, cut to fit.
  void UpdatePresetName() override;

  // ---- Menu handlers ----
  void MainMenuPopup(TObject* Sender);
  void MainMenu_TeachCCClick(TObject* Sender);
  void MainMenu_MidiCCLearnClick(TObject* Sender);
  void MainMenu_MidiSetCCClick(TObject* Sender);
  void MainMain_LowestOctave_0Click(TObject* Sender);
  void MainMain_LowestOctave_min1Click(TObject* Sender);
  void MainMain_LowestOctave_min2Click(TObject* Sender);
  // Every scaling item; its tag is the scaling.
  void MainMain_Scaling_100Click(TObject* Sender);
  // Every skin item; its tag is the skin number.
  void MainMain_Skin_VudaroClick(TObject* Sender);
  void MainMenu_OpenUserGuideClick(TObject* Sender);
  void MainMenu_CheckForUpdateClick(TObject* Sender);
  void MainMenu_MakeADonationClick(TObject* Sender);
  void MainMenu_AboutClick(TObject* Sender);
  void panHeadingClick(TObject* Sender);
  void Timer_SysInfoTimer(TObject* Sender);

  // ---- Form handlers ----
  void FormCreate(TObject* Sender) override;
  void FormShow(TObject* Sender) override;

 private:
  // The preset commands on this editor, with its hooks: one object for the editor's life, as a
  // command's later steps run on it when its dialogs close.
  TPresetCommands& PresetCommands();
  std::unique_ptr<TPresetCommands> FPresetCommands;
  void CreateHeading();
  void CreateMainMenu();
  // A menu item owned by the form under Parent (the menu's root when null).
  TMenuItem* AddItem(TMenuItem* Parent, const std::string& Name, const std::string& Caption,
                     TNotifyEvent OnClick = nullptr, int Tag = 0);
  // One entry of "MIDI CC Remove" for each CC assignment, by CC number, then parameter name.
  void RebuildMidiCCRemove();
  // Removes the assignment of that CC to that parameter, wherever the list holds it now; nothing
  // when it is gone.
  void RemoveMidiCC(int CC, const std::string& ParameterName);
  // A line shows only between visible entries: hidden entries leave no doubled or loose line.
  static void ShowSeparatorsBetweenEntries(TMenuItem& Parent);
  void SetLowestOctave(int Value);
  // Starts a learn mode from the menu, or ends it when it runs.
  void ToggleLearnMode(TMidiLearnStatus Status, int TeachCC, const std::string& Prompt);
  bool SystemTextShown() const { return Timer_SysInfo->Tag() == 1; }
};
