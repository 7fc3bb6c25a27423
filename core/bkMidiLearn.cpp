#include "core/bkMidiLearn.h"

#include "core/bkCommon.h"

TMidiLearn::TMidiLearn() { Init(); }

void TMidiLearn::InitLocked(IMidiLearnControl*& Unhighlight) {
  if (FControl) FUnhighlight = FControl;
  if (FUnhighlight && OnControlThread()) std::swap(Unhighlight, FUnhighlight);
  FChannel = 0;
  FControl = nullptr;
  FControlChannel = nullptr;
  FLearnParameter.clear();
  FNoteNo = -1;
  FStatus = mlsNone;
  FTeachCC = -1;
  FTeachCCChannel = 0;
  FTeachCCValue = 0;
}

void TMidiLearn::Init() {
  IMidiLearnControl* unhighlight = nullptr;
  {
    TGuard guard = Lock();
    InitLocked(unhighlight);
  }
  // Outside the guard: the input repaints, and the audio thread must not wait for that.
  if (unhighlight) unhighlight->SetHighlight(false);
}

bool TMidiLearn::TakeNote(int& Channel, int& NoteNo) {
  TGuard guard = Lock();
  if (FNoteNo < 0) return false;
  Channel = FChannel;
  NoteNo = FNoteNo;
  FNoteNo = -1;
  return true;
}

void TMidiLearn::FinishNote() {
  IMidiLearnControl* unhighlight = nullptr;
  {
    TGuard guard = Lock();
    if (FNoteNo >= 0) return;
    InitLocked(unhighlight);
  }
  if (unhighlight) unhighlight->SetHighlight(false);
}

int TMidiLearn::Channel() const {
  TGuard guard = Lock();
  return FChannel;
}

void TMidiLearn::SetChannel(int Value) {
  TGuard guard = Lock();
  FChannel = Value;
}

std::string TMidiLearn::LearnParameter() const {
  TGuard guard = Lock();
  return FLearnParameter;
}

void TMidiLearn::SetLearnParameter(const std::string& Value) {
  TGuard guard = Lock();
  FLearnParameter = Value;
}

int TMidiLearn::NoteNo() const {
  TGuard guard = Lock();
  return FNoteNo;
}

void TMidiLearn::SetNoteNo(int Value) {
  TGuard guard = Lock();
  FNoteNo = Value;
}

TMidiLearnStatus TMidiLearn::Status() const {
  TGuard guard = Lock();
  return FStatus;
}

void TMidiLearn::SetStatus(TMidiLearnStatus Value) {
  TGuard guard = Lock();
  FStatus = Value;
}

int TMidiLearn::TeachCCChannel() const {
  TGuard guard = Lock();
  return FTeachCCChannel;
}

void TMidiLearn::SetTeachCCChannel(int Value) {
  TGuard guard = Lock();
  FTeachCCChannel = Value;
}

IMidiLearnControl* TMidiLearn::Control() const {
  TGuard guard = Lock();
  return FControl;
}

void TMidiLearn::SetControl(IMidiLearnControl* Value) {
  // A pending un-highlight goes first, so that it cannot undo the highlight of the same input.
  ApplyHighlight();
  {
    TGuard guard = Lock();
    FControl = Value;
    if (Value) FControlThread = std::this_thread::get_id();
  }
  if (Value) Value->SetHighlight(true);
}

IMidiLearnControl* TMidiLearn::ControlChannel() const {
  TGuard guard = Lock();
  return FControlChannel;
}

void TMidiLearn::SetControlChannel(IMidiLearnControl* Value) {
  TGuard guard = Lock();
  FControlChannel = Value;
  if (Value) FControlThread = std::this_thread::get_id();
}

int TMidiLearn::ControlValue() const {
  IMidiLearnControl* control = Control();
  return control ? RoundToInt(control->Value()) : -1;
}

void TMidiLearn::SetControlValue(int Value) {
  IMidiLearnControl* control;
  {
    TGuard guard = Lock();
    control = FControl;
    if (control && FStatus == mlsOctave) Value = NoteOctave(Value);
  }
  // The input clamps to its range and reports the change itself.
  if (control) control->SetValue(static_cast<float>(Value));
}

int TMidiLearn::ControlChannelValue() const {
  IMidiLearnControl* control = ControlChannel();
  return control ? RoundToInt(control->Value()) : -1;
}

void TMidiLearn::SetControlChannelValue(int Value) {
  if (IMidiLearnControl* control = ControlChannel()) control->SetValue(static_cast<float>(Value));
}

int TMidiLearn::TeachCC() const {
  TGuard guard = Lock();
  return FTeachCC;
}

void TMidiLearn::SetTeachCC(int Value) {
  TGuard guard = Lock();
  FTeachCC = Value;
  FTeachCCValue = 0;
}

int TMidiLearn::TeachCCValue() {
  TGuard guard = Lock();
  FTeachCCValue += 0.2;
  if (FTeachCCValue > 127) FTeachCCValue = 0;
  return RoundToInt(FTeachCCValue);
}

bool TMidiLearn::HighlightPending() const {
  TGuard guard = Lock();
  return FUnhighlight != nullptr;
}

void TMidiLearn::ApplyHighlight() {
  IMidiLearnControl* unhighlight = nullptr;
  {
    TGuard guard = Lock();
    std::swap(unhighlight, FUnhighlight);
  }
  if (unhighlight) unhighlight->SetHighlight(false);
}

void TMidiLearn::ForgetControls() {
  TGuard guard = Lock();
  FControl = nullptr;
  FControlChannel = nullptr;
  FUnhighlight = nullptr;
}
