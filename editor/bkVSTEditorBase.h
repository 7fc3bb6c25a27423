#pragma once
// The base of every plug-in editor window. The VST layer creates the product's editor form when the
// host opens the editor, embeds it in the host's window, pumps it at every editor idle and frees
// it when the host closes the editor.
//
// Controls are bound to parameters by name alone: each bindable control carries the name of the
// parameter it edits (the control contract), the form's description connects the controls' events
// to the Event... handlers below (BindControlEvents does it in one call), and the editor finds a
// control by walking the components the form owns, in creation order, every time. Once the form is
// loaded, each bound control takes its parameter's description from the module (its range, display
// flags, choices, the caption a toggle was not given): the form states only what is design.
// Everything the editor changes lives in the module; the editor keeps no parameter state of its own.
//
// The editor also keeps the window at the module's Scaling (a fixed density, or the monitor's when
// Auto), tells the module when it is ready for work handed over from the host's threads
// (IsEditorActive, 100 ms after it was shown), gates control input while MIDI learn runs and
// shows the About box.
//
// A product's form builds its description in its constructor, after this one's, and ends it with
// FinishLoading(); FormCreate then runs (the description's OnCreate).

#include <string>

#include "controls/bkCommon.h"
#include "controls/bkPanel.h"
#include "core/BinClipboard.h"
#include "core/bkPluginEditor.h"
#include "core/bkVSTPluginBaseDM.h"
#include "editor/bkBaseForm.h"
#include "editor/bkEditGestures.h"
#include "platform/ui/Timer.h"
#include "platform/vst/VSTEditorForm.h"

class IVSTEditControlInterface;
class IVSTEditControlInterfaceAlt;

class TVSTEditorBase : public TBaseForm, public TVSTEditorForm, public IVSTPluginEditor {
 public:
  explicit TVSTEditorBase(TVSTPluginBase& AVSTPlugin);
  ~TVSTEditorBase() override;

  TbkPanel* panMain = nullptr;
  TTimer* Timer_FormActivated = nullptr;
  TTimer* Timer_PPIChange = nullptr;
  // The preset clipboard carrier; a product with a clipboard format names it.
  TBinClipboard BinClipboardPreset;

  bool IsEditorActive() const override { return FIsEditorActive; }
  TVSTPluginBase& VSTPlugin() const { return FVSTPlugin; }

  // ---- The VST layer's view ----
  int Width() const override { return TForm::Width(); }
  int Height() const override { return TForm::Height(); }
  void ShowInParentWindow(void* ParentWindow) override;
  void Idle() override;
  void Closing() override;

  // ---- Virtual operations, in slot order ----
  // Ignores both arguments: rescales to the module's Scaling (the monitor's step when Auto), then
  // asks the host for the new window size.
  void ScaleToPPI(int NewPPI, int OldPPI) override;
  // Learn state back to idle; clears a prompt.
  virtual void MidiLearnCancel();
  // The MIDI-learn gate of a control press: True only for a left press while learn is idle.
  virtual bool DoBeforeMouseDown(const std::string& ParameterName, TShiftState Shift);
  // True only while MIDI learn is idle.
  virtual bool DoBeforeMouseWheel(const std::string& ParameterName, TShiftState Shift);
  // The text of the parameter's current value (Value is not used).
  virtual std::string GetTextKnob(const std::string& ParameterName, float Value);
  // A control changed its value: taken only when its rounded value differs from the parameter's.
  virtual void ControlChanged(const std::string& ParameterName);
  virtual void AfterControlChange(const std::string& ParameterName) { (void)ParameterName; }
  virtual void BeforeControlChange(const std::string& ParameterName) { (void)ParameterName; }
  virtual void AfterControlSetValue(const std::string& ParameterName) { (void)ParameterName; }
  virtual void ShowParameterValue(const std::string& ParameterName) { (void)ParameterName; }
  virtual void AfterInitPreset() {}
  // The controller number that MIDI CC Teach sends.
  virtual int GetTeachCC() { return 1; }
  // Sender is an item of the popup menu of the input that receives the note (or octave).
  virtual void LearnNote(TObject* Sender);
  virtual void LearnOctave(TObject* Sender);
  // The window is about to take NewPPI (PixelsPerInch still holds the old value).
  virtual void PPIChanged(int NewPPI) { (void)NewPPI; }
  void MidiLearnNote(int Channel, int NoteNo) override;
  void UpdateValueAllControls() override;
  void UpdateInfoPanel(const std::string& Text, TInfoPanelType InfoPanelType) override {
    (void)Text;
    (void)InfoPanelType;
  }

  // ---- Parameter to control, without the control's OnChange ----
  void ControlSetValue(int ParameterIndex) override;
  void ControlSetValue(const std::string& ParameterName);

  // ---- MIDI learn ----
  // The clicked control's parameter becomes the CC learn target.
  void MidiLearnSetParameter(const std::string& ParameterName);
  // The CC dialog for a parameter, then back to idle with the parameter's CC shown.
  void MidiSetCC(const std::string& ParameterName);

  void About();
  void MouseWheelFocus() override { TBaseForm::MouseWheelFocus(); }

  // ---- Handlers the controls' events are bound to ----
  void EventChange(TObject* Sender, const std::string& ParameterName);
  void EventDefaultValue(TObject* Sender, const std::string& ParameterName);
  void EventBeforeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                            const std::string& ParameterName, bool& Continue);
  void EventBeforeMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos,
                             const std::string& ParameterName, bool& Continue);
  void EventGetTextKnob(TObject* Sender, const std::string& ParameterName, float Value, std::string& Text);
  void EventGetPopupGroupMidi(TObject* Sender, const std::string& ParameterName, int Value, std::string& GroupCaption);

  // Connects the standard events a control kind lists in its BoundEvents (of OnChange,
  // OnDefaultValue, OnBeforeMouseDown, OnBeforeMouseWheel) to the handlers above, as a
  // form description binds them by name. Product-specific events (a knob's OnGetText, a popup group)
  // are bound by the product.
  template <class TControlType>
  void BindControlEvents(TControlType& Control);

  // ---- Form handlers ----
  virtual void FormCreate(TObject* Sender);
  virtual void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Timer_FormActivatedTimer(TObject* Sender);
  void Timer_PPIChangeTimer(TObject* Sender);
  void panMainClick(TObject* Sender);

  // The text of the About box: the product and its version, the library's date, the maker.
  std::string AboutText() const;

 protected:
  void Loaded() override;

 private:
  // The first owned component, in creation order, whose contract carries the name; null when none.
  IVSTEditControlInterface* FindControl(const std::string& ParameterName) const;
  IVSTEditControlInterfaceAlt* FindControlAlt(const std::string& ParameterName) const;
  // Hands every bound control its parameter's description (the module's), once the form is loaded.
  void InitControls();
  // The reset gesture: the parameter back to its default, shown and sent on.
  void SetDefaultValue(const std::string& ParameterName);
  // A changed value goes to the host as automation (host parameters) or marks the project modified.
  void ReportChange(int Index);
  void FormDestroy();

  TVSTPluginBase& FVSTPlugin;
  bool FIsEditorActive = false;
  TEditGestures FEditGestures;
};

template <class TControlType>
void TVSTEditorBase::BindControlEvents(TControlType& Control) {
  // The control kind lists its standard events (a kind without BoundEvents does not compile here),
  // and the list must name exactly the events the kind declares: an event misnamed or left out on
  // either side stops the build instead of leaving a handler silently unbound.
  constexpr unsigned events = TControlType::BoundEvents;
  static_assert(((events & beChange) != 0) == requires { Control.OnChange = nullptr; },
                "BoundEvents and the control's OnChange disagree");
  static_assert(((events & beDefaultValue) != 0) == requires { Control.OnDefaultValue = nullptr; },
                "BoundEvents and the control's OnDefaultValue disagree");
  static_assert(((events & beBeforeMouseDown) != 0) == requires { Control.OnBeforeMouseDown = nullptr; },
                "BoundEvents and the control's OnBeforeMouseDown disagree");
  static_assert(((events & beBeforeMouseWheel) != 0) == requires { Control.OnBeforeMouseWheel = nullptr; },
                "BoundEvents and the control's OnBeforeMouseWheel disagree");
  if constexpr ((events & beChange) != 0)
    Control.OnChange = [this](TObject* Sender, const std::string& ParameterName) { EventChange(Sender, ParameterName); };
  if constexpr ((events & beDefaultValue) != 0)
    Control.OnDefaultValue = [this](TObject* Sender, const std::string& ParameterName) {
      EventDefaultValue(Sender, ParameterName);
    };
  if constexpr ((events & beBeforeMouseDown) != 0)
    Control.OnBeforeMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                                       const std::string& ParameterName, bool& Continue) {
      EventBeforeMouseDown(Sender, Button, Shift, X, Y, ParameterName, Continue);
    };
  if constexpr ((events & beBeforeMouseWheel) != 0)
    Control.OnBeforeMouseWheel = [this](TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos,
                                        const std::string& ParameterName, bool& Continue) {
      EventBeforeMouseWheel(Sender, Shift, WheelDelta, MousePos, ParameterName, Continue);
    };
}
