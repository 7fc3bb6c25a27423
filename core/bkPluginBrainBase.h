#pragma once
// The per-module transport state: the plug-in's transport status with its start and stop actions,
// and the tempo, meter, song position, host cycle and block length of the current processing call,
// with the set of changes seen since it was last cleared. Each plug-in derives its TPluginBrain.
//
// The two plug-ins link two revisions of this object. They share one class; the arpeggiator uses the
// names ProcessEvent and BlockSamples, the notepad Events and SampleFramesBlock (with their slightly
// different rules, below), and the notepad's brain asks for the loop to be dropped at a transport
// start (ClearsLoopOnTransportStart).
//
// Threads: the audio thread sets the transport and the block values; the editor sets the status only
// while the module's IsProcessingPreset is raised; the host sets the sample rate from any thread.
// Every value is therefore an atomic.

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "core/bkMidiCommon.h"

class TVSTPluginBase;
class TReader;
class TWriter;

// The host transport (off or on), and whether the plug-in runs without it (_Run) or waits while it
// runs (_Wait).
enum TTransportStatus : uint8_t { tstOff = 0, tstOff_Run = 1, tstOn = 2, tstOn_Wait = 3 };

enum TProcessEventEnum : uint8_t {
  preClock = 0,
  preRestart = 1,
  preTempo = 2,
  preTimeSig = 3,
  preCustom1 = 4,
  preCustom2 = 5,
  preCustom3 = 6
};

enum TEventEnum : uint8_t {
  eventLoopRestarted = 0,
  eventRateChanged = 1,
  eventTempoChanged = 2,
  eventTimeSigChanged = 3
};

// A set of up to eight members of an enumeration, one bit each.
template <typename E>
class TEnumSet {
 public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> Members) {
    for (E m : Members) Include(m);
  }
  static constexpr TEnumSet FromBits(uint8_t Bits) {
    TEnumSet s;
    s.FBits = Bits;
    return s;
  }

  constexpr bool Contains(E Member) const { return (FBits >> Member) & 1u; }
  constexpr void Include(E Member) { FBits = static_cast<uint8_t>(FBits | (1u << Member)); }
  constexpr void Exclude(E Member) { FBits = static_cast<uint8_t>(FBits & ~(1u << Member)); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint8_t Bits() const { return FBits; }
  friend constexpr bool operator==(TEnumSet, TEnumSet) = default;

 private:
  uint8_t FBits = 0;
};

using TProcessEvent = TEnumSet<TProcessEventEnum>;
using TEvents = TEnumSet<TEventEnum>;

class TPluginBrainBase {
 public:
  // Every brain is created through Create, so that AfterConstruction runs once the whole object
  // (a derived brain included) exists.
  template <class TBrain>
  static std::unique_ptr<TBrain> Create(TVSTPluginBase* aVSTPlugin) {
    auto brain = std::make_unique<TBrain>(aVSTPlugin);
    brain->AfterConstruction();
    return brain;
  }

  explicit TPluginBrainBase(TVSTPluginBase* aVSTPlugin);
  virtual ~TPluginBrainBase();
  TPluginBrainBase(const TPluginBrainBase&) = delete;
  TPluginBrainBase& operator=(const TPluginBrainBase&) = delete;

  virtual void AfterConstruction();
  virtual void Init();
  // Raises EReadError on a list code or value tag that does not match, and on a rate that is no
  // clock rate.
  virtual void LoadFromStream(TReader& R);
  virtual void Restart();
  virtual void Resume() {}
  virtual void SaveToStream(TWriter& W);
  virtual void Suspend() {}
  virtual void TransportStart();
  virtual void TransportStop();

  bool IsInLoop() const;
  bool IsRunning() const;
  // Returns once no processing call is under way.
  void Wait() const;

  // The changes seen since the set was last cleared, under the arpeggiator's and the notepad's names.
  TProcessEvent ProcessEvent() const { return TProcessEvent::FromBits(FProcessEvent.load()); }
  void SetProcessEvent(TProcessEvent Value) { FProcessEvent = Value.Bits(); }
  TEvents Events() const;
  void SetEvents(TEvents Value);

  bool IsProcessing() const { return FIsProcessing; }
  void SetIsProcessing(bool Value) { FIsProcessing = Value; }
  bool LoopActive() const { return FLoopActive; }
  void SetLoopActive(bool Value) { FLoopActive = Value; }
  double LoopEndPPQPos() const { return FLoopEndPPQPos; }
  void SetLoopEndPPQPos(double Value) { FLoopEndPPQPos = Value; }
  double LoopStartPPQPos() const { return FLoopStartPPQPos; }
  void SetLoopStartPPQPos(double Value) { FLoopStartPPQPos = Value; }
  double PPQPos() const { return FPPQPos; }
  void SetPPQPos(double Value);
  TClockRate Rate() const { return FRate; }
  void SetRate(TClockRate Value);
  const TRateList& Rates() const { return *FRates; }

  // The block length: SampleFramesBlock stores and recomputes its length in quarter notes at every
  // call; BlockSamples only when the length changes.
  uint32_t SampleFramesBlock() const { return FBlockSamples; }
  void SetSampleFramesBlock(uint32_t Value);
  double SampleFramesBlockPPQ() const { return FBlockSamplesPPQ; }
  uint32_t BlockSamples() const { return FBlockSamples; }
  void SetBlockSamples(uint32_t Value);
  double BlockSamplesPPQ() const { return FBlockSamplesPPQ; }

  uint32_t SampleFramesTotal() const { return FSampleFramesTotal; }
  void SetSampleFramesTotal(uint32_t Value) { FSampleFramesTotal = Value; }
  double SamplePos() const { return FSamplePos; }
  // Also records where the previous block ended: the old position plus the block length.
  void SetSamplePos(double Value);
  double SamplePosPrevBlockEnd() const { return FSamplePosPrevBlockEnd; }
  double SampleRate() const { return FSampleRate; }
  void SetSampleRate(double Value) { FSampleRate = Value; }
  int32_t Speed() const { return FSpeed; }
  void SetSpeed(int32_t Value) { FSpeed = Value; }
  int32_t Swing() const { return FSwing; }
  void SetSwing(int32_t Value) { FSwing = Value; }
  double Tempo() const { return FTempo; }
  void SetTempo(double Value);
  int32_t TimeSigDenominator() const { return FTimeSigDenominator; }
  void SetTimeSigDenominator(int32_t Value);
  int32_t TimeSigNumerator() const { return FTimeSigNumerator; }
  void SetTimeSigNumerator(int32_t Value);
  TTransportStatus TransportStatus() const { return FTransportStatus; }
  // Runs the start and stop actions the change calls for, then stores the status.
  void SetTransportStatus(TTransportStatus Value);
  TVSTPluginBase* VSTPlugin() const { return FVSTPlugin; }
  void SetVSTPlugin(TVSTPluginBase* Value) { FVSTPlugin = Value; }

 protected:
  // The notepad's revision drops the host loop when the transport starts; the arpeggiator's keeps it.
  bool ClearsLoopOnTransportStart() const { return FClearsLoopOnTransportStart; }
  void SetClearsLoopOnTransportStart(bool Value) { FClearsLoopOnTransportStart = Value; }

 private:
  void AddEvent(TProcessEventEnum Event) { FProcessEvent.fetch_or(static_cast<uint8_t>(1u << Event)); }

  std::atomic<uint32_t> FBlockSamples{0};
  std::atomic<double> FBlockSamplesPPQ{0};
  std::atomic<uint8_t> FProcessEvent{0};
  std::atomic<bool> FIsProcessing{false};
  std::atomic<bool> FLoopActive{false};
  std::atomic<double> FLoopEndPPQPos{0};
  std::atomic<double> FLoopStartPPQPos{0};
  std::atomic<double> FPPQPos{0};
  std::atomic<TClockRate> FRate{clock1_8};
  std::unique_ptr<const TRateList> FRates;
  std::atomic<uint32_t> FSampleFramesTotal{0};
  std::atomic<double> FSamplePos{0};
  std::atomic<double> FSamplePosPrevBlockEnd{0};
  std::atomic<double> FSampleRate{44100};
  std::atomic<int32_t> FSpeed{1};
  std::atomic<int32_t> FSwing{0};
  std::atomic<double> FTempo{120};
  std::atomic<int32_t> FTimeSigDenominator{4};
  std::atomic<int32_t> FTimeSigNumerator{4};
  std::atomic<TTransportStatus> FTransportStatus{tstOff};
  TVSTPluginBase* FVSTPlugin;
  bool FClearsLoopOnTransportStart = false;
};
