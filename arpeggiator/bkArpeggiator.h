#pragma once
// The arpeggiator engine. It knows no plug-in interface: the owner writes the transport state of
// each block into plain properties (tempo, meter, positions, loop), keeps the held notes in
// InputNoteList, and asks NextNote for the notes whose steps start inside the block.
//
// Driving one block (SampleFrames samples):
//   SetTempo(...); SetTimeSigNumerator(...); SetTimeSigDenominator(...);  // a real change restarts
//   SetSamplePos(...); SetPPQPos(...); SetLoopActive(...); SetLoopStartPos(...); SetLoopEndPos(...);
//   bool Sounding = NextNote(SampleFrames);
//   while (true) {
//     if (Sounding) send GeneratedNote();          // note-on at max(0, Offset), note-off after Length
//     if (!StepTaken()) break;                     // no further step starts inside this block
//     Sounding = NextNote(SampleFrames, ContinueOffset());
//   }
// The first call alone gives one step per block; the further calls find the steps that a rate
// shorter than the block puts into the same block. The first call looks up to one block back for a
// step just missed; a further call never looks before its StartOffset, so an owner that asks for a
// block in parts calls the first part as above and every later part with the offset after the
// last step taken (relative to that part; 0 when that lies before it).
// Held notes: add and remove them in InputNoteList inside BeginUpdate/EndUpdate, so the sequence
// is rebuilt once, with the notes' fields set. Transport: Start, Stop and LoopStart below.
//
// One thread at a time: the owner serialises NextNote, the transport calls, the input-note changes
// and the setters. Random choices draw from the process-wide generator (core/bkRandom.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "arpeggiator/bkMidiArpNoteOrderList.h"
#include "arpeggiator/bkMidiArpOctaveOrderList.h"
#include "arpeggiator/bkMidiArpVelocityModeList.h"
#include "arpeggiator/bkMidiNoteList.h"
#include "arpeggiator/bkMidiNoteRateList.h"
#include "arpeggiator/bkMidiNoteTypeList.h"
#include "core/bkIntList.h"
#include "core/bkMidiCommon.h"

// The step that sounds now; no new step starts before PPQEnd.
class TCurrentNote {
 public:
  TCurrentNote() { Init(); }
  void Init();

  double PPQEnd() const { return FPPQEnd; }
  void SetPPQEnd(double Value) { FPPQEnd = Value; }
  double PPQLength() const { return FPPQLength; }
  void SetPPQLength(double Value) { FPPQLength = Value; }
  double PPQStart() const { return FPPQStart; }
  void SetPPQStart(double Value) { FPPQStart = Value; }

 private:
  double FPPQEnd;
  double FPPQLength;
  double FPPQStart;
};

// The engine's own clock while the speed is not 1x.
class TFreeMode {
 public:
  TFreeMode() { Init(); }
  void Init();

  // Where the next free step continues after a cut step; -1 for none.
  double NextPPQPos() const { return FNextPPQPos; }
  void SetNextPPQPos(double Value) { FNextPPQPos = Value; }
  // The Speed that was left when Speed was last set to 0.
  int PrevSpeed() const { return FPrevSpeed; }
  void SetPrevSpeed(int Value) { FPrevSpeed = Value; }
  double TotalPPQ() const { return FTotalPPQ; }
  void SetTotalPPQ(double Value) { FTotalPPQ = Value; }

 private:
  double FNextPPQPos;
  int FPrevSpeed;
  double FTotalPPQ;
};

// The note of one step; NoteNo -1 for none. Offset is in samples from the block start and may be
// negative for a step that lay up to one block before it (the owner sends it at the block start).
class TGeneratedNote {
 public:
  TGeneratedNote() { Init(); }
  void Init();

  int BaseNoteNo() const { return FBaseNoteNo; }
  void SetBaseNoteNo(int Value) { FBaseNoteNo = Value; }
  int Channel() const { return FChannel; }
  void SetChannel(int Value) { FChannel = Value; }
  int Length() const { return FLength; }
  void SetLength(int Value) { FLength = Value; }
  int NoteNo() const { return FNoteNo; }
  void SetNoteNo(int Value) { FNoteNo = Value; }
  int Offset() const { return FOffset; }
  void SetOffset(int Value) { FOffset = Value; }
  int Velocity() const { return FVelocity; }
  void SetVelocity(int Value) { FVelocity = Value; }

 private:
  int FBaseNoteNo;
  int FChannel;
  int FLength;
  int FNoteNo;
  int FOffset;
  int FVelocity;
};

// Asks the owner to end, by this absolute sample position, every generated note still sounding.
using TArpOnAdjustNoteEndEvent = std::function<void(double NoteEndSamplePos)>;

class TArpeggiator {
 public:
  // The ranges the owner feeds; values beyond them are kept as given but limited where they are
  // used, so a preset or host value out of range never makes a huge sequence.
  static constexpr int MaxOctaves = 5;
  static constexpr int MaxRest = 16;
  static constexpr int MaxSpeed = 300;

  TArpeggiator();
  virtual ~TArpeggiator() = default;
  TArpeggiator(const TArpeggiator&) = delete;
  TArpeggiator& operator=(const TArpeggiator&) = delete;

  // Transport: Start when the host starts, Stop when it stops (drops the input notes), LoopStart
  // when the host position did not advance (a loop wrap or a jump back).
  void Start();
  void Stop();
  void LoopStart();

  // The first call for a block: True when GeneratedNote holds a note of a step starting inside it.
  bool NextNote(uint32_t SampleFrames);
  // A further call for the same block: only steps that start at StartOffset or later (the first
  // call's look back is not repeated).
  bool NextNote(uint32_t SampleFrames, int32_t StartOffset);
  // Whether the last NextNote took a step (sounding or silent); only then can another step start
  // in the same block, from ContinueOffset on.
  bool StepTaken() const { return FStepTaken; }
  int32_t ContinueOffset() const { return FContinueOffset; }

  // Length of one step in quarter notes at the current type, meter and (unless IgnoreFreeRate)
  // speed. A meter that is not a positive one counts as 4/4.
  double StepLength(TNoteDuration StepRate, bool IgnoreFreeRate) const;
  bool IsFreeMode() const { return FSpeed < -2 || FSpeed > 0; }
  std::string SpeedDisplayValue(float Value) const;
  int SpeedValueToVSTParameterValue(float Factor) const;
  float VSTParameterValueToSpeedValue(int Value) const { return SpeedFactor(Value); }

  // ---- properties with setters ----
  TArpNoteOrder ArpNoteOrder() const { return FArpNoteOrder; }
  void SetArpNoteOrder(TArpNoteOrder Value);
  TArpOctaveOrder ArpOctaveOrder() const { return FArpOctaveOrder; }
  void SetArpOctaveOrder(TArpOctaveOrder Value);
  bool Latch() const { return FLatch; }
  void SetLatch(bool Value);
  int Octaves() const { return FOctaves; }
  void SetOctaves(int Value);
  int OctavesRandom() const { return FOctavesRandom; }
  void SetOctavesRandom(int Value);
  TNoteDuration Rate() const { return FRate; }
  void SetRate(TNoteDuration Value);
  TNoteType RateType() const { return FRateType; }
  void SetRateType(TNoteType Value);
  int Rest() const { return FRest; }
  void SetRest(int Value);
  int Speed() const { return FSpeed; }
  void SetSpeed(int Value);
  double Tempo() const { return FTempo; }
  void SetTempo(double Value);
  int TimeSigDenominator() const { return FTimeSigDenominator; }
  void SetTimeSigDenominator(int Value);
  int TimeSigNumerator() const { return FTimeSigNumerator; }
  void SetTimeSigNumerator(int Value);
  TArpVelocityMode VelocityMode() const { return FVelocityMode; }
  void SetVelocityMode(TArpVelocityMode Value);

  // ---- properties read and written directly ----
  TCurrentNote& CurrentNote() { return *FCurrentNote; }
  TFreeMode& FreeMode() { return *FFreeMode; }
  const TGeneratedNote& GeneratedNote() const { return *FGeneratedNote; }
  TMidiNoteList& InputNoteList() { return *FInputNoteList; }
  const TMidiNoteList& InputNoteList() const { return *FInputNoteList; }

  int Gate() const { return FGate; }
  void SetGate(int Value) { FGate = Value; }
  int GateRandom() const { return FGateRandom; }
  void SetGateRandom(int Value) { FGateRandom = Value; }
  bool LoopActive() const { return FLoopActive; }
  void SetLoopActive(bool Value) { FLoopActive = Value; }
  double LoopEndPos() const { return FLoopEndPos; }
  void SetLoopEndPos(double Value) { FLoopEndPos = Value; }
  double LoopStartPos() const { return FLoopStartPos; }
  void SetLoopStartPos(double Value) { FLoopStartPos = Value; }
  int NoteProbability() const { return FNoteProbability; }
  void SetNoteProbability(int Value) { FNoteProbability = Value; }
  double PPQPos() const { return FPPQPos; }
  void SetPPQPos(double Value) { FPPQPos = Value; }
  double PrevPPQPos() const { return FPrevPPQPos; }
  void SetPrevPPQPos(double Value) { FPrevPPQPos = Value; }
  bool Restart() const { return FRestart; }
  void SetRestart(bool Value) { FRestart = Value; }
  double SamplePos() const { return FSamplePos; }
  void SetSamplePos(double Value) { FSamplePos = Value; }
  double SampleRate() const { return FSampleRate; }
  void SetSampleRate(double Value) { FSampleRate = Value; }
  int Shift() const { return FShift; }
  void SetShift(int Value) { FShift = Value; }
  int ShiftRandom() const { return FShiftRandom; }
  void SetShiftRandom(int Value) { FShiftRandom = Value; }
  int Swing() const { return FSwing; }
  void SetSwing(int Value) { FSwing = Value; }
  int SwingRandom() const { return FSwingRandom; }
  void SetSwingRandom(int Value) { FSwingRandom = Value; }
  int Transpose() const { return FTranspose; }
  void SetTranspose(int Value) { FTranspose = Value; }
  int VelocityFixed() const { return FVelocityFixed; }
  void SetVelocityFixed(int Value) { FVelocityFixed = Value; }
  int VelocityRandom() const { return FVelocityRandom; }
  void SetVelocityRandom(int Value) { FVelocityRandom = Value; }
  int VelocityScale() const { return FVelocityScale; }
  void SetVelocityScale(int Value) { FVelocityScale = Value; }
  const TArpOnAdjustNoteEndEvent& OnAdjustNoteEnd() const { return FOnAdjustNoteEnd; }
  void SetOnAdjustNoteEnd(TArpOnAdjustNoteEndEvent Value) { FOnAdjustNoteEnd = std::move(Value); }

  const TMidiArpNoteOrderList& SysNoteOrders() const { return *FSysNoteOrders; }
  const TMidiArpOctaveOrderList& SysOctaveOrders() const { return *FSysOctaveOrders; }
  const TMidiNoteRateList& SysRates() const { return *FSysRates; }
  const TMidiNoteTypeList& SysRateTypes() const { return *FSysRateTypes; }
  const TMidiArpVelocityModeList& SysVelocityModes() const { return *FSysVelocityModes; }

 protected:
  void ResetSequence(bool Full);
  void InputNoteListUpdate(TMidiNoteItem* Item);
  void CalcVelocities();
  bool CutCurrentStep();
  float SpeedFactor(double Value) const;
  bool IsSamplePosInLoop() const;
  void BuildNoteIndexList(bool Restart);
  void CalcNextNotePPQPos();
  void CalcNoteShift();
  void CalcSwing();

  // Working state.
  double AdjustLength = 0;
  bool DoReset = false;
  double NextNotePPQPos = -1;
  int NoteIndex = -1;
  TbkIntList NoteIndexList;
  TbkIntList NoteIndexListTmp;
  int NoteShiftValue = 0;
  double SampleFramesPPQ = 0;
  int StepNo = -1;
  double SwingPPQ = 0;
  bool SyncToLoopStart = false;
  int VelocityAverage = 0;
  int VelocityHigh = 0;
  int VelocityLow = 0;

 private:
  bool DoNextNote(uint32_t SampleFrames, int32_t StartOffset, bool Continued);
  // Plans the next step and answers whether it starts in the call's window: from the block's
  // start (looking back up to a block for a step just missed) on the first call, from StartOffset
  // on a further call in the same block (Continued).
  bool PlanStepInWindow(uint32_t SampleFrames, int32_t StartOffset, bool Continued);
  bool PlanFirstStep(double BlockEnd);
  bool PlanFurtherStep(uint32_t SampleFrames, int32_t StartOffset, double BlockEnd);
  // Plays the planned step into the generated note (a rest, a silent or a sounding one) and plans
  // the grid point after it.
  void TakeStep();
  // The velocity of a step of Input: the velocity mode's, scaled (with its random spread).
  int StepVelocity(const TMidiNoteItem& Input);
  // The step after one of L quarter notes: its number, shift and swing, and where it starts.
  void PlanNextStep(double L);
  void RestartForNewTiming();
  void PlanGrid(double PlanFrom, double WindowStart);
  // The tempo, sample rate and positions give finite sample and quarter-note conversions.
  bool IsTimingUsable() const;
  double ToSamples(double Beats) const;
  double ToBeats(double Samples) const;
  // Adds the random spread to Value, the spread reduced so that the sum stays within Max.
  static long long AddSpread(int Value, int Spread, int Max);
  // Sequence building pieces.
  // The octaves the pattern walks, in the octave order (a note order that covers the octaves
  // itself walks them up).
  void BuildOctaveList();
  // The input notes of every octave in the list, in the note order, onto NoteIndexList.
  void AppendNotesInOrder();
  void FillBlock(int OctaveIndex);
  void FillAll();
  void AppendTmp(int From, int To);
  void AppendTmpConverged();

  TArpNoteOrder FArpNoteOrder = anoUp;
  TArpOctaveOrder FArpOctaveOrder = aooUp;
  std::unique_ptr<TCurrentNote> FCurrentNote;
  std::unique_ptr<TFreeMode> FFreeMode;
  int FGate = 100;
  int FGateRandom = 0;
  std::unique_ptr<TGeneratedNote> FGeneratedNote;
  std::unique_ptr<TMidiNoteList> FInputNoteList;
  bool FLatch = false;
  bool FLoopActive = false;
  double FLoopEndPos = 0;
  double FLoopStartPos = 0;
  int FNoteProbability = 100;
  int FOctaves = 2;
  int FOctavesRandom = 0;
  TArpOnAdjustNoteEndEvent FOnAdjustNoteEnd;
  double FPPQPos = 0;
  double FPrevPPQPos = 0;
  TNoteDuration FRate = ndu1_16;
  TNoteType FRateType = ntyNormal;
  int FRest = 0;
  bool FRestart = false;
  double FSamplePos = 0;
  double FSampleRate = 44100;
  int FShift = 0;
  int FShiftRandom = 0;
  int FSpeed = 0;
  int FSwing = 0;
  int FSwingRandom = 0;
  double FTempo = 120;
  int FTimeSigDenominator = 4;
  int FTimeSigNumerator = 4;
  int FTranspose = 0;
  int FVelocityFixed = 100;
  TArpVelocityMode FVelocityMode = avmAsPlayed;
  int FVelocityRandom = 0;
  int FVelocityScale = 0;

  std::unique_ptr<TMidiArpOctaveOrderList> FSysOctaveOrders;
  std::unique_ptr<TMidiNoteRateList> FSysRates;
  std::unique_ptr<TMidiArpVelocityModeList> FSysVelocityModes;
  std::unique_ptr<TMidiArpNoteOrderList> FSysNoteOrders;
  std::unique_ptr<TMidiNoteTypeList> FSysRateTypes;

  // The octave numbers of one build, kept so that a rebuild allocates nothing.
  TbkIntList FOctaveList;
  bool FStepTaken = false;
  int32_t FContinueOffset = 0;
};
