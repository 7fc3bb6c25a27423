/*
 * Sets up the plug-in module, carries parameter changes to the engine and shows other threads the
 * input notes. The table ParameterRows feeds both the editor properties made in the constructor
 * and the host parameters added by RegisterParameters. A changed value goes through
 * ParameterValueModified into a lock-free queue, which ApplyParameterChanges drains into the
 * engine through ApplyParameter. In the other direction InputNotesChanged publishes the notes
 * under a sequence counter and raises a flag for the editor's idle call. Speed texts come from a
 * second engine under a mutex, which leaves the playing one alone.
 */
#include "arpeggiator/bkPlugin.h"

#include <algorithm>
#include <stdexcept>

#include "arpeggiator/bkEditor.h"
#include "core/bkCommon.h"
#include "core/bkUserInterface.h"

TPluginBrain::TPluginBrain(TVSTPluginBase* aVSTPlugin) : TPluginBrainBase(aVSTPlugin) {}

TPluginBrain::~TPluginBrain() = default;

// ---- Parameter change queue ----
// Each cell's sequence says whose turn it is: equal to the position for a writer, one more for
// the reader, so that writers and the reader meet only through atomics.

TParameterChangeQueue::TParameterChangeQueue() {
  // Cell i starts with sequence i, so the first lap of writers finds each cell ready.
  for (size_t i = 0; i < Capacity; ++i) FCells[i].Sequence.store(i, std::memory_order_relaxed);
}

// Position 256 maps to cell 0 again. If the change pushed at position 0 is still unread, the
// cell's sequence is 1, and 1 - 256 is negative: the queue is full. Once Pop has read it, the
// sequence is 256 and the writer may go on.
bool TParameterChangeQueue::Push(const TChange& Change) {
  size_t pos = FEnqueuePos.load(std::memory_order_relaxed);
  for (;;) {
    TCell& cell = FCells[pos % Capacity];
    const size_t seq = cell.Sequence.load(std::memory_order_acquire);
    const intptr_t diff = static_cast<intptr_t>(seq) - static_cast<intptr_t>(pos);
    if (diff == 0) {
      // Winning this exchange reserves the cell for this writer alone; a failed one loads the
      // current position into pos and the loop tries again.
      if (FEnqueuePos.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
        cell.Change = Change;
        // The release store comes after the copy, so a reader that sees pos + 1 also sees the
        // whole change.
        cell.Sequence.store(pos + 1, std::memory_order_release);
        return true;
      }
    } else if (diff < 0) {
      return false;  // full
    } else {
      pos = FEnqueuePos.load(std::memory_order_relaxed);
    }
  }
}

// Relies on a single reader: FDequeuePos moves by a plain store. A cell that a writer has claimed
// but not yet filled also counts as empty, so later changes wait behind it and the order holds.
bool TParameterChangeQueue::Pop(TChange& Change) {
  const size_t pos = FDequeuePos.load(std::memory_order_relaxed);
  TCell& cell = FCells[pos % Capacity];
  const size_t seq = cell.Sequence.load(std::memory_order_acquire);
  if (static_cast<intptr_t>(seq) - static_cast<intptr_t>(pos + 1) < 0) return false;  // empty
  Change = cell.Change;
  FDequeuePos.store(pos + 1, std::memory_order_relaxed);
  // Gives the cell to the writer one lap later; stored last, or that writer could overwrite the
  // change while it is being copied.
  cell.Sequence.store(pos + Capacity, std::memory_order_release);
  return true;
}

// ---- Design-time description ----

namespace {

// The range goes to the editor property in the constructor; the default and the flags go to the
// host parameter in RegisterParameters.
struct TParameterRow {
  const char* Name;
  const char* ShortLabel;
  float Min, Max, Default;
  bool AutoCenter, Bool, Percent, PlusSign;
};

// In host index order (TDicewalkParameter).
constexpr TParameterRow ParameterRows[DicewalkParameterCount] = {
    {"Rate", "Rate", 0, 10, 3, false, false, false, false},
    {"Type", "Type", 0, 2, 1, false, false, false, false},
    {"Note Order", "Note Or", 0, 17, 0, false, false, false, false},
    {"Octaves", "Octaves", 1, 5, 2, false, false, false, false},
    {"Octave Order", "OctaveO", 0, 7, 0, false, false, false, false},
    {"Gate", "Gate", 0, 200, 100, true, false, true, false},
    {"Velocity Mode", "Velocit", 0, 6, 0, false, false, false, false},
    {"Velocity Fixed", "Velocit", 0, 127, 100, false, false, false, false},
    {"Velocity", "Velocit", -100, 100, 0, true, false, true, true},
    {"Note Probability", "NotePr", 0, 100, 100, false, false, true, false},
    {"Shift", "Shift", -50, 50, 0, true, false, true, true},
    {"Swing", "Swing", 0, 100, 0, true, false, true, false},
    {"Latch", "Latch", 0, 1, 0, false, true, false, false},
    {"Restart", "Restart", 0, 1, 0, false, true, false, false},
    {"Transpose", "Transpo", -36, 36, 0, false, false, false, true},
    {"Gate Random", "Gate Ra", 0, 200, 0, true, false, true, false},
    {"Velocity Random", "Velocit", 0, 200, 0, true, false, true, false},
    {"Shift Random", "Shift R", 0, 100, 0, true, false, true, false},
    {"Swing Random", "Swing R", 0, 100, 0, true, false, true, false},
    {"Rest", "Rest", 0, 16, 0, false, false, false, false},
    {"Octaves Random", "Octaves", 0, 4, 0, false, false, false, false},
    {"Speed", "Speed", -300, 300, 0, true, false, false, false},
};

template <class TList>
void AddChoices(TVSTParameterDataItem& Item, const TList& List) {
  for (int i = 0; i < List.Count(); ++i) Item.Choices().Add(List.Items(i)->Name(), List.Items(i)->ID());
}

}  // namespace

TVSTPlugin::TVSTPlugin() {
  SetEffectName("Dicewalk");
  SetProductName("Dicewalk");
  SetVendorName("Brisklow");
  SetVersion("1.36");
  SetVersionMajor(1);
  SetVersionMinor(36);
  SetVersionRelease(0);
  SetUniqueID("bk02");
  SetFlags(vst::effFlagsHasEditor | vst::effFlagsCanReplacing | vst::effFlagsProgramChunks | vst::effFlagsIsSynth);
  SetPlugCategory(vpcSynth);
  SetCanDos({vcdSendVstEvents, vcdSendVstMidiEvent, vcdReceiveVstMidiEvent, vcd2in2out});
  SetNumInputs(0);
  SetNumOutputs(2);
  SetSampleRate(44100.0f);
  SetIORatio(1.0f);
  // Set with the description rather than by the create handler, which runs after every
  // constructor: a module derived from this one (a test host's) keeps an editor of its own.
  SetEditorFormClass(EditorFormClassOf<TfrmEditor, TVSTPlugin>());
  SetEditorWidth(TfrmEditor::DesignClientWidth);
  SetEditorHeight(TfrmEditor::DesignClientHeight);

  for (const TParameterRow& row : ParameterRows) {
    TVSTParameterProperty& p = AddParameterProperty(row.Name);
    p.ShortLabel = row.ShortLabel;
    p.Min = row.Min;
    p.Max = row.Max;
    p.MinInteger = static_cast<int32_t>(row.Min);
    p.MaxInteger = static_cast<int32_t>(row.Max);
    p.CurveFactor = 1.0f;
    p.StepFloat = 1.0f;
    p.SmallStepFloat = 0.5f;
    p.LargeStepFloat = 1.0f;
    p.LargeStepInteger = 1;
    BindParameterEvents(p);
  }
}

TVSTPlugin::~TVSTPlugin() = default;

// ---- Life cycle ----

void TVSTPlugin::VSTModuleCreate() {
  SetUrlCheckVersion(CheckUpdateAddress(DicewalkWebSite));
  CreatePluginBrain<TPluginBrain>();
  FDoUpdateInfoPanel.store(false);
  // Both engines are made before the base handler runs, as RegisterParameters throws without them.
  FArp = std::make_unique<TArpeggiator>();
  FArp->SetOnAdjustNoteEnd([this](double NoteEndSamplePos) { ArpAdjustNoteEnd(NoteEndSamplePos); });
  FArp->SetSampleRate(SampleRate());
  FSpeedText = std::make_unique<TArpeggiator>();
  FHeldNotes = std::make_unique<TMidiNoteList>();
  FNoteList = std::make_unique<TMidiNoteList>();
  FSampleFramesCounter = 0;
  TVSTPluginBase::VSTModuleCreate();
  SetUserGuideFilename("Dicewalk User Guide.pdf");
}

void TVSTPlugin::VSTModuleDestroy() {
  // With FArp null, ApplyParameterChanges returns at once and leaves the queue as it is.
  FArp.reset();
  FHeldNotes.reset();
  FNoteList.reset();
  TVSTPluginBase::VSTModuleDestroy();
}

// Of several rates set before the next ApplyParameterChanges, only the last one counts.
void TVSTPlugin::VSTModuleSampleRateChange(float SampleRate) { FPendingSampleRate.store(SampleRate); }

// Creation runs on one thread before any processing call: the engine takes the registered
// defaults (or the start-up preset) at once.
void TVSTPlugin::AfterInitialize() { ApplyParameterChanges(); }

// The flag is taken only while an editor is active, because the test for the editor comes first;
// with none open it stays raised until one is.
void TVSTPlugin::VSTModuleEditIdle() {
  TVSTPluginBase::VSTModuleEditIdle();
  // An empty standard text makes the editor show the input notes.
  if (EditorIsActive() && TakeUpdateInfoPanel()) Editor()->UpdateInfoPanel("", iptStandard);
}

void TVSTPlugin::VSTModuleEditGetSize(int16_t& Width, int16_t& Height) {
  if (EditorForm()) {
    TVSTPluginBase::VSTModuleEditGetSize(Width, Height);
    return;
  }
  // The design size comes in: the window opens at the scaling of the settings.
  const TNoticeHold Hold(UserInterface());
  ReadSettings();
  // With a scaling of 0 the primary monitor decides. A width of 800 at 144 pixels per inch becomes
  // 800 * 144 / 96 = 1200.
  const int ppi = Scaling() != 0 ? Scaling() : DefaultScaling(UserInterface().PrimaryMonitorPixelsPerInch());
  Width = static_cast<int16_t>(MulDiv(Width, ppi, 96));
  Height = static_cast<int16_t>(MulDiv(Height, ppi, 96));
}

// ---- Parameters ----

void TVSTPlugin::RegisterParameters() {
  // The choices come from the engine's lists: without the engine the module cannot be created.
  if (!FArp || !FSpeedText) throw std::runtime_error("Dicewalk: the arpeggiator engine was not created");
  // Adding the rows in table order makes an item's index equal to its TDicewalkParameter value,
  // which the switch below and the Items(dpSpeed) lookup depend on.
  for (const TParameterRow& row : ParameterRows) {
    TVSTParameterDataItem& item =
        ParameterData()->Add(row.Name, true, row.Default, row.AutoCenter, row.Bool, row.Percent, row.PlusSign);
    switch (item.Index()) {
      case dpRate: AddChoices(item, FArp->SysRates()); break;
      case dpType: AddChoices(item, FArp->SysRateTypes()); break;
      case dpNoteOrder: AddChoices(item, FArp->SysNoteOrders()); break;
      case dpOctaveOrder: AddChoices(item, FArp->SysOctaveOrders()); break;
      case dpVelocityMode: AddChoices(item, FArp->SysVelocityModes()); break;
      default: break;
    }
  }
}

// A change that finds the queue full is dropped, not waited for; the flag makes
// ApplyParameterChanges read the current values instead.
void TVSTPlugin::ParameterValueModified(int Index, float Value) {
  if (Index < 0 || Index >= DicewalkParameterCount) return;
  if (!FChanges.Push({Index, Value})) FResyncAll.store(true);
}

void TVSTPlugin::ApplyParameterChanges() {
  if (!FArp) return;
  // Takes the rate and clears it in one step, so a rate stored in the meantime is kept for the
  // next call.
  const float rate = FPendingSampleRate.exchange(0.0f);
  if (rate > 0.0f) FArp->SetSampleRate(rate);
  TParameterChangeQueue::TChange change;
  while (FChanges.Pop(change)) ApplyParameter(change.Index, change.Value);
  // After an overflow the queue lacks changes: the current values stand for all of them.
  if (FResyncAll.exchange(false))
    for (int i = 0; i < DicewalkParameterCount && i < ParameterData()->Count(); ++i)
      ApplyParameter(i, ParameterData()->Items(i).Value());
}

void TVSTPlugin::ApplyParameter(int Index, float Value) {
  TArpeggiator& arp = *FArp;
  const int v = RoundSingleToInt(Value);
  // A choice ID that no item has (a preset from elsewhere) leaves the engine as it is.
  switch (Index) {
    // Values are looked up by ID, not by place: Rate 3 gives "1/16", while the item at index 3 is
    // "4/1".
    case dpRate:
      if (auto c = arp.SysRates().ChoiceByID(v)) arp.SetRate(*c);
      break;
    case dpType:
      if (auto c = arp.SysRateTypes().ChoiceByID(v)) arp.SetRateType(*c);
      break;
    case dpNoteOrder:
      if (auto c = arp.SysNoteOrders().ChoiceByID(v)) arp.SetArpNoteOrder(*c);
      break;
    case dpOctaveOrder:
      if (auto c = arp.SysOctaveOrders().ChoiceByID(v)) arp.SetArpOctaveOrder(*c);
      break;
    case dpVelocityMode:
      if (auto c = arp.SysVelocityModes().ChoiceByID(v)) arp.SetVelocityMode(*c);
      break;
    case dpOctaves: arp.SetOctaves(v); break;
    case dpGate: arp.SetGate(v); break;
    case dpVelocityFixed: arp.SetVelocityFixed(v); break;
    case dpVelocity: arp.SetVelocityScale(v); break;
    case dpNoteProbability: arp.SetNoteProbability(v); break;
    case dpShift: arp.SetShift(v); break;
    case dpSwing: arp.SetSwing(v); break;
    case dpLatch: {
      // The old state is kept so that only a change from on to off republishes the notes.
      const bool wasLatched = arp.Latch();
      arp.SetLatch(RoundSingleToBool(Value));
      // Latch off empties the input list.
      if (wasLatched && !arp.Latch()) InputNotesChanged();
      break;
    }
    case dpRestart: arp.SetRestart(RoundSingleToBool(Value)); break;
    case dpTranspose: arp.SetTranspose(v); break;
    case dpGateRandom: arp.SetGateRandom(v); break;
    case dpVelocityRandom: arp.SetVelocityRandom(v); break;
    case dpShiftRandom: arp.SetShiftRandom(v); break;
    case dpSwingRandom: arp.SetSwingRandom(v); break;
    case dpRest: arp.SetRest(v); break;
    case dpOctavesRandom: arp.SetOctavesRandom(v); break;
    case dpSpeed: arp.SetSpeed(v); break;
    default: break;
  }
}

namespace {

// A value and its random spread above it, shown in the info panel as a range that ends at the
// value's maximum; the panel writes the signs of its own rule.
struct TRangeRow {
  TDicewalkParameter Base, Spread;
  bool PlusSign;
};

constexpr TRangeRow RangeRows[] = {
    {dpOctaves, dpOctavesRandom, false}, {dpVelocity, dpVelocityRandom, true}, {dpGate, dpGateRandom, true},
    {dpShift, dpShiftRandom, true},      {dpSwing, dpSwingRandom, true},
};

}  // namespace

float TVSTPlugin::SpeedFactorOf(int Speed) {
  std::lock_guard<std::mutex> lock(FSpeedTextGuard);
  // Set first, because the factor depends on the Speed the engine holds, not just on the argument.
  FSpeedText->SetSpeed(Speed);
  return FSpeedText->VSTParameterValueToSpeedValue(Speed);
}

int TVSTPlugin::SpeedOfFactor(float Factor) {
  std::lock_guard<std::mutex> lock(FSpeedTextGuard);
  return FSpeedText->SpeedValueToVSTParameterValue(Factor);
}

// Speed gets its own text. In the info panel, a value with a random spread becomes a range; the
// rest, including a spread of 0, falls to the base.
std::string TVSTPlugin::GetParameterDisplayValue(const std::string& ParameterName,
                                                 TParameterDisplayType ParameterDisplayType) {
  std::string result = ParameterDisplayType == pdtInfoPanel ? ParameterName + ": " : std::string();
  if (ParameterName == "Speed") {
    const int speed = ParameterData()->Items(dpSpeed).AsInteger();
    std::lock_guard<std::mutex> lock(FSpeedTextGuard);
    FSpeedText->SetSpeed(speed);
    return result + FSpeedText->SpeedDisplayValue(static_cast<float>(speed));
  }
  if (ParameterDisplayType == pdtInfoPanel) {
    for (const TRangeRow& row : RangeRows) {
      const TVSTParameterDataItem& base = ParameterData()->Items(row.Base);
      if (ParameterName != base.Name()) continue;
      int spread = ParameterData()->Items(row.Spread).AsInteger();
      if (spread == 0) break;
      const int value = base.AsInteger(), max = RoundSingleToInt(ParameterProperty(row.Base).Max);
      // The range stops at the maximum: with Octaves at 3 and a maximum of 5, a spread of 4 is cut
      // to 2 and the text reads "Octaves: 3 <=> 5".
      if (value + spread > max) spread = max - value;
      const char* suffix = base.Percent() ? "%" : "";
      return result + IntToStrSigned(value, row.PlusSign) + suffix + " <=> " +
             IntToStrSigned(value + spread, row.PlusSign) + suffix;
    }
  }
  return TVSTPluginBase::GetParameterDisplayValue(ParameterName, ParameterDisplayType);
}

// ---- Input notes for other threads ----

void TVSTPlugin::InputNotesChanged() {
  // Published before the flag goes up, so whoever takes the flag finds the new notes.
  PublishInputNotes();
  FDoUpdateInfoPanel.store(true);
  SetEditorNeedUpdate(true);
}

// Needs a single writer: the sequence is read and raised without an atomic add, so two writers at
// once would break the odd and even rule.
void TVSTPlugin::PublishInputNotes() {
  const TMidiNoteList& inputs = FArp->InputNoteList();
  const int count = std::min(inputs.Count(), MaxInputNotes);
  const uint32_t seq = FInputNotesSequence.load(std::memory_order_relaxed);
  FInputNotesSequence.store(seq + 1, std::memory_order_relaxed);
  // Keeps the note writes from showing before the odd number, so a reader that catches one of them
  // sees that the sequence has moved and tries again.
  std::atomic_thread_fence(std::memory_order_release);
  for (int i = 0; i < count; ++i)
    FInputNotes[static_cast<size_t>(i)].store(static_cast<uint8_t>(inputs.Items(i)->NoteNo() & 0x7F),
                                              std::memory_order_relaxed);
  FInputNotesCount.store(count, std::memory_order_relaxed);
  // Even again; the release makes the notes and the count visible with it.
  FInputNotesSequence.store(seq + 2, std::memory_order_release);
}

// Copies the notes first and builds the text after the loop, so a retry repeats only the copying.
std::string TVSTPlugin::InputNotesText() const {
  std::array<uint8_t, MaxInputNotes> notes{};
  int count = 0;
  for (;;) {
    const uint32_t before = FInputNotesSequence.load(std::memory_order_acquire);
    if (before & 1u) continue;  // being written
    count = std::clamp(FInputNotesCount.load(std::memory_order_relaxed), 0, MaxInputNotes);
    for (int i = 0; i < count; ++i)
      notes[static_cast<size_t>(i)] = FInputNotes[static_cast<size_t>(i)].load(std::memory_order_relaxed);
    // Keeps the copying above ahead of the second look at the sequence; a changed number means the
    // copy may mix two states, so it is made again.
    std::atomic_thread_fence(std::memory_order_acquire);
    if (FInputNotesSequence.load(std::memory_order_relaxed) == before) break;
  }
  TMidiNoteList list(static_cast<size_t>(count));
  // Only note numbers are published, so the same note on two channels looks alike here; without
  // this the second would be dropped.
  list.SetDuplicates(true);
  for (int i = 0; i < count; ++i) list.Add(notes[static_cast<size_t>(i)]);
  return list.Text();
}
