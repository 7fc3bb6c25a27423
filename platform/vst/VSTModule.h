#pragma once
// The module layer under every plug-in module: it owns the VST 2.x effect record, keeps the
// module's design-time description (identity, flags, category, can-do strings, parameter
// properties, one program with its chunk), decodes the host's dispatcher calls into the module's
// handlers, converts parameter values between their own units and the host's 0..1, queues MIDI
// output and sends it after each processing call, and carries the module's requests to the host.
//
// Every entry from the host catches every exception: a failure inside a module never reaches the
// host (a dispatcher call then answers 0). Before the host callback is attached no request reaches
// a host; each answers 0.
//
// Threads: processReplacing and process-events arrive on the host's audio thread, the editor calls
// on its user-interface thread, parameter and chunk calls on any thread.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vst/VSTEditorForm.h"
#include "platform/vst/VSTMidiOutput.h"
#include "platform/vst/VSTParameterProperty.h"
#include "platform/vst/VstInterface.h"

// A failure of the module layer itself, such as a host that answers version 0.
class EVSTModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TVstCanDo : uint8_t {
  vcdSendVstEvents,
  vcdSendVstMidiEvent,
  vcdReceiveVstMidiEvent,  // also answers "receiveVstEvents": hosts ask either before sending MIDI
  vcd2in2out,
};

enum TVstPluginCategory : int32_t {
  vpcUnknown = vst::kPlugCategUnknown,
  vpcEffect = vst::kPlugCategEffect,
  vpcSynth = vst::kPlugCategSynth,
};

// One program: its name and the chunk bytes the host saves with its project. The bytes are
// reached whole from any thread (the editor rewrites them while a host may be copying them).
// Every store moves the chunk's revision on, in the same step as the bytes, so a writer that
// works from a copy can tell whether someone else (the host's set-chunk) stored since.
class TVSTProgram {
 public:
  using TChunkEvent = std::function<void(int Index, bool IsPreset)>;

  std::string DisplayName() const;
  void SetDisplayName(const std::string& Value);
  std::vector<uint8_t> Chunk() const;
  // The bytes together with the revision they are at.
  std::vector<uint8_t> Chunk(uint64_t& Revision) const;
  // The same without a copy: stored bytes never change (a store replaces them), so a reader keeps
  // what it took for as long as it needs it; null while nothing was stored.
  std::shared_ptr<const std::vector<uint8_t>> SharedChunk(uint64_t& Revision) const;
  void SetChunk(std::vector<uint8_t> Value);
  // Stores Value only while the chunk is still at Revision, then moves Revision to the new one.
  // False, with nothing stored, when another store came in between.
  bool ReplaceChunk(std::vector<uint8_t> Value, uint64_t& Revision);
  uint64_t ChunkRevision() const;
  size_t ChunkSize() const;

  TChunkEvent OnLoadChunk;   // after the host's bytes were stored as this program's chunk
  TChunkEvent OnStoreChunk;  // before the chunk is handed to the host

 private:
  mutable std::mutex FGuard;
  std::string FDisplayName;
  std::shared_ptr<const std::vector<uint8_t>> FChunk;
  uint64_t FRevision = 0;
};

class TVSTModule {
 public:
  TVSTModule();
  virtual ~TVSTModule();
  TVSTModule(const TVSTModule&) = delete;
  TVSTModule& operator=(const TVSTModule&) = delete;

  // Frees a module the way the host's close does: the editor first, then the destroy handler,
  // then the object. Never throws.
  static void Free(TVSTModule* Module);

  // ---- Creation (run by VSTModuleMain in this order) ----
  // The create handler; the constructors have set the design-time description by then.
  virtual void VSTModuleCreate() {}
  // After the create handlers; an exception fails the creation.
  virtual void AfterConstruction() {}
  // Attaches the host callback; asks the host for its version and raises "AudioMaster Error" when
  // the answer is 0.
  virtual void SetAudioMaster(vst::VstHostCallback Value);
  vst::VstHostCallback AudioMaster() const { return FAudioMaster; }
  // Copies the description into the effect record (counts, flags, identity, version).
  void UpdateEffectRecord();
  vst::VstEffectRecord* Effect() { return &FEffect; }
  static TVSTModule* FromEffect(vst::VstEffectRecord* Effect);

  // ---- Design-time description ----
  const std::string& EffectName() const { return FEffectName; }
  void SetEffectName(const std::string& Value) { FEffectName = Value; }
  const std::string& ProductName() const { return FProductName; }
  void SetProductName(const std::string& Value) { FProductName = Value; }
  const std::string& VendorName() const { return FVendorName; }
  void SetVendorName(const std::string& Value) { FVendorName = Value; }
  // The version text ("1.36"); the host gets VersionMajor * 1000 + VersionMinor * 100 + VersionRelease.
  const std::string& Version() const { return FVersion; }
  void SetVersion(const std::string& Value) { FVersion = Value; }
  int VersionMajor() const { return FVersionMajor; }
  void SetVersionMajor(int Value) { FVersionMajor = Value; }
  int VersionMinor() const { return FVersionMinor; }
  void SetVersionMinor(int Value) { FVersionMinor = Value; }
  int VersionRelease() const { return FVersionRelease; }
  void SetVersionRelease(int Value) { FVersionRelease = Value; }
  int32_t VersionNumber() const { return FVersionMajor * 1000 + FVersionMinor * 100 + FVersionRelease; }
  // Four characters ("bk02"); a shorter text is padded with zero bytes.
  const std::string& UniqueID() const { return FUniqueID; }
  void SetUniqueID(const std::string& Value) { FUniqueID = Value; }
  int32_t UniqueIDNumber() const;
  int32_t Flags() const { return FFlags; }
  void SetFlags(int32_t Value) { FFlags = Value; }
  TVstPluginCategory PlugCategory() const { return FPlugCategory; }
  void SetPlugCategory(TVstPluginCategory Value) { FPlugCategory = Value; }
  const std::vector<TVstCanDo>& CanDos() const { return FCanDos; }
  void SetCanDos(std::vector<TVstCanDo> Value) { FCanDos = std::move(Value); }
  // 1 when the module answers this can-do string, -1 otherwise.
  int CanDo(const std::string& Text) const;
  int32_t NumInputs() const { return FNumInputs; }
  void SetNumInputs(int32_t Value) { FNumInputs = Value; }
  int32_t NumOutputs() const { return FNumOutputs; }
  void SetNumOutputs(int32_t Value) { FNumOutputs = Value; }
  float IORatio() const { return FIORatio; }
  void SetIORatio(float Value) { FIORatio = Value; }
  bool KeysRequired() const { return FKeysRequired; }
  void SetKeysRequired(bool Value) { FKeysRequired = Value; }
  // The editor size answered before a form exists (the form's own size once one is open).
  int EditorWidth() const { return FEditorWidth; }
  void SetEditorWidth(int Value) { FEditorWidth = Value; }
  int EditorHeight() const { return FEditorHeight; }
  void SetEditorHeight(int Value) { FEditorHeight = Value; }

  // Parameter properties in host index order. Added during construction only.
  TVSTParameterProperty& AddParameterProperty(const std::string& DisplayName);
  int ParameterPropertyCount() const { return static_cast<int>(FParameterProperties.size()); }
  TVSTParameterProperty& ParameterProperty(int Index) { return FParameterProperties.at(Index); }
  const TVSTParameterProperty& ParameterProperty(int Index) const { return FParameterProperties.at(Index); }

  // Programs (the system's modules have one). Added during construction only.
  TVSTProgram& AddProgram(const std::string& DisplayName);
  int ProgramCount() const { return static_cast<int>(FPrograms.size()); }
  TVSTProgram& Program(int Index) { return FPrograms.at(Index); }
  int CurrentProgram() const { return FCurrentProgram.load(); }
  TVSTProgram& CurrentProgramItem() { return FPrograms.at(FCurrentProgram.load()); }
  const TVSTProgram& CurrentProgramItem() const { return FPrograms.at(FCurrentProgram.load()); }
  std::string CurrentProgramName() const;

  // ---- Running state ----
  float SampleRate() const { return FSampleRate; }
  void SetSampleRate(float Value) { FSampleRate = Value; }
  int32_t BlockSize() const { return FBlockSize; }

  // ---- Editor ----
  const TVSTEditorFormClass& EditorFormClass() const { return FEditorFormClass; }
  void SetEditorFormClass(TVSTEditorFormClass Value) { FEditorFormClass = std::move(Value); }
  // The open editor form, or nullptr. Created and destroyed on the user-interface thread.
  TVSTEditorForm* EditorForm() const { return FEditorForm.get(); }
  // Work is waiting for the editor: the edit-idle handler runs only while this is set (and a form
  // exists), and the flag is lowered just before each such call. Any thread may raise it.
  bool EditorNeedUpdate() const { return FEditorNeedUpdate.load(); }
  void SetEditorNeedUpdate(bool Value) { FEditorNeedUpdate.store(Value); }
  // The host's effEditOpen: creates the form from EditorFormClass, calls VSTModuleEditOpen, then
  // places the form into ParentWindow and shows it. False when there is no form class.
  virtual bool EditOpen(void* ParentWindow);
  // The host's effEditClose (also the first step of freeing the module).
  void EditClose();

  // ---- Parameters: conversion between own units and the host's 0..1 ----
  float ParameterToNormalized(int Index, float Value) const;
  float ParameterFromNormalized(int Index, float Normalized) const;

  // ---- Requests to the host (each answers 0 / false / nullptr without a host) ----
  // The host's product string, read into a bounded buffer; "Unknown" when the host names none.
  std::string HostProduct();
  std::string HostVendor();
  int32_t HostVersion();
  // Transport information; Filter is the kVst...Valid bits the module needs. Pointer valid until
  // the next request.
  vst::VstTimeInfo* GetTimeInfo(int32_t Filter);
  // Tells the host that a parameter changed: Value in the parameter's own units.
  void SetParameterAutomated(int Index, float Value);
  // A user's gesture on parameter Index begins or ends: the host takes the changes between the two
  // as one edit (a touch, an undo step). Every begin needs its end.
  void BeginEdit(int Index);
  void EndEdit(int Index);
  virtual bool SizeWindow(int Width, int Height);

  // ---- MIDI output: audio thread, sent to the host after the processing call in time order ----
  // Each answers False when the queue is full (1024 events a block) and drops the event.
  bool MidiNoteOn(int Channel, int Note, int Velocity, int Offset = 0);
  bool MidiNoteOff(int Channel, int Note, int Velocity = 0, int Offset = 0);
  bool MidiCC(int Channel, int Number, int Value, int Offset = 0);
  bool MidiProgramChange(int Channel, int Program, int Offset = 0);
  bool MidiPitchBend2(int Channel, int Data1, int Data2, int Offset = 0);
  bool MidiPolyAftertouch(int Channel, int Note, int Pressure, int Offset = 0);
  bool MidiChannelAftertouch(int Channel, int Pressure, int Offset = 0);
  const TVSTMidiOutput& MidiOutput() const { return FMidiOutput; }

  // ---- Keeping a block off a state that another thread is replacing ----
  // While a state change is under way (the host's set-chunk, or an editor applying a preset) every
  // processing call is skipped (outputs silenced); MIDI events still reach the module, so that no
  // note-off is lost. BeginStateChange returns once a processing call already under way has
  // ended; the audio thread itself never waits.
  void BeginStateChange();
  void EndStateChange();
  // Whether the host's set-chunk replaces state that processing works on, so that blocks are held
  // off while it runs (the default). A module whose processing never reads its chunk answers False
  // and keeps processing through a set-chunk.
  virtual bool SetChunkHoldsProcessing() const { return true; }

  // ---- Handlers: the host's calls as the module sees them ----
  virtual void VSTModuleOpen() {}
  // Before the module is freed at the host's close.
  virtual void VSTModuleClose() {}
  // While the module is freed, after the editor was destroyed.
  virtual void VSTModuleDestroy() {}
  virtual void VSTModuleSampleRateChange(float SampleRate) { (void)SampleRate; }
  virtual void VSTModuleBlockSizeChange(int32_t BlockSize) { (void)BlockSize; }
  virtual void VSTModuleResume() {}
  virtual void VSTModuleSuspend() {}
  // Width and Height come in as the layer knows them (the form's, else EditorWidth/Height).
  virtual void VSTModuleEditGetSize(int16_t& Width, int16_t& Height) { (void)Width; (void)Height; }
  // Right after the form was created, before it is shown.
  virtual void VSTModuleEditOpen(TVSTEditorForm*& GUI, void* ParentWindow) { (void)GUI; (void)ParentWindow; }
  virtual void VSTModuleEditIdle() {}
  virtual void VSTModuleProcess32Replacing(const float* const* Inputs, float* const* Outputs, uint32_t SampleFrames);
  virtual void VSTModuleProcess64Replacing(const double* const* Inputs, double* const* Outputs, uint32_t SampleFrames);
  // Once per MIDI event of a process-events call.
  virtual void VSTModuleProcessMidi(const vst::VstMidiEvent& MidiEvent) { (void)MidiEvent; }
  virtual intptr_t VSTModuleVendorSpecific(int32_t Index, intptr_t Value, void* Ptr, float Float);
  // The value, in own units, that the host's getParameter reads.
  virtual float VSTModuleGetChunkParameter(int Index) { (void)Index; return 0.0f; }

  // The dispatcher as the host calls it (exceptions already caught by the entry).
  intptr_t Dispatch(int32_t Opcode, int32_t Index, intptr_t Value, void* Ptr, float Opt);

 protected:
  // Asks the host; 0 without a host or when the host raises.
  intptr_t CallHost(int32_t Opcode, int32_t Index = 0, intptr_t Value = 0, void* Ptr = nullptr, float Opt = 0.0f);

 private:
  static intptr_t DispatcherEntry(vst::VstEffectRecord* Effect, int32_t Opcode, int32_t Index, intptr_t Value,
                                  void* Ptr, float Opt);
  static void ProcessEntry(vst::VstEffectRecord* Effect, float** Inputs, float** Outputs, int32_t SampleFrames);
  static void ProcessDoubleEntry(vst::VstEffectRecord* Effect, double** Inputs, double** Outputs,
                                 int32_t SampleFrames);
  static void SetParameterEntry(vst::VstEffectRecord* Effect, int32_t Index, float Value);
  static float GetParameterEntry(vst::VstEffectRecord* Effect, int32_t Index);

  template <typename Sample>
  using TReplacing = void (TVSTModule::*)(const Sample* const*, Sample* const*, uint32_t);
  // One block in single or double precision: the module's replacing call, or silence while the
  // module is not processing; the block's MIDI goes out either way.
  template <typename Sample>
  void Process(Sample** Inputs, Sample** Outputs, int32_t SampleFrames, TReplacing<Sample> Replacing);
  void ProcessEvents(const vst::VstEvents* Events);
  // Sends what the block queued, every event inside the block of SampleFrames.
  void SendMidiOutput(uint32_t SampleFrames);
  bool EnterProcessing();
  void LeaveProcessing();
  void SetParameter(int32_t Index, float Normalized);
  float GetParameter(int32_t Index);
  std::string ParameterDisplay(int Index);
  intptr_t GetChunk(int32_t Index, void** Data);
  intptr_t SetChunk(int32_t Index, intptr_t Size, const void* Data);
  bool ValidParameterIndex(int32_t Index) const { return Index >= 0 && Index < ParameterPropertyCount(); }

  vst::VstEffectRecord FEffect{};
  std::atomic<vst::VstHostCallback> FAudioMaster{nullptr};

  std::string FEffectName;
  std::string FProductName;
  std::string FVendorName;
  std::string FVersion = "1.0";
  int FVersionMajor = 1;
  int FVersionMinor = 0;
  int FVersionRelease = 0;
  std::string FUniqueID;
  int32_t FFlags = 0;
  TVstPluginCategory FPlugCategory = vpcUnknown;
  std::vector<TVstCanDo> FCanDos;
  int32_t FNumInputs = 2;
  int32_t FNumOutputs = 2;
  float FIORatio = 1.0f;
  bool FKeysRequired = false;
  int FEditorWidth = 0;
  int FEditorHeight = 0;
  std::deque<TVSTParameterProperty> FParameterProperties;
  std::deque<TVSTProgram> FPrograms;
  std::atomic<int> FCurrentProgram{0};  // the host may switch it from any thread

  std::atomic<float> FSampleRate{44100.0f};
  std::atomic<int32_t> FBlockSize{1024};

  TVSTEditorFormClass FEditorFormClass;
  std::unique_ptr<TVSTEditorForm> FEditorForm;
  std::atomic<bool> FEditorNeedUpdate{false};
  vst::VstRect FEditorRect{};

  TVSTMidiOutput FMidiOutput;
  // The host's chunk calls, from whichever threads it uses, take turns: a get-chunk never saves a
  // state that a set-chunk is half-way through, nor replaces the bytes another get-chunk handed out.
  std::mutex FChunkCalls;
  std::vector<uint8_t> FHostChunk;  // what the last get-chunk handed to the host

  std::atomic<int> FStateChanges{0};
  std::atomic<int> FInProcessing{0};
};
