#pragma once
// The fixture of the bound controls' tests: a shown base form to put controls on, a fake editor
// that answers their events as the editor base does (only a left press passes while MIDI learn is
// idle; the wheel passes while it is idle) and records what they told, and scripted answers to the
// Enter Value dialog.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "controls/bkCommon.h"
#include "controls/bkVSTEditControlInterface.h"
#include "editor/bkBaseForm.h"
#include "editor/bkEditorServices.h"
#include "tests/support/EnterValueDialog.h"
#include "tests/support/SkinFixture.h"

struct TFakeEditor {
  bool Learning = false;
  std::vector<std::string> Changes;   // parameter names, in order
  std::map<std::string, float> Parameters;  // what the editor wrote, read from the control
  std::vector<std::string> Defaults;  // parameter names of OnDefaultValue
  int Presses = 0;

  TbkBeforeMouseDownEvent BeforeMouseDown() {
    return [this](TObject*, TMouseButton Button, TShiftState, int, int, const std::string&, bool& Continue) {
      ++Presses;
      Continue = Button == mbLeft && !Learning;
    };
  }
  TbkBeforeMouseWheelEvent BeforeMouseWheel() {
    return [this](TObject*, TShiftState, int, TPoint, const std::string&, bool& Continue) { Continue = !Learning; };
  }
  TbkChangeEvent Change() {
    return [this](TObject* Sender, const std::string& Name) {
      Changes.push_back(Name);
      auto* main = dynamic_cast<IVSTEditControlInterface*>(Sender);
      auto* alt = dynamic_cast<IVSTEditControlInterfaceAlt*>(Sender);
      if (main && Name == main->Interface_GetParameterName()) Parameters[Name] = main->Interface_GetValue();
      else if (alt && Name == alt->Interface_GetParameterNameAlt()) Parameters[Name] = alt->Interface_GetValueAlt();
    };
  }
  TbkDefaultValueEvent DefaultValue() {
    return [this](TObject*, const std::string& Name) { Defaults.push_back(Name); };
  }
  // Binds the handlers every control of that kind has.
  template <class TControlKind>
  void Bind(TControlKind& C) {
    C.OnBeforeMouseDown = BeforeMouseDown();
    C.OnChange = Change();
    if constexpr (requires { C.OnDefaultValue; }) C.OnDefaultValue = DefaultValue();
    if constexpr (requires { C.OnBeforeMouseWheel; }) C.OnBeforeMouseWheel = BeforeMouseWheel();
  }
};

class TTestForm : public TBaseForm {
 public:
  TTestForm() : TBaseForm(nullptr) { SetBounds(0, 0, 320, 200); }
  // Ends the description and shows the form, so that it takes input.
  void Open() {
    FinishLoading();
    Show();
  }
};

class BoundControlTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    InstallEditorServices();  // the Enter Value dialog
  }

  // Answers the next Enter Value dialog (see AnswerEnterValue).
  using TDialogSeen = TEnterValueSeen;
  void AnswerDialog(const std::string& Typed, TDialogSeen* Seen = nullptr) { AnswerEnterValue(*H, Typed, Seen); }
  // A press and release with Ctrl held (keys held add to the shift state).
  void CtrlClick(TForm& Form, int X, int Y) {
    H->HoldKey(VK_CONTROL, true);
    H->Click(Form, X, Y);
    H->HoldKey(VK_CONTROL, false);
  }
};
