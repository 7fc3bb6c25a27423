#pragma once
// The plug-in module base: every plug-in module derives from TVSTPluginBase, which sits on the VST
// layer's TVSTModule. It turns the host's calls into the module's behaviour, owns the module's
// collaborators (parameter data, CC list, MIDI learn, transport brain, hand-off), offers the hooks a
// concrete plug-in fills, and leaves work found on host threads for the editor (TEditorHandOff),
// which the editor idle applies on the user-interface thread. Nothing here calls the editor from a
// host's processing, parameter or chunk thread.
//
// A concrete plug-in sets its design-time description in its constructor (after the base's) and
// overrides the handlers it takes over, calling the base's own where its order says so.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/bkEditorHandOff.h"
#include "core/bkParameterDescription.h"
#include "core/bkPluginBrainBase.h"
#include "core/bkPluginEditor.h"
#include "core/bkVSTParameterData.h"
#include "platform/vst/VSTModule.h"

class TMidiCCList;
class TMidiLearn;
class TMemoryStream;
class TMemoryStreamChunk;
class TReader;
class TWriter;
class TIniFile;
class TForm;

// Which text a parameter's display is for.
enum TParameterDisplayType : uint8_t { pdtHost = 0, pdtControl = 1, pdtInfoPanel = 2 };

class TVSTPluginBase : public TVSTModule {
 public:
  TVSTPluginBase();
  ~TVSTPluginBase() override;

  // ---- Life cycle (bkVSTPluginBaseDM.cpp) ----
  // Create handler: CC list, parameter data, data folder, preset and settings paths, MIDI learn,
  // the base's defaults and the hand-off. A plug-in's own create handler calls it in its order.
  void VSTModuleCreate() override;
  // Preset folder (when presets are in use), RegisterParameters, Initialize.
  void AfterConstruction() override;
  // Records the host's product string in lower case as HostName.
  void SetAudioMaster(vst::VstHostCallback Value) override;
  // Frees, in this order, the CC list, MIDI learn, parameter data and brain, then FreePropertyForms
  // (the hand-off stays until the object goes). A plug-in's own destroy handler frees its objects
  // first, then calls this. The VST layer has destroyed the editor before.
  void VSTModuleDestroy() override;
  void VSTModuleSampleRateChange(float SampleRate) override;
  void VSTModuleResume() override;
  void VSTModuleSuspend() override;
  void VSTModuleEditGetSize(int16_t& Width, int16_t& Height) override;
  // Reads the settings and applies the skin before the VST layer creates the editor form.
  bool EditOpen(void* ParentWindow) override;
  // Right after the form exists: drops the work queued for an earlier editor.
  void VSTModuleEditOpen(TVSTEditorForm*& GUI, void* ParentWindow) override;
  // Applies the hand-off to the active editor; keeps it (and EditorNeedUpdate) while none is.
  void VSTModuleEditIdle() override;
  // The base block step: CC refresh time, teach CC, silence, the preset skip flag. A plug-in's block
  // handler calls it first and returns at once when ExitProcess32Replacing is set.
  void VSTModuleProcess32Replacing(const float* const* Inputs, float* const* Outputs, uint32_t SampleFrames) override;
  // "Whee" (mouse wheel) gives the focus to the control under the mouse. Answers 0.
  intptr_t VSTModuleVendorSpecific(int32_t Index, intptr_t Value, void* Ptr, float Float) override;
  bool SizeWindow(int Width, int Height) override;

  // The brain of class TBrain, created with the module as argument, owned by the module.
  template <class TBrain>
  TBrain* CreatePluginBrain();
  // The editor form exists and is active; the editor seen through the core's interface, or nullptr.
  bool EditorIsActive() const;
  IVSTPluginEditor* Editor() const;
  // Sends parameter 0's value to the host as automation, so that the host registers a change.
  void UpdateModified();
  // Sends a host parameter's value to the host as automation (items without VSTParameter: nothing).
  void UpdateHostParameter(int Index);
  void UpdateHostParameter(const std::string& Parameter);
  bool IsHostCubase() const { return HostName() == "cubase vst"; }
  // The host sent no product string (HostName is then "unknown").
  bool HostSentNoProductString() const { return HostName() == "unknown"; }

  // ---- Properties ----
  std::string CurrentPresetName() const;
  // Only with presets in use and a different name; the editor shows it at its next idle.
  void SetCurrentPresetName(const std::string& Value);
  const std::string& DocFolder() const { return FDocFolder; }
  const std::string& HostName() const { return FHostName; }
  bool IsProcessingPreset() const { return FIsProcessingPreset.load(); }
  void SetIsProcessingPreset(bool Value) { FIsProcessingPreset.store(Value); }
  int LowestOctave() const { return FLowestOctave; }
  TMidiCCList* MidiCCList() const { return FMidiCCList.get(); }
  TMidiLearn* MidiLearn() const { return FMidiLearn.get(); }
  TVSTParameterData* ParameterData() const { return FParameterData.get(); }
  TPluginBrainBase* PluginBrain() const { return FPluginBrain.get(); }
  const std::string& PresetFolder() const { return FPresetFolder; }
  const std::string& SettingsFile() const { return FSettingsFile; }
  void SetSettingsFile(const std::string& Value) { FSettingsFile = Value; }
  int Scaling() const { return FScaling; }
  int Skin() const { return FSkin; }
  const std::string& UrlCheckVersion() const { return FUrlCheckVersion; }
  void SetUrlCheckVersion(const std::string& Value) { FUrlCheckVersion = Value; }
  bool UsePresetCompression() const { return FUsePresetCompression; }
  void SetUsePresetCompression(bool Value) { FUsePresetCompression = Value; }
  bool UsePresets() const { return FUsePresets; }
  void SetUsePresets(bool Value) { FUsePresets = Value; }
  bool UseStdIniFile() const { return FUseStdIniFile; }
  void SetUseStdIniFile(bool Value) { FUseStdIniFile = Value; }
  const std::string& UserGuideFilename() const { return FUserGuideFilename; }
  const std::string& UserGuideFilePath() const { return FUserGuideFilePath; }

  // ---- Parameters and their host road (bkVSTPluginBaseDM.cpp) ----
  // The stored value of parameter Index in its own units; 0 for an index outside the parameters.
  float VSTModuleGetChunkParameter(int Index) override;
  // A host change, Value in own units: reacts only when the rounded value changes (then
  // ParameterChanged, the index queued for the editor).
  void EventParameterChange(int Index, float& Value);
  // The host's display text of parameter Index.
  void EventCustomParameterDisplay(int Index, std::string& PreDefined);
  // Binds a parameter property's host events to the two handlers above.
  void BindParameterEvents(TVSTParameterProperty& Property);
  // The description a control bound to the parameter named Name takes: the data item's name and
  // flags, the range of the host property at its index, its choices (the look-up's error for a
  // name the module does not hold).
  TParameterDescription ParameterDescription(const std::string& Name) const;

  // ---- Editor hand-off (DoUpdateValueControlList, DoUpdateValueControlAll, DoUpdateInfoPanelText,
  // CCTime) ----
  TEditorHandOff& HandOff() { return *FHandOff; }

  // ---- Hooks a plug-in overrides (empty unless said) ----
  // Applies the skin chosen by Skin (bkVSTPluginBaseDM_Settings.cpp).
  virtual void ApplySkin();
  virtual void AfterInitialize() {}
  virtual void LoadPresetDone() {}
  virtual void RegisterParameters() {}
  virtual void DoFreePropertyForms() {}
  virtual void AfterResetToDefaults() {}
  virtual void BeforeResetToDefaults() {}
  virtual void ParameterChanged(int Index, float NewValue, float OldValue) { (void)Index; (void)NewValue; (void)OldValue; }
  virtual void AfterLoadPreset() {}
  virtual void PresetFolderCreated() {}
  // Further hooks stand with what calls them: the plug-in's own section of a preset
  // (WritePresetParameters, ReadPresetParameters) and its own settings keys (WritePluginSettings,
  // ReadPluginSettings).
  virtual void AfterSuspend() {}
  // For pdtInfoPanel the name, ": " and the display value; else the display value alone.
  virtual std::string GetParameterDisplayValue(const std::string& ParameterName, TParameterDisplayType ParameterDisplayType);
  // The plug-in's reaction to a changed rounded value (Value unrounded).
  virtual void ParameterValueModified(int Index, float Value) { (void)Index; (void)Value; }
  // Ends every note the plug-in sounds.
  virtual void StopAllNotes() {}

  // --- MIDI learn and CC assignments (bkVSTPluginBaseDM_Midi.cpp) ---
  // The core's MIDI step, once per incoming event on the audio thread: note and octave learn, CC
  // learn, and the CC assignments driving their parameters. Sets ExitProcessMidi when it consumed
  // the event; a plug-in's own handler calls it first and then returns at once.
  void VSTModuleProcessMidi(const vst::VstMidiEvent& MidiEvent) override;
  // MidiLearn's Init from any thread (a transport start, a reset); raises EditorNeedUpdate when it
  // leaves the learn input's un-highlight to the editor idle, which calls MidiLearn()->ApplyHighlight().
  void MidiLearnInit();
  // Block step: while CC teach runs, one control-change message at offset 0 with the next ramp
  // value. Nothing while no controller is chosen (TeachCC -1).
  void SendTeachCC();
  // The clock of CCTime, in days: a steady clock, so that a change of the wall clock neither
  // delays nor hurries the refresh. The block step compares CCTime with it.
  static TDateTime CCClock();

  // --- Presets and chunks (bkVSTPluginBaseDM_Presets.cpp) ---
  // Declared here for the life cycle, which calls them; defined with the presets.
  void Initialize();
  void ResetToDefaults();
  virtual void VSTPluginBasePrograms0StoreChunk(int Index, bool isPreset);
  virtual void VSTPluginBasePrograms0LoadChunk(int Index, bool isPreset);
  // The module's state as a preset stream in the chunk's memory stream (emptied first). A failure
  // is shown over Form (none for host calls) and answered False.
  bool SavePresetToStream(TMemoryStreamChunk& ChunkStream, TForm* Form);
  // Applies the preset stream of the chunk's memory stream; FromChunk for the host's set-chunk.
  // A failure is shown over Form and answered False, and leaves the module's state as it was: the
  // whole stream is checked before the reset, and what only the plug-in's own section turns away
  // puts the state from before back. LoadPresetDone runs last in every case.
  bool LoadPresetFromStream(TMemoryStreamChunk& ChunkStream, bool FromChunk, TForm* Form);
  // PresetFolder + name + ".brisklowp"; empty for an empty name or one that could leave the
  // preset folder (a path separator, "." or ".."), which is then never used in a path.
  std::string PresetFileName(const std::string& PresetName) const;
  bool PresetFileExists(const std::string& PresetName) const;
  // A preset file's container into Chunk (inflated first when compression is on); only a regular
  // file of at most 1 MB is read, its header checked first. Raises EFOpenError or EChunkError.
  void ReadPresetFile(const std::string& FileName, TMemoryStreamChunk& Chunk) const;
  // Writes the container to FileName, creating its folder; an existing file is replaced only by a
  // completely written one, flushed to the disk. Raises EFOpenError naming FileName.
  void WritePresetFile(const std::string& FileName, const TMemoryStreamChunk& Chunk) const;
  // Hooks: the plug-in's own section of the preset stream (nothing in the base).
  virtual void WritePresetParameters(TWriter& Writer) { (void)Writer; }
  virtual void ReadPresetParameters(TReader& Reader, const std::string& Version) { (void)Reader; (void)Version; }

  // --- Settings, skins, user guide (bkVSTPluginBaseDM_Settings.cpp) ---
  // Declared here for the editor open and the destroy handler, which call them.
  void ReadSettings();
  void FreePropertyForms();
  // "LowestOctave", "Scaling_" + HostName and "Skin" in section "Config" of SettingsFile; a
  // failure is shown over the editor.
  void WriteSettings();
  // Each stores a different value and writes the settings; the lowest octave also reaches the note
  // names. SetSkin does not apply the skin (ApplySkin does).
  void SetLowestOctave(int Value);
  void SetScaling(int Value);
  void SetSkin(int Value);
  // The scaling step for a monitor of that many pixels per inch (96, 120, 144, 168 or 192).
  static int DefaultScaling(int PixelsPerInch);
  // The ini key of this host's scaling.
  std::string ScalingKey() const { return "Scaling_" + HostName(); }
  // The visual style of a skin number and its menu caption (core/bkSkins.h; the default skin's for
  // a number that names none).
  static std::string SkinStyleName(int Skin);
  static std::string SkinCaption(int Skin);
  // Stores the file name and finds the user guide: the installation folder, the data folder, the
  // plug-in folder, else empty.
  void SetUserGuideFilename(const std::string& Value);
  void OpenUserGuide();
  void CheckForUpdate();
  // The update page of this product on the maker's site: WebSite + "/" + the product name in lower
  // case + "/checkupdate.php?ver=" + the version text.
  std::string CheckUpdateAddress(const std::string& WebSite) const;
  // The folder of the plug-in library's own file, with a trailing separator.
  std::string PluginFolder() const;
  // Hooks: further settings keys of a plug-in (none in either plug-in).
  virtual void ReadPluginSettings(TIniFile& IniFile) { (void)IniFile; }
  virtual void WritePluginSettings(TIniFile& IniFile) { (void)IniFile; }

 protected:
  // The block step's answer: the plug-in must not work this block (outputs already silenced).
  bool ExitProcess32Replacing = false;
  // The MIDI step's answer: the event was consumed.
  bool ExitProcessMidi = false;
  bool Suspended = false;

 private:
  // Lets the learn state and the CC list look parameters up by name on the editor's side.
  void BindMidiLearnNames();
  // The preset stream of the module's state, written from the stream's start (raises on failure).
  void WritePresetStream(TMemoryStream& Stream);
  // Reads a whole preset stream from its start, raising the reader's error. Apply False changes
  // nothing: the plug-in's section is passed over as well-formed values and the CC names are only
  // looked up, so a stream can be checked whole before anything is reset.
  void ReadPresetStream(TMemoryStream& Stream, bool Apply);

  std::string FCurrentPresetName;
  mutable std::mutex FCurrentPresetNameGuard;
  std::string FDocFolder;
  std::string FHostName;
  std::atomic<bool> FIsProcessingPreset{false};
  int FLowestOctave = -2;
  std::unique_ptr<TMidiCCList> FMidiCCList;
  std::unique_ptr<TMidiLearn> FMidiLearn;
  std::unique_ptr<TVSTParameterData> FParameterData;
  std::unique_ptr<TPluginBrainBase> FPluginBrain;
  std::string FPresetFolder;
  int FScaling = 0;
  std::string FSettingsFile;
  int FSkin = 0;
  std::string FUrlCheckVersion;
  bool FUsePresetCompression = false;
  bool FUsePresets = true;
  std::string FUserGuideFilename;
  std::string FUserGuideFilePath;
  bool FUseStdIniFile = true;
  // The settings file exists but cannot be read, and the user has been told so: it is never
  // written over, and the failed writes that follow say nothing more.
  bool FSettingsUnreadableShown = false;
  std::unique_ptr<TEditorHandOff> FHandOff;
  TEditorHandOff::TWork FIdleWork;  // reused by every idle
};

template <class TBrain>
TBrain* TVSTPluginBase::CreatePluginBrain() {
  std::unique_ptr<TBrain> brain = TPluginBrainBase::Create<TBrain>(this);
  TBrain* result = brain.get();
  FPluginBrain = std::move(brain);
  return result;
}
