// The module layer driven the way a host drives it: through the effect record and a host callback.
#include "platform/vst/VSTModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst/VSTModuleMain.h"
#include "tests/support/TestHost.h"

using namespace vst;

namespace {

// ---- A module that records what reaches it ----

std::vector<std::string>* Log = nullptr;

struct TProbeForm : TVSTEditorForm {
  int Idles = 0;
  ~TProbeForm() override { Log->push_back("form freed"); }
  int Width() const override { return 320; }
  int Height() const override { return 200; }
  void ShowInParentWindow(void*) override { Log->push_back("form shown"); }
  void Idle() override { ++Idles; }
};

// The module under test: two parameters, one program and an editor, with handlers that record what
// the layer passes them. The switches below make handlers throw, make the hook after construction
// throw, or make a block queue notes. Alive goes up in the constructor and down in the destructor,
// so zero at the end of a test means that no module leaked.
struct TProbeModule : TVSTModule {
  static inline int Alive = 0;
  bool ThrowEverywhere = false;
  bool FailAfterConstruction = false;
  // How many note-ons a block queues, at offsets 0, 1, 2 and so on. It may exceed the block's
  // length or the queue's capacity.
  int QueuePerBlock = 0;
  // Values in each parameter's own units, not the host's 0..1: the change handler writes them and
  // VSTModuleGetChunkParameter reads them back.
  std::vector<float> ParameterValues{0.0f, 0.0f};
  std::vector<int> MidiStatus;
  int Resumes = 0, Suspends = 0, EditIdles = 0, Blocks = 0, Loads = 0;

  TProbeModule() {
    ++Alive;
    SetEffectName("Probe");
    SetProductName("Probe Product");
    SetVendorName("Brisklow");
    SetUniqueID("bk99");
    SetVersionMajor(1);
    SetVersionMinor(36);
    SetFlags(effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks);
    SetPlugCategory(vpcSynth);
    SetCanDos({vcdSendVstEvents, vcdReceiveVstMidiEvent});
    SetNumInputs(0);
    for (int i = 0; i < 2; ++i) {
      TVSTParameterProperty& p = AddParameterProperty(i == 0 ? "Gate" : "Speed");
      // One range starts at zero and the other is symmetric, so a conversion that forgets Min
      // shows up: a host value of 0.5 means 100 for Gate but 0 for Speed.
      p.Min = i == 0 ? 0.0f : -300.0f;
      p.Max = i == 0 ? 200.0f : 300.0f;
      p.Units = "%";
      // The throw comes before the store, so a failed set leaves the old value in place.
      p.OnParameterChange = [this](int Index, float& Value) {
        if (ThrowEverywhere) throw std::runtime_error("set");
        ParameterValues[Index] = Value;
      };
      // The first text is longer than the display buffer. The second starts with one three-byte
      // UTF-8 character; its literal is split because a hex escape would otherwise take the digits
      // of 300 as its own.
      p.OnCustomParameterDisplay = [](int Index, std::string& Text) {
        Text = Index == 0 ? "a very long display text of more than thirty-two bytes" : "\xE2\x88\x92" "300 with a minus";
      };
    }
    TVSTProgram& program = AddProgram("Default");
    // Logging the chunk's size from inside the handler shows that the new bytes are already in the
    // program when the load event runs.
    program.OnLoadChunk = [this](int, bool) {
      ++Loads;
      Log->push_back("load " + std::to_string(Program(0).ChunkSize()));
    };
    // A store always yields the same three bytes, so the get-chunk tests can compare whole
    // layouts.
    program.OnStoreChunk = [this](int, bool) { Program(0).SetChunk({1, 2, 3}); };
    SetEditorFormClass([](TVSTModule&) { return std::make_unique<TProbeForm>(); });
  }
  ~TProbeModule() override {
    --Alive;
    Log->push_back("module freed");
  }
  // Fails once the object is complete. An exception from the constructor itself would skip this
  // class's destructor; one from here leaves a whole module that the layer has to destroy.
  void AfterConstruction() override {
    if (FailAfterConstruction) throw std::runtime_error("registration failed");
  }
  void VSTModuleDestroy() override { Log->push_back("destroy handler"); }
  void VSTModuleResume() override {
    if (ThrowEverywhere) throw std::runtime_error("resume");
    ++Resumes;
  }
  void VSTModuleSuspend() override { ++Suspends; }
  void VSTModuleEditIdle() override { ++EditIdles; }
  float VSTModuleGetChunkParameter(int Index) override {
    if (ThrowEverywhere) throw std::runtime_error("get");
    return ParameterValues.at(Index);
  }
  // Records first and throws afterwards, so a test can see that the events after a failing one
  // still arrive.
  void VSTModuleProcessMidi(const VstMidiEvent& Event) override {
    MidiStatus.push_back(uint8_t(Event.midiData[0]));
    if (ThrowEverywhere) throw std::runtime_error("midi");
  }
  // Notes are queued and the output is written before the throw, so a failing block still leaves
  // events for the layer to deliver. Only the left channel is filled, the one the fixture keeps.
  void VSTModuleProcess32Replacing(const float* const*, float* const* Outputs, uint32_t Frames) override {
    ++Blocks;
    for (int i = 0; i < QueuePerBlock; ++i) MidiNoteOn(1, 60, 100, i);
    for (uint32_t i = 0; i < Frames; ++i) Outputs[0][i] = 0.5f;
    if (ThrowEverywhere) throw std::runtime_error("process");
  }
};

// Holds the fake host, the log that Log points to and the effect created last. A test calls Create
// first, then drives the module through Dispatch, Text and Process as a host would, and looks
// inside it through Module.
class VSTModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FHost.Product = "Fake Host";
    Log = &FLog;
  }
  // Effects are closed here and not left to the members' destruction: freeing a module or form
  // writes to FLog, which is declared after FHost and therefore destroyed before it.
  void TearDown() override {
    FHost.CloseAll();
    EXPECT_EQ(TProbeModule::Alive, 0);
  }
  // Keeps the effect for the other helpers, which use it without a null check. That is why tests
  // assert the result before going on.
  VstEffectRecord* Create() {
    FEffect = FHost.Create<TProbeModule>();
    return FEffect;
  }
  // The cast holds only while the effect's module is a TProbeModule or derived from it.
  TProbeModule& Module() { return *static_cast<TProbeModule*>(TVSTModule::FromEffect(FEffect)); }
  intptr_t Dispatch(int32_t Opcode, int32_t Index = 0, intptr_t Value = 0, void* Ptr = nullptr, float Opt = 0) {
    return FEffect->dispatcher(FEffect, Opcode, Index, Value, Ptr, Opt);
  }
  // Fills the buffer with '#' first, so a byte written past a text's bound can be seen afterwards.
  // The returned string ends at the first zero byte, which has to come from the dispatcher, as the
  // fill leaves none.
  std::string Text(int32_t Opcode, int32_t Index = 0) {
    std::fill(std::begin(FBuffer), std::end(FBuffer), '#');
    Dispatch(Opcode, Index, 0, FBuffer);
    return FBuffer;
  }
  // The buffers start at 9, so three outcomes stay apart: 9 means nobody wrote, 0 means the layer
  // silenced the block, and 0.5 means the module processed it. The inputs are null because the
  // module declares none.
  void Process(int Frames = 16) {
    std::vector<float> left(Frames, 9.0f), right(Frames, 9.0f);
    float* outputs[2] = {left.data(), right.data()};
    FEffect->processReplacing(FEffect, nullptr, outputs, Frames);
    LastLeft = left;
  }

  TTestHost FHost;
  std::vector<std::string> FLog;
  VstEffectRecord* FEffect = nullptr;
  char FBuffer[128];
  std::vector<float> LastLeft;
};

// ---- Creation ----

TEST_F(VSTModuleTest, EntryGivesTheDescribedEffectRecord) {
  ASSERT_NE(Create(), nullptr);
  EXPECT_EQ(FEffect->magic, kEffectMagic);
  EXPECT_EQ(FEffect->numParams, 2);
  EXPECT_EQ(FEffect->numPrograms, 1);
  EXPECT_EQ(FEffect->numInputs, 0);
  EXPECT_EQ(FEffect->numOutputs, 2);
  EXPECT_EQ(FEffect->uniqueID, FourCC('b', 'k', '9', '9'));
  // Major 1 and minor 36 come out as 4600, which is 1 * 1000 + 36 * 100.
  EXPECT_EQ(FEffect->version, 4600);
  EXPECT_EQ(FEffect->flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks);
  EXPECT_EQ(FHost.Calls(audioMasterVersion), 1);
}

// A refused creation must leave no module behind, whether none was built or one was freed again.
TEST_F(VSTModuleTest, HostAnsweringVersionZeroGetsNoEffectRecord) {
  FHost.Version = 0;
  EXPECT_EQ(Create(), nullptr);
  EXPECT_EQ(TProbeModule::Alive, 0);
}

// The flag is set in the derived constructor, after TProbeModule's own has finished. The test
// therefore also needs the hook to run on the finished object: called from a base constructor, it
// would find the flag still false.
TEST_F(VSTModuleTest, FailureAfterConstructionGivesNoEffectRecordAndFreesTheModule) {
  struct TFailing : TProbeModule {
    TFailing() { FailAfterConstruction = true; }
  };
  EXPECT_EQ(FHost.Create<TFailing>(), nullptr);
  EXPECT_EQ(TProbeModule::Alive, 0);
  EXPECT_EQ(FLog, (std::vector<std::string>{"destroy handler", "module freed"}));
}

// Without a callback each request gets a fallback: version 0, "Unknown", no time record, a refused
// resize. The note queued here also reaches the end of a block with no host to send it to. The
// module was made with new and belongs to no host, so the test frees it.
TEST_F(VSTModuleTest, NoHostIsAskedBeforeTheCallbackIsAttached) {
  auto* module = new TProbeModule();
  EXPECT_EQ(module->HostVersion(), 0);
  EXPECT_EQ(module->HostProduct(), "Unknown");
  EXPECT_EQ(module->GetTimeInfo(kVstTempoValid), nullptr);
  EXPECT_FALSE(module->SizeWindow(100, 100));
  module->SetParameterAutomated(0, 100.0f);
  module->MidiNoteOn(0, 60, 100);
  float left[4], right[4];
  float* outputs[2] = {left, right};
  module->Effect()->processReplacing(module->Effect(), nullptr, outputs, 4);
  EXPECT_EQ(FHost.AllCalls(), 0);
  TVSTModule::Free(module);
}

// The product name is asked for again at each call: the answers change as soon as the host's do.
// An empty name counts as no answer.
TEST_F(VSTModuleTest, HostProductIsReadIntoATerminatedBuffer) {
  ASSERT_NE(Create(), nullptr);
  EXPECT_EQ(Module().HostProduct(), "Fake Host");
  FHost.Product = "";
  EXPECT_EQ(Module().HostProduct(), "Unknown");
  // A careless host fills more than the interface promises (but stays inside the buffer).
  FHost.Answer = [](const TTestHost::TRequest& R) -> std::optional<intptr_t> {
    if (R.Opcode != audioMasterGetProductString) return std::nullopt;
    // Writes 255 characters and no terminator. A result of exactly 255 characters means that a
    // zero byte was already waiting behind them.
    std::memset(R.Ptr, 'x', 255);
    return 1;
  };
  EXPECT_EQ(Module().HostProduct(), std::string(255, 'x'));
}

TEST_F(VSTModuleTest, HostRequestsReachTheHost) {
  ASSERT_NE(Create(), nullptr);
  FHost.GivesTime = true;
  VstTimeInfo* time = Module().GetTimeInfo(kVstTempoValid | kVstPpqPosValid);
  // The module gets the host's own time record, not a copy of it.
  ASSERT_EQ(time, &FHost.Time);
  EXPECT_EQ(FHost.LastTimeFilter(), kVstTempoValid | kVstPpqPosValid);
  EXPECT_TRUE(Module().SizeWindow(640, 480));
  // Converted to the host's scale: (0 + 300) / 600 = 0.5.
  Module().SetParameterAutomated(1, 0.0f);  // the middle of -300..300
  ASSERT_EQ(FHost.Automations().size(), 1u);
  EXPECT_EQ(FHost.Automations()[0].first, 1);
  EXPECT_FLOAT_EQ(FHost.Automations()[0].second, 0.5f);
}

// ---- Dispatcher answers ----

TEST_F(VSTModuleTest, IdentityAndCanDoAnswers) {
  ASSERT_NE(Create(), nullptr);
  EXPECT_EQ(Dispatch(effGetVstVersion), 2400);
  EXPECT_EQ(Dispatch(effGetPlugCategory), kPlugCategSynth);
  EXPECT_EQ(Dispatch(effGetVendorVersion), 4600);
  EXPECT_EQ(Text(effGetEffectName), "Probe");
  EXPECT_EQ(Text(effGetVendorString), "Brisklow");
  EXPECT_EQ(Text(effGetProductString), "Probe Product");
  // The module declared sendVstEvents and receiveVstMidiEvent; receiveVstEvents is answered with
  // yes as well. Other texts, the empty one included, get a definite no (-1), while a null pointer
  // gets 0.
  const struct {
    const char* Text;
    intptr_t Answer;
  } canDos[] = {{"sendVstEvents", 1}, {"receiveVstMidiEvent", 1}, {"receiveVstEvents", 1},
                {"sendVstMidiEvent", -1}, {"2in2out", -1}, {"bypass", -1}, {"", -1}};
  for (const auto& c : canDos)
    EXPECT_EQ(Dispatch(effCanDo, 0, 0, const_cast<char*>(c.Text)), c.Answer) << c.Text;
  EXPECT_EQ(Dispatch(effCanDo), 0);  // no text at all
  EXPECT_EQ(Dispatch(9999), 0);
}

TEST_F(VSTModuleTest, ParameterTextsAreBoundedAndNeverCutACodePoint) {
  ASSERT_NE(Create(), nullptr);
  EXPECT_EQ(Text(effGetParamName, 0), "Gate");
  EXPECT_EQ(Text(effGetParamLabel, 0), "%");
  const std::string display = Text(effGetParamDisplay, 0);
  // The bound is 32 bytes with the terminator, so 31 bytes of text remain.
  EXPECT_EQ(display, std::string("a very long display text of more than thirty-two bytes").substr(0, 31));
  EXPECT_EQ(FBuffer[32], '#');  // nothing written past the bound
  EXPECT_EQ(Text(effGetParamDisplay, 1), "\xE2\x88\x92" "300 with a minus");
  // A character across the bound is left out whole; the stray bytes of broken text are characters
  // of their own, cut like any other.
  std::string shown;
  Module().ParameterProperty(1).OnCustomParameterDisplay = [&shown](int, std::string& Text) { Text = shown; };
  // 30 letters leave room for one byte, too little for the three-byte character, so the text ends
  // after the letters.
  shown = std::string(30, 'a') + "\xE2\x88\x92";
  EXPECT_EQ(Text(effGetParamDisplay, 1), std::string(30, 'a'));
  // 29 letters leave room for two bytes. Each stray continuation byte counts as one character, so
  // two of the eight fit.
  shown = std::string(29, 'a') + std::string(8, '\x80');
  EXPECT_EQ(Text(effGetParamDisplay, 1), std::string(29, 'a') + "\x80\x80");
}

TEST_F(VSTModuleTest, ParameterPropertiesCarryStepsAndLabels) {
  ASSERT_NE(Create(), nullptr);
  TVSTParameterProperty& p = Module().ParameterProperty(0);
  // The short label's field holds eight bytes, so seven characters and the terminator remain:
  // "Gate to".
  p.ShortLabel = "Gate too long";
  p.MinInteger = 0;
  p.MaxInteger = 200;
  p.LargeStepFloat = 1.0f;
  VstParameterProperties properties;
  // A record full of '#' makes a missing terminator or a field left unset visible.
  std::memset(&properties, '#', sizeof properties);
  ASSERT_EQ(Dispatch(effGetParameterProperties, 0, 0, &properties), 1);
  EXPECT_STREQ(properties.label, "Gate");
  EXPECT_STREQ(properties.shortLabel, "Gate to");
  EXPECT_FLOAT_EQ(properties.stepFloat, 1.0f);
  EXPECT_FLOAT_EQ(properties.smallStepFloat, 0.5f);
  EXPECT_FLOAT_EQ(properties.largeStepFloat, 1.0f);
  EXPECT_EQ(properties.maxInteger, 200);
  EXPECT_EQ(properties.flags & kVstParameterUsesIntegerMinMax, kVstParameterUsesIntegerMinMax);
  // Index 2 is the first one past the two parameters.
  EXPECT_EQ(Dispatch(effGetParameterProperties, 2, 0, &properties), 0);
}

TEST_F(VSTModuleTest, ParameterIndexOutsideTheParametersAnswersZero) {
  ASSERT_NE(Create(), nullptr);
  // Just below the range, just above it, and both extremes of the type, where index arithmetic
  // could overflow.
  for (int32_t index : {-1, 2, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
    for (int32_t opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay, effCanBeAutomated}) {
      EXPECT_EQ(Dispatch(opcode, index, 0, FBuffer), 0) << opcode << " " << index;
      // The text requests leave an empty string, so a host that ignores the zero answer shows no
      // stale text. effCanBeAutomated writes no text, so the buffer says nothing about it.
      if (opcode != effCanBeAutomated) {
        EXPECT_EQ(FBuffer[0], '\0');
      }
    }
    EXPECT_EQ(FEffect->getParameter(FEffect, index), 0.0f);
    FEffect->setParameter(FEffect, index, 0.5f);
  }
  // The change handler indexes the vector unchecked, so it relies on the layer to stop bad indexes
  // before they reach it.
  EXPECT_EQ(Module().ParameterValues, (std::vector<float>{0.0f, 0.0f}));
}

TEST_F(VSTModuleTest, HostValuesAreClampedIntoTheRangeBeforeConversion) {
  ASSERT_NE(Create(), nullptr);
  // Speed is -300 + 600 * value after clamping to 0..1: -2 counts as 0 and gives -300, 7 counts as
  // 1 and gives 300. NaN, which no comparison orders, ends at the lower bound.
  const struct {
    float Normalized;
    float Speed;
  } cases[] = {{0.5f, 0.0f}, {0.0f, -300.0f}, {1.0f, 300.0f}, {-2.0f, -300.0f}, {7.0f, 300.0f},
               {std::nanf(""), -300.0f}, {std::numeric_limits<float>::infinity(), 300.0f}};
  for (const auto& c : cases) {
    FEffect->setParameter(FEffect, 1, c.Normalized);
    EXPECT_FLOAT_EQ(Module().ParameterValues[1], c.Speed) << c.Normalized;
  }
  // The way back divides by the range and clamps too: 150 / 200 = 0.75, while 900 / 200 = 4.5
  // becomes 1 and NaN becomes 0.
  Module().ParameterValues[0] = 150.0f;
  EXPECT_FLOAT_EQ(FEffect->getParameter(FEffect, 0), 0.75f);
  Module().ParameterValues[0] = 900.0f;  // beyond Max: the host still gets 0..1
  EXPECT_FLOAT_EQ(FEffect->getParameter(FEffect, 0), 1.0f);
  Module().ParameterValues[0] = std::nanf("");
  EXPECT_FLOAT_EQ(FEffect->getParameter(FEffect, 0), 0.0f);
}

// An exception must not leave through the plug-in's C interface into the host. A throwing resume
// or get answers 0, and a throwing set or block simply returns.
TEST_F(VSTModuleTest, EveryEntryCatchesEveryException) {
  ASSERT_NE(Create(), nullptr);
  Module().ThrowEverywhere = true;
  // The block queues one note before it throws, so the batch checked below comes from a block that
  // failed.
  Module().QueuePerBlock = 1;
  EXPECT_EQ(Dispatch(effMainsChanged, 0, 1), 0);
  EXPECT_EQ(FEffect->getParameter(FEffect, 0), 0.0f);
  FEffect->setParameter(FEffect, 0, 0.5f);
  Process();
  // The events queued before the failure still reach the host, and the queue starts empty again.
  EXPECT_EQ(FHost.MidiBatches(), std::vector<int>{1});
  VstMidiEvent a{}, b{};
  a.type = b.type = kVstMidiType;
  a.byteSize = b.byteSize = sizeof a;
  a.midiData[0] = char(0x90);
  b.midiData[0] = char(0x80);
  VstEvents events{};
  events.numEvents = 2;
  events.events[0] = reinterpret_cast<VstEvent*>(&a);
  events.events[1] = reinterpret_cast<VstEvent*>(&b);
  EXPECT_EQ(Dispatch(effProcessEvents, 0, 0, &events), 1);
  EXPECT_EQ(Module().MidiStatus, (std::vector<int>{0x90, 0x80}));  // one event's failure costs no other
}

TEST_F(VSTModuleTest, ProcessEventsCallsTheHandlerOncePerMidiEvent) {
  ASSERT_NE(Create(), nullptr);
  VstMidiEvent note{}, cc{};
  note.type = cc.type = kVstMidiType;
  note.byteSize = sizeof note;
  // Hosts count byteSize in two ways, as the whole record or without its first two 32-bit fields,
  // and both must pass.
  cc.byteSize = sizeof cc - 2 * sizeof(int32_t);  // what follows type and byteSize: also a MIDI event
  note.midiData[0] = char(0x91);
  cc.midiData[0] = char(0xB0);
  VstEvent sysex{};
  sysex.type = kVstSysExType;
  // Has the layout of VstEvents but room for four pointers. The system exclusive event and the
  // null pointer sit between the two MIDI events, so skipping them must not end the loop.
  struct {
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[4];
  } events{4, 0, {reinterpret_cast<VstEvent*>(&note), &sysex, nullptr, reinterpret_cast<VstEvent*>(&cc)}};
  Dispatch(effProcessEvents, 0, 0, &events);
  EXPECT_EQ(Module().MidiStatus, (std::vector<int>{0x91, 0xB0}));
  EXPECT_EQ(Dispatch(effProcessEvents), 1);  // no events at all
}

// What a careless host passes is refused or ignored, and the module stays usable.
TEST_F(VSTModuleTest, FaultyEventsAndBlocksFromTheHostAreIgnored) {
  ASSERT_NE(Create(), nullptr);
  VstMidiEvent shortEvent{}, good{};
  shortEvent.type = good.type = kVstMidiType;
  // One byte below the smaller of the two accepted sizes, so this event is dropped and the good
  // one behind it still arrives.
  shortEvent.byteSize = sizeof shortEvent - 2 * sizeof(int32_t) - 1;  // claims less than a MIDI event
  good.byteSize = sizeof good;
  shortEvent.midiData[0] = char(0x92);
  good.midiData[0] = char(0x93);
  VstEvents events{2, 0, {reinterpret_cast<VstEvent*>(&shortEvent), reinterpret_cast<VstEvent*>(&good)}};
  Dispatch(effProcessEvents, 0, 0, &events);
  // A negative count means no events: the good event is not delivered a second time.
  events.numEvents = -3;
  Dispatch(effProcessEvents, 0, 0, &events);
  EXPECT_EQ(Module().MidiStatus, std::vector<int>{0x93});

  // No channel arrays, no channels, a negative length: nothing is written and nothing fails.
  FEffect->processReplacing(FEffect, nullptr, nullptr, 0);
  FEffect->processReplacing(FEffect, nullptr, nullptr, -64);
  // Here the array exists but its channels are null, a different case from a null array.
  float* noChannels[2] = {nullptr, nullptr};
  Module().BeginStateChange();  // the layer itself silences this block
  FEffect->processReplacing(FEffect, nullptr, noChannels, 64);
  FEffect->processReplacing(FEffect, nullptr, nullptr, 64);
  FEffect->processDoubleReplacing(FEffect, nullptr, nullptr, 64);
  Module().EndStateChange();
  // An ordinary block afterwards shows that the module still runs, and that the state change has
  // ended.
  Process();
  EXPECT_EQ(LastLeft, std::vector<float>(16, 0.5f));

  char display[kVstExtMaxParamStrLen] = {};
  EXPECT_EQ(Dispatch(effGetParamDisplay, 0), 0);  // nowhere to write the text
  EXPECT_EQ(Dispatch(effGetParamDisplay, 0, 0, display), 1);
}

// Whatever offsets the module queued (a host's own, passed through), the host gets every event
// inside the block it just had processed, in time order.
TEST_F(VSTModuleTest, MidiOutputStaysInsideTheBlockInTimeOrder) {
  // Queues one note for each given offset, unchecked, so the layer alone has to bring the offsets
  // into the block.
  struct TPassing : TProbeModule {
    std::vector<int> Offsets;
    void VSTModuleProcess32Replacing(const float* const*, float* const*, uint32_t) override {
      for (size_t i = 0; i < Offsets.size(); ++i) MidiNoteOn(0, 60 + int(i), 100, Offsets[i]);
    }
  };
  VstEffectRecord* effect = FHost.Create<TPassing>();
  ASSERT_NE(effect, nullptr);
  const auto deltas = [this] {
    std::vector<int> d;
    for (const TTestHost::TSentMidi& m : FHost.Midi()) d.push_back(m.Event.deltaFrames);
    return d;
  };
  auto& module = *static_cast<TPassing*>(TVSTModule::FromEffect(effect));
  float left[32], right[32];
  float* outputs[2] = {left, right};
  // With 32 frames the last offset is 31. 40, 32 and 1 << 30 move there, 31 stays and 3 sorts to
  // the front: 3, then four times 31.
  module.Offsets = {40, 3, 31, 32, 1 << 30};
  effect->processReplacing(effect, nullptr, outputs, 32);
  EXPECT_EQ(deltas(), (std::vector<int>{3, 31, 31, 31, 31}));
  FHost.Clear();
  module.Offsets = {5};
  // A block of no frames has no last frame, so the offset becomes 0 and not -1.
  effect->processReplacing(effect, nullptr, outputs, 0);
  EXPECT_EQ(deltas(), std::vector<int>{0});
  FHost.Close(effect);
}

TEST_F(VSTModuleTest, MidiOutputIsSentAfterTheBlockAtMost1024Events) {
  ASSERT_NE(Create(), nullptr);
  // 476 events more than the queue takes. They are dropped, not held over: the second block, which
  // queues nothing, sends no batch.
  Module().QueuePerBlock = 1500;
  Process();
  Module().QueuePerBlock = 0;
  Process();
  EXPECT_EQ(FHost.MidiBatches(), std::vector<int>{1024});  // an empty block sends nothing
}

TEST_F(VSTModuleTest, MidiOutputEncodesChannelAndMasksData) {
  // No host and no block are involved, so the events stay in the queue where the test can read
  // them.
  TProbeModule module;
  // 17 & 15 = 1 gives status 0x91, 200 & 127 = 72, and a velocity of 128 masks to 0.
  module.MidiNoteOn(17, 200, 128, 5);  // channel 17 is 1, data bytes masked to seven bits
  module.MidiNoteOff(2, 60);
  module.MidiCC(3, 74, 127, 2);
  module.MidiProgramChange(4, 9);
  module.MidiPitchBend2(5, 0, 64);
  module.MidiPolyAftertouch(6, 61, 30);
  module.MidiChannelAftertouch(7, 99, -3);
  const TVSTMidiOutput& out = module.MidiOutput();
  ASSERT_EQ(out.Count(), 7);
  auto bytes = [&](int i) {
    const VstMidiEvent& e = out.Event(i);
    return std::vector<int>{uint8_t(e.midiData[0]), uint8_t(e.midiData[1]), uint8_t(e.midiData[2]), e.deltaFrames};
  };
  EXPECT_EQ(bytes(0), (std::vector<int>{0x91, 200 & 0x7F, 0, 5}));
  EXPECT_EQ(bytes(1), (std::vector<int>{0x82, 60, 0, 0}));
  EXPECT_EQ(bytes(2), (std::vector<int>{0xB3, 74, 127, 2}));
  EXPECT_EQ(bytes(3), (std::vector<int>{0xC4, 9, 0, 0}));
  EXPECT_EQ(bytes(4), (std::vector<int>{0xE5, 0, 64, 0}));
  EXPECT_EQ(bytes(5), (std::vector<int>{0xA6, 61, 30, 0}));
  EXPECT_EQ(bytes(6), (std::vector<int>{0xD7, 99, 0, 0}));  // a negative offset becomes 0
  EXPECT_EQ(out.Event(0).type, kVstMidiType);
  EXPECT_EQ(out.Event(0).byteSize, int32_t(sizeof(VstMidiEvent)));
}

TEST_F(VSTModuleTest, MainsAndRatesReachTheirHandlers) {
  ASSERT_NE(Create(), nullptr);
  Dispatch(effMainsChanged, 0, 1);
  Dispatch(effMainsChanged, 0, 0);
  EXPECT_EQ(Module().Resumes, 1);
  EXPECT_EQ(Module().Suspends, 1);
  EXPECT_EQ(Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f), 1);
  // Refused values leave the last good one in force, as the checks on the rate and the block size
  // below show.
  EXPECT_EQ(Dispatch(effSetSampleRate, 0, 0, nullptr, std::nanf("")), 0);
  EXPECT_EQ(Dispatch(effSetSampleRate, 0, 0, nullptr, -1.0f), 0);
  EXPECT_FLOAT_EQ(Module().SampleRate(), 48000.0f);
  EXPECT_EQ(Dispatch(effSetBlockSize, 0, 256), 1);
  EXPECT_EQ(Dispatch(effSetBlockSize, 0, -5), 0);
  EXPECT_EQ(Module().BlockSize(), 256);
}

// ---- Chunks ----

TEST_F(VSTModuleTest, GetChunkGivesTheBankAndProgramLayouts) {
  ASSERT_NE(Create(), nullptr);
  void* data = nullptr;
  // Index 0 asks for the bank: a four-byte count with the lowest byte first, then the program's
  // bytes, so 4 + 3 = 7. Index 1 asks for the program's bytes alone.
  ASSERT_EQ(Dispatch(effGetChunk, 0, 0, &data), 7);
  EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + 7),
            (std::vector<uint8_t>{3, 0, 0, 0, 1, 2, 3}));
  ASSERT_EQ(Dispatch(effGetChunk, 1, 0, &data), 3);
  EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + 3),
            (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(Dispatch(effGetChunk, 1), 0);  // nowhere to put it
}

TEST_F(VSTModuleTest, SetChunkStoresTheBytesAndRunsTheLoadEvents) {
  ASSERT_NE(Create(), nullptr);
  // The count of 2 covers the 9 and the 8, so 4 + 2 = 6 of the seven bytes are used.
  uint8_t bank[] = {2, 0, 0, 0, 9, 8, 7};  // one byte more than the count: ignored
  EXPECT_EQ(Dispatch(effSetChunk, 0, sizeof bank, bank), 1);
  EXPECT_EQ(Module().Program(0).Chunk(), (std::vector<uint8_t>{9, 8}));
  EXPECT_EQ(FLog, (std::vector<std::string>{"load 2", "load 2"}));  // the bank applies it twice
  EXPECT_TRUE(Module().EditorNeedUpdate());
  uint8_t program[] = {5, 6, 7, 8};
  EXPECT_EQ(Dispatch(effSetChunk, 1, sizeof program, program), 1);
  EXPECT_EQ(Module().Program(0).Chunk(), (std::vector<uint8_t>{5, 6, 7, 8}));
  // Two loads from the bank and one from the single program.
  EXPECT_EQ(Module().Loads, 3);
}

TEST_F(VSTModuleTest, SetChunkWithACountBeyondTheBytesIsNotApplied) {
  ASSERT_NE(Create(), nullptr);
  uint8_t lying[] = {200, 0, 0, 0, 1, 2};
  // In 32-bit arithmetic this count plus its own four bytes would wrap to 3 and seem to fit into
  // the five given, so the length check has to hold for it as well.
  uint8_t huge[] = {255, 255, 255, 255, 1};
  // Too short to contain even the count.
  uint8_t shortBank[] = {1, 0};
  EXPECT_EQ(Dispatch(effSetChunk, 0, sizeof lying, lying), 0);
  EXPECT_EQ(Dispatch(effSetChunk, 0, sizeof huge, huge), 0);
  EXPECT_EQ(Dispatch(effSetChunk, 0, sizeof shortBank, shortBank), 0);
  EXPECT_EQ(Dispatch(effSetChunk, 1, -4, lying), 0);
  EXPECT_EQ(Dispatch(effSetChunk, 1, 4, nullptr), 0);
  EXPECT_EQ(Module().Loads, 0);
}

// A host that gets and sets chunks from two threads at once: the module sees one call at a time,
// and every get-chunk hands over the bytes of one whole store.
TEST_F(VSTModuleTest, ChunkCallsFromTwoHostThreadsTakeTurns) {
  ASSERT_NE(Create(), nullptr);
  // fetch_add returns the value from before, so anything but zero means that the other thread is
  // inside a handler. The yield between the two steps gives an overlap a better chance to show.
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  TVSTProgram& program = Module().Program(0);
  auto enter = [&] {
    if (inside.fetch_add(1) != 0) overlapped = true;
    std::this_thread::yield();
    inside.fetch_sub(1);
  };
  program.OnLoadChunk = [&](int, bool) { enter(); };
  program.OnStoreChunk = [&](int, bool) {
    enter();
    // Stores 64 sevens while the setter sends 48 ones, so both the length and the content tell a
    // whole store from a mixed one.
    Module().Program(0).SetChunk(std::vector<uint8_t>(64, 7));
  };
  std::atomic<int> torn{0};
  std::thread setter([&] {
    std::vector<uint8_t> bytes(48, 1);
    for (int i = 0; i < 2000; ++i) Dispatch(effSetChunk, 1, intptr_t(bytes.size()), bytes.data());
  });
  for (int i = 0; i < 2000; ++i) {
    void* data = nullptr;
    const intptr_t n = Dispatch(effGetChunk, 1, 0, &data);
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The bytes are read after the call has returned, while the setter keeps running. What
    // get-chunk handed out must therefore stay unchanged by a set-chunk.
    if (n != 64 || std::count(bytes, bytes + n, 7) != 64) ++torn;
  }
  // Joined before the results are read, and before the locals that the thread and the handlers
  // refer to go out of scope.
  setter.join();
  EXPECT_FALSE(overlapped.load());
  EXPECT_EQ(torn.load(), 0);
}

TEST_F(VSTModuleTest, BlocksAreSkippedWhileTheStateIsReplaced) {
  ASSERT_NE(Create(), nullptr);
  Module().BeginStateChange();
  Process();
  EXPECT_EQ(Module().Blocks, 0);
  // Silence, not the 9 from before the call: a skipped block is still written.
  EXPECT_EQ(LastLeft, std::vector<float>(16, 0.0f));
  Module().EndStateChange();
  Process();
  EXPECT_EQ(Module().Blocks, 1);
  EXPECT_EQ(LastLeft, std::vector<float>(16, 0.5f));
}

// ---- Editor ----

TEST_F(VSTModuleTest, EditorRectIsTheFormsSizeInAStableRecord) {
  ASSERT_NE(Create(), nullptr);
  Module().SetEditorWidth(100);
  Module().SetEditorHeight(50);
  VstRect* rect = nullptr;
  ASSERT_EQ(Dispatch(effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->right - rect->left, 100);
  EXPECT_EQ(rect->bottom - rect->top, 50);
  // The address only has to be non-null, as the probe form ignores it.
  ASSERT_EQ(Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(0x1234)), 1);
  VstRect* again = nullptr;
  Dispatch(effEditGetRect, 0, 0, &again);
  // The host may keep the pointer from its first request. The same record now holds the form's
  // size instead of the module's 100 x 50.
  EXPECT_EQ(again, rect);
  EXPECT_EQ(again->right, 320);
  EXPECT_EQ(again->bottom, 200);
  EXPECT_EQ(Dispatch(effEditGetRect), 0);
}

TEST_F(VSTModuleTest, EditIdleRunsTheHandlerOnlyWhileWorkWaits) {
  ASSERT_NE(Create(), nullptr);
  Module().SetEditorNeedUpdate(true);
  EXPECT_EQ(Dispatch(effEditIdle), 0);  // no form: nothing, and the flag stays
  EXPECT_TRUE(Module().EditorNeedUpdate());
  Dispatch(effEditOpen);
  // The first idle finds the flag set, runs the handler and clears it; the second finds no work.
  // The form itself is idled both times.
  Dispatch(effEditIdle);
  Dispatch(effEditIdle);
  EXPECT_EQ(Module().EditIdles, 1);
  EXPECT_FALSE(Module().EditorNeedUpdate());
  EXPECT_EQ(static_cast<TProbeForm*>(Module().EditorForm())->Idles, 2);
  Dispatch(effEditClose);
  EXPECT_EQ(Module().EditorForm(), nullptr);
}

// The editor goes first because a form may still use its module while it is being freed.
TEST_F(VSTModuleTest, CloseWithTheEditorOpenFreesTheEditorFirst) {
  ASSERT_NE(Create(), nullptr);
  ASSERT_EQ(Dispatch(effEditOpen), 1);
  FLog.clear();
  FHost.Close(FEffect);
  // The effect went with its module, so the fixture must not keep pointing to it.
  FEffect = nullptr;
  EXPECT_EQ(FLog, (std::vector<std::string>{"form freed", "destroy handler", "module freed"}));
}

// A form that cannot be placed without a host window raises, as the window layer's forms do.
struct TWindowedProbeForm : TProbeForm {
  // Throws before the base class logs "form shown", so the log of a failed open holds only the
  // form's release.
  void ShowInParentWindow(void* ParentWindow) override {
    if (!ParentWindow) throw std::runtime_error("no host window");
    TProbeForm::ShowInParentWindow(ParentWindow);
  }
};

TEST_F(VSTModuleTest, EditOpenWithoutAHostWindowAnswersZeroAndKeepsNoForm) {
  ASSERT_NE(Create(), nullptr);
  Module().SetEditorFormClass([](TVSTModule&) { return std::make_unique<TWindowedProbeForm>(); });
  Module().SetEditorWidth(100);
  FLog.clear();
  EXPECT_EQ(Dispatch(effEditOpen), 0);
  EXPECT_EQ(FLog, std::vector<std::string>{"form freed"});
  EXPECT_EQ(Module().EditorForm(), nullptr);
  EXPECT_EQ(Dispatch(effEditIdle), 0);
  VstRect* rect = nullptr;
  ASSERT_EQ(Dispatch(effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->right, 100);  // the module's own size: no form answers for it
  // Any non-null address serves as the window. This second open succeeds, so the failed one left
  // nothing behind that blocks it.
  int window = 0;
  EXPECT_EQ(Dispatch(effEditOpen, 0, 0, &window), 1);
  EXPECT_NE(Module().EditorForm(), nullptr);
}

// The module still has its editor flag, so a host may well ask. Without anything to make a form,
// the answer is a refusal.
TEST_F(VSTModuleTest, EditOpenWithoutAFormClassAnswersZero) {
  ASSERT_NE(Create(), nullptr);
  Module().SetEditorFormClass(nullptr);
  EXPECT_EQ(Dispatch(effEditOpen), 0);
  EXPECT_EQ(Module().EditorForm(), nullptr);
}

}  // namespace
