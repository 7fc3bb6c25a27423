#include <chrono>

#include "core/bkCommon.h"
#include "core/bkMidiCC.h"
#include "core/bkMidiLearn.h"
#include "core/bkVSTPluginBaseDM.h"

namespace {

// A controller sweep refreshes every control once it has been still for this long.
constexpr TDateTime kCCRefreshDelay = 100.0 / (24 * 60 * 60 * 1000);

// Sets the parameter at Index from a controller value 0..127 across its host range.
void DriveParameter(TVSTPluginBase& Module, int Index, int Value) {
  TVSTParameterDataItem& parameter = Module.ParameterData()->Items(Index);
  const TVSTParameterProperty& property = Module.ParameterProperty(Index);
  const float old = parameter.Value();
  const double min = property.Min;
  const double max = property.Max;
  double value;
  if (parameter.AutoCenter() && (Value == 63 || Value == 64))
    value = min + RoundToInt((max - min) / 2);
  else
    value = min + (max - min) * Value / 127;
  parameter.SetValue(static_cast<float>(value));
  Module.ParameterChanged(Index, parameter.Value(), old);
  // A burst of one controller queues its parameter once per idle; each new queueing pushes the
  // full refresh ahead.
  if (Module.HandOff().AddValueControlOnce(Index)) {
    Module.HandOff().SetCCTime(TVSTPluginBase::CCClock() + kCCRefreshDelay);
    Module.SetEditorNeedUpdate(true);
  }
}

}  // namespace

void TVSTPluginBase::VSTModuleProcessMidi(const vst::VstMidiEvent& MidiEvent) {
  ExitProcessMidi = false;
  const int status = static_cast<uint8_t>(MidiEvent.midiData[0]);
  const int kind = status & 0xF0;
  const int d1 = MidiEvent.midiData[1] & 0x7F;
  const int d2 = MidiEvent.midiData[2] & 0x7F;
  if (kind != 0x90 && kind != 0xB0) return;

  // Nothing here waits for the editor: the learn state is read through atomics, the assignments
  // from the table the editor's side publishes, and what is learned is handed over.
  TMidiLearn& learn = *MidiLearn();
  const TMidiLearnStatus learnStatus = learn.Status();
  if (kind == 0x90) {
    // Velocity 0 is a note-off: it never completes a note learn.
    if (d2 > 0 && TMidiLearn::IsNoteLearnStatus(learnStatus)) {
      learn.LearnNote(status & 0x0F, d1);
      SetEditorNeedUpdate(true);
      ExitProcessMidi = true;
    }
    return;
  }
  if (learnStatus == mlsLearnCC) {
    // Until the user has clicked a control the CC is not the learn's: the plug-in gets it. So it
    // does when the editor ended the learn at this very moment, and while no more learned CCs
    // fit (the learn goes on).
    const int parameter = learn.LearnParameterIndex();
    TMidiCCList& list = *MidiCCList();
    if (parameter < 0 || !list.CanLearn() || !learn.FinishCCLearn(parameter)) return;
    list.Learn(parameter, d1);
    UpdateModified();
    HandOff().SetLearnedCC(parameter, d1);
    SetEditorNeedUpdate(true);
    ExitProcessMidi = true;
    return;
  }
  const int parameters = ParameterData()->Count();
  if (MidiCCList()->ForEachAssigned(d1, [&](int Index) {
        if (Index >= 0 && Index < parameters) DriveParameter(*this, Index, d2);
      }))
    ExitProcessMidi = true;
}

void TVSTPluginBase::MidiLearnInit() {
  MidiLearn()->Init();
  if (MidiLearn()->HighlightPending()) SetEditorNeedUpdate(true);
}

void TVSTPluginBase::SendTeachCC() {
  TMidiLearn& learn = *MidiLearn();
  if (learn.Status() != mlsTeachCC) return;
  const int cc = learn.TeachCC();
  // No controller chosen yet: masked, -1 would become 127, a channel-mode message.
  if (cc < 0 || cc > 127) return;
  MidiCC(learn.TeachCCChannel() & 0x0F, cc, learn.TeachCCValue() & 0x7F, 0);
}

TDateTime TVSTPluginBase::CCClock() {
  using TDays = std::chrono::duration<double, std::ratio<24 * 60 * 60>>;
  // Offset by one day, so that no moment of the clock is 0 (which means: no refresh pending).
  return 1.0 + std::chrono::duration_cast<TDays>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
