/*
 * Answers a VST host's calls on behalf of one plugin module. The host holds the effect record; its
 * static entries turn that record back into the module, catch exceptions and pass the call on to
 * the dispatcher, the parameter methods or the block processing. Processing and state changes
 * exclude each other through two atomic counters, so the audio thread outputs silence instead of
 * waiting. MIDI queued by the module leaves after the block, in time order. Chunks travel between
 * host and programs under one mutex, and a load raises the flag that the next editor idle picks
 * up.
 */
#include "platform/vst/VSTModule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/os/ScopeExit.h"
#include "platform/os/Utf8.h"

namespace {

// Copies Text into a host buffer of Size bytes (terminator included), never cutting a UTF-8 code
// point in two.
void CopyText(void* Ptr, const std::string& Text, size_t Size) {
  if (Ptr == nullptr || Size == 0) return;
  char* out = static_cast<char*>(Ptr);
  // One byte is kept back for the terminator: with Size 8, a ten-letter ASCII text gives seven
  // letters and the zero.
  const size_t n = Utf8BoundaryAtOrBefore(Text, Size - 1);
  std::memcpy(out, Text.data(), n);
  out[n] = '\0';
}

// Reads at most Size bytes, so a host text without a terminator ends there instead of running on.
// Null gives an empty text.
std::string ReadText(const void* Ptr, size_t Size) {
  if (Ptr == nullptr) return {};
  const char* in = static_cast<const char*>(Ptr);
  return std::string(in, strnlen(in, Size));
}

// Set while this thread is inside a processing call, so that a state change begun from it does not
// wait for itself.
thread_local int ProcessingDepth = 0;

const char* CanDoText(TVstCanDo CanDo) {
  switch (CanDo) {
    case vcdSendVstEvents: return "sendVstEvents";
    case vcdSendVstMidiEvent: return "sendVstMidiEvent";
    case vcdReceiveVstMidiEvent: return "receiveVstMidiEvent";
    case vcd2in2out: return "2in2out";
  }
  return "";
}

// Host channel pointers are checked one by one, so a missing array or a missing channel is passed
// over and the remaining channels are still zeroed.
template <typename Sample>
void Silence(Sample* const* Outputs, int32_t Channels, uint32_t SampleFrames) {
  if (Outputs == nullptr) return;
  for (int32_t c = 0; c < Channels; ++c)
    if (Outputs[c] != nullptr) std::fill(Outputs[c], Outputs[c] + SampleFrames, Sample(0));
}

// A state change for the time of a scope, when Active.
class TStateChange {
 public:
  TStateChange(TVSTModule& Module, bool Active) : FModule(Module), FActive(Active) {
    if (FActive) FModule.BeginStateChange();
  }
  // Runs also when a load handler throws. Without it the count of state changes would stay above
  // zero and every later block would be silent.
  ~TStateChange() {
    if (FActive) FModule.EndStateChange();
  }
 private:
  TVSTModule& FModule;
  const bool FActive;
};

}  // namespace

// ---- TVSTProgram ----

std::string TVSTProgram::DisplayName() const {
  std::lock_guard<std::mutex> lock(FGuard);
  return FDisplayName;
}

void TVSTProgram::SetDisplayName(const std::string& Value) {
  std::lock_guard<std::mutex> lock(FGuard);
  FDisplayName = Value;
}

// For callers that do not mean to write back with ReplaceChunk and so need no revision.
std::vector<uint8_t> TVSTProgram::Chunk() const {
  uint64_t revision = 0;
  return Chunk(revision);
}

// Copies the bytes after SharedChunk has released the guard, so a large chunk does not hold up
// other threads. A program without a chunk gives an empty vector.
std::vector<uint8_t> TVSTProgram::Chunk(uint64_t& Revision) const {
  const std::shared_ptr<const std::vector<uint8_t>> bytes = SharedChunk(Revision);
  return bytes ? *bytes : std::vector<uint8_t>{};
}

// Hands out the bytes without copying them. Pointer and revision are read under one lock and so
// belong together; a later SetChunk swaps in a new vector and leaves this one unchanged for
// whoever still holds it.
std::shared_ptr<const std::vector<uint8_t>> TVSTProgram::SharedChunk(uint64_t& Revision) const {
  std::lock_guard<std::mutex> lock(FGuard);
  Revision = FRevision;
  return FChunk;
}

void TVSTProgram::SetChunk(std::vector<uint8_t> Value) {
  auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(Value));
  std::lock_guard<std::mutex> lock(FGuard);
  FChunk.swap(bytes);  // the old bytes are freed after the guard, by their last reader
  ++FRevision;
}

// Writes only if nobody has written since the caller read Revision. If the caller read 5 and the
// revision is still 5, the bytes go in and Revision becomes 6; if a SetChunk has made it 6
// meanwhile, the result is false, and both the chunk and the caller's Revision stay as they were.
bool TVSTProgram::ReplaceChunk(std::vector<uint8_t> Value, uint64_t& Revision) {
  auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(Value));
  std::lock_guard<std::mutex> lock(FGuard);
  if (FRevision != Revision) return false;
  FChunk.swap(bytes);
  Revision = ++FRevision;
  return true;
}

uint64_t TVSTProgram::ChunkRevision() const {
  std::lock_guard<std::mutex> lock(FGuard);
  return FRevision;
}

size_t TVSTProgram::ChunkSize() const {
  std::lock_guard<std::mutex> lock(FGuard);
  return FChunk ? FChunk->size() : 0;
}

// ---- TVSTModule: creation and the effect record ----

TVSTModule::TVSTModule() {
  FEffect.magic = vst::kEffectMagic;
  FEffect.dispatcher = &DispatcherEntry;
  // Both float entries of the record lead to ProcessEntry, so the host gets the same replacing
  // output whichever it calls.
  FEffect.process = &ProcessEntry;
  FEffect.setParameter = &SetParameterEntry;
  FEffect.getParameter = &GetParameterEntry;
  FEffect.processReplacing = &ProcessEntry;
  FEffect.processDoubleReplacing = &ProcessDoubleEntry;
  // Stored as a TVSTModule pointer, the very type FromEffect casts back to. Storing a derived
  // pointer here could give a wrong address after that cast.
  FEffect.object = this;
  FEffect.ioRatio = 1.0f;
}

TVSTModule::~TVSTModule() = default;

// Each step has its own try block, so a failure in one does not keep the next from running and the
// module is deleted in any case. VSTModuleDestroy runs while the object is still whole. Null is
// accepted.
void TVSTModule::Free(TVSTModule* Module) {
  if (Module == nullptr) return;
  // The editor may still reach the module's members while it goes, so it goes first.
  try {
    Module->EditClose();
  } catch (...) {
  }
  try {
    Module->VSTModuleDestroy();
  } catch (...) {
  }
  try {
    delete Module;
  } catch (...) {
  }
}

void TVSTModule::SetAudioMaster(vst::VstHostCallback Value) {
  // Stored before the version is asked for, because CallHost reads the callback from this member.
  // A null callback makes HostVersion return 0 and so throws as well.
  FAudioMaster.store(Value);
  if (HostVersion() == 0) throw EVSTModuleError("AudioMaster Error");
}

// The host reads these fields straight from the record, so a change to the module's counts, flags
// or identity reaches it only once this has run again.
void TVSTModule::UpdateEffectRecord() {
  FEffect.numPrograms = ProgramCount();
  FEffect.numParams = ParameterPropertyCount();
  FEffect.numInputs = FNumInputs;
  FEffect.numOutputs = FNumOutputs;
  FEffect.flags = FFlags;
  FEffect.ioRatio = FIORatio;
  FEffect.uniqueID = UniqueIDNumber();
  FEffect.version = VersionNumber();
}

TVSTModule* TVSTModule::FromEffect(vst::VstEffectRecord* Effect) {
  // The magic number is tested before the object pointer is used, so a record that does not carry
  // it is answered as if there were no module.
  if (Effect == nullptr || Effect->magic != vst::kEffectMagic) return nullptr;
  return static_cast<TVSTModule*>(Effect->object);
}

int32_t TVSTModule::UniqueIDNumber() const {
  // An ID of fewer than four characters leaves the remaining bytes zero; characters after the
  // fourth are ignored.
  char c[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4 && i < FUniqueID.size(); ++i) c[i] = FUniqueID[i];
  return vst::FourCC(c[0], c[1], c[2], c[3]);
}

int TVSTModule::CanDo(const std::string& Text) const {
  for (TVstCanDo c : FCanDos) {
    if (Text == CanDoText(c)) return 1;
    // A module that takes MIDI events also answers yes to the more general question, which has no
    // entry of its own in CanDoText.
    if (c == vcdReceiveVstMidiEvent && Text == "receiveVstEvents") return 1;
  }
  return -1;
}

TVSTParameterProperty& TVSTModule::AddParameterProperty(const std::string& DisplayName) {
  FParameterProperties.emplace_back();
  FParameterProperties.back().DisplayName = DisplayName;
  return FParameterProperties.back();
}

TVSTProgram& TVSTModule::AddProgram(const std::string& DisplayName) {
  FPrograms.emplace_back();
  FPrograms.back().SetDisplayName(DisplayName);
  return FPrograms.back();
}

std::string TVSTModule::CurrentProgramName() const {
  const int current = CurrentProgram();
  // Covers a module without programs, where even index 0 is out of range.
  if (current < 0 || current >= static_cast<int>(FPrograms.size())) return {};
  return FPrograms[current].DisplayName();
}

// ---- Editor ----

bool TVSTModule::EditOpen(void* ParentWindow) {
  // An editor still open from an earlier call is closed first, so the module holds one form at a
  // time.
  EditClose();
  if (!FEditorFormClass) return false;
  std::unique_ptr<TVSTEditorForm> form = FEditorFormClass(*this);
  if (!form) return false;
  TVSTEditorForm* gui = form.get();
  FEditorForm = std::move(form);
  // Set up once the form is a member: if VSTModuleEditOpen or ShowInParentWindow throws, the form
  // is closed and freed before the exception reaches DispatcherEntry, which answers the host with
  // 0.
  TScopeExit closeOnFailure([this] { EditClose(); });
  VSTModuleEditOpen(gui, ParentWindow);
  FEditorForm->ShowInParentWindow(ParentWindow);
  closeOnFailure.Dismiss();
  return true;
}

void TVSTModule::EditClose() {
  // The member is emptied before Closing runs, so a nested EditClose finds no form and cannot free
  // it twice. If Closing throws, the local pointer still frees the form.
  std::unique_ptr<TVSTEditorForm> form = std::move(FEditorForm);
  if (form) form->Closing();
  form.reset();
}

// ---- Parameters ----

float TVSTModule::ParameterToNormalized(int Index, float Value) const {
  return ValidParameterIndex(Index) ? FParameterProperties[Index].ToNormalized(Value) : 0.0f;
}

float TVSTModule::ParameterFromNormalized(int Index, float Normalized) const {
  return ValidParameterIndex(Index) ? FParameterProperties[Index].FromNormalized(Normalized) : 0.0f;
}

void TVSTModule::SetParameter(int32_t Index, float Normalized) {
  if (!ValidParameterIndex(Index)) return;
  TVSTParameterProperty& p = FParameterProperties[Index];
  float value = p.FromNormalized(Normalized);
  // The value is handed to the handler in the parameter's own range and is not stored here;
  // GetParameter asks the module for it through VSTModuleGetChunkParameter.
  if (p.OnParameterChange) p.OnParameterChange(Index, value);
}

float TVSTModule::GetParameter(int32_t Index) {
  if (!ValidParameterIndex(Index)) return 0.0f;
  return FParameterProperties[Index].ToNormalized(VSTModuleGetChunkParameter(Index));
}

// Index must be valid, since it is used unchecked; Dispatch tests it before calling. The default
// text has six significant digits, so 0.1234567 reads 0.123457, and a custom display handler runs
// after it.
std::string TVSTModule::ParameterDisplay(int Index) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(VSTModuleGetChunkParameter(Index)));
  std::string result = text;
  const TVSTParameterProperty& p = FParameterProperties[Index];
  if (p.OnCustomParameterDisplay) p.OnCustomParameterDisplay(Index, result);
  return result;
}

// ---- Requests to the host ----

intptr_t TVSTModule::CallHost(int32_t Opcode, int32_t Index, intptr_t Value, void* Ptr, float Opt) {
  vst::VstHostCallback host = FAudioMaster.load();
  if (host == nullptr) return 0;
  try {
    return host(&FEffect, Opcode, Index, Value, Ptr, Opt);
  } catch (...) {
    return 0;
  }
}

int32_t TVSTModule::HostVersion() { return static_cast<int32_t>(CallHost(vst::audioMasterVersion)); }

std::string TVSTModule::HostProduct() {
  // Hosts may write up to kVstMaxProductStrLen; the buffer is larger and always terminated.
  char text[256] = {};
  CallHost(vst::audioMasterGetProductString, 0, 0, text);
  text[sizeof text - 1] = '\0';
  // A host that leaves the buffer untouched or writes an empty name is reported as Unknown;
  // HostVendor returns the empty text in that case.
  return text[0] != '\0' ? std::string(text) : std::string("Unknown");
}

std::string TVSTModule::HostVendor() {
  char text[256] = {};
  CallHost(vst::audioMasterGetVendorString, 0, 0, text);
  text[sizeof text - 1] = '\0';
  return text;
}

vst::VstTimeInfo* TVSTModule::GetTimeInfo(int32_t Filter) {
  // The record belongs to the host, and the result is null when the host offers no time
  // information, so callers must test it.
  return reinterpret_cast<vst::VstTimeInfo*>(CallHost(vst::audioMasterGetTime, 0, Filter));
}

void TVSTModule::SetParameterAutomated(int Index, float Value) {
  if (!ValidParameterIndex(Index)) return;
  // Value is in the parameter's own range, while the host automates in normalized values, hence
  // the conversion.
  CallHost(vst::audioMasterAutomate, Index, 0, nullptr, FParameterProperties[Index].ToNormalized(Value));
}

void TVSTModule::BeginEdit(int Index) {
  if (ValidParameterIndex(Index)) CallHost(vst::audioMasterBeginEdit, Index);
}

void TVSTModule::EndEdit(int Index) {
  if (ValidParameterIndex(Index)) CallHost(vst::audioMasterEndEdit, Index);
}

bool TVSTModule::SizeWindow(int Width, int Height) {
  // The width travels in the index argument and the height in the value argument, as this opcode
  // expects.
  return CallHost(vst::audioMasterSizeWindow, Width, Height) != 0;
}

// ---- MIDI output ----

bool TVSTModule::MidiNoteOn(int Channel, int Note, int Velocity, int Offset) {
  // Add puts the channel into the low nibble, so channel 2 sends 0x92. Data is masked, not
  // clamped: a velocity of 128 becomes 0, which MIDI receivers take as a note-off.
  return FMidiOutput.Add(0x90, Channel, Note, Velocity, Offset);
}
bool TVSTModule::MidiNoteOff(int Channel, int Note, int Velocity, int Offset) {
  return FMidiOutput.Add(0x80, Channel, Note, Velocity, Offset);
}
bool TVSTModule::MidiCC(int Channel, int Number, int Value, int Offset) {
  return FMidiOutput.Add(0xB0, Channel, Number, Value, Offset);
}
bool TVSTModule::MidiProgramChange(int Channel, int Program, int Offset) {
  // A program change has one data byte, so the second is sent as 0; channel aftertouch does the
  // same.
  return FMidiOutput.Add(0xC0, Channel, Program, 0, Offset);
}
bool TVSTModule::MidiPitchBend2(int Channel, int Data1, int Data2, int Offset) {
  // Data1 holds the low seven bits and Data2 the high seven: 0 and 64 give 64 * 128 + 0 = 8192,
  // the centre position.
  return FMidiOutput.Add(0xE0, Channel, Data1, Data2, Offset);
}
bool TVSTModule::MidiPolyAftertouch(int Channel, int Note, int Pressure, int Offset) {
  return FMidiOutput.Add(0xA0, Channel, Note, Pressure, Offset);
}
bool TVSTModule::MidiChannelAftertouch(int Channel, int Pressure, int Offset) {
  return FMidiOutput.Add(0xD0, Channel, Pressure, 0, Offset);
}

void TVSTModule::SendMidiOutput(uint32_t SampleFrames) {
  if (FMidiOutput.Count() > 0) {
    // An offset the host gave beyond its block (passed through) never reaches the host as such,
    // and no event comes after a later one: hosts drop or misplace events that go back in time.
    FMidiOutput.KeepWithin(SampleFrames);
    // Sorting follows the clamping so that moved events tie with those already on the last frame
    // and keep queue order. In a block of 512, an event queued at 600 and then one at 511 both end
    // at 511, the first still in front.
    FMidiOutput.SortByTime();
    CallHost(vst::audioMasterProcessEvents, 0, 0, FMidiOutput.Events());
  }
  // Comes after the host call, because the host reads the queue's own storage, and also puts the
  // sorted pointers back in slot order.
  FMidiOutput.Clear();
}

// ---- State changes against processing ----

void TVSTModule::BeginStateChange() {
  // The change is announced before the other counter is read, and EnterProcessing does the
  // reverse. Whichever comes second sees the first, so a block and a state change cannot both go
  // ahead unnoticed. New blocks are refused from here on, which lets the wait below end.
  FStateChanges.fetch_add(1);
  if (ProcessingDepth > 0) return;
  while (FInProcessing.load() > 0) std::this_thread::yield();
}

void TVSTModule::EndStateChange() { FStateChanges.fetch_sub(1); }

// Never waits. LeaveProcessing may be called only after a true result, because a refused entry has
// already taken its count back.
bool TVSTModule::EnterProcessing() {
  FInProcessing.fetch_add(1);
  if (FStateChanges.load() > 0) {
    FInProcessing.fetch_sub(1);
    return false;
  }
  ++ProcessingDepth;
  return true;
}

void TVSTModule::LeaveProcessing() {
  --ProcessingDepth;
  // Comes last in the block: once the count reaches zero, a waiting state change may start at
  // once.
  FInProcessing.fetch_sub(1);
}

// ---- Processing ----

void TVSTModule::VSTModuleProcess32Replacing(const float* const* Inputs, float* const* Outputs, uint32_t SampleFrames) {
  (void)Inputs;
  Silence(Outputs, FNumOutputs, SampleFrames);
}

void TVSTModule::VSTModuleProcess64Replacing(const double* const* Inputs, double* const* Outputs,
                                             uint32_t SampleFrames) {
  (void)Inputs;
  Silence(Outputs, FNumOutputs, SampleFrames);
}

template <typename Sample>
void TVSTModule::Process(Sample** Inputs, Sample** Outputs, int32_t SampleFrames, TReplacing<Sample> Replacing) {
  // A negative frame count is treated as an empty block; cast directly, -1 would become over four
  // billion frames.
  const uint32_t frames = SampleFrames > 0 ? uint32_t(SampleFrames) : 0;
  if (EnterProcessing()) {
    // An exception must not skip LeaveProcessing, or the count would stay raised and the next
    // state change that waits would never finish.
    try {
      (this->*Replacing)(Inputs, Outputs, frames);
    } catch (...) {
    }
    LeaveProcessing();
  } else {
    Silence(Outputs, FNumOutputs, frames);
  }
  // Runs for refused blocks too, so events already queued are delivered with this block and do not
  // pile up.
  SendMidiOutput(frames);
}

void TVSTModule::ProcessEvents(const vst::VstEvents* Events) {
  if (Events == nullptr) return;
  // byteSize counts what follows type and byteSize; an event that claims less than a MIDI event
  // holds is not read as one.
  constexpr int32_t kMidiEventBytes = int32_t(sizeof(vst::VstMidiEvent) - 2 * sizeof(int32_t));
  for (int32_t i = 0; i < Events->numEvents; ++i) {
    const vst::VstEvent* e = Events->events[i];
    // Skipping keeps other event types, such as system exclusive, from being read as MIDI events.
    // A byteSize that counts the whole struct, as TVSTMidiOutput sets it, passes as well.
    if (e == nullptr || e->type != vst::kVstMidiType || e->byteSize < kMidiEventBytes) continue;
    // One event's failure does not cost the others.
    try {
      VSTModuleProcessMidi(*reinterpret_cast<const vst::VstMidiEvent*>(e));
    } catch (...) {
    }
  }
}

intptr_t TVSTModule::VSTModuleVendorSpecific(int32_t Index, intptr_t Value, void* Ptr, float Float) {
  (void)Index;
  (void)Value;
  (void)Ptr;
  (void)Float;
  return 0;
}

// ---- Chunks ----

intptr_t TVSTModule::GetChunk(int32_t Index, void** Data) {
  if (Data == nullptr || FPrograms.empty()) return 0;
  // The mutex is held while OnStoreChunk runs, so that handler must not call GetChunk or SetChunk
  // on this module: the thread would wait for itself.
  std::lock_guard<std::mutex> turn(FChunkCalls);
  const bool isProgram = Index != 0;
  if (isProgram) {
    TVSTProgram& p = CurrentProgramItem();
    // The handler runs before the bytes are read, giving the module the chance to write its
    // current state into the program first.
    if (p.OnStoreChunk) p.OnStoreChunk(CurrentProgram(), true);
    FHostChunk = p.Chunk();
  } else {
    // The bank of our single-program modules: a 32-bit little-endian count, then the program's bytes.
    TVSTProgram& p = FPrograms[0];
    if (p.OnStoreChunk) p.OnStoreChunk(0, false);
    const std::vector<uint8_t> chunk = p.Chunk();
    const uint32_t n = static_cast<uint32_t>(chunk.size());
    // A program of 300 bytes starts with 0x2C, 0x01, 0, 0, since 300 = 1 * 256 + 44, and the call
    // returns 304.
    FHostChunk.assign({uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)});
    FHostChunk.insert(FHostChunk.end(), chunk.begin(), chunk.end());
  }
  *Data = FHostChunk.data();
  // The host gets a pointer into FHostChunk, not a copy, so the bytes stay valid only until the
  // next GetChunk or the module's end.
  return static_cast<intptr_t>(FHostChunk.size());
}

intptr_t TVSTModule::SetChunk(int32_t Index, intptr_t Size, const void* Data) {
  // An empty chunk may come with a null pointer; any other size needs data. All checks come before
  // the lock and the state change, so a refused chunk leaves the programs and processing
  // untouched.
  if (Size < 0 || (Size > 0 && Data == nullptr) || FPrograms.empty()) return 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(Data);
  const bool isProgram = Index != 0;
  std::vector<uint8_t> chunk;
  if (isProgram) {
    chunk.assign(bytes, bytes + Size);
  } else {
    if (Size < 4) return 0;
    const uint32_t n = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
                       (uint32_t(bytes[3]) << 24);
    // Size is at least 4 here, so the subtraction cannot wrap. With Size 10 a count of 6 fits and
    // 7 is refused; bytes beyond the count are ignored.
    if (n > uint64_t(Size) - 4) return 0;
    chunk.assign(bytes + 4, bytes + 4 + n);
  }
  std::lock_guard<std::mutex> turn(FChunkCalls);
  // The raised editor flag must follow the load even when the load fails half-way.
  struct TRaiseEditorFlag {
    TVSTModule& M;
    ~TRaiseEditorFlag() { M.SetEditorNeedUpdate(true); }
  } raise{*this};
  // Declared last and so destroyed first: processing may go on before the editor flag is raised,
  // and the mutex is released after both. When SetChunkHoldsProcessing is false, blocks keep
  // running during the load.
  TStateChange change(*this, SetChunkHoldsProcessing());
  const int current = CurrentProgram();
  if (isProgram) {
    TVSTProgram& p = FPrograms[current];
    p.SetChunk(std::move(chunk));
    if (p.OnLoadChunk) p.OnLoadChunk(current, true);
  } else {
    TVSTProgram& p = FPrograms[0];
    p.SetChunk(std::move(chunk));
    if (p.OnLoadChunk) p.OnLoadChunk(0, false);
    // A bank fills program 0 but the current program is the one in use, so its handler is told
    // too. If program 0 is current, its handler runs twice.
    TVSTProgram& currentItem = FPrograms[current];
    if (currentItem.OnLoadChunk) currentItem.OnLoadChunk(current, false);
  }
  return 1;
}

// ---- The dispatcher ----

intptr_t TVSTModule::Dispatch(int32_t Opcode, int32_t Index, intptr_t Value, void* Ptr, float Opt) {
  using namespace vst;
  switch (Opcode) {
    case effOpen:
      VSTModuleOpen();
      return 0;
    case effSetProgram:
      // An index out of range is ignored, which keeps FCurrentProgram usable as an index in
      // SetChunk.
      if (Value >= 0 && Value < ProgramCount()) FCurrentProgram.store(static_cast<int>(Value));
      return 0;
    case effGetProgram:
      return CurrentProgram();
    case effSetProgramName:
      if (Ptr != nullptr && !FPrograms.empty()) CurrentProgramItem().SetDisplayName(ReadText(Ptr, kVstMaxProgNameLen));
      return 0;
    case effGetProgramName:
      CopyText(Ptr, CurrentProgramName(), kVstMaxProgNameLen);
      return Ptr != nullptr ? 1 : 0;
    case effGetProgramNameIndexed:
      if (Index < 0 || Index >= ProgramCount()) return 0;
      CopyText(Ptr, FPrograms[Index].DisplayName(), kVstMaxProgNameLen);
      return Ptr != nullptr ? 1 : 0;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName: {
      if (!ValidParameterIndex(Index)) {
        // Writes an empty text so that the host does not show what its buffer held before.
        CopyText(Ptr, "", kVstExtMaxParamStrLen);
        return 0;
      }
      const TVSTParameterProperty& p = FParameterProperties[Index];
      const std::string text = Opcode == effGetParamLabel ? p.Units
                               : Opcode == effGetParamName ? p.DisplayName
                                                           : ParameterDisplay(Index);
      CopyText(Ptr, text, kVstExtMaxParamStrLen);
      return Ptr != nullptr ? 1 : 0;
    }
    case effGetParameterProperties: {
      if (!ValidParameterIndex(Index) || Ptr == nullptr) return 0;
      const TVSTParameterProperty& p = FParameterProperties[Index];
      // Zeroed first, so fields not set below reach the host as 0.
      VstParameterProperties properties{};
      properties.stepFloat = p.StepFloat;
      properties.smallStepFloat = p.SmallStepFloat;
      properties.largeStepFloat = p.LargeStepFloat;
      CopyText(properties.label, p.DisplayName, sizeof properties.label);
      properties.flags = kVstParameterUsesFloatStep | kVstParameterUsesIntegerMinMax | kVstParameterUsesIntStep;
      properties.minInteger = p.MinInteger;
      properties.maxInteger = p.MaxInteger;
      properties.stepInteger = p.StepInteger;
      properties.largeStepInteger = p.LargeStepInteger;
      CopyText(properties.shortLabel, p.ShortLabel, sizeof properties.shortLabel);
      std::memcpy(Ptr, &properties, sizeof properties);
      return 1;
    }
    case effCanBeAutomated:
      return ValidParameterIndex(Index) && FParameterProperties[Index].CanBeAutomated ? 1 : 0;
    case effSetSampleRate:
      // Also rejects NaN and infinity. The rate is stored before the module is told, so code run
      // by the notification already reads the new one.
      if (!std::isfinite(Opt) || Opt <= 0.0f) return 0;
      FSampleRate.store(Opt);
      VSTModuleSampleRateChange(Opt);
      return 1;
    case effSetBlockSize:
      // Value may be 64 bits wide; the upper bound keeps the cast to 32 bits from changing it.
      if (Value <= 0 || Value > INT32_MAX) return 0;
      FBlockSize.store(static_cast<int32_t>(Value));
      VSTModuleBlockSizeChange(static_cast<int32_t>(Value));
      return 1;
    case effMainsChanged:
      if (Value != 0)
        VSTModuleResume();
      else
        VSTModuleSuspend();
      return 1;
    case effEditGetRect: {
      if (Ptr == nullptr) return 0;
      int w = FEditorForm ? FEditorForm->Width() : FEditorWidth;
      int h = FEditorForm ? FEditorForm->Height() : FEditorHeight;
      // Clamped before narrowing: 40000 becomes 32767, where a bare cast would give -25536.
      int16_t width = static_cast<int16_t>(std::clamp(w, 0, int(INT16_MAX)));
      int16_t height = static_cast<int16_t>(std::clamp(h, 0, int(INT16_MAX)));
      VSTModuleEditGetSize(width, height);
      // The order is top, left, bottom, right, so height precedes width. The rectangle is a member
      // because the host reads it through the pointer after this call returns.
      FEditorRect = VstRect{0, 0, height, width};
      *static_cast<VstRect**>(Ptr) = &FEditorRect;
      return 1;
    }
    case effEditOpen:
      return EditOpen(Ptr) ? 1 : 0;
    case effEditClose:
      EditClose();
      return 1;
    case effEditIdle:
      if (!FEditorForm) return 0;
      // Idle may run code that closes the editor, which is why the form is tested again before
      // VSTModuleEditIdle.
      FEditorForm->Idle();
      // Lowered before the call: work left during it raises the flag again for the next idle.
      if (FEditorForm && FEditorNeedUpdate.exchange(false)) VSTModuleEditIdle();
      return 1;
    case effGetChunk:
      return GetChunk(Index, static_cast<void**>(Ptr));
    case effSetChunk:
      return SetChunk(Index, Value, Ptr);
    case effProcessEvents:
      ProcessEvents(static_cast<const VstEvents*>(Ptr));
      return 1;
    case effGetPlugCategory:
      return FPlugCategory;
    case effGetEffectName:
      CopyText(Ptr, FEffectName, kVstMaxEffectNameLen);
      return Ptr != nullptr ? 1 : 0;
    case effGetVendorString:
      CopyText(Ptr, FVendorName, kVstMaxVendorStrLen);
      return Ptr != nullptr ? 1 : 0;
    case effGetProductString:
      CopyText(Ptr, FProductName, kVstMaxProductStrLen);
      return Ptr != nullptr ? 1 : 0;
    case effGetVendorVersion:
      return VersionNumber();
    case effVendorSpecific:
      return VSTModuleVendorSpecific(Index, Value, Ptr, Opt);
    case effCanDo:
      return Ptr != nullptr ? CanDo(ReadText(Ptr, 256)) : 0;
    case effKeysRequired:
      // The interface's answer is inverted: 0 asks the host for keys, 1 declines them.
      return FKeysRequired ? 0 : 1;
    case effGetVstVersion:
      return kVstVersion;
    default:
      return 0;
  }
}

// ---- Entries from the host: nothing escapes into the host ----

intptr_t TVSTModule::DispatcherEntry(vst::VstEffectRecord* Effect, int32_t Opcode, int32_t Index, intptr_t Value,
                                     void* Ptr, float Opt) {
  TVSTModule* module = FromEffect(Effect);
  if (module == nullptr) return 0;
  try {
    // Handled outside Dispatch because it deletes the module, and with it the effect record;
    // neither may be touched afterwards.
    if (Opcode == vst::effClose) {
      module->VSTModuleClose();
      Free(module);
      return 1;
    }
    return module->Dispatch(Opcode, Index, Value, Ptr, Opt);
  } catch (...) {
    // Reached for effClose when VSTModuleClose throws, so the module is freed even then. Free lets
    // no exception out, so it cannot run twice for one close.
    if (Opcode == vst::effClose) Free(module);
    return 0;
  }
}

void TVSTModule::ProcessEntry(vst::VstEffectRecord* Effect, float** Inputs, float** Outputs, int32_t SampleFrames) {
  TVSTModule* module = FromEffect(Effect);
  if (module == nullptr) return;
  try {
    module->Process(Inputs, Outputs, SampleFrames, &TVSTModule::VSTModuleProcess32Replacing);
  } catch (...) {
  }
}

void TVSTModule::ProcessDoubleEntry(vst::VstEffectRecord* Effect, double** Inputs, double** Outputs,
                                    int32_t SampleFrames) {
  TVSTModule* module = FromEffect(Effect);
  if (module == nullptr) return;
  try {
    module->Process(Inputs, Outputs, SampleFrames, &TVSTModule::VSTModuleProcess64Replacing);
  } catch (...) {
  }
}

void TVSTModule::SetParameterEntry(vst::VstEffectRecord* Effect, int32_t Index, float Value) {
  TVSTModule* module = FromEffect(Effect);
  if (module == nullptr) return;
  try {
    module->SetParameter(Index, Value);
  } catch (...) {
  }
}

float TVSTModule::GetParameterEntry(vst::VstEffectRecord* Effect, int32_t Index) {
  TVSTModule* module = FromEffect(Effect);
  if (module == nullptr) return 0.0f;
  try {
    return module->GetParameter(Index);
  } catch (...) {
    return 0.0f;
  }
}
