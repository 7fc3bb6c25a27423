#pragma once
// The MIDI learn state: what the system waits for from the MIDI input (a CC to assign, a note or an
// octave to enter) and the teach-CC ramp that lets a host learn a controller from the plug-in.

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
// it on the audio thread. Every member takes the object's guard; the MIDI step holds Lock() for a
// whole event so that a status change of the editor never lands half-way through it.
//
// Highlighting: Init may run on the audio thread (after a CC was learned, when the transport starts).
// It then only resets the fields and leaves the un-highlight of the old input pending;
// ApplyHighlight() carries it out on the thread that set the input. On that thread Init does it at
// once.
class TMidiLearn {
 public:
  using TGuard = std::unique_lock<std::recursive_mutex>;

  TMidiLearn();

  void Init();

  int Channel() const;
  void SetChannel(int Value);
  std::string LearnParameter() const;
  void SetLearnParameter(const std::string& Value);
  int NoteNo() const;
  void SetNoteNo(int Value);
  TMidiLearnStatus Status() const;
  void SetStatus(TMidiLearnStatus Value);
  int TeachCCChannel() const;
  void SetTeachCCChannel(int Value);

  IMidiLearnControl* Control() const;
  void SetControl(IMidiLearnControl* Value);
  IMidiLearnControl* ControlChannel() const;
  void SetControlChannel(IMidiLearnControl* Value);

  // Through the inputs; -1 and no write while no input is set. In octave learn a written note
  // number becomes its octave.
  int ControlValue() const;
  void SetControlValue(int Value);
  int ControlChannelValue() const;
  void SetControlChannelValue(int Value);

  int TeachCC() const;
  // Restarts the ramp at 0.
  void SetTeachCC(int Value);
  // The ramp: +0.2 at each read, back to 0 once above 127, given rounded. Advances at every read.
  int TeachCCValue();

  // The edit idle: takes out a learned note waiting for the editor (NoteNo is -1 afterwards, the
  // status and the inputs stay for the editor to write it); False when none waits.
  bool TakeNote(int& Channel, int& NoteNo);
  // After the editor wrote a taken note into the inputs: Init, unless another note was learned
  // meanwhile, which then waits for the next idle.
  void FinishNote();

  // True while an un-highlight left by Init on another thread waits for ApplyHighlight().
  bool HighlightPending() const;
  // On the thread that set the input: carries out a pending un-highlight.
  void ApplyHighlight();
  // The editor's inputs are going away: drop every reference to them without touching them.
  void ForgetControls();

  TGuard Lock() const { return TGuard(FGuard); }

 private:
  bool OnControlThread() const { return std::this_thread::get_id() == FControlThread; }
  // Init's field reset, under the guard; Unhighlight gets the input to un-highlight at once.
  void InitLocked(IMidiLearnControl*& Unhighlight);

  mutable std::recursive_mutex FGuard;
  int FChannel = 0;
  IMidiLearnControl* FControl = nullptr;
  IMidiLearnControl* FControlChannel = nullptr;
  std::string FLearnParameter;
  int FNoteNo = -1;
  TMidiLearnStatus FStatus = mlsNone;
  int FTeachCC = -1;
  int FTeachCCChannel = 0;
  double FTeachCCValue = 0;
  IMidiLearnControl* FUnhighlight = nullptr;
  std::thread::id FControlThread;
};
