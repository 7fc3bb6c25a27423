#pragma once
// The fixture of the editor-base tests: a module on the module base with three parameters (a host
// parameter, one the host does not see, and a second value of a two-value control), an editor on
// the menu base with stand-in controls that keep the control contract and the press gate of the
// maker's controls, the test host (it records automation, edits and size requests), and the headless window
// layer with its virtual clock. The editor opens through the host's effEditOpen, as a host opens it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "controls/bkCommon.h"
#include "controls/bkVSTEditControlInterface.h"
#include "core/bkMidiCC.h"
#include "core/bkMidiLearn.h"
#include "editor/bkEditorServices.h"
#include "editor/bkVSTEditorMenu.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Styles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SendMidi.h"
#include "tests/support/TestHost.h"

// A bound control as the editor meets it: the contract, the events, and the maker's press gate (a
// refused press changes nothing, Ctrl + left press asks for the default, any other press raises
// the value by Step) and wheel gate.
class TStandInControl : public TCustomControl, public IVSTEditControlInterface, public IVSTEditControlInterfaceAlt {
 public:
  explicit TStandInControl(TComponent* AOwner) : TCustomControl(AOwner) {}

  std::string ParameterName, ParameterNameAlt;
  float Value = 0, ValueAlt = 0, Step = 1;
  int InitCount = 0, SetCount = 0, SetAltCount = 0;
  TParameterDescription Described;  // what the last binding handed over
  static constexpr unsigned BoundEvents = beChange | beDefaultValue | beBeforeMouseDown | beBeforeMouseWheel;
  TbkChangeEvent OnChange;
  TbkDefaultValueEvent OnDefaultValue;
  TbkBeforeMouseDownEvent OnBeforeMouseDown;
  TbkBeforeMouseWheelEvent OnBeforeMouseWheel;

  std::string Interface_GetParameterName() override { return ParameterName; }
  float Interface_GetValue() override { return Value; }
  void Interface_InitControl(const TParameterDescription& Parameter) override {
    ++InitCount;
    Described = Parameter;
  }
  void Interface_SetValue(float aValue) override {
    ++SetCount;
    Value = aValue;
  }
  std::string Interface_GetParameterNameAlt() override { return ParameterNameAlt; }
  float Interface_GetValueAlt() override { return ValueAlt; }
  void Interface_SetValueAlt(float aValue) override {
    ++SetAltCount;
    ValueAlt = aValue;
  }

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    bool cont = true;
    if (OnBeforeMouseDown) OnBeforeMouseDown(this, Button, Shift, X, Y, ParameterName, cont);
    if (!cont) return;
    if (Shift.Has(ssLeft) && Shift.Has(ssCtrl) && OnDefaultValue) {
      OnDefaultValue(this, ParameterName);
      return;
    }
    Value += Step;
    if (OnChange) OnChange(this, ParameterName);
  }
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override {
    bool cont = true;
    if (OnBeforeMouseWheel) OnBeforeMouseWheel(this, Shift, WheelDelta, MousePos, ParameterName, cont);
    if (!cont) return false;
    Value += Step * (WheelDelta > 0 ? 1 : -1);
    if (OnChange) OnChange(this, ParameterName);
    return true;
  }
};

// The input that receives a learned note: its popup menu offers note and octave learn.
class TStandInNoteInput : public TCustomControl, public IMidiLearnControl {
 public:
  explicit TStandInNoteInput(TComponent* AOwner) : TCustomControl(AOwner) {}
  float Note = 0;
  bool Highlighted = false;
  float Value() const override { return Note; }
  void SetValue(float Value) override { Note = Value; }
  void SetHighlight(bool Value) override { Highlighted = Value; }
};

class TEditorTestModule;

class TEditorTestForm : public TVSTEditorMenu {
 public:
  explicit TEditorTestForm(TEditorTestModule& Module);

  TStandInControl* Knob = nullptr;     // "Knob", a host parameter 0..10
  TStandInControl* Depth = nullptr;    // "Depth", not a host parameter
  TStandInControl* Spread = nullptr;   // no parameter of its own, "Spread" as its second value
  TStandInControl* Knob2 = nullptr;    // a second control of "Knob", later in component order
  TStandInNoteInput* NoteInput = nullptr;
  TPopupMenu* NoteMenu = nullptr;       // "Learn Note", "Learn Octave"
  std::vector<int> PPIChanges;         // (new, old) pairs of every PPIChanged, flattened

  void PPIChanged(int NewPPI) override {
    PPIChanges.push_back(NewPPI);
    PPIChanges.push_back(PixelsPerInch());
  }

 private:
  TStandInControl* AddControl(const std::string& Name, const std::string& Parameter, int Left);
};

class TEditorTestModule : public TVSTPluginBase {
 public:
  TEditorTestModule() {
    SetProductName("EditorTest");
    SetEffectName("EditorTest");
    SetUniqueID("bkEt");
    for (const char* name : {"Knob", "Depth", "Spread"}) {
      TVSTParameterProperty& p = AddParameterProperty(name);
      p.Min = 0;
      p.Max = 10;
      BindParameterEvents(p);
    }
    SetEditorFormClass(EditorFormClassOf<TEditorTestForm, TEditorTestModule>());
  }
  void RegisterParameters() override {
    ParameterData()->Add("Knob", true, 5, false, false, false, false);
    ParameterData()->Add("Depth", false, 3, false, false, false, false);
    ParameterData()->AddAlt("Spread", true, 2, false, false, false, false);
  }
};

inline TEditorTestForm::TEditorTestForm(TEditorTestModule& Module) : TVSTEditorMenu(Module) {
  Knob = AddControl("Knob", "Knob", 20);
  Depth = AddControl("Depth", "Depth", 80);
  Spread = AddControl("Spread", "", 140);
  Spread->ParameterNameAlt = "Spread";
  Knob2 = AddControl("Knob2", "Knob", 200);
  NoteInput = new TStandInNoteInput(this);
  NoteInput->SetName("NoteInput");
  NoteInput->SetParent(panMain);
  NoteInput->SetBounds(260, 20, 40, 20);
  NoteMenu = new TPopupMenu(this);
  for (const char* caption : {"Learn Note", "Learn Octave"}) {
    auto* item = new TMenuItem(NoteMenu);
    item->SetCaption(caption);
    item->OnClick = [this, caption](TObject* Sender) {
      if (std::string(caption) == "Learn Note") LearnNote(Sender);
      else LearnOctave(Sender);
    };
    NoteMenu->Items()->Add(item);
  }
  NoteInput->SetPopupMenu(NoteMenu);
  FinishLoading();
}

inline TStandInControl* TEditorTestForm::AddControl(const std::string& Name, const std::string& Parameter, int Left) {
  auto* c = new TStandInControl(this);
  c->SetName(Name);
  c->SetParent(panMain);
  c->SetBounds(Left, 20, 40, 40);
  c->ParameterName = Parameter;
  BindControlEvents(*c);
  return c;
}

// The fixture over a module class and its editor form class.
template <class TModule, class TEditorForm>
class TEditorFixture : public ::testing::Test {
 protected:
  static constexpr int HostWindow = 0x77;

  void SetUp() override {
    H = &InstallHeadlessBackend();
    InstallEditorServices();
    TStyleManager::SetStyle("Windows");
    Application().ProcessMessages();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Home = FreshHome(std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::create_directories(Home / "Documents");
    Host.Product = "REAPER";
  }
  void TearDown() override {
    Host.CloseAll();
    TStyleManager::SetStyle("Windows");
  }

  void Create() {
    Effect = Host.Create<TModule>();
    ASSERT_NE(Effect, nullptr);
  }
  TModule& Module() { return *static_cast<TModule*>(TVSTModule::FromEffect(Effect)); }
  intptr_t Dispatch(int32_t Opcode, int32_t Index = 0, intptr_t Value = 0, void* Ptr = nullptr, float Opt = 0) {
    return Effect->dispatcher(Effect, Opcode, Index, Value, Ptr, Opt);
  }
  // Opens the editor in the host's window and, with Settle, lets it become active (100 ms).
  TEditorForm& Open(bool Settle = true) {
    if (!Effect) Create();
    EXPECT_EQ(Dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(HostWindow))), 1);
    auto* form = dynamic_cast<TEditorForm*>(Module().EditorForm());
    EXPECT_NE(form, nullptr);
    if (Settle) Wait(100);
    return *form;
  }
  // The host's editor idle every 10 ms for Ms milliseconds of the virtual clock.
  void Wait(uint32_t Ms) {
    for (uint32_t t = 0; t < Ms; t += 10) {
      H->AdvanceTime(10);
      Dispatch(vst::effEditIdle);
    }
  }
  void Idle() { Dispatch(vst::effEditIdle); }
  void SendCC(int CC, int Value) { SendMidi(0xB0, CC, Value); }
  void SendMidi(int Status, int Data1, int Data2) { ::SendMidi(Effect, Status, Data1, Data2); }
  // Queues the choice of an item (by name or caption) in the next menu level that opens; with
  // Before, runs that first while the level is open.
  void PushChoice(const std::string& Item, std::function<void()> Before = nullptr) {
    H->PushModalScript([Item, Before](TForm& F) {
      auto& w = dynamic_cast<TPopupMenuWindow&>(F);
      if (Before) Before();
      for (size_t i = 0; i < w.Viewers().size(); ++i) {
        TMenuItem* item = w.Viewers()[i].Item;
        if (item->Name() == Item || item->Caption() == Item) {
          w.ActivateItem(int(i), false);
          return;
        }
      }
      ADD_FAILURE() << "no menu entry " << Item;
    });
  }
  // Opens the main menu with its button and chooses along Path, one entry per level.
  void Choose(TVSTEditorMenu& Form, const std::vector<std::string>& Path) {
    for (const std::string& item : Path) PushChoice(item);
    H->ClickControl(*Form.btnMenu);
  }
  TVSTParameterDataItem& Parameter(const std::string& Name) { return Module().ParameterData()->Items(Name); }
  TMidiLearn& Learn() { return *Module().MidiLearn(); }
  void SetMonitorPPI(int Ppi) { H->SetMonitors({THeadlessBackend::MakeMonitor(1, Rect(0, 0, 1920, 1080), true, Ppi)}); }

  THeadlessBackend* H = nullptr;
  std::filesystem::path Home;
  TTestHost Host;
  vst::VstEffectRecord* Effect = nullptr;
};

using EditorTest = TEditorFixture<TEditorTestModule, TEditorTestForm>;
