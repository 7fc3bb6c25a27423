#include "core/bkVSTPluginBaseDM.h"

#include <algorithm>

#include "core/bkCommon.h"
#include "core/bkMidiCC.h"
#include "core/bkMidiLearn.h"
#include "core/bkRandom.h"
#include "core/bkUserInterface.h"
#include "platform/os/AsciiText.h"
#include "platform/os/FileSystem.h"

namespace {

constexpr intptr_t WheelCode = vst::FourCC('W', 'h', 'e', 'e');

}  // namespace

// ---- Construction: the base's design-time description ----

TVSTPluginBase::TVSTPluginBase() : FHandOff(std::make_unique<TEditorHandOff>()) {
  // Every new module draws a fresh sequence; no seed is kept.
  RandomizeFromClock();
  SetFlags(vst::effFlagsHasEditor | vst::effFlagsCanReplacing | vst::effFlagsProgramChunks | vst::effFlagsIsSynth);
  SetVersion("1.0");
  SetVersionMajor(1);
  SetVersionMinor(0);
  SetVersionRelease(0);
  SetEffectName("My Plugin");
  SetProductName("My Product");
  SetVendorName("Brisklow");
  SetPlugCategory(vpcSynth);
  SetCanDos({vcdSendVstEvents, vcdSendVstMidiEvent, vcdReceiveVstMidiEvent, vcd2in2out});
  SetSampleRate(44100.0f);
  SetNumInputs(0);
  SetUniqueID(std::string("bkX\0", 4));
  TVSTProgram& program = AddProgram("Default");
  program.OnLoadChunk = [this](int Index, bool isPreset) { VSTPluginBasePrograms0LoadChunk(Index, isPreset); };
  program.OnStoreChunk = [this](int Index, bool isPreset) { VSTPluginBasePrograms0StoreChunk(Index, isPreset); };
}

TVSTPluginBase::~TVSTPluginBase() = default;

// ---- Life cycle ----

void TVSTPluginBase::VSTModuleCreate() {
  FMidiCCList = std::make_unique<TMidiCCList>();
  FParameterData = std::make_unique<TVSTParameterData>(this);
  FDocFolder = GetDocFolder(ProductName());
  ForceDirectories(FDocFolder);
  FPresetFolder = FDocFolder + "Presets/";
  FSettingsFile = FDocFolder + "Settings.ini";
  FLowestOctave = -2;
  FMidiLearn = std::make_unique<TMidiLearn>();
  BindMidiLearnNames();
  FScaling = 0;
  FSkin = 0;
  FUsePresetCompression = false;
  FUseStdIniFile = true;
  FUsePresets = true;
  Suspended = false;
  ExitProcess32Replacing = false;
  ExitProcessMidi = false;
  FHandOff->Clear();
}

void TVSTPluginBase::AfterConstruction() {
  // Before anything here can show a message: a box without a caption shows the product's name.
  UserInterface().SetApplicationTitle(ProductName());
  // A create handler that failed half-way still leaves a module the host can drive.
  if (!FMidiCCList) FMidiCCList = std::make_unique<TMidiCCList>();
  if (!FParameterData) FParameterData = std::make_unique<TVSTParameterData>(this);
  if (!FMidiLearn) FMidiLearn = std::make_unique<TMidiLearn>();
  BindMidiLearnNames();

  if (FUsePresets && !FPresetFolder.empty() && !IsExistingFolder(FPresetFolder) && ForceDirectories(FPresetFolder))
    PresetFolderCreated();
  RegisterParameters();
  Initialize();
}

void TVSTPluginBase::BindMidiLearnNames() {
  // The names are looked up on the editor's side only: the audio thread learns and drives by index.
  FMidiLearn->SetParameterIndexes([this](const std::string& Name) { return FParameterData->FindByName(Name); });
  FMidiCCList->SetParameterNames([this](int Index) { return FParameterData->Items(Index).Name(); });
}

void TVSTPluginBase::SetAudioMaster(vst::VstHostCallback Value) {
  TVSTModule::SetAudioMaster(Value);
  FHostName = LowerCaseAscii(HostProduct());
}

void TVSTPluginBase::VSTModuleDestroy() {
  FMidiCCList.reset();
  FMidiLearn.reset();
  FParameterData.reset();
  FPluginBrain.reset();
  // The hand-off stays until the object goes: a late host thread may still leave work in it.
  FreePropertyForms();
}

void TVSTPluginBase::VSTModuleSampleRateChange(float SampleRate) {
  if (FPluginBrain) FPluginBrain->SetSampleRate(SampleRate);
}

void TVSTPluginBase::VSTModuleSuspend() {
  Suspended = true;
  if (FPluginBrain) FPluginBrain->Suspend();
  AfterSuspend();
}

void TVSTPluginBase::VSTModuleResume() {
  Suspended = false;
  if (FPluginBrain) FPluginBrain->Resume();
}

void TVSTPluginBase::VSTModuleEditGetSize(int16_t& Width, int16_t& Height) {
  if (TVSTEditorForm* form = EditorForm()) {
    Width = static_cast<int16_t>(form->Width());
    Height = static_cast<int16_t>(form->Height());
  }
}

bool TVSTPluginBase::EditOpen(void* ParentWindow) {
  const TNoticeHold Hold(UserInterface());
  ReadSettings();
  ApplySkin();
  return TVSTModule::EditOpen(ParentWindow);
}

void TVSTPluginBase::VSTModuleEditOpen(TVSTEditorForm*& GUI, void* ParentWindow) {
  (void)GUI;
  (void)ParentWindow;
  // A new editor reads every value when it is shown; what was queued for an earlier one is stale.
  FHandOff->Clear();
  SetEditorNeedUpdate(false);
}

void TVSTPluginBase::VSTModuleEditIdle() {
  IVSTPluginEditor* editor = Editor();
  if (editor == nullptr || !editor->IsEditorActive()) {
    // The work stays for the editor once it is active; so must the flag that brings the idle here.
    SetEditorNeedUpdate(true);
    return;
  }
  FHandOff->Take(FIdleWork);
  if (FIdleWork.UpdateAll) editor->UpdateValueAllControls();
  for (int index : FIdleWork.Indexes) editor->ControlSetValue(index);
  if (FIdleWork.LearnedParameter >= 0 && FIdleWork.LearnedParameter < FParameterData->Count())
    editor->UpdateInfoPanel(FParameterData->Items(FIdleWork.LearnedParameter).Name() + " = CC# " +
                                IntToStrSigned(FIdleWork.LearnedCC, false),
                            iptSystemShort);
  if (FIdleWork.PresetNameChanged) editor->UpdatePresetName();
  if (FMidiCCList) FMidiCCList->Collect();
  if (FMidiLearn) {
    FMidiLearn->ApplyHighlight();
    // The note is taken out of its slot and written into the inputs here; a note the audio thread
    // learns meanwhile waits for the next idle.
    int channel = 0, note = -1;
    if (FMidiLearn->TakeNote(channel, note)) {
      editor->MidiLearnNote(channel, note);
      FMidiLearn->FinishNote();
    }
  }
}

void TVSTPluginBase::VSTModuleProcess32Replacing(const float* const* Inputs, float* const* Outputs,
                                                 uint32_t SampleFrames) {
  (void)Inputs;
  ExitProcess32Replacing = false;
  if (FHandOff->TurnDueCCTimeIntoRefresh(CCClock())) SetEditorNeedUpdate(true);
  SendTeachCC();
  if (Outputs != nullptr)
    for (int32_t c = 0; c < 2 && c < NumOutputs(); ++c)
      if (Outputs[c] != nullptr) std::fill(Outputs[c], Outputs[c] + SampleFrames, 0.0f);
  if (IsProcessingPreset()) ExitProcess32Replacing = true;
}

intptr_t TVSTPluginBase::VSTModuleVendorSpecific(int32_t Index, intptr_t Value, void* Ptr, float Float) {
  (void)Index;
  (void)Ptr;
  (void)Float;
  if (Value == WheelCode && EditorIsActive()) Editor()->MouseWheelFocus();
  return 0;
}

bool TVSTPluginBase::SizeWindow(int Width, int Height) { return TVSTModule::SizeWindow(Width, Height); }

// ---- Editor and host ----

IVSTPluginEditor* TVSTPluginBase::Editor() const { return dynamic_cast<IVSTPluginEditor*>(EditorForm()); }

bool TVSTPluginBase::EditorIsActive() const {
  IVSTPluginEditor* editor = Editor();
  return editor != nullptr && editor->IsEditorActive();
}

void TVSTPluginBase::UpdateModified() {
  if (ParameterPropertyCount() > 0) SetParameterAutomated(0, VSTModuleGetChunkParameter(0));
}

void TVSTPluginBase::UpdateHostParameter(int Index) {
  TVSTParameterDataItem& item = FParameterData->Items(Index);
  if (item.VSTParameter()) SetParameterAutomated(Index, item.Value());
}

void TVSTPluginBase::UpdateHostParameter(const std::string& Parameter) {
  UpdateHostParameter(FParameterData->FindByName(Parameter));
}

std::string TVSTPluginBase::CurrentPresetName() const {
  std::lock_guard<std::mutex> lock(FCurrentPresetNameGuard);
  return FCurrentPresetName;
}

void TVSTPluginBase::SetCurrentPresetName(const std::string& Value) {
  if (!FUsePresets) return;
  {
    std::lock_guard<std::mutex> lock(FCurrentPresetNameGuard);
    if (FCurrentPresetName == Value) return;
    FCurrentPresetName = Value;
  }
  // Host chunk threads set it too: the editor learns of it at its next idle.
  FHandOff->SetPresetNameChanged();
  SetEditorNeedUpdate(true);
}

// ---- Parameters and their host road ----

float TVSTPluginBase::VSTModuleGetChunkParameter(int Index) {
  if (!FParameterData || Index < 0 || Index >= FParameterData->Count()) return 0.0f;
  return FParameterData->Items(Index).Value();
}

void TVSTPluginBase::EventParameterChange(int Index, float& Value) {
  if (!FParameterData || Index < 0 || Index >= FParameterData->Count()) return;
  TVSTParameterDataItem& item = FParameterData->Items(Index);
  const float old = item.Value();
  if (RoundToInt(old) == RoundToInt(Value)) return;
  item.SetValue(Value);
  ParameterChanged(Index, Value, old);
  FHandOff->AddValueControl(Index);
  SetEditorNeedUpdate(true);
}

void TVSTPluginBase::EventCustomParameterDisplay(int Index, std::string& PreDefined) {
  PreDefined = GetParameterDisplayValue(ParameterProperty(Index).DisplayName, pdtHost);
}

void TVSTPluginBase::BindParameterEvents(TVSTParameterProperty& Property) {
  Property.OnParameterChange = [this](int Index, float& Value) { EventParameterChange(Index, Value); };
  Property.OnCustomParameterDisplay = [this](int Index, std::string& PreDefined) {
    EventCustomParameterDisplay(Index, PreDefined);
  };
}

TParameterDescription TVSTPluginBase::ParameterDescription(const std::string& Name) const {
  const TVSTParameterDataItem& item = FParameterData->Items(Name);
  // A parameter without a host property of its own has the range of an undescribed one.
  static const TVSTParameterProperty undescribed;
  const TVSTParameterProperty& property =
      item.Index() < ParameterPropertyCount() ? ParameterProperty(item.Index()) : undescribed;
  return {item.Name(), property.Min, property.Max, item.Percent(), item.PositiveSign(), &item.Choices()};
}

std::string TVSTPluginBase::GetParameterDisplayValue(const std::string& ParameterName,
                                                     TParameterDisplayType ParameterDisplayType) {
  const TVSTParameterDataItem& item = FParameterData->Items(ParameterName);
  if (ParameterDisplayType == pdtInfoPanel) return ParameterName + ": " + item.DisplayValue();
  return item.DisplayValue();
}
