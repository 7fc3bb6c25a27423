#pragma once
// The MIDI learn state: what the system waits for from the MIDI input (a CC to assign, a note or an
// octave to enter) and the teach-CC ramp that lets a host learn a controller from the plug-in.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/bkMidiCommon.h"

// The input that receives a learned note or octave (the editor's numeric input). The core sees it
// only through this interface and calls it only on the thread that handed it in.
class IMidiLearnControl {
 public:
  virtual float Value() const = 0;
  virtual void SetValue(float Value) = 0;
  virtual void SetHighlight(bool Value) = 0;

 protected:
  ~IMidiLearnControl() = default;
};

// The editor changes the state on the user-interface thread; the MIDI step and the block step read
// it on the audio thread. Every field the audio thread reaches is an atomic: it never waits for the
// editor. What it learns it ends itself only through a compare-and-swap on the status, so that a
// status the editor set meanwhile is never overwritten; a learned note waits in one slot (channel
// and note together) that the edit idle takes out. The learn parameter's name belongs to the
// editor's side (under a guard the audio thread never takes); the audio thread sees only its index.
//
// Highlighting: Init may run on the audio thread (after a CC was learned, when the transport starts).
// It then only resets the fields and leaves the un-highlight of the old input pending;
// ApplyHighlight() carries it out on the thread that set the input. On that thread Init does it at
// once.
class TMidiLearn {
 public:
  TMidiLearn();

  void Init();

  int Channel() const;
  void SetChannel(int Value);
  std::string LearnParameter() const;
  // Not on the audio thread. The parameter's index is looked up here (SetParameterIndexes).
  void SetLearnParameter(const std::string& Value);
  // The learn parameter's index: -1 while none is named, -2 for a name the look-up does not know.
  int LearnParameterIndex() const { return FLearnIndex.load(); }
  int NoteNo() const;
  void SetNoteNo(int Value);
  TMidiLearnStatus Status() const { return static_cast<TMidiLearnStatus>(FStatus.load()); }
  void SetStatus(TMidiLearnStatus Value) { FStatus.store(Value); }
  int TeachCCChannel() const { return FTeachCCChannel.load(); }
  void SetTeachCCChannel(int Value) { FTeachCCChannel.store(Value); }

  IMidiLearnControl* Control() const;
  void SetControl(IMidiLearnControl* Value);
  IMidiLearnControl* ControlChannel() const { return FControlChannel.load(); }
  void SetControlChannel(IMidiLearnControl* Value);

  // Through the inputs; -1 and no write while no input is set. In octave learn a written note
  // number becomes its octave.
  int ControlValue() const;
  void SetControlValue(int Value);
  int ControlChannelValue() const;
  void SetControlChannelValue(int Value);

  int TeachCC() const { return FTeachCC.load(); }
  // Restarts the ramp at 0.
  void SetTeachCC(int Value);
  // The ramp: +0.2 at each read, back to 0 once above 127, given rounded. Advances at every read;
  // read on one thread (the block step).
  int TeachCCValue();

  // The MIDI step's side (audio thread).
  static bool IsNoteLearnStatus(TMidiLearnStatus Status);
  // A note-on in note or octave learn: waits for the edit idle, replacing a note still waiting.
  void LearnNote(int Channel, int NoteNo);
  // A CC learned for the parameter at ParameterIndex: ends the learn unless the editor has changed
  // the status or the learn parameter meanwhile (then False, and nothing changes).
  bool FinishCCLearn(int ParameterIndex);

  // The edit idle: takes out a learned note waiting for the editor (NoteNo is -1 afterwards, the
  // status and the inputs stay for the editor to write it); False when none waits.
  bool TakeNote(int& Channel, int& NoteNo);
  // After the editor wrote a taken note into the inputs: Init, unless another note was learned
  // meanwhile, which then waits for the next idle.
  void FinishNote();

  // True while an un-highlight left by Init on another thread waits for ApplyHighlight().
  bool HighlightPending() const { return (FControl.load() & kReleased) != 0; }
  // On the thread that set the input: carries out a pending un-highlight.
  void ApplyHighlight();
  // The editor's inputs are going away: drop every reference to them without touching them.
  void ForgetControls();

  // How SetLearnParameter finds a parameter's index (it may raise for an unknown name); without
  // one every name is unknown.
  void SetParameterIndexes(std::function<int(const std::string&)> IndexOf);

 private:
  bool OnControlThread() const { return std::this_thread::get_id() == FControlThread.load(); }
  // Init's reset of every field but the learned note and the input.
  void InitFields();
  // Leaves the input's un-highlight pending (or carries it out on its own thread).
  void ReleaseControl();

  // The learned note's slot: the channel in the high half, the note (-1 = none) in the low half.
  static uint32_t PackNote(int Channel, int NoteNo);
  static int NoteOf(uint32_t Packed) { return static_cast<int16_t>(Packed & 0xFFFF); }
  static int ChannelOf(uint32_t Packed) { return static_cast<int16_t>(Packed >> 16); }

  std::atomic<uint32_t> FNote;
  // The input and its state in one word, so that no thread can leave a pending un-highlight of an
  // input that ForgetControls has dropped: the input while it is highlighted; with kReleased
  // added once Init has let it go and its un-highlight waits for its own thread.
  static constexpr uintptr_t kReleased = 1;
  std::atomic<uintptr_t> FControl{0};
  std::atomic<IMidiLearnControl*> FControlChannel{nullptr};
  std::atomic<int> FLearnIndex{-1};
  std::atomic<uint8_t> FStatus{mlsNone};
  std::atomic<int> FTeachCC{-1};
  std::atomic<int> FTeachCCChannel{0};
  // The ramp belongs to the thread that reads it; a restart from another thread is counted.
  double FTeachCCValue = 0;
  uint32_t FTeachCCRestartsSeen = 0;
  std::atomic<uint32_t> FTeachCCRestarts{0};
  std::atomic<std::thread::id> FControlThread{};

  // The editor's side.
  mutable std::mutex FNameGuard;
  std::string FLearnParameter;
  std::function<int(const std::string&)> FIndexOf;
};
