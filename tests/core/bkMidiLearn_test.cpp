/*
 * Tests MIDI learn, first as a bare state object with fake inputs, then inside a module loaded in
 * a test host. In the second half raw three-byte events go to the module's MIDI step, which either
 * uses them for a learn or a CC assignment or leaves them to the plug-in. The learn state, the CC
 * list and the hand-off are shared by an audio side and an editor side. Several tests therefore
 * run one side on a second thread and check that the audio side leaves inputs alone and does not
 * wait.
 */
#include "core/bkMidiLearn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "core/bkMidiCC.h"
#include "core/bkVSTPluginBaseDM.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestHost.h"

namespace {

// Takes the place of an editor input. Its fields are plain and unguarded, so a test reads them
// after the other thread has been joined.
struct FakeInput : IMidiLearnControl {
  float value = 0;
  bool highlight = false;
  float Value() const override { return value; }
  void SetValue(float Value) override { value = Value; }
  void SetHighlight(bool Value) override { highlight = Value; }
};

TEST(bkMidiLearn, InitReturnsEveryFieldToIdle) {
  TMidiLearn learn;
  learn.SetStatus(mlsOctave);
  learn.SetChannel(3);
  learn.SetNoteNo(60);
  learn.SetLearnParameter("Gate");
  learn.SetTeachCC(7);
  learn.SetTeachCCChannel(2);
  learn.TeachCCValue();
  learn.Init();
  EXPECT_EQ(learn.Status(), mlsNone);
  EXPECT_EQ(learn.Channel(), 0);
  EXPECT_EQ(learn.NoteNo(), -1);
  EXPECT_EQ(learn.LearnParameter(), "");
  EXPECT_EQ(learn.TeachCC(), -1);
  EXPECT_EQ(learn.TeachCCChannel(), 0);
  EXPECT_EQ(learn.TeachCCValue(), 0);  // the ramp restarted: 0.2 rounds to 0
}

TEST(bkMidiLearn, ControlValuesGoThroughTheInputs) {
  TMidiLearn learn;
  EXPECT_EQ(learn.ControlValue(), -1);
  EXPECT_EQ(learn.ControlChannelValue(), -1);
  learn.SetControlValue(5);  // ignored: no input

  FakeInput note, channel;
  learn.SetControl(&note);
  learn.SetControlChannel(&channel);
  EXPECT_TRUE(note.highlight);

  // In octave mode the note number is reduced to its octave, 62 / 12 = 5; in note mode the number
  // goes in whole.
  learn.SetStatus(mlsOctave);
  learn.SetControlValue(62);
  EXPECT_EQ(note.value, 5);
  learn.SetStatus(mlsNote);
  learn.SetControlValue(62);
  EXPECT_EQ(note.value, 62);
  learn.SetControlChannelValue(9);
  EXPECT_EQ(channel.value, 9);

  note.value = 2.5f;
  EXPECT_EQ(learn.ControlValue(), 3);  // half away from zero
  note.value = -2.5f;
  EXPECT_EQ(learn.ControlValue(), -3);
}

TEST(bkMidiLearn, TeachRampRisesByOneEveryFiveReadsAndWraps) {
  TMidiLearn learn;
  learn.SetTeachCC(1);
  int values[8];
  for (int& v : values) v = learn.TeachCCValue();
  // Every read adds 0.2 and rounds: reads 1 and 2 give 0.2 and 0.4, so 0; read 3 gives 0.6, so 1;
  // read 7 is still 1.4, and read 8 reaches 1.6, so 2.
  const int expected[8] = {0, 0, 1, 1, 1, 1, 1, 2};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(values[i], expected[i]) << "read " << i + 1;

  // Setting the controller again restarts the ramp, even with the same number, so the reads below
  // count from 1.
  learn.SetTeachCC(1);
  int last = 0, reads = 0, top = -1;
  // The limit ends the loop if the ramp does not wrap.
  while (reads < 700) {
    const int v = learn.TeachCCValue();
    ++reads;
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 127);
    if (v == 127 && top < 0) top = reads;
    if (v < last) break;
    last = v;
  }
  // Read 633 stands at 126.6, the first to round to 127, and 634 at 126.8 still does. Read 635
  // would reach 127 itself and is where the value drops back.
  EXPECT_EQ(top, 633);
  EXPECT_EQ(reads, 635);
  EXPECT_EQ(last, 127);
}

TEST(bkMidiLearn, InitOnTheInputsThreadUnhighlightsAtOnce) {
  TMidiLearn learn;
  FakeInput input;
  // SetControl and Init run on the same thread here, so Init may touch the input directly and
  // leaves nothing pending.
  learn.SetControl(&input);
  learn.Init();
  EXPECT_FALSE(input.highlight);
  EXPECT_FALSE(learn.HighlightPending());
  EXPECT_EQ(learn.Control(), nullptr);
}

TEST(bkMidiLearn, InitOnAnotherThreadLeavesTheUnhighlightToTheInputsThread) {
  TMidiLearn learn;
  FakeInput input;
  learn.SetControl(&input);
  // The other thread detaches the input but only marks it for un-highlighting. Joining at once
  // fixes the order and makes the plain highlight field readable here.
  std::thread([&] { learn.Init(); }).join();
  EXPECT_TRUE(input.highlight);  // not touched from the other thread
  EXPECT_EQ(learn.Control(), nullptr);
  EXPECT_TRUE(learn.HighlightPending());
  learn.ApplyHighlight();
  EXPECT_FALSE(input.highlight);
  EXPECT_FALSE(learn.HighlightPending());

  // A pending un-highlight never undoes a newer highlight of the same input.
  learn.SetControl(&input);
  std::thread([&] { learn.Init(); }).join();
  // Highlighting the same input again cancels the mark that Init left, otherwise ApplyHighlight
  // would turn off the new highlight.
  learn.SetControl(&input);
  learn.ApplyHighlight();
  EXPECT_TRUE(input.highlight);

  // Inputs that go away are forgotten without being touched.
  std::thread([&] { learn.Init(); }).join();
  learn.ForgetControls();
  // Set by hand as a marker: if the forgotten input were still pending, ApplyHighlight would clear
  // it.
  input.highlight = true;
  learn.ApplyHighlight();
  EXPECT_TRUE(input.highlight);
}

// An Init on another thread (a transport start) while the editor drops its inputs never leaves an
// un-highlight behind for an input that is gone.
TEST(bkMidiLearn, AnInitOnAnotherThreadNeverLeavesAForgottenInputBehind) {
  TMidiLearn learn;
  FakeInput input;
  int touchedAfterForget = 0;
  // Many rounds let the two calls meet in different orders. If Init comes first, ForgetControls
  // must drop its mark; if it comes second, it must find no input to mark.
  for (int i = 0; i < 300; ++i) {
    learn.SetControl(&input);
    std::thread audio([&] { learn.Init(); });
    learn.ForgetControls();
    audio.join();
    // Set after the join, so a false value below can only come from ApplyHighlight.
    input.highlight = true;
    learn.ApplyHighlight();
    if (!input.highlight) ++touchedAfterForget;
    EXPECT_FALSE(learn.HighlightPending());
  }
  EXPECT_EQ(touchedAfterForget, 0);
}

// --- the module's MIDI step ---

// Gate 1..5, Pan -300..300 with auto-centre, Swing 0..100.
class MidiModule : public TVSTPluginBase {
 public:
  // The ranges are attached by name, and RegisterParameters has to use the same three names for
  // them to apply.
  MidiModule() {
    SetProductName("MidiStepTest");
    struct Range {
      const char* name;
      float min, max;
    };
    for (Range r : {Range{"Gate", 1, 5}, Range{"Pan", -300, 300}, Range{"Swing", 0, 100}}) {
      TVSTParameterProperty& p = AddParameterProperty(r.name);
      p.Min = r.min;
      p.Max = r.max;
    }
  }
  // The order fixes the indexes that the tests use: Gate is 0, Pan 1 and Swing 2. Pan is the one
  // with the fourth argument set.
  void RegisterParameters() override {
    ParameterData()->Add("Gate", true, 1, false, false, false, false);
    ParameterData()->Add("Pan", true, 0, true, false, false, false);
    ParameterData()->Add("Swing", true, 0, false, false, false, false);
  }
  void ParameterChanged(int Index, float NewValue, float OldValue) override {
    // Kept in call order, so a test can check which parameter was driven first. The vector has no
    // lock; tests read it when no other thread is sending.
    changes.push_back({Index, NewValue, OldValue});
  }
  using TVSTPluginBase::ExitProcessMidi;
  struct Change {
    int index;
    float newValue, oldValue;
  };
  std::vector<Change> changes;
};

class MidiStep : public ::testing::Test {
 protected:
  void SetUp() override {
    home = FreshHome("midi_home");
    ASSERT_NE(host.Create<MidiModule>(), nullptr);
    module = &host.Module<MidiModule>();
  }

  // Passes one event through the MIDI step and returns its exit flag: true means the step used the
  // event up, false means the plug-in gets it. The fields not set here, such as deltaFrames, are
  // zero.
  bool Send(int status, int d1, int d2) {
    vst::VstMidiEvent event{};
    event.type = vst::kVstMidiType;
    event.byteSize = sizeof(event);
    event.midiData[0] = static_cast<char>(status);
    event.midiData[1] = static_cast<char>(d1);
    event.midiData[2] = static_cast<char>(d2);
    module->VSTModuleProcessMidi(event);
    return module->ExitProcessMidi;
  }
  float Value(const char* name) { return module->ParameterData()->Items(name).Value(); }

  std::filesystem::path home;
  TTestHost host;
  // Points into the host, which created the module; the fixture does not delete it.
  MidiModule* module = nullptr;
};

TEST_F(MidiStep, LearnedCCDrivesItsParameterAcrossTheRange) {
  TMidiLearn& learn = *module->MidiLearn();
  learn.SetStatus(mlsLearnCC);
  EXPECT_FALSE(Send(0xB0, 74, 10));  // no control clicked yet: the plug-in gets the CC
  EXPECT_EQ(learn.Status(), mlsLearnCC);

  learn.SetLearnParameter("Gate");
  const int automations = host.Calls(vst::audioMasterAutomate);
  // The learn arrives on the channel of 0xB3 while the sends below use 0xB0 and still drive Gate:
  // an assignment is by controller number, whatever the channel.
  EXPECT_TRUE(Send(0xB3, 74, 10));
  EXPECT_EQ(learn.Status(), mlsNone);
  EXPECT_EQ(module->MidiCCList()->Count(), 1);
  EXPECT_EQ(module->MidiCCList()->Items(0)->ParameterIndex(), 0);
  EXPECT_EQ(Value("Gate"), 1);  // learning assigns, it does not drive
  EXPECT_GT(host.Calls(vst::audioMasterAutomate), automations);  // the host hears that the project changed
  TEditorHandOff::TWork work;
  module->HandOff().Take(work);
  EXPECT_EQ(work.LearnedParameter, 0);  // the idle shows "Gate = CC# 74"
  EXPECT_EQ(work.LearnedCC, 74);
  EXPECT_TRUE(module->EditorNeedUpdate());

  struct Case {
    int d2;
    float gate;
  };
  // The value is min + (max - min) * d2 / 127, so for Gate 64 gives 1 + 4 * 64 / 127, about 3.016,
  // and the two ends hit the range exactly.
  for (Case c : {Case{0, 1}, Case{64, static_cast<float>(1 + 4.0 * 64 / 127)}, Case{127, 5}}) {
    EXPECT_TRUE(Send(0xB0, 74, c.d2));
    EXPECT_FLOAT_EQ(Value("Gate"), c.gate) << c.d2;
  }
  ASSERT_FALSE(module->changes.empty());
  EXPECT_EQ(module->changes.back().index, 0);
  EXPECT_EQ(module->changes.back().newValue, 5);
  EXPECT_FALSE(Send(0xB0, 75, 10));  // no assignment: the plug-in gets it
}

TEST_F(MidiStep, AutoCentreGivesTheExactMiddleFor63And64) {
  module->MidiCCList()->Add(1, "Pan", 10);
  struct Case {
    int d2;
    double pan;
  };
  // No 7-bit value falls on the middle of 0..127: 63 and 64 would give about -2.36 and 2.36. Both
  // are pulled to 0, while 62 and 65 keep their straight-line values of about -7.09 and 7.09.
  for (Case c : {Case{0, -300}, Case{62, -300 + 600.0 * 62 / 127}, Case{63, 0}, Case{64, 0},
                 Case{65, -300 + 600.0 * 65 / 127}, Case{127, 300}}) {
    Send(0xB0, 10, c.d2);
    EXPECT_FLOAT_EQ(Value("Pan"), static_cast<float>(c.pan)) << c.d2;
  }
}

TEST_F(MidiStep, OneCCDrivesSeveralParametersInTheOrderLearned) {
  // Added against the index order, so the changes below show that the list's order decides and not
  // the parameter index.
  module->MidiCCList()->Add(2, "Swing", 7);
  module->MidiCCList()->Add(0, "Gate", 7);
  EXPECT_TRUE(Send(0xB0, 7, 127));
  ASSERT_EQ(module->changes.size(), 2u);
  EXPECT_EQ(module->changes[0].index, 2);
  EXPECT_EQ(module->changes[1].index, 0);
  EXPECT_EQ(Value("Swing"), 100);
  EXPECT_EQ(Value("Gate"), 5);
}

TEST_F(MidiStep, ABurstQueuesItsParameterOnceAndSetsTheRefreshTime) {
  module->MidiCCList()->Add(0, "Gate", 1);
  module->MidiCCList()->Add(2, "Swing", 2);
  const TDateTime before = TVSTPluginBase::CCClock();
  // A TDateTime counts days, so 100 ms is 100 / 86400000.
  const TDateTime delay = 100.0 / 86400000;
  for (int v = 0; v < 20; ++v) EXPECT_TRUE(Send(0xB0, 1, v));
  const TDateTime first = module->HandOff().CCTime();
  // The refresh time is the clock at the first CC plus the delay; clock readings before and after
  // the burst bracket it.
  EXPECT_GE(first, before + delay);
  EXPECT_LE(first, TVSTPluginBase::CCClock() + delay);
  EXPECT_EQ(module->HandOff().ValueControlCount(), 1);

  for (int v = 0; v < 5; ++v) Send(0xB0, 1, v);
  EXPECT_EQ(module->HandOff().CCTime(), first);  // the same burst does not push it
  Send(0xB0, 2, 5);  // a second parameter queued pushes it ahead
  // At least, not greater: the clock may not have moved on since the first parameter was queued.
  EXPECT_GE(module->HandOff().CCTime(), first);
  EXPECT_EQ(module->HandOff().ValueControlCount(), 2);
}

TEST_F(MidiStep, NoteLearnTakesOnlyARealNoteOn) {
  TMidiLearn& learn = *module->MidiLearn();
  learn.SetStatus(mlsOctave);
  EXPECT_FALSE(Send(0x92, 60, 0));  // velocity 0 is a note-off
  EXPECT_EQ(learn.NoteNo(), -1);
  EXPECT_TRUE(Send(0x92, 60 | 0x80, 100));  // the data byte is masked
  EXPECT_EQ(learn.NoteNo(), 60);
  // The channel is the low four bits of the status byte, counted from 0, so 0x92 gives 2.
  EXPECT_EQ(learn.Channel(), 2);

  learn.Init();
  EXPECT_FALSE(Send(0x90, 60, 100));  // no learn: the plug-in plays it
  // Teaching sends CCs out and is not a note learn, so the note passes through.
  learn.SetStatus(mlsTeachCC);
  EXPECT_FALSE(Send(0x90, 60, 100));
}

TEST_F(MidiStep, TeachCCSendsTheMaskedRampAndNothingWithoutAController) {
  TMidiLearn& learn = *module->MidiLearn();
  learn.SetStatus(mlsTeachCC);  // TeachCC is still -1
  module->SendTeachCC();
  EXPECT_EQ(module->MidiOutput().Count(), 0);

  learn.SetTeachCC(1);
  learn.SetTeachCCChannel(3);
  for (int i = 0; i < 3; ++i) module->SendTeachCC();
  ASSERT_EQ(module->MidiOutput().Count(), 3);
  const vst::VstMidiEvent& e = module->MidiOutput().Event(2);
  // Status 0xB0 combined with channel 3. The cast is needed because midiData holds char, which may
  // be signed, and 0xB3 would then compare as negative.
  EXPECT_EQ(static_cast<uint8_t>(e.midiData[0]), 0xB3);
  EXPECT_EQ(e.midiData[1], 1);
  EXPECT_EQ(e.midiData[2], 1);  // 0.6 rounded
  EXPECT_EQ(e.deltaFrames, 0);
}


TEST_F(MidiStep, TransportStartEndsALearnInProgress) {
  // Differs from the base brain just in the setting that makes a transport start switch the loop
  // off.
  struct NotepadBrain : TPluginBrainBase {
    explicit NotepadBrain(TVSTPluginBase* Module) : TPluginBrainBase(Module) { SetClearsLoopOnTransportStart(true); }
  };
  struct Case {
    bool notepad;
    bool loopAfterStart;
  };
  for (Case c : {Case{false, true}, Case{true, false}}) {
    // The cast gives both branches of the conditional the same pointer type.
    TPluginBrainBase* brain = c.notepad ? static_cast<TPluginBrainBase*>(module->CreatePluginBrain<NotepadBrain>())
                                        : module->CreatePluginBrain<TPluginBrainBase>();
    FakeInput input;
    module->MidiLearn()->SetControl(&input);
    module->MidiLearn()->SetStatus(mlsNote);
    // Everything a start resets is first moved off its idle value; the tempo change leaves an
    // event pending, so the empty set below means something.
    brain->SetSampleFramesTotal(4096);
    brain->SetLoopActive(true);
    brain->SetTempo(90);
    // Cleared so that finding it set afterwards proves that the start raised it.
    module->SetEditorNeedUpdate(false);

    std::thread([&] { brain->SetTransportStatus(tstOn); }).join();  // as the audio thread does
    EXPECT_EQ(module->MidiLearn()->Status(), mlsNone);
    EXPECT_EQ(brain->SampleFramesTotal(), 0u);
    EXPECT_TRUE(brain->ProcessEvent().Empty());
    EXPECT_EQ(brain->LoopActive(), c.loopAfterStart) << c.notepad;
    // The input is un-highlighted by the editor idle, which the flag brings.
    EXPECT_TRUE(input.highlight);
    EXPECT_TRUE(module->EditorNeedUpdate());
    // Must run while this round's input is in scope, since the pending un-highlight refers to it.
    module->MidiLearn()->ApplyHighlight();
    EXPECT_FALSE(input.highlight);
  }
}

TEST_F(MidiStep, EditorChangesAndTheMidiStepRunSideBySideOnTwoThreads) {
  module->MidiCCList()->Add(0, "Gate", 1);
  std::atomic<bool> done{false};
  std::thread audio([&] {
    for (int i = 0; i < 4000; ++i) {
      Send(0xB0, 1 + i % 3, i % 128);
      Send(0x90, 60, 100);
    }
    done = true;
  });
  TMidiLearn& learn = *module->MidiLearn();
  for (int i = 0; !done; ++i) {
    // The parameters and the CCs 1 to 3 are the ones the audio thread sends, so both sides keep
    // working on the same entries.
    module->MidiCCList()->Add(i % 3, i % 3 == 0 ? "Gate" : i % 3 == 1 ? "Pan" : "Swing", 1 + i % 3);
    if (module->MidiCCList()->Count() > 1) module->MidiCCList()->Delete(0);
    learn.Init();
    learn.SetStatus(i % 2 ? mlsNote : mlsSetCC);
    module->HandOff().Clear();
  }
  audio.join();
  // A parameter holds one CC at most, so three parameters cannot give more than three items,
  // however the threads interleave.
  EXPECT_LE(module->MidiCCList()->Count(), 3);
}

// The editor's side may hold the CC list's guard for as long as it likes (a menu open over the
// list, a preset being read): the audio thread learns, drives and sends without waiting for it.
TEST_F(MidiStep, TheAudioThreadNeverWaitsWhileTheEditorThreadHoldsTheCCList) {
  module->MidiCCList()->Add(0, "Gate", 1);
  TMidiLearn& learn = *module->MidiLearn();
  learn.SetStatus(mlsLearnCC);
  learn.SetLearnParameter("Swing");
  std::optional<TMidiCCList::TGuard> guard;
  // Held in an optional so that it can be released before the end of the scope.
  guard.emplace(*module->MidiCCList());
  auto audio = std::async(std::launch::async, [&] {
    // The first CC 2 assigns Swing and is used up by the learn, the second drives it, and CC 1
    // checks an older assignment.
    const bool learned = Send(0xB0, 2, 10);
    const bool swing = Send(0xB0, 2, 127);
    const bool gate = Send(0xB0, 1, 127);
    module->SendTeachCC();
    return learned && swing && gate;
  });
  // The time limit turns a blocked audio side into a failed check instead of a hang.
  const bool waited = audio.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
  // Must come before the assertion. A failed ASSERT returns at once, and the future's destructor
  // waits for its task; with the guard still held, a task blocked on it would not finish.
  guard.reset();
  ASSERT_FALSE(waited);
  EXPECT_TRUE(audio.get());
  EXPECT_EQ(Value("Swing"), 100);  // the CC just learned drives its parameter at once
  EXPECT_EQ(Value("Gate"), 5);
  // With the guard free again, Count takes in the learned CC, which joins behind Gate.
  ASSERT_EQ(module->MidiCCList()->Count(), 2);
  EXPECT_EQ(module->MidiCCList()->Items(1)->ParameterName(), "Swing");
  EXPECT_EQ(module->MidiCCList()->Items(1)->CC(), 2);
}

// A learn the editor ends or changes while the CC arrives is not completed behind its back, nor one
// whose CC could not be handed over.
TEST_F(MidiStep, ACCLearnEndsOnlyWhileTheEditorStillWaitsForIt) {
  TMidiLearn& learn = *module->MidiLearn();
  learn.SetLearnParameter("Gate");
  learn.SetStatus(mlsSetCC);
  // Finishing needs the status to be mlsLearnCC still; here the editor has moved on to mlsSetCC,
  // and that status must survive.
  EXPECT_FALSE(learn.FinishCCLearn(0));
  EXPECT_EQ(learn.Status(), mlsSetCC);
  learn.SetStatus(mlsLearnCC);
  learn.SetLearnParameter("Nope");  // a name the module does not have: the plug-in gets the CC
  EXPECT_EQ(learn.LearnParameterIndex(), -2);
  EXPECT_FALSE(Send(0xB0, 9, 1));
  EXPECT_EQ(learn.Status(), mlsLearnCC);
  EXPECT_EQ(module->MidiCCList()->Count(), 0);

  // While no more learned CCs fit, the learn goes on until they do.
  for (int i = 0; i < TMidiCCList::MaxLearned; ++i) ASSERT_TRUE(module->MidiCCList()->Learn(2, i));
  learn.SetLearnParameter("Gate");
  // The queue is full of uncollected learns, so the new one is refused, the status stays and the
  // CC goes to the plug-in.
  EXPECT_FALSE(Send(0xB0, 9, 1));
  EXPECT_EQ(learn.Status(), mlsLearnCC);
  module->MidiCCList()->Collect();
  EXPECT_TRUE(Send(0xB0, 9, 1));
  EXPECT_EQ(learn.Status(), mlsNone);
  module->MidiCCList()->Collect();
  // The many learns of parameter 2 fold into one item, and Gate is the other.
  EXPECT_EQ(module->MidiCCList()->Count(), 2);
}

}  // namespace
