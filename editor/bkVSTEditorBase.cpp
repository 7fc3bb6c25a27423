/*
 * Binds the module's parameters to the controls of an editor form, in both directions, with the
 * parameter's name as the key. A user's change goes through ControlChanged: the control's value is
 * read, stored in the parameter and reported, inside an edit gesture the host can follow. The
 * other way, ControlSetValue takes the stored value and shows it in the control found by name. The
 * status of the module's MIDI learn decides whether a press on a control edits it, picks it for
 * learning or ends the mode. Showing the form starts a short timer that activates the editor and
 * then a second one that follows the monitor's density.
 */
#include "editor/bkVSTEditorBase.h"

#include "controls/bkSkinColors.h"
#include "controls/bkVSTEditControlInterface.h"
#include "core/bkCommon.h"
#include "core/bkMidiCC.h"
#include "core/bkMidiCommon.h"
#include "core/bkMidiLearn.h"
#include "editor/bkInputDlgNumeric.h"
#include "editor/bkMonitorPPI.h"
#include "editor/bkMsgBox.h"
#include "platform/os/ScopeExit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Styles.h"

// Builds just the frame common to the editors. A derived editor's controls do not exist while this
// constructor runs, so binding them waits for Loaded.
TVSTEditorBase::TVSTEditorBase(TVSTPluginBase& AVSTPlugin)
    : TBaseForm(nullptr), FVSTPlugin(AVSTPlugin), FEditGestures(AVSTPlugin, this) {
  SetName("VSTEditorBase");
  SetBorderStyle(bsNone);
  SetClientWidth(531);
  SetClientHeight(396);
  Font().SetStyle(fsBold);
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };

  panMain = new TbkPanel(this);
  panMain->SetName("panMain");
  panMain->SetParent(this);
  panMain->SetAlign(alClient);
  panMain->SetAlignWithMargins(true);
  panMain->SetMargins(0, 3, 0, 0);
  panMain->SetBorderWidth(1);
  panMain->SetBorderColor(clWhite);
  panMain->SetBorderColorDark(clBlack);
  panMain->SetBorderColorLight(clGray);
  panMain->Font().SetName("Segoe UI");
  panMain->Font().SetHeight(-12);
  panMain->Font().SetStyle(fsBold);
  panMain->OnClick = [this](TObject* Sender) { panMainClick(Sender); };

  // Both timers start disabled: FormShow starts this one, and its tick starts Timer_PPIChange.
  Timer_FormActivated = new TTimer(this);
  Timer_FormActivated->SetName("Timer_FormActivated");
  Timer_FormActivated->SetEnabled(false);
  Timer_FormActivated->SetInterval(100);
  Timer_FormActivated->SetOnTimer([this](TObject* Sender) { Timer_FormActivatedTimer(Sender); });

  Timer_PPIChange = new TTimer(this);
  Timer_PPIChange->SetName("Timer_PPIChange");
  Timer_PPIChange->SetEnabled(false);
  Timer_PPIChange->SetInterval(500);
  Timer_PPIChange->SetOnTimer([this](TObject* Sender) { Timer_PPIChangeTimer(Sender); });
}

// The derived editor's part is already destroyed here, so a virtual method called from FormDestroy
// does not reach an override in it.
TVSTEditorBase::~TVSTEditorBase() { FormDestroy(); }

// ---- The VST layer's view ----

void TVSTEditorBase::ShowInParentWindow(void* ParentWindow) { ShowEmbedded(reinterpret_cast<uintptr_t>(ParentWindow)); }

// Messages are handled first, so that the press is judged by the state they leave behind.
void TVSTEditorBase::Idle() {
  Application().ProcessMessages();
  // A dialog or a menu the press opened ended the press in the editor (its release goes there),
  // but not the user's gesture: that ends with the result.
  FEditGestures.PollPress(CaptureControl() != nullptr || InputBlocked());
}

// Dialogs opened over the editor keep this in their callbacks, as the one of MidiSetCC does, so
// they must not outlast it.
void TVSTEditorBase::Closing() { TForm::CancelModalForms(this); }

// ---- Life cycle ----

void TVSTEditorBase::Loaded() {
  TBaseForm::Loaded();
  FormCreate(this);
}

// InitControls gives the controls their parameter descriptions before FormShow puts the first
// values into them.
void TVSTEditorBase::FormCreate(TObject*) {
  FIsEditorActive = false;
  InitControls();
  // The product's images for the design-time density, matching the design-time size.
  PPIChanged(96);
}

// Without a custom style the form keeps its colour; with one but no skin the style's border colour
// stands in. Activation is left to the timer, so FIsEditorActive is still false when this returns.
void TVSTEditorBase::FormShow(TObject*) {
  if (TStyleManager::IsCustomStyleActive()) {
    const TSkinColors* skin = ActiveSkinColors();
    SetColor(StyleServices().GetStyleColor(skin ? skin->EditorGround : scBorder));
  }
  UpdateValueAllControls();
  Timer_FormActivated->SetEnabled(true);
}

// Runs once per showing: it switches itself off before anything else, so a failing SetFocus can't
// make it repeat. The density timer starts before the focus is tried and therefore runs even when
// the focus is refused.
void TVSTEditorBase::Timer_FormActivatedTimer(TObject*) {
  Timer_FormActivated->SetEnabled(false);
  FIsEditorActive = true;
  Timer_PPIChange->SetEnabled(true);
  try {
    SetFocus();
  } catch (const EInvalidOperation&) {
    // A host that hides its window right away: the editor works on and takes the focus when clicked.
  }
}

// Follows the monitor only while the module's scaling is 0, its automatic setting. The timer is
// off during the rescale so that it can't fire into it, and the scope guard turns it on again even
// after an exception.
void TVSTEditorBase::Timer_PPIChangeTimer(TObject*) {
  if (FVSTPlugin.Scaling() != 0) return;
  const int ppi = GetFormMonitorPPI(this);
  if (ppi == PixelsPerInch()) return;
  Timer_PPIChange->SetEnabled(false);
  const TScopeExit enableTimer([this] { Timer_PPIChange->SetEnabled(true); });
  ScaleToPPI(ppi, PixelsPerInch());
}

// A click on the empty background is the way out of a MIDI learn mode without choosing a control.
void TVSTEditorBase::panMainClick(TObject*) {
  MouseWheelFocus();
  MidiLearnCancel();
}

void TVSTEditorBase::FormClose(TObject*, TCloseAction&) { FVSTPlugin.MidiLearn()->Init(); }

void TVSTEditorBase::FormDestroy() {
  FIsEditorActive = false;
  // A gesture cut short by the closing still ends for the host.
  FEditGestures.EndAll();
  Timer_PPIChange->SetEnabled(false);
  TMidiLearn* learn = FVSTPlugin.MidiLearn();
  if (learn == nullptr) return;
  // CC Teach goes on sending after the window is gone; every other mode ends with it.
  if (learn->Status() != mlsTeachCC) MidiLearnCancel();
  // The learn inputs go with the window: the module must not reach them any more.
  learn->ForgetControls();
}

// ---- Scaling ----

void TVSTEditorBase::ScaleToPPI(int, int) {
  // The arguments are ignored and the target is worked out here: a fixed scaling wins, otherwise
  // the monitor's density goes through DefaultScaling. With a scaling of 144 on a form at 96 the
  // call is ChangeScale(144, 96), half as large again. Where the target equals the present density
  // nothing is touched, which also ends the timer's calls when DefaultScaling maps the monitor to
  // the density in use.
  const int target =
      FVSTPlugin.Scaling() != 0 ? FVSTPlugin.Scaling() : TVSTPluginBase::DefaultScaling(GetFormMonitorPPI(this));
  if (target == PixelsPerInch()) return;
  {
    // The block ends before SizeWindow, so updates are enabled again when the new size is passed
    // on and the window repainted.
    DisableUpdate();
    const TScopeExit enableUpdate([this] { EnableUpdate(); });
    const int oldPPI = PixelsPerInch();
    ChangeScale(target, oldPPI);
    PPIChanged(target);
    SetPixelsPerInch(target);
  }
  FVSTPlugin.SizeWindow(Width(), Height());
  RepaintWindow();
}

// ---- Finding and initialising controls ----

IVSTEditControlInterface* TVSTEditorBase::FindControl(const std::string& ParameterName) const {
  // Searches the components on each call and returns the first whose name matches exactly, letter
  // case included. Null is an ordinary answer: a parameter need not have a control.
  for (TComponent* c : ComponentList())
    if (auto* control = dynamic_cast<IVSTEditControlInterface*>(c))
      if (control->Interface_GetParameterName() == ParameterName) return control;
  return nullptr;
}

// The second value of a control has its own interface and its own parameter name, so one control
// can be found here under one name and in FindControl under another.
IVSTEditControlInterfaceAlt* TVSTEditorBase::FindControlAlt(const std::string& ParameterName) const {
  for (TComponent* c : ComponentList())
    if (auto* control = dynamic_cast<IVSTEditControlInterfaceAlt*>(c))
      if (control->Interface_GetParameterNameAlt() == ParameterName) return control;
  return nullptr;
}

// An empty name means the control is bound to no parameter and has no description to take.
void TVSTEditorBase::InitControls() {
  for (TComponent* c : ComponentList())
    if (auto* control = dynamic_cast<IVSTEditControlInterface*>(c))
      if (const std::string name = control->Interface_GetParameterName(); !name.empty())
        control->Interface_InitControl(FVSTPlugin.ParameterDescription(name));
}

// ---- Control to parameter ----

void TVSTEditorBase::ReportChange(int Index) {
  // A parameter the host knows is sent to it; for one it does not know there is nothing to send,
  // and just the modified state is brought up to date.
  if (FVSTPlugin.ParameterData()->Items(Index).VSTParameter()) FVSTPlugin.UpdateHostParameter(Index);
  else FVSTPlugin.UpdateModified();
}

// The name must be one the parameter data knows, as the index found goes straight to Items.
// BeforeControlChange runs even when nothing changes in the end, while AfterControlChange runs
// only once a new value was stored.
void TVSTEditorBase::ControlChanged(const std::string& ParameterName) {
  BeforeControlChange(ParameterName);
  const int index = FVSTPlugin.ParameterData()->FindByName(ParameterName);
  TVSTParameterDataItem& item = FVSTPlugin.ParameterData()->Items(index);
  float value;
  if (item.Alt()) {
    IVSTEditControlInterfaceAlt* control = FindControlAlt(ParameterName);
    if (!control) return;
    value = control->Interface_GetValueAlt();
  } else {
    IVSTEditControlInterface* control = FindControl(ParameterName);
    if (!control) return;
    value = control->Interface_GetValue();
  }
  // A fraction of a step is no change: the parameter keeps its value exactly.
  if (RoundToInt(item.Value()) == RoundToInt(value)) return;
  // The rounding serves the comparison alone. From 64.4 to 64.6 the rounded values are 64 and 65,
  // so the change counts, and 64.6 itself goes to SetValue. Storing and reporting happen inside
  // Edit, so the host gets the value as part of a gesture.
  FEditGestures.Edit(index, [&] {
    item.SetValue(value);
    ReportChange(index);
  });
  ShowParameterValue(ParameterName);
  AfterControlChange(ParameterName);
}

// Here the parameter leads and the control follows, the reverse of ControlChanged. There is no
// comparison with the old value, so a parameter already at its default is reported too.
void TVSTEditorBase::SetDefaultValue(const std::string& ParameterName) {
  const int index = FVSTPlugin.ParameterData()->FindByName(ParameterName);
  FEditGestures.Edit(index, [&] {
    FVSTPlugin.ParameterData()->Items(index).Init(false);
    ControlSetValue(ParameterName);
    ReportChange(index);
  });
  ShowParameterValue(ParameterName);
}

// ---- Parameter to control ----

void TVSTEditorBase::ControlSetValue(int ParameterIndex) {
  // The kind of the parameter decides which interface is searched. AfterControlSetValue is called
  // even when no control was found, so a hook can show the value in some other way.
  const TVSTParameterDataItem& item = FVSTPlugin.ParameterData()->Items(ParameterIndex);
  if (item.Alt()) {
    if (IVSTEditControlInterfaceAlt* control = FindControlAlt(item.Name())) control->Interface_SetValueAlt(item.Value());
  } else if (IVSTEditControlInterface* control = FindControl(item.Name())) {
    control->Interface_SetValue(item.Value());
  }
  AfterControlSetValue(item.Name());
}

void TVSTEditorBase::ControlSetValue(const std::string& ParameterName) {
  ControlSetValue(FVSTPlugin.ParameterData()->FindByName(ParameterName));
}

void TVSTEditorBase::UpdateValueAllControls() {
  // A copy: a value shown may not create components, but a product's hook might.
  const std::vector<TComponent*> components = ComponentList();
  for (TComponent* c : components) {
    if (auto* control = dynamic_cast<IVSTEditControlInterface*>(c)) {
      const std::string name = control->Interface_GetParameterName();
      // An unbound control is done with: its second value is not looked at either.
      if (name.empty()) continue;
      ControlSetValue(name);
    }
    // Not an alternative to the test above: a control with both interfaces gets its second value
    // here, under its second name.
    if (auto* control = dynamic_cast<IVSTEditControlInterfaceAlt*>(c)) {
      const std::string name = control->Interface_GetParameterNameAlt();
      if (!name.empty()) ControlSetValue(name);
    }
  }
}

// ---- The handlers the controls are bound to ----

void TVSTEditorBase::EventChange(TObject*, const std::string& ParameterName) { ControlChanged(ParameterName); }

void TVSTEditorBase::EventDefaultValue(TObject*, const std::string& ParameterName) { SetDefaultValue(ParameterName); }

void TVSTEditorBase::EventBeforeMouseDown(TObject*, TMouseButton, TShiftState Shift, int, int,
                                          const std::string& ParameterName, bool& Continue) {
  Continue = DoBeforeMouseDown(ParameterName, Shift);
}

void TVSTEditorBase::EventBeforeMouseWheel(TObject*, TShiftState Shift, int, TPoint, const std::string& ParameterName,
                                           bool& Continue) {
  Continue = DoBeforeMouseWheel(ParameterName, Shift);
}

void TVSTEditorBase::EventGetTextKnob(TObject*, const std::string& ParameterName, float Value, std::string& Text) {
  Text = GetTextKnob(ParameterName, Value);
}

// The group depends on the controller number alone; the parameter's name plays no part.
void TVSTEditorBase::EventGetPopupGroupMidi(TObject*, const std::string&, int Value, std::string& GroupCaption) {
  GroupCaption = CCGroupText(Value);
}

// The value passed in is not used: the text is the module's own for that parameter, so it shows
// what is stored there.
std::string TVSTEditorBase::GetTextKnob(const std::string& ParameterName, float) {
  return FVSTPlugin.GetParameterDisplayValue(ParameterName, pdtControl);
}

// ---- MIDI learn ----

void TVSTEditorBase::MidiLearnCancel() {
  // Also called when no mode is on, where it just resets the learn state again and clears the
  // system text of the info panel.
  FVSTPlugin.MidiLearn()->Init();
  UpdateInfoPanel("", iptSystem);
}

bool TVSTEditorBase::DoBeforeMouseDown(const std::string& ParameterName, TShiftState Shift) {
  // The result becomes the event's Continue, so a press spent on MIDI learn does not also edit the
  // control. With no mode on, a button other than the left gives false and starts no gesture.
  switch (FVSTPlugin.MidiLearn()->Status()) {
    case mlsNone: {
      if (!Shift.Has(ssLeft)) return false;
      // The press is the user's gesture from here to its release; the value it sends belongs to it.
      FEditGestures.BeginPress(FVSTPlugin.ParameterData()->FindByName(ParameterName));
      // The unchanged value is sent at once, and after BeginPress, so that it falls inside the
      // gesture.
      FVSTPlugin.UpdateHostParameter(ParameterName);
      ShowParameterValue(ParameterName);
      return true;
    }
    case mlsLearnCC:
      MidiLearnSetParameter(ParameterName);
      return false;
    case mlsSetCC:
      MidiSetCC(ParameterName);
      return false;
    // In the remaining modes, such as learning a note, a press on a parameter's control ends the
    // mode.
    default:
      MidiLearnCancel();
      return false;
  }
}

// While a learn mode is on the wheel is refused and the mode goes on, unlike a press, which can
// end it.
bool TVSTEditorBase::DoBeforeMouseWheel(const std::string& ParameterName, TShiftState) {
  if (FVSTPlugin.MidiLearn()->Status() != mlsNone) return false;
  // A control of a second value only turns that one, which joins the burst when it changes.
  if (!ParameterName.empty()) FEditGestures.Wheel(FVSTPlugin.ParameterData()->FindByName(ParameterName));
  return true;
}

void TVSTEditorBase::MidiLearnSetParameter(const std::string& ParameterName) {
  FVSTPlugin.MidiLearn()->SetLearnParameter(ParameterName);
  UpdateInfoPanel("MIDI Learn: " + ParameterName + " - Move MIDI controller", iptSystem);
}

// Offers the controller the parameter already has, or 1 when it has none, and accepts 0 to 127.
void TVSTEditorBase::MidiSetCC(const std::string& ParameterName) {
  const int index = FVSTPlugin.ParameterData()->FindByName(ParameterName);
  float value = 1;
  {
    // The lock lasts for this block alone. The number is copied out and the list released before
    // the dialog opens, as the dialog may stand for as long as the user likes.
    TMidiCCList& list = *FVSTPlugin.MidiCCList();
    TMidiCCList::TGuard guard = list.Lock();
    const int i = list.Find(index);
    if (i != -1) value = float(list.Items(i)->CC());
  }
  // Returns while the dialog is still open, so the callback takes the index and the name by value.
  InputNumberDialog(this, "MIDI Set CC: " + ParameterName, "CC# (0-127)", value, 0, 0, 127,
                    [this, index, ParameterName](bool Confirmed, float CC) {
                      if (Confirmed) {
                        FVSTPlugin.MidiCCList()->Add(index, ParameterName, RoundToInt(CC));
                        FVSTPlugin.UpdateModified();
                      }
                      // Must come before the text below: it clears the info panel and would wipe
                      // out the message. It runs for a cancelled dialog too, so the mode ends
                      // either way.
                      MidiLearnCancel();
                      UpdateInfoPanel(ParameterName + " = CC# " + IntToStrSigned(RoundToInt(CC), false),
                                      iptSystemShort);
                    });
}

namespace {

// The input whose popup menu owns the item Sender: the component that menu was opened for.
IMidiLearnControl* LearnControlOf(TObject* Sender) {
  // Climbs from owner to owner, and the first popup menu met decides. The answer is null when
  // there is none, or when the menu was opened for a component that can't learn.
  for (auto* c = dynamic_cast<TComponent*>(Sender); c; c = c->Owner())
    if (auto* menu = dynamic_cast<TPopupMenu*>(c)) return dynamic_cast<IMidiLearnControl*>(menu->PopupComponent());
  return nullptr;
}

}  // namespace

void TVSTEditorBase::LearnNote(TObject* Sender) {
  TMidiLearn& learn = *FVSTPlugin.MidiLearn();
  // The control is set before the status, so the mode does not begin with the control of an
  // earlier learn.
  learn.SetControl(LearnControlOf(Sender));
  learn.SetStatus(mlsNote);
  UpdateInfoPanel("Learn Note: Press key on your MIDI keyboard", iptSystem);
}

// Takes the same path as LearnNote; the status tells the two apart later.
void TVSTEditorBase::LearnOctave(TObject* Sender) {
  TMidiLearn& learn = *FVSTPlugin.MidiLearn();
  learn.SetControl(LearnControlOf(Sender));
  learn.SetStatus(mlsOctave);
  UpdateInfoPanel("Learn Octave: Press key on your MIDI keyboard", iptSystem);
}

// Delivers the key that LearnNote or LearnOctave asked for: channel and note go to the chosen
// control through the learn object, and the empty text takes the prompt away.
void TVSTEditorBase::MidiLearnNote(int Channel, int NoteNo) {
  TMidiLearn& learn = *FVSTPlugin.MidiLearn();
  learn.SetControlChannelValue(Channel);
  learn.SetControlValue(NoteNo);
  UpdateInfoPanel("", iptSystem);
}

// ---- About ----

std::string TVSTEditorBase::AboutText() const {
  // The lines are parted by two carriage returns, as the message box breaks them.
  return FVSTPlugin.ProductName() + " " + FVSTPlugin.Version() + "\r\r" + ModuleDateStr() + "\r\r" + "\xC2\xA9 " +
         ModuleYearStr() + " " + FVSTPlugin.VendorName();
}

// No callback is given, as nothing depends on the answer; the call returns while the box is still
// open.
void TVSTEditorBase::About() { ShowMsgBox(this, AboutText(), "About", MB_OK); }
