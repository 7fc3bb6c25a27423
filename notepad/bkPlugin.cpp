#include "notepad/bkPlugin.h"

#include <algorithm>
#include <exception>

#include "core/bkUserInterface.h"
#include "notepad/bkEditor.h"
#include "notepad/bkNotesPayload.h"

TPluginBrain::TPluginBrain(TVSTPluginBase* aVSTPlugin) : TPluginBrainBase(aVSTPlugin) {
  // The notepad's revision of the brain drops the host's loop at a transport start.
  SetClearsLoopOnTransportStart(true);
}

TVSTPlugin::TVSTPlugin() {
  SetEffectName("Quillery");
  SetProductName("Quillery");
  SetVendorName("Brisklow");
  SetVersion("1.25");
  // The host is told 3400: the minor number stays 24 although the version text says 25.
  SetVersionMajor(1);
  SetVersionMinor(24);
  SetVersionRelease(0);
  SetUniqueID("bk01");
  SetFlags(vst::effFlagsHasEditor | vst::effFlagsCanReplacing | vst::effFlagsProgramChunks);
  SetPlugCategory(vpcEffect);
  SetCanDos({vcdSendVstEvents, vcdSendVstMidiEvent, vcdReceiveVstMidiEvent, vcd2in2out});
  SetNumInputs(2);
  SetNumOutputs(2);
  SetKeysRequired(true);
  SetSampleRate(44100.0f);
  SetIORatio(1.0f);
  // Set with the description, as a module derived from this one (a test host's) may set its own.
  SetEditorFormClass(EditorFormClassOf<TfrmEditor, TVSTPlugin>());

  // The one parameter only makes the host register a change of the project.
  TVSTParameterProperty& textedit = AddParameterProperty("textedit");
  textedit.ShortLabel = "textedt";
  textedit.Min = 0.0f;
  textedit.Max = 1.0f;
  textedit.CurveFactor = 1.0f;
  textedit.StepFloat = 1.0f;
  textedit.SmallStepFloat = 0.5f;
  textedit.LargeStepFloat = 2.0f;
}

TVSTPlugin::~TVSTPlugin() = default;

void TVSTPlugin::VSTModuleCreate() {
  TVSTPluginBase::VSTModuleCreate();
  SetUrlCheckVersion(std::string(QuilleryWebSite) + "/quillery/checkupdate.php?ver=" + Version());
  SetUserGuideFilename("Quillery User Guide.pdf");
  CreatePluginBrain<TPluginBrain>();
  SetUsePresets(false);
  SetUseStdIniFile(false);
  FConfig = std::make_unique<TConfig>(this);
}

void TVSTPlugin::VSTModuleClose() {
  // The editor reads the preferences and the notes: it goes before they do.
  EditClose();
  std::lock_guard<std::mutex> lock(FNotesGuard);
  FNotes.reset();
  FConfig.reset();
}

// While the editor is open the layer passes the form's own size in, which stands. Before that the
// host learns the size the preferences give, kept within what the editor would use.
void TVSTPlugin::VSTModuleEditGetSize(int16_t& Width, int16_t& Height) {
  if (EditorForm() != nullptr || !FConfig) return;
  Width = int16_t(FConfig->HostWindowWidth());
  Height = int16_t(FConfig->HostWindowHeight());
}

void TVSTPlugin::VSTModuleEditOpen(TVSTEditorForm*& GUI, void* ParentWindow) {
  TVSTPluginBase::VSTModuleEditOpen(GUI, ParentWindow);
  FConfig->Load();
}

float TVSTPlugin::VSTModuleGetChunkParameter(int) { return 0.0f; }

namespace {

// Copies both channels through a small buffer, so that any way the host shares buffers between
// inputs and outputs (the same buffer, or input 1 as output 0) still gives bit-exact copies. An
// input the host left out gives silence on its output, never what the buffer held before.
template <typename T>
void CopyStereo(const T* const* Inputs, T* const* Outputs, uint32_t SampleFrames) {
  if (!Outputs) return;
  const T* const in[2] = {Inputs ? Inputs[0] : nullptr, Inputs ? Inputs[1] : nullptr};
  constexpr uint32_t kChunk = 64;
  T buffer[2][kChunk];
  for (uint32_t start = 0; start < SampleFrames; start += kChunk) {
    const uint32_t n = std::min(kChunk, SampleFrames - start);
    for (int c = 0; c < 2; ++c)
      if (in[c])
        std::copy_n(in[c] + start, n, buffer[c]);
      else
        std::fill_n(buffer[c], n, T(0));
    for (int c = 0; c < 2; ++c)
      if (Outputs[c]) std::copy_n(buffer[c], n, Outputs[c] + start);
  }
}

}  // namespace

void TVSTPlugin::VSTModuleProcess32Replacing(const float* const* Inputs, float* const* Outputs,
                                             uint32_t SampleFrames) {
  CopyStereo(Inputs, Outputs, SampleFrames);
}

void TVSTPlugin::VSTModuleProcess64Replacing(const double* const* Inputs, double* const* Outputs,
                                             uint32_t SampleFrames) {
  CopyStereo(Inputs, Outputs, SampleFrames);
}

void TVSTPlugin::VSTModuleProcessMidi(const vst::VstMidiEvent& MidiEvent) {
  const uint8_t status = uint8_t(MidiEvent.midiData[0]);
  const int channel = status & 0x0F;
  const int data1 = MidiEvent.midiData[1] & 0x7F;
  const int data2 = MidiEvent.midiData[2] & 0x7F;
  const int offset = MidiEvent.deltaFrames;
  switch (status >> 4) {
    case 0x9:
      if (data2 > 0)
        MidiNoteOn(channel, data1, data2, offset);
      else
        MidiNoteOff(channel, data1, data2, offset);
      break;
    case 0x8: MidiNoteOff(channel, data1, data2, offset); break;
    case 0xB: MidiCC(channel, data1, data2, offset); break;
    case 0xA: MidiPolyAftertouch(channel, data1, data2, offset); break;
    case 0xC: MidiProgramChange(channel, data1, offset); break;
    case 0xD: MidiChannelAftertouch(channel, data1, offset); break;
    case 0xE: MidiPitchBend2(channel, data1, data2, offset); break;
    default: break;  // system messages are not passed on
  }
}

// The host gets program 0's chunk exactly as the notes last wrote it.
void TVSTPlugin::VSTPluginBasePrograms0StoreChunk(int, bool) {}

// The VST layer has stored the host's bytes as the chunk, which moved its revision on in the same
// step (so no editor write from an older copy lands from then on), and raised EditorNeedUpdate. The
// notes are decoded here, on the host's call, so that an editor opening on them takes them as they
// are. An open editor is told at its next idle (UpdateValueAllControls), so it shows the host's
// notes instead of keeping its older copy.
void TVSTPlugin::VSTPluginBasePrograms0LoadChunk(int, bool) {
  uint64_t generation = 0;
  SharedNotes(generation);
  HandOff().SetValueControlAll();
}

// Unlike the base's, it never frees auxiliary forms: the notepad has none.
void TVSTPlugin::ApplySkin() {
  auto report = [](const std::string& Detail) {
    UserInterface().ShowApplicationMessage("Load Skin", ErrorMessageText("Error loading skin.", Detail),
                                           MB_ICONWARNING);
  };
  try {
    UserInterface().ApplyStyle("Vudaro");
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("");
  }
}

// The writer keeps its own copy of what it wrote: the decoded notes of an older revision are
// dropped (not kept beside the new chunk), and decoded again only when someone asks for them.
void TVSTPlugin::SetNotes(const std::string& Value) {
  std::vector<uint8_t> bytes = NotesChunk(Value);
  {
    std::lock_guard<std::mutex> lock(FNotesGuard);
    CurrentProgramItem().SetChunk(std::move(bytes));
    FNotes.reset();
  }
  UpdateModified();
}

bool TVSTPlugin::TrySetNotes(const std::string& Value, uint64_t& Generation) {
  std::vector<uint8_t> bytes = NotesChunk(Value);
  {
    std::lock_guard<std::mutex> lock(FNotesGuard);
    // Compared and stored in one step with the host's set-chunk, which stores under the same
    // program guard.
    if (!CurrentProgramItem().ReplaceChunk(std::move(bytes), Generation)) return false;
    FNotes.reset();
  }
  UpdateModified();
  return true;
}

std::string TVSTPlugin::GetNotes() {
  uint64_t generation = 0;
  return GetNotes(generation);
}

std::string TVSTPlugin::GetNotes(uint64_t& Generation) { return *SharedNotes(Generation); }

std::shared_ptr<const std::string> TVSTPlugin::SharedNotes(uint64_t& Generation) {
  std::lock_guard<std::mutex> lock(FNotesGuard);
  const std::shared_ptr<const std::vector<uint8_t>> bytes = CurrentProgramItem().SharedChunk(Generation);
  if (!FNotes || FNotesRevision != Generation) {
    FNotes = std::make_shared<const std::string>(bytes ? ReadNotes(*bytes) : std::string());
    FNotesRevision = Generation;
  }
  return FNotes;
}
