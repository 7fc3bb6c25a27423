#pragma once
// A host inside the test program: it makes plug-ins through their entry, answers what they ask
// with answers a test sets, records what they send, and makes the calls a host makes (open,
// blocks with MIDI, parameters, chunks, the editor) as small methods.
//
// The plainest host by default: it answers its version and nothing else it is not told (no
// product string, no time information, 0 to every can-do). A test that needs an odd host sets
// the answers, or Answer for anything else (a host that writes more than it may, one that answers
// 0 to everything); a test that needs no host at all passes no callback to the entry itself.
//
// Several hosts may live at once, and one host may hold several plug-ins: a plug-in's calls reach
// the host that made it (the host keeps itself in the effect record's own pointer). The records
// are the host's, over all its plug-ins, and may be read from any thread; each read is a copy.
// After Reserve, the plug-ins' calls from their audio thread neither allocate nor take a library
// lock, so a test that counts both in the plug-in's processing counts only the plug-in's own.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/vst/VSTModuleMain.h"
#include "platform/vst/VstInterface.h"

class TTestHost {
 public:
  using TEntry = vst::VstEffectRecord* (*)(vst::VstHostCallback);

  // One call of a plug-in's, as Answer sees it.
  struct TRequest {
    vst::VstEffectRecord* Effect;
    int32_t Opcode;
    int32_t Index;
    intptr_t Value;
    void* Ptr;
    float Opt;
  };
  // A MIDI event a plug-in sent, at its time on the host's sample clock: the first sample of the
  // block it came with, plus its deltaFrames.
  struct TSentMidi {
    int64_t Time;
    vst::VstMidiEvent Event;
    int Status() const { return uint8_t(Event.midiData[0]); }
    int Data1() const { return Event.midiData[1]; }
    int Data2() const { return Event.midiData[2]; }
  };

  TTestHost() = default;
  // Closes every plug-in still open.
  ~TTestHost();
  TTestHost(const TTestHost&) = delete;
  TTestHost& operator=(const TTestHost&) = delete;

  // ---- The answers: set them before the plug-in asks ----
  intptr_t Version = vst::kVstVersion;  // 0 is a host the plug-in must refuse
  std::string Product;                  // empty: the host names no product (it answers 0)
  std::string Vendor;                   // empty: none, as Product
  float SampleRate = 44100.0f;          // answered, and passed to the plug-in by Open
  int32_t BlockSize = 512;              // the same; also the frames of ProcessBlock
  // Answered to audioMasterGetTime while GivesTime holds; ProcessBlock moves it on while playing.
  vst::VstTimeInfo Time{};
  bool GivesTime = false;
  std::map<std::string, intptr_t> CanDo;  // answers to audioMasterCanDo; 0 to any other text
  // False: the host counts what the plug-ins send and keeps none of it (a long measured run).
  bool Keeps = true;
  // Asked first on every call: an answer given is the host's answer, nothing else happens.
  std::function<std::optional<intptr_t>(const TRequest&)> Answer;
  // Called just before (true) and after (false) each processing call the host makes into a
  // plug-in (process-events, processReplacing), outside the host's own preparations.
  std::function<void(bool Entering)> OnProcessingCall;

  // ---- Making and closing plug-ins ----
  // The first plug-in made (and not closed) is Effect, which the calls below drive. Each answers
  // the effect record, or nullptr when the plug-in refused the host.
  template <class TModule>
  vst::VstEffectRecord* Create() {
    return Adopt([](vst::VstHostCallback Callback) { return VSTModuleMain<TModule>(Callback); });
  }
  vst::VstEffectRecord* Create(TEntry Entry);
  // effOpen, then the sample rate and block size, then resume: a host's steps before it plays.
  void Open();
  // effClose: the plug-in is gone. The host forgets it.
  void Close(vst::VstEffectRecord* Plugin);
  void Close() { Close(FEffect); }
  void CloseAll();
  vst::VstEffectRecord* Effect() const { return FEffect; }
  template <class TModule>
  TModule& Module() const {
    return *static_cast<TModule*>(TVSTModule::FromEffect(FEffect));
  }

  // ---- A host's calls into Effect ----
  intptr_t Dispatch(int32_t Opcode, int32_t Index = 0, intptr_t Value = 0, void* Ptr = nullptr, float Opt = 0.0f);
  void SetParameter(int Index, float Normalized);
  // The chunk of the program (Program) or of the bank; empty when the plug-in gives none. Also of
  // any plug-in.
  std::vector<uint8_t> GetChunk(bool Program) { return GetChunk(FEffect, Program); }
  intptr_t SetChunk(bool Program, std::vector<uint8_t> Bytes) { return SetChunk(FEffect, Program, std::move(Bytes)); }
  static std::vector<uint8_t> GetChunk(vst::VstEffectRecord* Plugin, bool Program);
  static intptr_t SetChunk(vst::VstEffectRecord* Plugin, bool Program, std::vector<uint8_t> Bytes);
  // The editor in the host's window; true when it opened.
  bool EditOpen(void* ParentWindow);
  void EditIdle() { Dispatch(vst::effEditIdle); }
  void EditClose() { Dispatch(vst::effEditClose); }

  // MIDI for the next block, at Delta within it.
  void QueueMidi(int Status, int Data1, int Data2, int Delta = 0);
  // One block of Frames (BlockSize when 0): the queued MIDI through effProcessEvents, then
  // processReplacing. The host's sample clock moves on by the block, and so does Time while the
  // transport plays.
  void ProcessBlock(int32_t Frames = 0);
  void ProcessBlocks(int Count);
  void Play(bool On);

  // ---- What the plug-ins sent ----
  int Calls(int32_t Opcode) const;
  int AllCalls() const;
  std::vector<std::pair<int, float>> Automations() const;  // index, value 0..1
  // Per parameter, the edit calls as they came: "b" begin, "a" automate, "e" end.
  std::map<int, std::string> Edits() const;
  std::vector<std::pair<int, int>> SizeRequests() const;
  std::vector<TSentMidi> Midi() const;
  std::vector<int> MidiBatches() const;  // events in each audioMasterProcessEvents
  long MidiSent() const { return FMidiSent.load(); }
  // Events sent outside the block they came with (only ProcessBlock's blocks are known).
  int MidiOutsideTheirBlock() const { return FOutsideBlock.load(); }
  int32_t LastTimeFilter() const { return FTimeFilter.load(); }
  // Forgets everything recorded so far.
  void Clear();
  // Room for Count records of each kind, so that recording them allocates nothing.
  void Reserve(size_t Count);

 private:
  // Takes what an entry made on this host.
  vst::VstEffectRecord* Adopt(const std::function<vst::VstEffectRecord*(vst::VstHostCallback)>& Make);
  static intptr_t Callback(vst::VstEffectRecord* Effect, int32_t Opcode, int32_t Index, intptr_t Value, void* Ptr,
                           float Opt);
  intptr_t Receive(const TRequest& Request);
  void ReceiveMidi(const vst::VstEvents& Events);
  static intptr_t CopyText(const std::string& Text, void* Ptr, size_t Size);

  // The plug-ins call in from their audio thread, where a test may count every library lock: the
  // records are kept under a flag the host spins on.
  class TRecordGuard {
   public:
    explicit TRecordGuard(std::atomic_flag& Busy) : FBusy(Busy) {
      while (FBusy.test_and_set(std::memory_order_acquire)) {
      }
    }
    ~TRecordGuard() { FBusy.clear(std::memory_order_release); }

   private:
    std::atomic_flag& FBusy;
  };
  struct TEditCall {
    char Kind;
    int Index;
  };

  std::mutex FPluginsGuard;
  std::vector<vst::VstEffectRecord*> FPlugins;
  vst::VstEffectRecord* FEffect = nullptr;

  mutable std::atomic_flag FRecordsBusy = ATOMIC_FLAG_INIT;
  std::array<std::atomic<int>, 64> FCalls{};  // the last counts every opcode beyond
  std::vector<std::pair<int, float>> FAutomations;
  std::vector<TEditCall> FEdits;
  std::vector<std::pair<int, int>> FSizeRequests;
  std::vector<TSentMidi> FMidi;
  std::vector<int> FMidiBatches;
  std::atomic<long> FMidiSent{0};
  std::atomic<int> FOutsideBlock{0};
  std::atomic<int32_t> FTimeFilter{0};

  std::vector<vst::VstMidiEvent> FQueued;
  std::vector<intptr_t> FEventsStorage;  // a VstEvents with room for every queued pointer
  std::vector<std::vector<float>> FInputs, FOutputs;
  std::vector<float*> FInputPointers, FOutputPointers;
  std::atomic<int64_t> FClock{0};
  std::atomic<int32_t> FBlockFrames{-1};  // of the block under way; -1 outside ProcessBlock
};
