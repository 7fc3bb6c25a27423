/*
 * Keeps the musical position, tempo, meter, clock rate and transport status that the note engine
 * runs on. Setters for rate, tempo and meter ignore an unchanged value and otherwise store it and
 * add a process event; a position that moves backwards adds a restart event. SetTransportStatus
 * turns status changes into TransportStart and TransportStop calls. Rate, speed and swing are what
 * the stream methods load and save.
 */
#include "core/bkPluginBrainBase.h"

#include <thread>

#include "core/bkPresetStream.h"
#include "core/bkVSTPluginBaseDM.h"

namespace {

// The notepad's names for the four changes both revisions record.
struct TEventName {
  TEventEnum Event;
  TProcessEventEnum ProcessEvent;
};
constexpr TEventName kEventNames[] = {
    {eventLoopRestarted, preRestart},
    {eventRateChanged, preClock},
    {eventTempoChanged, preTempo},
    {eventTimeSigChanged, preTimeSig},
};

}  // namespace

TPluginBrainBase::TPluginBrainBase(TVSTPluginBase* aVSTPlugin)
    : FRates(std::make_unique<const TRateList>()), FVSTPlugin(aVSTPlugin) {}

TPluginBrainBase::~TPluginBrainBase() = default;

void TPluginBrainBase::AfterConstruction() { Init(); }

// Stores the rate directly instead of through SetRate, so the reset leaves no preClock event
// behind.
void TPluginBrainBase::Init() {
  FProcessEvent = 0;
  FRate = clock1_8;
  FSpeed = 1;
  FSwing = 0;
}

void TPluginBrainBase::LoadFromStream(TReader& R) {
  // Everything is read before anything is stored, so a bad stream leaves the brain as it was.
  R.ReadListBegin();
  const int32_t rate = R.ReadInteger();
  // The ordinals run from 0 to 41 without a gap, so this check makes the later cast valid; 42
  // raises.
  if (rate < clock32_1 || rate > clock1_256t) throw EReadError(SInvalidPropertyValue);
  const int32_t speed = R.ReadInteger();
  const int32_t swing = R.ReadInteger();
  R.ReadListEnd();
  FRate = static_cast<TClockRate>(rate);
  FSpeed = speed;
  FSwing = swing;
}

void TPluginBrainBase::SaveToStream(TWriter& W) {
  W.WriteListBegin();
  W.WriteInteger(FRate.load());
  W.WriteInteger(FSpeed);
  W.WriteInteger(FSwing);
  W.WriteListEnd();
}

void TPluginBrainBase::Restart() { FVSTPlugin->StopAllNotes(); }

void TPluginBrainBase::TransportStart() {
  FProcessEvent = 0;
  // A learn or teach in progress ends when the music starts.
  FVSTPlugin->MidiLearnInit();
  FSampleFramesTotal = 0;
  if (FClearsLoopOnTransportStart) FLoopActive = false;
}

void TPluginBrainBase::TransportStop() { FVSTPlugin->StopAllNotes(); }

// Both ends count as inside: with a loop from 4 to 8, position 8 is still in it.
bool TPluginBrainBase::IsInLoop() const {
  const double pos = FPPQPos;
  return FLoopActive && FLoopStartPPQPos <= pos && pos <= FLoopEndPPQPos;
}

bool TPluginBrainBase::IsRunning() const {
  const TTransportStatus status = FTransportStatus;
  return status == tstOff_Run || status == tstOn;
}

// Spins until FIsProcessing clears, so the thread that has to clear it must not call this.
void TPluginBrainBase::Wait() const {
  while (FIsProcessing) std::this_thread::yield();
}

TEvents TPluginBrainBase::Events() const {
  const TProcessEvent current = ProcessEvent();
  TEvents result;
  for (const TEventName& name : kEventNames)
    if (current.Contains(name.ProcessEvent)) result.Include(name.Event);
  return result;
}

// Builds the set from empty, so pending process events outside the four in the table are not
// carried over.
void TPluginBrainBase::SetEvents(TEvents Value) {
  TProcessEvent result;
  for (const TEventName& name : kEventNames)
    if (Value.Contains(name.Event)) result.Include(name.ProcessEvent);
  SetProcessEvent(result);
}

void TPluginBrainBase::SetPPQPos(double Value) {
  const double old = FPPQPos;
  if (Value == old) return;
  if (Value < old) AddEvent(preRestart);
  FPPQPos = Value;
}

void TPluginBrainBase::SetRate(TClockRate Value) {
  if (Value == FRate) return;
  FRate = Value;
  AddEvent(preClock);
}

void TPluginBrainBase::SetSampleFramesBlock(uint32_t Value) {
  FBlockSamples = Value;
  // Uses the tempo and sample rate of this moment, so both must be set first: 480 samples at 120
  // BPM and 48000 Hz give 0.02 beats.
  FBlockSamplesPPQ = SamplesToBeats(Value, FTempo, FSampleRate);
}

void TPluginBrainBase::SetBlockSamples(uint32_t Value) {
  if (Value != FBlockSamples) SetSampleFramesBlock(Value);
}

void TPluginBrainBase::SetSamplePos(double Value) {
  // Needs the old position and the old block length, so it must run before the new length is set:
  // position 1000 with 512 samples ends at 1512.
  FSamplePosPrevBlockEnd = FSamplePos + FBlockSamples;
  FSamplePos = Value;
}

void TPluginBrainBase::SetTempo(double Value) {
  if (Value == FTempo) return;
  FTempo = Value;
  AddEvent(preTempo);
}

void TPluginBrainBase::SetTimeSigDenominator(int32_t Value) {
  if (Value == FTimeSigDenominator) return;
  FTimeSigDenominator = Value;
  AddEvent(preTimeSig);
}

void TPluginBrainBase::SetTimeSigNumerator(int32_t Value) {
  if (Value == FTimeSigNumerator) return;
  FTimeSigNumerator = Value;
  AddEvent(preTimeSig);
}

void TPluginBrainBase::SetTransportStatus(TTransportStatus Value) {
  const TTransportStatus old = FTransportStatus;
  if (Value == old) return;
  // The actions run before the store, so that they still see the old status.
  switch (Value) {
    case tstOff:
      TransportStop();
      break;
    case tstOff_Run:
      TransportStart();
      break;
    case tstOn:
      // Coming from tstOff_Run, the notes of that run are stopped before the new start resets the
      // counters.
      if (old == tstOff_Run) TransportStop();
      TransportStart();
      break;
    case tstOn_Wait:
      if (old == tstOff_Run || old == tstOn) TransportStop();
      break;
  }
  FTransportStatus = Value;
}
