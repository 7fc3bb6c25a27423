/*
 * Passes learned notes and CCs from the audio thread to the editor through atomics. LearnNote
 * packs a note into one word, TakeNote takes it out for the inputs, and FinishNote closes the
 * learn; a learned CC ends in FinishCCLearn. A reset on a thread other than the input's only marks
 * the input, and ApplyHighlight removes the highlight later. Compare-and-swap keeps these steps
 * from overwriting something newer.
 */
#include "core/bkMidiLearn.h"

#include "core/bkCommon.h"

// The audio thread reaches every one of these: none may hide a lock.
static_assert(std::atomic<uint32_t>::is_always_lock_free && std::atomic<uintptr_t>::is_always_lock_free &&
              std::atomic<IMidiLearnControl*>::is_always_lock_free &&
              std::atomic<std::thread::id>::is_always_lock_free);

TMidiLearn::TMidiLearn() : FNote(PackNote(0, -1)) { Init(); }

// The casts to 16 bits keep the sign of a negative note out of the channel half: channel 2 with
// note -1 gives 0x0002FFFF, which NoteOf reads back as -1.
uint32_t TMidiLearn::PackNote(int Channel, int NoteNo) {
  return (static_cast<uint32_t>(static_cast<uint16_t>(Channel)) << 16) | static_cast<uint16_t>(NoteNo);
}

bool TMidiLearn::IsNoteLearnStatus(TMidiLearnStatus Status) {
  return Status == mlsNote || Status == mlsOctave || Status == mlsCustom1 || Status == mlsCustom2 ||
         Status == mlsCustom3;
}

void TMidiLearn::ReleaseControl() {
  uintptr_t control = FControl.load();
  // A failed swap reloads the word, so the loop also ends once ForgetControls has zeroed it or
  // another call has marked it.
  while (control != 0 && (control & kReleased) == 0 && !FControl.compare_exchange_weak(control, control | kReleased)) {
  }
  // The input repaints on its own thread only.
  if (OnControlThread()) ApplyHighlight();
}

void TMidiLearn::InitFields() {
  // The status first: the MIDI step learns nothing more while the other fields are reset.
  FStatus.store(mlsNone);
  FControlChannel.store(nullptr);
  FLearnIndex.store(-1);
  FTeachCC.store(-1);
  FTeachCCChannel.store(0);
  FTeachCCRestarts.fetch_add(1);
}

void TMidiLearn::Init() {
  InitFields();
  FNote.store(PackNote(0, -1));
  ReleaseControl();
}

// Empties only the note half. If LearnNote stores a newer note in between, the swap fails, reloads
// and takes that one; after success, packed still holds the taken note.
bool TMidiLearn::TakeNote(int& Channel, int& NoteNo) {
  uint32_t packed = FNote.load();
  do {
    if (NoteOf(packed) < 0) return false;
  } while (!FNote.compare_exchange_weak(packed, PackNote(ChannelOf(packed), -1)));
  Channel = ChannelOf(packed);
  NoteNo = NoteOf(packed);
  return true;
}

void TMidiLearn::FinishNote() {
  uint32_t seen = FNote.load();
  if (NoteOf(seen) >= 0) return;
  TMidiLearnStatus status = Status();
  if (IsNoteLearnStatus(status)) {
    uint8_t expected = status;
    FStatus.compare_exchange_strong(expected, mlsNone);
  }
  // A note learned before the status ended waits for the next idle, with the inputs kept for it.
  if (!FNote.compare_exchange_strong(seen, PackNote(0, -1)) || NoteOf(seen) >= 0) return;
  // InitFields rather than Init: the swap has already emptied the slot, and Init's plain store
  // could erase a note that arrives after it.
  InitFields();
  ReleaseControl();
}

void TMidiLearn::LearnNote(int Channel, int NoteNo) { FNote.store(PackNote(Channel, NoteNo)); }

bool TMidiLearn::FinishCCLearn(int ParameterIndex) {
  uint8_t learning = mlsLearnCC;
  if (!FStatus.compare_exchange_strong(learning, mlsNone)) return false;
  FLearnIndex.compare_exchange_strong(ParameterIndex, -1);
  ReleaseControl();
  return true;
}

int TMidiLearn::Channel() const { return ChannelOf(FNote.load()); }

void TMidiLearn::SetChannel(int Value) {
  uint32_t packed = FNote.load();
  while (!FNote.compare_exchange_weak(packed, PackNote(Value, NoteOf(packed)))) {
  }
}

int TMidiLearn::NoteNo() const { return NoteOf(FNote.load()); }

void TMidiLearn::SetNoteNo(int Value) {
  uint32_t packed = FNote.load();
  while (!FNote.compare_exchange_weak(packed, PackNote(ChannelOf(packed), Value))) {
  }
}

std::string TMidiLearn::LearnParameter() const {
  std::lock_guard<std::mutex> guard(FNameGuard);
  // InitFields resets the index without taking the guard, so the old name is still stored; index
  // -1 is what hides it.
  return FLearnIndex.load() == -1 ? std::string() : FLearnParameter;
}

void TMidiLearn::SetLearnParameter(const std::string& Value) {
  std::lock_guard<std::mutex> guard(FNameGuard);
  FLearnParameter = Value;
  int index = -1;
  if (!Value.empty()) {
    index = -2;
    try {
      if (FIndexOf) index = FIndexOf(Value);
    } catch (...) {
      index = -2;
    }
    // A look-up result of -1 also becomes -2, because -1 means that no parameter is named.
    if (index < 0) index = -2;
  }
  FLearnIndex.store(index);
}

void TMidiLearn::SetParameterIndexes(std::function<int(const std::string&)> IndexOf) {
  std::lock_guard<std::mutex> guard(FNameGuard);
  FIndexOf = std::move(IndexOf);
}

void TMidiLearn::SetControl(IMidiLearnControl* Value) {
  // A pending un-highlight goes first, so that it cannot undo the highlight of the same input.
  ApplyHighlight();
  // Stored before the pointer, so that a ReleaseControl that sees the new input compares against
  // the right thread.
  if (Value) FControlThread.store(std::this_thread::get_id());
  FControl.store(reinterpret_cast<uintptr_t>(Value));
  if (Value) Value->SetHighlight(true);
}

void TMidiLearn::SetControlChannel(IMidiLearnControl* Value) {
  if (Value) FControlThread.store(std::this_thread::get_id());
  FControlChannel.store(Value);
}

int TMidiLearn::ControlValue() const {
  IMidiLearnControl* control = Control();
  return control ? RoundToInt(control->Value()) : -1;
}

void TMidiLearn::SetControlValue(int Value) {
  IMidiLearnControl* control = Control();
  // Needs the status to be mlsOctave still, which is why TakeNote leaves it alone: note 60 becomes
  // octave 5.
  if (control && Status() == mlsOctave) Value = NoteOctave(Value);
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

void TMidiLearn::SetTeachCC(int Value) {
  FTeachCC.store(Value);
  FTeachCCRestarts.fetch_add(1);
}

int TMidiLearn::TeachCCValue() {
  // Other threads only raise the counter; the ramp itself is reset here. The wrap test comes
  // before the rounding, so no result exceeds 127.
  const uint32_t restarts = FTeachCCRestarts.load();
  if (restarts != FTeachCCRestartsSeen) {
    FTeachCCRestartsSeen = restarts;
    FTeachCCValue = 0;
  }
  FTeachCCValue += 0.2;
  if (FTeachCCValue > 127) FTeachCCValue = 0;
  return RoundToInt(FTeachCCValue);
}

IMidiLearnControl* TMidiLearn::Control() const {
  const uintptr_t control = FControl.load();
  return (control & kReleased) ? nullptr : reinterpret_cast<IMidiLearnControl*>(control);
}

void TMidiLearn::ApplyHighlight() {
  uintptr_t control = FControl.load();
  // If the word was replaced or dropped since the load, the swap fails and the old input is not
  // touched.
  if ((control & kReleased) == 0 || !FControl.compare_exchange_strong(control, 0)) return;
  reinterpret_cast<IMidiLearnControl*>(control & ~kReleased)->SetHighlight(false);
}

void TMidiLearn::ForgetControls() {
  FControl.store(0);
  FControlChannel.store(nullptr);
}
