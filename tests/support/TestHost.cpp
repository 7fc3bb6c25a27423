/*
 * Plays the host side of the VST protocol for tests: entries are run with Callback as the host
 * function, and the calls a plug-in makes back are answered and recorded. A callback finds its
 * host through Creating while an entry runs, and through the effect record's user pointer
 * afterwards, then goes on to Receive. Control the other way passes through Dispatch or the
 * record's own function pointers, with ProcessBlock driving one block and moving the clocks on.
 * The plug-in list has a mutex, while the records share one spin flag and the counters are
 * atomics, so a test thread can read while an audio thread writes.
 */
#include "tests/support/TestHost.h"

#include <algorithm>
#include <cstring>

namespace {

// The host whose entry call is under way on this thread: a plug-in asks its host (the version
// first) before the host has its effect record.
thread_local TTestHost* Creating = nullptr;

}  // namespace

TTestHost::~TTestHost() { CloseAll(); }

// ---- Making and closing plug-ins ----

vst::VstEffectRecord* TTestHost::Adopt(const std::function<vst::VstEffectRecord*(vst::VstHostCallback)>& Make) {
  // The previous value is kept so that an entry run inside another entry on the same thread hands
  // the callbacks back to the outer host when it returns.
  TTestHost* outer = Creating;
  Creating = this;
  vst::VstEffectRecord* effect = Make(&Callback);
  Creating = outer;
  if (effect == nullptr) return nullptr;
  // From here on Callback finds the host through this pointer, since Creating no longer names it.
  effect->user = this;
  std::lock_guard<std::mutex> lock(FPluginsGuard);
  FPlugins.push_back(effect);
  if (FEffect == nullptr) FEffect = effect;
  return effect;
}

vst::VstEffectRecord* TTestHost::Create(TEntry Entry) {
  return Adopt([Entry](vst::VstHostCallback Callback) { return Entry(Callback); });
}

// Dispatch goes to FEffect, so a plug-in must have been made first. The rate and block size are
// sent before effMainsChanged, so the plug-in knows both when it is switched on.
void TTestHost::Open() {
  Dispatch(vst::effOpen);
  Dispatch(vst::effSetSampleRate, 0, 0, nullptr, SampleRate);
  Dispatch(vst::effSetBlockSize, 0, BlockSize);
  Dispatch(vst::effMainsChanged, 0, 1);
}

// A plug-in that is not in the list, such as one already closed or nullptr, is ignored, so
// effClose is sent once per plug-in. Closing Effect leaves it null until the next plug-in is made,
// even when others are still open.
void TTestHost::Close(vst::VstEffectRecord* Plugin) {
  {
    std::lock_guard<std::mutex> lock(FPluginsGuard);
    auto found = std::find(FPlugins.begin(), FPlugins.end(), Plugin);
    if (found == FPlugins.end()) return;
    FPlugins.erase(found);
    if (FEffect == Plugin) FEffect = nullptr;
  }
  // Sent after the lock is released, so the plug-in's closing code does not run under the host's
  // mutex.
  Plugin->dispatcher(Plugin, vst::effClose, 0, 0, nullptr, 0.0f);
}

void TTestHost::CloseAll() {
  for (;;) {
    vst::VstEffectRecord* plugin = nullptr;
    {
      std::lock_guard<std::mutex> lock(FPluginsGuard);
      if (FPlugins.empty()) return;
      // Only the pointer is picked under the lock. Close takes the same non-recursive mutex, so
      // calling it inside this scope would deadlock.
      plugin = FPlugins.front();
    }
    Close(plugin);
  }
}

// ---- A host's calls ----

intptr_t TTestHost::Dispatch(int32_t Opcode, int32_t Index, intptr_t Value, void* Ptr, float Opt) {
  return FEffect->dispatcher(FEffect, Opcode, Index, Value, Ptr, Opt);
}

void TTestHost::SetParameter(int Index, float Normalized) { FEffect->setParameter(FEffect, Index, Normalized); }

std::vector<uint8_t> TTestHost::GetChunk(vst::VstEffectRecord* Plugin, bool Program) {
  void* data = nullptr;
  const intptr_t size = Plugin->dispatcher(Plugin, vst::effGetChunk, Program ? 1 : 0, 0, &data, 0.0f);
  if (size <= 0 || data == nullptr) return {};
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Copied at once, because the bytes belong to the plug-in and the result must not depend on how
  // long it keeps them.
  return std::vector<uint8_t>(bytes, bytes + size);
}

intptr_t TTestHost::SetChunk(vst::VstEffectRecord* Plugin, bool Program, std::vector<uint8_t> Bytes) {
  return Plugin->dispatcher(Plugin, vst::effSetChunk, Program ? 1 : 0, intptr_t(Bytes.size()), Bytes.data(), 0.0f);
}

bool TTestHost::EditOpen(void* ParentWindow) { return Dispatch(vst::effEditOpen, 0, 0, ParentWindow) == 1; }

// The event is only stored here. Pointers to it are taken in ProcessBlock, because a later
// emplace_back may move the stored events.
void TTestHost::QueueMidi(int Status, int Data1, int Data2, int Delta) {
  vst::VstMidiEvent& e = FQueued.emplace_back();
  e.type = vst::kVstMidiType;
  e.byteSize = sizeof(vst::VstMidiEvent);
  e.deltaFrames = Delta;
  e.midiData[0] = char(Status);
  e.midiData[1] = char(Data1);
  e.midiData[2] = char(Data2);
}

void TTestHost::ProcessBlock(int32_t Frames) {
  if (Frames <= 0) Frames = BlockSize;
  // The channels are made once and grow only for a longer block: a steady run allocates nothing.
  const auto channels = [Frames](std::vector<std::vector<float>>& Buffers, std::vector<float*>& Pointers, int Count) {
    Buffers.resize(size_t(std::max(Count, 0)));
    Pointers.clear();
    for (auto& b : Buffers) {
      // Buffers never shrink in length, and old contents are not cleared: outputs still hold the
      // previous block until the plug-in overwrites them.
      if (b.size() < size_t(Frames)) b.resize(size_t(Frames));
      Pointers.push_back(b.data());
    }
  };
  channels(FInputs, FInputPointers, FEffect->numInputs);
  // At least two output channels are supplied, even to a plug-in that declares fewer.
  channels(FOutputs, FOutputPointers, std::max(FEffect->numOutputs, 2));

  // Set before both processing calls, so that ReceiveMidi can check offsets of events sent from
  // either one.
  FBlockFrames.store(Frames, std::memory_order_relaxed);
  if (!FQueued.empty()) {
    // A VstEvents with room for every pointer: the count, the reserved word, then the pointers.
    FEventsStorage.assign(2 + FQueued.size(), 0);
    auto* events = reinterpret_cast<vst::VstEvents*>(FEventsStorage.data());
    events->numEvents = int32_t(FQueued.size());
    for (size_t i = 0; i < FQueued.size(); ++i) events->events[i] = reinterpret_cast<vst::VstEvent*>(&FQueued[i]);
    if (OnProcessingCall) OnProcessingCall(true);
    Dispatch(vst::effProcessEvents, 0, 0, events);
    if (OnProcessingCall) OnProcessingCall(false);
    // Cleared only after the dispatch, since the event list points into FQueued.
    FQueued.clear();
  }
  if (OnProcessingCall) OnProcessingCall(true);
  FEffect->processReplacing(FEffect, FInputPointers.empty() ? nullptr : FInputPointers.data(), FOutputPointers.data(),
                            Frames);
  if (OnProcessingCall) OnProcessingCall(false);
  FBlockFrames.store(-1, std::memory_order_relaxed);

  // Moved on after the processing, so events sent during the block are stamped from its first
  // sample: in the third block of 512, an event at offset 10 gets time 1034.
  FClock.fetch_add(Frames, std::memory_order_relaxed);
  if ((Time.flags & vst::kVstTransportPlaying) && Time.sampleRate > 0) {
    Time.samplePos += Frames;
    // Frames become quarter notes: 512 frames at tempo 120 and 44100 Hz add 512 * 120 / 60 /
    // 44100, about 0.0232.
    Time.ppqPos += Frames * Time.tempo / 60.0 / Time.sampleRate;
  }
}

void TTestHost::ProcessBlocks(int Count) {
  for (int i = 0; i < Count; ++i) ProcessBlock();
}

void TTestHost::Play(bool On) {
  Time.flags = On ? (Time.flags | vst::kVstTransportPlaying) : (Time.flags & ~vst::kVstTransportPlaying);
}

// ---- The plug-ins' calls ----

intptr_t TTestHost::Callback(vst::VstEffectRecord* Effect, int32_t Opcode, int32_t Index, intptr_t Value, void* Ptr,
                             float Opt) {
  // While an entry call runs on this thread its host answers: the effect record is not the host's
  // yet (a plug-in may even pass none).
  TTestHost* host = Creating != nullptr ? Creating
                    : Effect != nullptr ? static_cast<TTestHost*>(Effect->user)
                                        : nullptr;
  if (host == nullptr) return 0;
  return host->Receive({Effect, Opcode, Index, Value, Ptr, Opt});
}

intptr_t TTestHost::CopyText(const std::string& Text, void* Ptr, size_t Size) {
  if (Text.empty() || Ptr == nullptr) return 0;
  // Size counts the terminator, so longer text is cut to Size - 1 characters.
  const size_t n = std::min(Text.size(), Size - 1);
  std::memcpy(Ptr, Text.data(), n);
  static_cast<char*>(Ptr)[n] = '\0';
  return 1;
}

intptr_t TTestHost::Receive(const TRequest& R) {
  // Counted before Answer is asked, so calls it answers are counted too. Opcodes above 63 share
  // the last slot and negative ones fall into slot 0.
  FCalls[size_t(std::clamp<int32_t>(R.Opcode, 0, int32_t(FCalls.size()) - 1))].fetch_add(1, std::memory_order_relaxed);
  if (Answer)
    if (std::optional<intptr_t> answer = Answer(R)) return *answer;
  switch (R.Opcode) {
    case vst::audioMasterVersion:
      return Version;
    case vst::audioMasterGetProductString:
      return CopyText(Product, R.Ptr, vst::kVstMaxProductStrLen);
    case vst::audioMasterGetVendorString:
      return CopyText(Vendor, R.Ptr, vst::kVstMaxVendorStrLen);
    case vst::audioMasterGetSampleRate:
      return intptr_t(SampleRate);
    case vst::audioMasterGetBlockSize:
      return BlockSize;
    case vst::audioMasterGetTime:
      // The requested filter is noted even when the host gives no time.
      FTimeFilter.store(int32_t(R.Value), std::memory_order_relaxed);
      return GivesTime ? reinterpret_cast<intptr_t>(&Time) : 0;
    case vst::audioMasterCanDo: {
      if (R.Ptr == nullptr) return 0;
      auto found = CanDo.find(static_cast<const char*>(R.Ptr));
      return found != CanDo.end() ? found->second : 0;
    }
    case vst::audioMasterProcessEvents:
      if (R.Ptr != nullptr) ReceiveMidi(*static_cast<const vst::VstEvents*>(R.Ptr));
      return 1;
    case vst::audioMasterAutomate:
    case vst::audioMasterBeginEdit:
    case vst::audioMasterEndEdit:
      if (Keeps) {
        TRecordGuard guard(FRecordsBusy);
        // An automate call goes into both lists: here with its value, and below as an 'a' in order
        // among the begin and end calls.
        if (R.Opcode == vst::audioMasterAutomate) FAutomations.emplace_back(R.Index, R.Opt);
        const char kind = R.Opcode == vst::audioMasterAutomate ? 'a' : R.Opcode == vst::audioMasterBeginEdit ? 'b' : 'e';
        FEdits.push_back({kind, R.Index});
      }
      return 1;
    case vst::audioMasterSizeWindow:
      if (Keeps) {
        TRecordGuard guard(FRecordsBusy);
        FSizeRequests.emplace_back(R.Index, int(R.Value));
      }
      return 1;
    case vst::audioMasterUpdateDisplay:
      return 1;
  }
  return 0;
}

void TTestHost::ReceiveMidi(const vst::VstEvents& Events) {
  FMidiSent.fetch_add(std::max(Events.numEvents, 0), std::memory_order_relaxed);
  const int32_t frames = FBlockFrames.load(std::memory_order_relaxed);
  int outside = 0;
  for (int i = 0; i < Events.numEvents; ++i) {
    const int32_t delta = Events.events[i]->deltaFrames;
    // In a block of 512, offsets 0 to 511 are inside and 512 is outside. Outside ProcessBlock
    // frames is -1 and nothing is judged.
    if (frames >= 0 && (delta < 0 || delta >= frames)) ++outside;
  }
  if (outside > 0) FOutsideBlock.fetch_add(outside, std::memory_order_relaxed);
  // The totals above are kept up even when the events themselves are not.
  if (!Keeps) return;
  TRecordGuard guard(FRecordsBusy);
  FMidiBatches.push_back(Events.numEvents);
  for (int i = 0; i < Events.numEvents; ++i) {
    // The first 32 bytes of any event: the whole of a MIDI event, the head of a longer one.
    TSentMidi& sent = FMidi.emplace_back();
    std::memcpy(&sent.Event, Events.events[i], sizeof sent.Event);
    sent.Time = FClock.load() + sent.Event.deltaFrames;
  }
}

// ---- The records ----

int TTestHost::Calls(int32_t Opcode) const {
  return FCalls[size_t(std::clamp<int32_t>(Opcode, 0, int32_t(FCalls.size()) - 1))].load();
}

int TTestHost::AllCalls() const {
  int all = 0;
  for (const auto& c : FCalls) all += c.load();
  return all;
}

std::vector<std::pair<int, float>> TTestHost::Automations() const {
  TRecordGuard guard(FRecordsBusy);
  return FAutomations;
}

std::map<int, std::string> TTestHost::Edits() const {
  TRecordGuard guard(FRecordsBusy);
  std::map<int, std::string> edits;
  // Appending in arrival order gives, for example, "baae" for a begin, two automations and an end.
  for (const TEditCall& e : FEdits) edits[e.Index] += e.Kind;
  return edits;
}

std::vector<std::pair<int, int>> TTestHost::SizeRequests() const {
  TRecordGuard guard(FRecordsBusy);
  return FSizeRequests;
}

std::vector<TTestHost::TSentMidi> TTestHost::Midi() const {
  TRecordGuard guard(FRecordsBusy);
  return FMidi;
}

std::vector<int> TTestHost::MidiBatches() const {
  TRecordGuard guard(FRecordsBusy);
  return FMidiBatches;
}

// The sample clock, queued MIDI, transport and set answers stay as they are. Clearing the vectors
// keeps their capacity, so room made by Reserve remains.
void TTestHost::Clear() {
  TRecordGuard guard(FRecordsBusy);
  for (auto& c : FCalls) c = 0;
  FAutomations.clear();
  FEdits.clear();
  FSizeRequests.clear();
  FMidi.clear();
  FMidiBatches.clear();
  FMidiSent = 0;
  FOutsideBlock = 0;
  FTimeFilter = 0;
}

void TTestHost::Reserve(size_t Count) {
  TRecordGuard guard(FRecordsBusy);
  // Room is added to what is already recorded: with 100 entries held, a Count of 50 reserves 150.
  FAutomations.reserve(FAutomations.size() + Count);
  FEdits.reserve(FEdits.size() + Count);
  FSizeRequests.reserve(FSizeRequests.size() + Count);
  FMidi.reserve(FMidi.size() + Count);
  FMidiBatches.reserve(FMidiBatches.size() + Count);
}
