// A plug-in on the module base alone. Besides four ordinary parameters (a switch, a signed
// number, a percentage, a choice) it shows what it observed of its own life cycle as the display
// texts of three read-only parameters, so that a host script can check them:
//   "Life"   the creation steps in order (C create, F preset folder created, R register,
//            I initialized), then ":" and the host name as it was while initializing ("-" = empty);
//   "Host"   the host name after creation;
//   "Power"  suspends, resumes and after-suspend calls, "s2 r3 a2", and "S" while suspended.
// "Hold" raises IsProcessingPreset, as an editor does while it applies a preset. Every block the
// base step lets through writes 0.25 to both outputs; every MIDI event the base step leaves to
// the plug-in is sent back at its offset.

#include <string>

#include "core/bkPluginBrainBase.h"
#include "core/bkPresetStream.h"
#include "core/bkVSTPluginBaseDM.h"
#include "platform/vst/VSTModuleMain.h"

namespace {

class TTestPluginBrain : public TPluginBrainBase {
 public:
  using TPluginBrainBase::TPluginBrainBase;
};

struct TParameterRow {
  const char* Name;
  float Min, Max, Default;
  bool Bool, Percent, PlusSign;
};

constexpr TParameterRow Rows[] = {
    {"Switch", 0, 1, 0, true, false, false},   {"Offset", -12, 12, 0, false, false, true},
    {"Amount", 0, 100, 50, false, true, false}, {"Mode", 0, 2, 1, false, false, false},
    {"Hold", 0, 1, 0, true, false, false},     {"Life", 0, 1, 0, false, false, false},
    {"Host", 0, 1, 0, false, false, false},    {"Power", 0, 1, 0, false, false, false},
};
constexpr int HoldIndex = 4;

class TTestPlugin : public TVSTPluginBase {
 public:
  TTestPlugin() {
    SetEffectName("TestPlugin");
    SetProductName("TestPlugin");
    SetUniqueID("bkT1");
    SetVersion("2.13");
    SetVersionMajor(2);
    SetVersionMinor(1);
    SetVersionRelease(3);
    SetFlags(vst::effFlagsCanReplacing | vst::effFlagsProgramChunks | vst::effFlagsIsSynth);
    for (const TParameterRow& row : Rows) {
      TVSTParameterProperty& p = AddParameterProperty(row.Name);
      p.Min = row.Min;
      p.Max = row.Max;
      BindParameterEvents(p);
    }
  }

  void VSTModuleCreate() override {
    FLife += "C";
    TVSTPluginBase::VSTModuleCreate();
    CreatePluginBrain<TTestPluginBrain>();
  }
  void PresetFolderCreated() override { FLife += "F"; }
  void RegisterParameters() override {
    FLife += "R";
    for (const TParameterRow& row : Rows) {
      TVSTParameterDataItem& item =
          ParameterData()->Add(row.Name, true, row.Default, false, row.Bool, row.Percent, row.PlusSign);
      if (std::string(row.Name) == "Mode")
        for (const char* text : {"Alpha", "Beta", "Gamma"}) item.Choices().Add(text, item.Choices().Count());
    }
  }
  void AfterInitialize() override { FLife += "I:" + (HostName().empty() ? std::string("-") : HostName()); }
  // The plug-in's section of the preset stream: every parameter value in index order.
  void WritePresetParameters(TWriter& Writer) override {
    for (int i = 0; i < ParameterData()->Count(); ++i) Writer.WriteFloat(ParameterData()->Items(i).Value());
  }
  void ReadPresetParameters(TReader& Reader, const std::string&) override {
    for (int i = 0; i < ParameterData()->Count(); ++i) ParameterData()->Items(i).SetValue(float(Reader.ReadFloat()));
  }
  void VSTModuleSuspend() override {
    ++FSuspends;
    TVSTPluginBase::VSTModuleSuspend();
  }
  void VSTModuleResume() override {
    ++FResumes;
    TVSTPluginBase::VSTModuleResume();
  }
  void AfterSuspend() override { ++FAfterSuspends; }
  void ParameterValueModified(int Index, float Value) override {
    if (Index == HoldIndex) SetIsProcessingPreset(Value >= 0.5f);
  }
  std::string GetParameterDisplayValue(const std::string& Name, TParameterDisplayType Type) override {
    if (Name == "Life") return FLife;
    if (Name == "Host") return HostName();
    if (Name == "Power")
      return "s" + std::to_string(FSuspends) + " r" + std::to_string(FResumes) + " a" + std::to_string(FAfterSuspends) +
             (Suspended ? " S" : "");
    return TVSTPluginBase::GetParameterDisplayValue(Name, Type);
  }
  void VSTModuleProcess32Replacing(const float* const* Inputs, float* const* Outputs, uint32_t Frames) override {
    TVSTPluginBase::VSTModuleProcess32Replacing(Inputs, Outputs, Frames);
    if (ExitProcess32Replacing) return;
    for (int c = 0; c < 2; ++c)
      for (uint32_t i = 0; i < Frames; ++i) Outputs[c][i] = 0.25f;
  }
  void VSTModuleProcessMidi(const vst::VstMidiEvent& Event) override {
    TVSTPluginBase::VSTModuleProcessMidi(Event);
    if (ExitProcessMidi) return;
    const int status = uint8_t(Event.midiData[0]);
    const int channel = status & 0x0F, d1 = Event.midiData[1] & 0x7F, d2 = Event.midiData[2] & 0x7F;
    switch (status & 0xF0) {
      case 0x90: MidiNoteOn(channel, d1, d2, Event.deltaFrames); break;
      case 0x80: MidiNoteOff(channel, d1, d2, Event.deltaFrames); break;
      case 0xB0: MidiCC(channel, d1, d2, Event.deltaFrames); break;
      default: break;
    }
  }

 private:
  std::string FLife;
  int FSuspends = 0, FResumes = 0, FAfterSuspends = 0;
};

}  // namespace

BRISKLOW_VST_ENTRY(TTestPlugin);
