#pragma once
// Dicewalk's editor window: on the menu editor (heading bar, main menu, MIDI learn, presets) it lays
// out one control for each of the 22 parameters, bound by parameter: five drop-down menus for the
// choice lists, twelve knobs on a framed panel, a slider for the fixed velocity, two numeric
// inputs for transpose and rest, two toggles. The knobs draw four dial strips that are loaded for
// the window's density. The Speed knob asks for a speed factor instead of its raw value, the
// transpose input writes its values with a sign, and an empty info text shows the notes held or
// latched.

#include <string>

#include "controls/bkDropdownMenu.h"
#include "controls/bkKnob.h"
#include "controls/bkNumericInput.h"
#include "controls/bkSlider.h"
#include "controls/bkStaticText.h"
#include "controls/bkToggle.h"
#include "editor/bkVSTEditorMenu.h"
#include "platform/ui/StitchedImageList.h"

class TVSTPlugin;
enum TDicewalkParameter : int;  // bkPlugin.h

// The image list items the knobs name, in the order the strips are loaded.
enum TDialStrip { dsLarge101, dsLargeCenter101, dsLarge5, dsLargeCenter201, DialStripCount };

class TfrmEditor : public TVSTEditorMenu {
 public:
  // The window at 96 pixels per inch.
  static constexpr int DesignClientWidth = 731;
  static constexpr int DesignClientHeight = 337;

  explicit TfrmEditor(TVSTPlugin& AVSTPlugin);

  TStitchedImageList* GuiStitchedPNGList = nullptr;

  TbkStaticText* lblRate = nullptr;
  TbkDropdownMenu* btnRate = nullptr;
  TbkStaticText* lblNoteType = nullptr;
  TbkDropdownMenu* btnType = nullptr;
  TbkStaticText* lblNoteOrder = nullptr;
  TbkDropdownMenu* btnNoteOrder = nullptr;
  TbkStaticText* lblOctaveOrder = nullptr;
  TbkDropdownMenu* btnOctaveOrder = nullptr;
  TbkStaticText* lblVelocityMode = nullptr;
  TbkDropdownMenu* btnVelocityMode = nullptr;
  TbkStaticText* lblVelocityFixed = nullptr;
  TbkSlider* sliderVelocityFixed = nullptr;
  TbkStaticText* lblTranspose = nullptr;
  TbkNumericInput* inputTranspose = nullptr;
  TbkStaticText* lblRest = nullptr;
  TbkNumericInput* inputRest = nullptr;
  TbkToggle* toggleRestart = nullptr;
  TbkToggle* toggleLatch = nullptr;

  TbkPanel* panControls = nullptr;
  TbkKnob* dialSpeed = nullptr;
  TbkStaticText* lblSpeed = nullptr;
  TbkKnob* dialOctaves = nullptr;
  TbkStaticText* lblOctaves = nullptr;
  TbkKnob* dialOctavesRandom = nullptr;
  TbkStaticText* StaticText1 = nullptr;
  TbkKnob* dialVelocity = nullptr;
  TbkStaticText* lblVelocity = nullptr;
  TbkKnob* dialVelocityRandom = nullptr;
  TbkStaticText* lblVelocityRandom = nullptr;
  TbkKnob* dialGate = nullptr;
  TbkStaticText* lblGate = nullptr;
  TbkKnob* dialGateRandom = nullptr;
  TbkStaticText* lblGateRandom = nullptr;
  TbkKnob* dialShift = nullptr;
  TbkStaticText* lblShift = nullptr;
  TbkKnob* dialShiftRandom = nullptr;
  TbkStaticText* lblShiftRandom = nullptr;
  TbkKnob* dialSwing = nullptr;
  TbkStaticText* lblSwing = nullptr;
  TbkKnob* dialSwingRandom = nullptr;
  TbkStaticText* lblSwingRandom = nullptr;
  TbkKnob* dialNoteProbability = nullptr;
  TbkStaticText* lblNoteProb = nullptr;

  TVSTPlugin& VSTPlugin() const { return FPlugin; }

  // ---- Handlers bound by name ----
  // The Speed knob asks for a speed factor (0.25 to 4) and takes the value that gives it.
  void dialSpeedEnterValue(TObject* Sender, float Value, std::function<void(float)> SetValue);
  void inputTransposeGetPopupGroup(TObject* Sender, const std::string& ParameterName, int Value,
                                   std::string& GroupCaption);
  void inputTransposeGetText(TObject* Sender, const std::string& ParameterName, float Value, std::string& Text);
  // One-digit entries padded so that they line up with the two-digit ones.
  void inputTransposeGetTextMenu(TObject* Sender, const std::string& ParameterName, float Value, std::string& Text);

  // ---- Overrides ----
  // Loads the four dial strips of that density (the 96 ones for a density without its own).
  void PPIChanged(int NewPPI) override;
  // An empty text shows the notes held or latched.
  void UpdateInfoPanel(const std::string& Text, TInfoPanelType InfoPanelType) override;

 private:
  // The controls are bound by parameter: what the parameter's description fixes (its name, range,
  // flags, choices) they take from the module once the form is loaded; the form gives the design.
  const std::string& ParameterName(TDicewalkParameter Parameter) const;
  TbkStaticText* AddLabel(TWinControl* Parent, const char* Name, const std::string& Caption, int Left, int Top,
                          int Width);
  TbkDropdownMenu* AddDropdown(const char* Name, TDicewalkParameter Parameter, int Top);
  // ScrollRange and WheelStep are the dial's feel, not the parameter's steps.
  TbkKnob* AddKnob(const char* Name, TDicewalkParameter Parameter, TDialStrip Strip, float ScrollRange,
                   float WheelStep, int Left, int Top);
  TbkNumericInput* AddNumericInput(const char* Name, TDicewalkParameter Parameter, int Left);
  TbkToggle* AddToggle(const char* Name, TDicewalkParameter Parameter, int Left, int Width, int Height);
  // The form's font rule: "Segoe UI" bold at that design height.
  static void SetFormFont(TFont& Font, int Height);

  TVSTPlugin& FPlugin;
};
