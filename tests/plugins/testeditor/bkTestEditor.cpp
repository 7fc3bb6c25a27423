/*
 * One parameter table drives the plug-in: the constructor walks it for names and ranges, and
 * RegisterParameters walks it again for defaults, flags and choices. The editor's controls are
 * tied to those parameters by name, so the strings set on them must match the table. Host requests
 * return through the display texts and the vendor calls, which look up the open editor at each
 * call because it can be absent.
 */
#include "tests/plugins/testeditor/bkTestEditor.h"

#include "controls/bkCommonDraw.h"
#include "core/bkCommon.h"

namespace {

struct TParameterRow {
  const char* Name;
  float Min, Max, Default;
  bool Percent = false, Alt = false, Bool = false, PlusSign = false;
};

// Row order must follow TTestEditorParameter, since Rows is indexed with its values. A surplus row
// fails to compile, but a missing one leaves a null Name that the std::string comparison in
// RegisterParameters cannot take. Flags are positional: Octave passes three false values to reach
// PlusSign.
constexpr TParameterRow Rows[TestEditorParameterCount] = {
    {"Gate", 0, 200, 100, true},
    {"Swing", 0, 100, 50},
    {"Swing Range", 0, 100, 0, false, true},
    {"Octave", -2, 2, 0, false, false, false, true},
    {"Latch", 0, 1, 0, false, false, true},
    {"Mode", 0, 2, 1},
    {"Shown Gate", 0, 1, 0},
    {"Shown Info", 0, 1, 0},
};

}  // namespace

// ---- The editor ----

TfrmTestEditor::TfrmTestEditor(TTestEditorPlugin& AVSTPlugin) : TVSTEditorMenu(AVSTPlugin) {
  SetName("frmTestEditor");
  Strips = new TStitchedImageList(this);
  Strips->SetName("Strips");
  Strips->Add();

  knbGate = new TbkKnob(this);
  knbGate->SetName("knbGate");
  knbGate->SetParent(panMain);
  knbGate->SetBounds(24, 24, 48, 66);
  knbGate->SetParameterName("Gate");
  knbGate->SetImageList(Strips);
  knbGate->SetShowLabel(true);
  knbGate->Font().SetHeight(-11);
  BindControlEvents(*knbGate);
  // The handler captures the form, so it must not run after the form is destroyed.
  knbGate->OnGetText = [this](TObject* Sender, const std::string& Name, float Value, std::string& Text) {
    EventGetTextKnob(Sender, Name, Value, Text);
  };

  sldSwing = new TbkSlider(this);
  sldSwing->SetName("sldSwing");
  sldSwing->SetParent(panMain);
  sldSwing->SetBounds(96, 40, 202, 24);
  sldSwing->SetParameterName("Swing");
  sldSwing->SetParameterNameAlt("Swing Range");
  sldSwing->SetUseAltValue(true);
  sldSwing->SetShowPopup(true);
  BindControlEvents(*sldSwing);

  nmiOctave = new TbkNumericInput(this);
  nmiOctave->SetName("nmiOctave");
  nmiOctave->SetParent(panMain);
  nmiOctave->SetBounds(320, 40, 50, 24);
  nmiOctave->SetParameterName("Octave");
  BindControlEvents(*nmiOctave);

  tglLatch = new TbkToggle(this);
  tglLatch->SetName("tglLatch");
  tglLatch->SetParent(panMain);
  tglLatch->SetBounds(390, 42, 80, 20);
  tglLatch->SetParameterName("Latch");
  BindControlEvents(*tglLatch);

  ddmMode = new TbkDropdownMenu(this);
  ddmMode->SetName("ddmMode");
  ddmMode->SetParent(panMain);
  ddmMode->SetBounds(490, 40, 100, 24);
  ddmMode->SetParameterName("Mode");
  BindControlEvents(*ddmMode);

  FinishLoading();
}

// Fills entry 0, which the constructor's Strips->Add() creates, so that call has to come first.
void TfrmTestEditor::PPIChanged(int NewPPI) { LoadStitchedPng(*Strips, 0, "DIAL_LARGE", 101, NewPPI); }

// "Swing Range" yields null although the slider carries it as its alternate value; the two "Shown"
// parameters and out-of-range indexes do too.
TControl* TfrmTestEditor::ControlOf(int ParameterIndex) {
  switch (ParameterIndex) {
    case tepGate: return knbGate;
    case tepSwing: return sldSwing;
    case tepOctave: return nmiOctave;
    case tepLatch: return tglLatch;
    case tepMode: return ddmMode;
    default: return nullptr;
  }
}

// ---- The module ----

TTestEditorPlugin::TTestEditorPlugin() {
  SetEffectName("TestEditor");
  SetProductName("TestEditor");
  SetUniqueID("bkTE");
  SetVersion("1.2");
  for (const TParameterRow& row : Rows) {
    TVSTParameterProperty& p = AddParameterProperty(row.Name);
    p.Min = row.Min;
    p.Max = row.Max;
    BindParameterEvents(p);
  }
  SetEditorWidth(656);
  SetEditorHeight(396);
  SetEditorFormClass(EditorFormClassOf<TfrmTestEditor, TTestEditorPlugin>());
}

void TTestEditorPlugin::RegisterParameters() {
  for (const TParameterRow& row : Rows) {
    TVSTParameterDataItem& item =
        row.Alt ? ParameterData()->AddAlt(row.Name, true, row.Default, false, row.Bool, row.Percent, row.PlusSign)
                : ParameterData()->Add(row.Name, true, row.Default, false, row.Bool, row.Percent, row.PlusSign);
    // Count() is read before each entry is added, so Alpha, Beta and Gamma get 0, 1 and 2,
    // matching Mode's range; the default 1 is Beta.
    if (std::string(row.Name) == "Mode")
      for (const char* text : {"Alpha", "Beta", "Gamma"}) item.Choices().Add(text, item.Choices().Count());
  }
}

std::string TTestEditorPlugin::GetParameterDisplayValue(const std::string& ParameterName, TParameterDisplayType Type) {
  TfrmTestEditor* editor = TestEditor();
  // Reads the control rather than the parameter, so a script can tell whether the knob followed a
  // change.
  if (ParameterName == Rows[tepShownGate].Name)
    return editor ? IntToStrSigned(RoundToInt(editor->knbGate->Value()), false) : "-";
  if (ParameterName == Rows[tepShownInfo].Name) return editor ? editor->panInfo->Caption() : "-";
  return TVSTPluginBase::GetParameterDisplayValue(ParameterName, Type);
}

intptr_t TTestEditorPlugin::VSTModuleVendorSpecific(int32_t Index, intptr_t Value, void* Ptr, float Float) {
  TfrmTestEditor* editor = TestEditor();
  // Without an open editor even the two test indexes go to the base class.
  if (editor == nullptr || (Index != VendorChooseMidiCCLearn && Index != VendorPressControl))
    return TVSTPluginBase::VSTModuleVendorSpecific(Index, Value, Ptr, Float);
  if (Index == VendorChooseMidiCCLearn) {
    editor->MainMenu_MidiCCLearn->Click();
    return 1;
  }
  TControl* control = editor->ControlOf(int(Value));
  if (control == nullptr) return 0;
  // The press reaches the innermost control under the centre, as the pointer's would.
  const TPoint screen = control->ClientToScreen(Point(control->Width() / 2, control->Height() / 2));
  // For the 48 by 66 knob the centre is (24, 33). Going through screen coordinates lets the same
  // point be expressed relative to the form for the search, then to whichever control was found.
  TControl* target = editor->ControlAtPos(editor->ScreenToClient(screen));
  const TPoint at = target->ScreenToClient(screen);
  // Press and release share one point, computed beforehand, which makes this a click without a
  // drag.
  target->MouseDown(mbLeft, TShiftState(ssLeft), at.X, at.Y);
  target->MouseUp(mbLeft, TShiftState(), at.X, at.Y);
  return 1;
}
