#pragma once
// A flat button for a parameter that takes one of a fixed set of choices: its caption is the
// current choice's text and its drop-down menu lists every choice. The value it exchanges is the
// chosen choice's ID.

#include <memory>
#include <string>

#include "controls/bkBoundControl.h"
#include "controls/bkPopupMenu.h"
#include "platform/ui/Buttons.h"

class TVSTParameterDataChoices;

class TbkDropdownMenu : public TbkBoundControl<TSpeedButton> {
 public:
  explicit TbkDropdownMenu(TComponent* AOwner);
  ~TbkDropdownMenu() override;

  bool AutoCheckPopupByTag() const { return FAutoCheckPopupByTag; }
  void SetAutoCheckPopupByTag(bool Value) { FAutoCheckPopupByTag = Value; }
  const TVSTParameterDataChoices* Choices() const { return FChoices; }
  // Takes the list over and adds its choices to the menu; at most once, and not on a control
  // bound to a parameter, which shows its parameter's choices.
  void SetChoices(std::unique_ptr<TVSTParameterDataChoices> Value);
  int Value() const { return FValue; }
  // The caption follows when there are choices; no OnChange.
  void SetValue(int Value);
  TbkPopupMenu* Menu() const { return FMenu; }

  float Interface_GetValue() override { return static_cast<float>(FValue); }
  // The parameter's choices become the menu's (the module keeps them), unless the control has some.
  void Interface_InitControl(const TParameterDescription& Parameter) override;
  void Interface_SetValue(float aValue) override;

  // The standard events the editor binds (OnChange and OnBeforeMouseDown come with every bound control).
  static constexpr unsigned BoundEvents = beChange | beBeforeMouseDown | beDefaultValue;
  TbkPopupPopupMenuEvent OnCloseMenu;
  TbkDefaultValueEvent OnDefaultValue;
  TbkPopulatePopupMenuEvent OnPopulateMenu;
  TbkPopupPopupMenuEvent OnPopupMenu;

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // A press the gate refused, or a Ctrl reset, swallows the one click that follows it.
  void Click() override;

 protected:
  void Loaded() override;
  void PaintButton(TCanvas& Canvas, const TRect& R) override;

 private:
  void AddChoiceItems();
  // The text of the choice with the current value's ID; "-" when none has it.
  void ShowChoice();
  void MenuOpen();

  bool FAutoCheckPopupByTag = true;
  const TVSTParameterDataChoices* FChoices = nullptr;
  std::unique_ptr<TVSTParameterDataChoices> FOwnedChoices;
  int FValue = 0;
  bool ClickInherited = true;
  TColor FColor = clWindow;
  TColor FColorBorder = clCream;
  TColor FColorText = clBlack;
  TColor FColorTextDisabled = clMedGray;
  TbkPopupMenu* FMenu;  // owned through the component list
  bool MenuPopulated = false;
};
