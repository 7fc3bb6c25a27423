#include <array>
#include <chrono>

#include "core/bkCommon.h"
#include "core/bkMidiCC.h"
#include "core/bkMidiLearn.h"
#include "core/bkVSTPluginBaseDM.h"

namespace {

// A controller sweep refreshes every control once it has been still for this long.
constexpr TDateTime kCCRefreshDelay = 100.0 / (24 * 60 * 60 * 1000);

bool IsNoteLearnStatus(TMidiLearnStatus Status) {
  return Status == mlsNote || Status == mlsOctave || Status == mlsCustom1 || Status == mlsCustom2 ||
         Status == mlsCustom3;
}

// Sets the parameter at Index from a controller value 0..127 across its host range.
void DriveParameter(TVSTPluginBase& Module, int Index, int QueueIndex, int Value) {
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
  if (Module.HandOff().AddValueControlOnce(QueueIndex)) {
    Module.HandOff().SetCCTime(TVSTPluginBase::CCClock() + kCCRefreshDelay);
    Module.SetEditorNeedUpdate(true);
  }
}

// Drives every parameter assigned to CC, in list order; false when none is.
bool DriveAssignedParameters(TVSTPluginBase& Module, int CC, int Value) {
  // The matches are collected under the list's guard and applied outside it: a parameter's
  // reaction may take the plug-in's own guards, which the editor may hold while it changes the list.
  struct TTarget {
    int ParameterIndex;
    int QueueIndex;
  };
  std::array<TTarget, 64> targets;
  TMidiCCList& list = *Module.MidiCCList();
  bool driven = false;
  int next = 0;
  for (;;) {
    int count = 0;
    {
      TMidiCCList::TGuard guard = list.Lock();
      const int items = list.Count();
      for (; next < items && count < static_cast<int>(targets.size()); ++next) {
        const TMidiCCItem* item = list.Items(next);
        if (item->CC() == CC)
          targets[count++] = {Module.ParameterData()->FindByName(item->ParameterName()), item->ParameterIndex()};
      }
    }
    if (count == 0) return driven;
    for (int i = 0; i < count; ++i) DriveParameter(Module, targets[i].ParameterIndex, targets[i].QueueIndex, Value);
    driven = true;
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

  TMidiLearn& learn = *MidiLearn();
  {
    // The editor's status changes wait for this event and never land half-way through it.
    TMidiLearn::TGuard guard = learn.Lock();
    const TMidiLearnStatus learnStatus = learn.Status();
    if (kind == 0x90) {
      // Velocity 0 is a note-off: it never completes a note learn.
      if (d2 > 0 && IsNoteLearnStatus(learnStatus)) {
        learn.SetChannel(status & 0x0F);
        learn.SetNoteNo(d1);
        SetEditorNeedUpdate(true);
        ExitProcessMidi = true;
      }
      return;
    }
    if (learnStatus == mlsLearnCC) {
      // Until the user has clicked a control the CC is not the learn's: the plug-in gets it.
      const std::string parameter = learn.LearnParameter();
      if (parameter.empty()) return;
      MidiCCList()->Add(ParameterData()->FindByName(parameter), parameter, d1);
      UpdateModified();
      HandOff().SetInfoPanelText(parameter + " = CC# " + IntToStrSigned(d1, false));
      learn.Init();
      SetEditorNeedUpdate(true);
      ExitProcessMidi = true;
      return;
    }
  }
  if (DriveAssignedParameters(*this, d1, d2)) ExitProcessMidi = true;
}

void TVSTPluginBase::MidiLearnInit() {
  MidiLearn()->Init();
  if (MidiLearn()->HighlightPending()) SetEditorNeedUpdate(true);
}

void TVSTPluginBase::SendTeachCC() {
  TMidiLearn& learn = *MidiLearn();
  TMidiLearn::TGuard guard = learn.Lock();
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
