// Dicewalk, the random arpeggiator: the module a host loads. It owns the engine (TArpeggiator), the
// keys held down and the notes it has sent a note-on for, registers the 22 parameters, feeds the
// host's transport into the engine every block and turns the engine's steps into note-ons and
// note-offs in the MIDI output queue.
//
// Threads. The engine and the note lists belong to the audio thread (processReplacing and
// process-events). Parameter reactions may come from any thread: they only queue the change, and
// the audio thread applies the queue, in order, at the start of each block and of each MIDI
// event, so it never takes a lock. While no processing call can run (creation, tests) the queue may
// be applied by the calling thread. What other threads read of the engine's state is published
// for them: the input-note text and FDoUpdateInfoPanel.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "arpeggiator/bkArpeggiator.h"
#include "arpeggiator/bkMidiNoteList.h"
#include "core/bkPluginBrainBase.h"
#include "core/bkVSTPluginBaseDM.h"

// The maker's web site, in front of the update page's path.
inline constexpr const char* DicewalkWebSite = "https://www.brisklow.com";

// The arpeggiator's transport state; it adds nothing to the base.
class TPluginBrain : public TPluginBrainBase {
 public:
  explicit TPluginBrain(TVSTPluginBase* aVSTPlugin);
  ~TPluginBrain() override;
};

// Host index = registration order.
enum TDicewalkParameter : int {
  dpRate,
  dpType,
  dpNoteOrder,
  dpOctaves,
  dpOctaveOrder,
  dpGate,
  dpVelocityMode,
  dpVelocityFixed,
  dpVelocity,
  dpNoteProbability,
  dpShift,
  dpSwing,
  dpLatch,
  dpRestart,
  dpTranspose,
  dpGateRandom,
  dpVelocityRandom,
  dpShiftRandom,
  dpSwingRandom,
  dpRest,
  dpOctavesRandom,
  dpSpeed,
  DicewalkParameterCount
};

// Parameter changes from any thread to the audio thread: a bounded queue for several producers and
// one consumer that neither locks nor allocates. Push answers False when the queue is full.
class TParameterChangeQueue {
 public:
  static constexpr size_t Capacity = 256;
  struct TChange {
    int Index = 0;
    float Value = 0.0f;
  };

  TParameterChangeQueue();
  bool Push(const TChange& Change);
  bool Pop(TChange& Change);

 private:
  struct TCell {
    std::atomic<size_t> Sequence{0};
    TChange Change;
  };
  std::array<TCell, Capacity> FCells;
  alignas(64) std::atomic<size_t> FEnqueuePos{0};
  alignas(64) std::atomic<size_t> FDequeuePos{0};
};

class TVSTPlugin : public TVSTPluginBase {
 public:
  // Keys and input notes beyond this many are ignored, so that a stream of note-ons without
  // note-offs can neither grow the sequence without bound nor make the audio thread allocate.
  static constexpr int MaxInputNotes = static_cast<int>(TMidiNoteList::ReservedNotes);
  // A latched chord is still being played while its note-ons are no further apart than this.
  static constexpr int64_t LatchWindowMs = 250;

  TVSTPlugin();
  ~TVSTPlugin() override;

  // The engine: the audio thread's, or any thread's while no processing call can run.
  TArpeggiator& Arp() { return *FArp; }
  TPluginBrain* PluginBrain() const { return static_cast<TPluginBrain*>(TVSTPluginBase::PluginBrain()); }

  // Any thread: the input notes as the audio thread last changed them ("C3 - E3 - G3"; empty when
  // nothing is held or latched), the text the editor's info panel shows.
  std::string InputNotesText() const;
  // Any thread: the speed factor the Speed value gives (1 while the engine does not run free), and
  // the Speed value of a factor.
  float SpeedFactorOf(int Speed);
  int SpeedOfFactor(float Factor);
  // Read and clear in one step, so that a set in between is never lost.
  bool TakeUpdateInfoPanel() { return FDoUpdateInfoPanel.exchange(false); }

  // Applies the queued parameter and sample-rate changes to the engine, in the order they came.
  void ApplyParameterChanges();

  // ---- Handlers taken over from the base ----
  void VSTModuleCreate() override;
  void VSTModuleDestroy() override;
  void VSTModuleSampleRateChange(float SampleRate) override;
  void VSTModuleEditIdle() override;
  // Before the editor exists, the size it will open at: the design size (EditorWidth and
  // EditorHeight) at the scaling of the settings.
  void VSTModuleEditGetSize(int16_t& Width, int16_t& Height) override;
  void VSTModuleProcess32Replacing(const float* const* Inputs, float* const* Outputs,
                                   uint32_t SampleFrames) override;
  void VSTModuleProcessMidi(const vst::VstMidiEvent& MidiEvent) override;

  // ---- Hooks ----
  void RegisterParameters() override;
  void AfterInitialize() override;
  void ParameterValueModified(int Index, float Value) override;
  std::string GetParameterDisplayValue(const std::string& ParameterName,
                                       TParameterDisplayType ParameterDisplayType) override;
  void WritePresetParameters(TWriter& Writer) override;
  void ReadPresetParameters(TReader& Reader, const std::string& Version) override;

  // The engine's request to end every sounding note by this absolute sample position.
  void ArpAdjustNoteEnd(double NoteEndSamplePos);

 protected:
  // Milliseconds on a clock that only moves forward; the latch window is measured on it.
  virtual int64_t LatchClockMs() const;

 private:
  void ApplyParameter(int Index, float Value);
  void ProcessBlock(uint32_t SampleFrames);
  // The host's tempo, meter, positions and loop into the engine; answers whether the host plays.
  bool TakeHostTime(const vst::VstTimeInfo& Time);
  // Starts or stops the engine with the host's transport, or moves the own clock while the host
  // stands still; false when the transport just stopped, which ends the block's work.
  bool FollowTransport(bool Playing, uint32_t SampleFrames);
  // Every step that starts inside the block, and the notes that end in it.
  void PlayBlockSteps(uint32_t SampleFrames);
  void ProcessNoteOn(int Channel, int Data1, int Data2);
  void ProcessNoteOff(int Data1);
  void ShortenNotesOfKey(int Data1);
  // The order in which sounding notes get their note-offs, which is the order the host gets them
  // in at one offset.
  enum TNoteEndOrder { neoFirstToLast, neoLastToFirst };
  // Every sounding note for which OffsetIfDue (a std::optional<int> of the note) answers an offset
  // gets its note-off there and is forgotten; the others sound on.
  template <typename TOffsetIfDue>
  void EndNotes(TNoteEndOrder Order, TOffsetIfDue OffsetIfDue);
  // Every sounding note off at offset 0, and forgotten.
  void EndAllNotes(TNoteEndOrder Order);
  // Notes of earlier blocks that start after this block: the host went back before their start
  // (into pre-roll, which is no jump back) and they would end only when it got there again. They
  // end at offset 0, last to first.
  void EndNotesAheadOfHost(uint32_t SampleFrames);
  // Ends, last to first, the notes whose end lies at or before Limit samples after the block start;
  // the offsets stay inside the block.
  void EndDueNotes(uint32_t Limit, uint32_t SampleFrames);
  // The generated note of a step found in the slice starting SliceStart samples into the block.
  void SendGeneratedNote(uint32_t SliceStart, uint32_t SampleFrames);
  // The engine is asked for slices of the block this long: shorter than one step.
  uint32_t SliceLength(uint32_t SampleFrames) const;
  void InputNotesChanged();
  void PublishInputNotes();

  std::unique_ptr<TArpeggiator> FArp;
  std::atomic<bool> FDoUpdateInfoPanel{false};
  std::unique_ptr<TMidiNoteList> FHeldNotes;
  // LatchClockMs of the last latched note-on; none yet at creation.
  int64_t FLatchTimeStamp = 0;
  bool FHasLatchTimeStamp = false;
  std::unique_ptr<TMidiNoteList> FNoteList;
  uint32_t FSampleFramesCounter = 0;
  // The sample position of the block being processed (the engine's moves from slice to slice).
  double FBlockStart = 0;

  TParameterChangeQueue FChanges;
  // The queue overflowed: every parameter is applied again from its current value.
  std::atomic<bool> FResyncAll{false};
  // The newest sample rate the host set, not yet applied; 0 for none.
  std::atomic<float> FPendingSampleRate{0.0f};

  // The speed text depends on whether the engine runs free; display calls come from any thread,
  // so they ask an engine of their own that only ever holds the current Speed.
  std::mutex FSpeedTextGuard;
  std::unique_ptr<TArpeggiator> FSpeedText;

  // The input notes as published by the audio thread (a sequence lock: odd while being written).
  std::atomic<uint32_t> FInputNotesSequence{0};
  std::atomic<int> FInputNotesCount{0};
  std::array<std::atomic<uint8_t>, MaxInputNotes> FInputNotes{};
};
