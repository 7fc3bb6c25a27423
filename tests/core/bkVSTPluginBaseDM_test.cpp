// The module base as a host and an editor meet it: creation order, host name, the host road of
// parameters, the block step, the hand-off to the editor, the preset name, the wheel, closing.
#include "core/bkVSTPluginBaseDM.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/bkMidiLearn.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SendMidi.h"
#include "tests/support/TestHost.h"

using namespace vst;

namespace {

// The editor holds a reference to the module and the module names the editor class in its
// constructor, so one must be declared ahead. Editor members that look into the module are defined
// after both types.
struct TTestPlugin;

// An editor without windows that records what the module asks of it.
struct TFakeEditor : TVSTEditorForm, IVSTPluginEditor {
  explicit TFakeEditor(TTestPlugin& Owner);
  ~TFakeEditor() override;
  int Width() const override { return 400; }
  int Height() const override { return 300; }
  void ShowInParentWindow(void*) override {}
  // The module asks this before it delivers queued work or the wheel, so a test can hold delivery
  // back by leaving Active false.
  bool IsEditorActive() const override { return Active; }
  void UpdateValueAllControls() override { Calls.push_back("all"); }
  void ControlSetValue(int ParameterIndex) override;
  void UpdateInfoPanel(const std::string& Text, TInfoPanelType Type) override {
    Calls.push_back("info " + Text + (Type == iptSystemShort ? " short" : ""));
  }
  // The hook runs inside the module's call, after the note is recorded, which lets a test act
  // while the delivery is still under way.
  void MidiLearnNote(int Channel, int NoteNo) override {
    Calls.push_back("note " + std::to_string(Channel) + " " + std::to_string(NoteNo));
    if (OnMidiLearnNote) OnMidiLearnNote();
  }
  void UpdatePresetName() override;
  void MouseWheelFocus() override { Calls.push_back("wheel"); }

  TTestPlugin& Plugin;
  std::function<void()> OnMidiLearnNote;
  bool Active = false;
  std::vector<std::string> Calls;
};

// A module that records its callbacks. The creation and destruction overrides log before they call
// the base, so the log shows the order in which steps are entered.
struct TTestPlugin : TVSTPluginBase {
  // Static, because the last entries are written while the module is being destroyed and are read
  // after it is gone. Instances share it, so SetUp empties it for each test.
  static inline std::vector<std::string> Log;
  std::vector<std::pair<int, float>> Reactions;
  std::vector<std::string> Changes;
  bool SawSkip = false;

  TTestPlugin() {
    SetProductName("BaseTest");
    SetEffectName("BaseTest");
    // With Max at 10, a normalized host value of 0.3 becomes 3.0. The names must match those added
    // in RegisterParameters.
    for (const char* name : {"Octaves", "Switch", "Hidden"}) {
      TVSTParameterProperty& p = AddParameterProperty(name);
      p.Max = 10.0f;
      BindParameterEvents(p);
    }
    SetEditorFormClass(EditorFormClassOf<TFakeEditor, TTestPlugin>());
  }
  ~TTestPlugin() override { Log.push_back("module freed"); }
  void VSTModuleCreate() override {
    Log.push_back("create");
    TVSTPluginBase::VSTModuleCreate();
  }
  void PresetFolderCreated() override { Log.push_back("preset folder created"); }
  void RegisterParameters() override {
    Log.push_back("register");
    // The order of these calls sets the indexes the tests use: Octaves is 0, Switch is 1 and
    // Hidden is 2.
    ParameterData()->Add("Octaves", true, 2.0f, false, false, false, false);
    ParameterData()->Add("Switch", true, 0.0f, false, true, false, false);
    ParameterData()->Add("Hidden", false, 0.0f, false, false, true, true);
  }
  void AfterInitialize() override { Log.push_back("initialized, host name '" + HostName() + "'"); }
  void VSTModuleDestroy() override {
    // Tells whether the parameters still exist at this point, which is how the close test checks
    // the order of teardown.
    Log.push_back(ParameterData() != nullptr ? "destroy with parameters" : "destroy without parameters");
    TVSTPluginBase::VSTModuleDestroy();
  }
  void AfterSuspend() override { Log.push_back(Suspended ? "after suspend, suspended" : "after suspend"); }
  void ParameterValueModified(int Index, float Value) override { Reactions.emplace_back(Index, Value); }
  void ParameterChanged(int Index, float NewValue, float OldValue) override {
    Changes.push_back(std::to_string(Index) + " " + std::to_string(NewValue) + " " + std::to_string(OldValue));
  }
  // The base sets ExitProcess32Replacing during its own step, so the flag is read after that call.
  // It tells a derived module to leave out its processing for this block.
  void VSTModuleProcess32Replacing(const float* const* Inputs, float* const* Outputs, uint32_t Frames) override {
    TVSTPluginBase::VSTModuleProcess32Replacing(Inputs, Outputs, Frames);
    SawSkip = ExitProcess32Replacing;
  }
  bool WasSuspended() const { return Suspended; }
};

TFakeEditor::TFakeEditor(TTestPlugin& Owner) : Plugin(Owner) {}
// Reads the module through the reference, so the editor has to be freed while the module is still
// there.
TFakeEditor::~TFakeEditor() {
  TTestPlugin::Log.push_back(Plugin.ParameterData() != nullptr ? "editor freed with parameters" : "editor freed late");
}
// Reads the value at delivery and not when the change was queued, so two queued changes of one
// parameter report the same, latest number.
void TFakeEditor::ControlSetValue(int ParameterIndex) {
  Calls.push_back("value " + std::to_string(ParameterIndex) + " = " +
                  std::to_string(Plugin.ParameterData()->Items(ParameterIndex).AsInteger()));
}
void TFakeEditor::UpdatePresetName() { Calls.push_back("preset " + Plugin.CurrentPresetName()); }

class PluginBaseTest : public ::testing::Test {
 protected:
  // The home folder carries the test's name, so files left by one test do not turn up in another.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Home = FreshHome(std::string("base.") + info->name());
    std::filesystem::create_directories(Home / "Documents");
    Host.Product = "REAPER";
    TTestPlugin::Log.clear();
  }
  void TearDown() override {
    Host.CloseAll();
  }
  bool Create() {
    Effect = Host.Create<TTestPlugin>();
    return Effect != nullptr;
  }
  // The cast holds because Create is the one place here that makes an effect, and it makes a
  // TTestPlugin.
  TTestPlugin& Plugin() { return *static_cast<TTestPlugin*>(TVSTModule::FromEffect(Effect)); }
  intptr_t Dispatch(int32_t Opcode, int32_t Index = 0, intptr_t Value = 0, void* Ptr = nullptr, float Opt = 0) {
    return Effect->dispatcher(Effect, Opcode, Index, Value, Ptr, Opt);
  }
  void SetParameter(int Index, float Normalized) { Effect->setParameter(Effect, Index, Normalized); }
  std::string Display(int Index) {
    char text[64] = {};
    Dispatch(effGetParamDisplay, Index, 0, text);
    return text;
  }
  // Active is set after the open call has returned, so during opening the module sees an inactive
  // editor.
  TFakeEditor& OpenEditor(bool Active = true) {
    EXPECT_EQ(Dispatch(effEditOpen), 1);
    auto* editor = dynamic_cast<TFakeEditor*>(Plugin().EditorForm());
    editor->Active = Active;
    return *editor;
  }
  // The buffers start at 9, so zeros in the result prove that the module wrote them. Null inputs
  // fit a module with no input channels. The result is the left channel followed by the right, 16
  // samples in all.
  std::vector<float> Process() {
    std::vector<float> left(8, 9.0f), right(8, 9.0f);
    float* outputs[2] = {left.data(), right.data()};
    Effect->processReplacing(Effect, nullptr, outputs, 8);
    left.insert(left.end(), right.begin(), right.end());
    return left;
  }

  std::filesystem::path Home;
  // Every MIDI event sent to the host: status, data 1, data 2.
  std::vector<std::vector<int>> Sent() const {
    std::vector<std::vector<int>> sent;
    for (const TTestHost::TSentMidi& m : Host.Midi()) sent.push_back({m.Status(), m.Data1(), m.Data2()});
    return sent;
  }

  TTestHost Host;
  // Tests that close the effect themselves set this to null, so that no later call goes through a
  // freed record.
  VstEffectRecord* Effect = nullptr;
};

// ---- Life cycle ----

TEST_F(PluginBaseTest, CreationRunsItsStepsInOrderAndNamesTheHostAfterwards) {
  ASSERT_TRUE(Create());
  // The host name is still empty in AfterInitialize and is filled in by the time Create returns,
  // so code in that hook cannot depend on it.
  EXPECT_EQ(TTestPlugin::Log, (std::vector<std::string>{"create", "preset folder created", "register",
                                                        "initialized, host name ''"}));
  EXPECT_EQ(Plugin().HostName(), "reaper");
  EXPECT_EQ(Plugin().DocFolder(), (Home / "Documents/Brisklow/BaseTest/").string());
  EXPECT_EQ(Plugin().PresetFolder(), Plugin().DocFolder() + "Presets/");
  EXPECT_EQ(Plugin().SettingsFile(), Plugin().DocFolder() + "Settings.ini");
  EXPECT_TRUE(std::filesystem::is_directory(Plugin().PresetFolder()));
  EXPECT_EQ(Plugin().LowestOctave(), -2);
  EXPECT_TRUE(Plugin().UsePresets());
  EXPECT_TRUE(Plugin().UseStdIniFile());
  // The defaults went through the reactions at registration and again at the reset.
  EXPECT_FLOAT_EQ(Plugin().ParameterData()->Items("Octaves").Value(), 2.0f);
  EXPECT_EQ(Effect->uniqueID, FourCC('b', 'k', 'X', 0));
  EXPECT_EQ(Effect->flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsIsSynth);
  EXPECT_EQ(Effect->numInputs, 0);
  EXPECT_EQ(Effect->numParams, 3);
}

TEST_F(PluginBaseTest, AnExistingPresetFolderIsNotCreatedAgain) {
  ASSERT_TRUE(Create());
  Host.Close(Effect);
  Effect = nullptr;
  TTestPlugin::Log.clear();
  ASSERT_TRUE(Create());
  // Entry 0 is "create". With the folder left by the first module, "register" follows at once,
  // without the folder callback between them.
  EXPECT_EQ(TTestPlugin::Log.at(1), "register");
}

TEST_F(PluginBaseTest, HostNames) {
  // Names are lowered in case and otherwise kept, spaces included. An empty product text becomes
  // "unknown" and is also reported by HostSentNoProductString.
  const struct {
    std::string Product;
    std::string HostName;
  } hosts[] = {{"", "unknown"}, {"Bitwig Studio", "bitwig studio"}, {"Live", "live"}, {"Cubase VST", "cubase vst"},
               {"PreSonus VST2 Host", "presonus vst2 host"}};
  for (const auto& h : hosts) {
    Host.Product = h.Product;
    ASSERT_TRUE(Create());
    EXPECT_EQ(Plugin().HostName(), h.HostName);
    EXPECT_EQ(Plugin().HostSentNoProductString(), h.Product.empty());
    EXPECT_EQ(Plugin().IsHostCubase(), h.HostName == "cubase vst");
    Host.Close(Effect);
    Effect = nullptr;
  }
}

TEST_F(PluginBaseTest, HostVersionZeroGivesNoEffectRecord) {
  Host.Version = 0;
  EXPECT_FALSE(Create());
  // The module had been constructed before the creation was refused, so it must be freed although
  // the host gets no record to close.
  EXPECT_EQ(TTestPlugin::Log.back(), "module freed");
}

TEST_F(PluginBaseTest, CloseWithTheEditorOpenFreesTheEditorBeforeTheModulesMembers) {
  ASSERT_TRUE(Create());
  OpenEditor();
  TTestPlugin::Log.clear();
  Host.Close(Effect);
  Effect = nullptr;
  // The editor's destructor looks at the parameters, so it has to run before the module gives them
  // up.
  EXPECT_EQ(TTestPlugin::Log, (std::vector<std::string>{"editor freed with parameters", "destroy with parameters",
                                                        "module freed"}));
}

TEST_F(PluginBaseTest, SuspendAndResume) {
  ASSERT_TRUE(Create());
  // Value 0 suspends and 1 resumes. The log entry shows that the flag is already set when
  // AfterSuspend runs.
  Dispatch(effMainsChanged, 0, 0);
  EXPECT_EQ(TTestPlugin::Log.back(), "after suspend, suspended");
  Dispatch(effMainsChanged, 0, 1);
  EXPECT_FALSE(Plugin().WasSuspended());
}

// ---- Parameters through the host ----

TEST_F(PluginBaseTest, HostChangeActsOnlyWhenTheRoundedValueChanges) {
  ASSERT_TRUE(Create());
  auto& octaves = Plugin().ParameterData()->Items("Octaves");
  // 0.3 becomes 3.0. The later 0.32 becomes 3.2, which also rounds to 3, so the stored value stays
  // 3.0 and no reaction follows.
  SetParameter(0, 0.3f);
  Plugin().Reactions.clear();
  SetParameter(0, 0.32f);  // 3.2: same step
  EXPECT_FLOAT_EQ(octaves.Value(), 3.0f);
  EXPECT_TRUE(Plugin().Reactions.empty());
  TEditorHandOff::TWork taken;
  Plugin().HandOff().Take(taken);  // forget what 0.3 queued
  // 3.5 rounds to 4, which differs from 3, so the change is accepted. What is stored is the
  // unrounded 3.5, and the host reads back 0.35.
  SetParameter(0, 0.35f);
  EXPECT_FLOAT_EQ(octaves.Value(), 3.5f);
  EXPECT_EQ(Plugin().Reactions, (std::vector<std::pair<int, float>>{{0, 3.5f}}));
  EXPECT_EQ(Plugin().Changes.back(), "0 3.500000 3.000000");
  EXPECT_EQ(Plugin().HandOff().ValueControlCount(), 1);
  EXPECT_TRUE(Plugin().EditorNeedUpdate());
  EXPECT_FLOAT_EQ(Effect->getParameter(Effect, 0), 0.35f);
}

TEST_F(PluginBaseTest, HostDisplayTextsAreTheParametersOwnTexts) {
  ASSERT_TRUE(Create());
  EXPECT_EQ(Display(0), "2");
  EXPECT_EQ(Display(1), "Off");
  // 0.1 of a maximum of 10 is 1, which is enough to turn the switch on.
  SetParameter(1, 0.1f);
  EXPECT_EQ(Display(1), "On");
  EXPECT_EQ(Plugin().GetParameterDisplayValue("Switch", pdtInfoPanel), "Switch: On");
  EXPECT_EQ(Plugin().GetParameterDisplayValue("Hidden", pdtControl), "0%");
  // Names are matched by exact case, and an unknown name throws instead of giving an empty text.
  EXPECT_THROW(Plugin().GetParameterDisplayValue("switch", pdtHost), std::runtime_error);
}

TEST_F(PluginBaseTest, AutomationToTheHost) {
  ASSERT_TRUE(Create());
  Host.Clear();
  Plugin().UpdateModified();
  Plugin().UpdateHostParameter("Switch");
  Plugin().UpdateHostParameter(2);  // not a host parameter: nothing
  // UpdateModified accounts for the first entry: it sends parameter 0 with its present value, 2 of
  // 10, so the host sees an automation without a change.
  EXPECT_EQ(Host.Automations(), (std::vector<std::pair<int, float>>{{0, 0.2f}, {1, 0.0f}}));
  EXPECT_THROW(Plugin().UpdateHostParameter("Nope"), std::runtime_error);
}

TEST_F(PluginBaseTest, ParametersAreReadAndWrittenFromSeveralThreads) {
  ASSERT_TRUE(Create());
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) SetParameter(0, float(i % 10) / 10.0f);
  });
  // The sum has no exact expected value because the threads interleave freely. The point is that
  // reads and writes overlap and finish, and that 2000 changes leave the queue within its limit.
  float sum = 0;
  for (int i = 0; i < 2000; ++i) sum += Effect->getParameter(Effect, 0);
  writer.join();
  EXPECT_GE(sum, 0.0f);
  EXPECT_LE(Plugin().HandOff().ValueControlCount(), TEditorHandOff::MaxQueued);
}

// ---- Block step ----

TEST_F(PluginBaseTest, BlockStepSilencesAndSkipsWhileAPresetIsApplied) {
  ASSERT_TRUE(Create());
  EXPECT_EQ(Process(), std::vector<float>(16, 0.0f));
  EXPECT_FALSE(Plugin().SawSkip);
  Plugin().SetIsProcessingPreset(true);
  EXPECT_EQ(Process(), std::vector<float>(16, 0.0f));
  EXPECT_TRUE(Plugin().SawSkip);
  // The skip is decided anew in each block, so the next one after the preset runs normally.
  Plugin().SetIsProcessingPreset(false);
  Process();
  EXPECT_FALSE(Plugin().SawSkip);
}

TEST_F(PluginBaseTest, TeachCCIsSentAlsoWhileAPresetIsApplied) {
  ASSERT_TRUE(Create());
  Plugin().MidiLearn()->SetTeachCCChannel(2);
  Plugin().MidiLearn()->SetTeachCC(20);
  Plugin().MidiLearn()->SetStatus(mlsTeachCC);
  Plugin().SetIsProcessingPreset(true);
  EXPECT_EQ(Process(), std::vector<float>(16, 0.0f));
  EXPECT_TRUE(Plugin().SawSkip);
  // 0xB2 is a control change on channel 2 counted from zero, followed by controller 20 and value
  // 0. It is sent even though the block is otherwise skipped.
  EXPECT_EQ(Sent(), (std::vector<std::vector<int>>{{0xB2, 20, 0}}));
}

TEST_F(PluginBaseTest, APassedCCTimeBecomesAFullRefreshAlsoWithoutAnEditor) {
  ASSERT_TRUE(Create());
  Plugin().HandOff().SetCCTime(TVSTPluginBase::CCClock() + 1.0);  // a day ahead: not yet
  // Cleared first, so that the flag found set further down must come from the block step.
  Plugin().SetEditorNeedUpdate(false);
  Process();
  EXPECT_FALSE(Plugin().HandOff().ValueControlAll());
  // The clock counts in days, so 1e-6 is a little under a tenth of a second in the past.
  Plugin().HandOff().SetCCTime(TVSTPluginBase::CCClock() - 1e-6);
  Process();
  EXPECT_TRUE(Plugin().HandOff().ValueControlAll());
  // Going back to 0 marks the time as used, so later blocks do not ask for the same refresh again.
  EXPECT_EQ(Plugin().HandOff().CCTime(), 0.0);
  EXPECT_TRUE(Plugin().EditorNeedUpdate());
  OpenEditor();  // a new editor starts clean
  EXPECT_FALSE(Plugin().HandOff().ValueControlAll());
}

// ---- The hand-off to the editor ----

TEST_F(PluginBaseTest, IdleAppliesTheQueuedWorkInOrderWithCurrentValues) {
  ASSERT_TRUE(Create());
  TFakeEditor& editor = OpenEditor();
  // Parameter 0 is queued twice, at 5 and later at 7. Both deliveries show 7, since the queue
  // holds indexes and the value is looked up at the idle. The learned controller's text comes
  // after the values.
  SetParameter(0, 0.5f);
  SetParameter(1, 0.1f);
  SetParameter(0, 0.7f);
  Plugin().HandOff().SetLearnedCC(1, 20);  // replaced by the newer one
  Plugin().HandOff().SetLearnedCC(0, 74);
  Dispatch(effEditIdle);
  EXPECT_EQ(editor.Calls, (std::vector<std::string>{"value 0 = 7", "value 1 = 1", "value 0 = 7",
                                                    "info Octaves = CC# 74 short"}));
  EXPECT_FALSE(Plugin().EditorNeedUpdate());
  editor.Calls.clear();
  Dispatch(effEditIdle);
  EXPECT_TRUE(editor.Calls.empty());
}

TEST_F(PluginBaseTest, WorkWaitsForAnEditorThatIsNotYetActive) {
  ASSERT_TRUE(Create());
  TFakeEditor& editor = OpenEditor(false);
  SetParameter(0, 0.5f);
  // Two idles in a row show that neither the queue nor the update flag is used up while the editor
  // is inactive.
  Dispatch(effEditIdle);
  Dispatch(effEditIdle);
  EXPECT_TRUE(editor.Calls.empty());
  EXPECT_TRUE(Plugin().EditorNeedUpdate());
  editor.Active = true;
  Dispatch(effEditIdle);
  EXPECT_EQ(editor.Calls, (std::vector<std::string>{"value 0 = 5"}));
}

TEST_F(PluginBaseTest, WithoutAnEditorTheQueueCollapsesIntoAFullRefresh) {
  ASSERT_TRUE(Create());
  // The values alternate between 9 and 1, so each call is a real change. The 3000 changes exceed
  // the queue, which then asks for a refresh of all values instead of growing.
  for (int i = 0; i < 3000; ++i) SetParameter(0, (i % 2) ? 0.1f : 0.9f);
  EXPECT_LE(Plugin().HandOff().ValueControlCount(), TEditorHandOff::MaxQueued);
  EXPECT_TRUE(Plugin().HandOff().ValueControlAll());
  // An editor opened afterwards reads every value itself; one that was already open refreshes all.
  TFakeEditor& editor = OpenEditor();
  for (int i = 0; i < 3000; ++i) SetParameter(0, (i % 2) ? 0.1f : 0.9f);
  Dispatch(effEditIdle);
  EXPECT_EQ(editor.Calls, (std::vector<std::string>{"all"}));
}

TEST_F(PluginBaseTest, LearnedNoteReachesTheEditorOnce) {
  ASSERT_TRUE(Create());
  TFakeEditor& editor = OpenEditor();
  Plugin().MidiLearn()->SetChannel(3);
  Plugin().MidiLearn()->SetNoteNo(0);  // the lowest note is a note
  // The note was set directly and not through the MIDI step, so the test raises the flag itself.
  // Raising it again before the second idle would expose a note that had not been cleared.
  Plugin().SetEditorNeedUpdate(true);
  Dispatch(effEditIdle);
  Plugin().SetEditorNeedUpdate(true);
  Dispatch(effEditIdle);
  EXPECT_EQ(editor.Calls, (std::vector<std::string>{"note 3 0"}));
  // -1 means that no note is waiting, which is what leaves 0 free as a real note.
  EXPECT_EQ(Plugin().MidiLearn()->NoteNo(), -1);
}

// While the editor writes a learned note into its inputs, the audio thread's MIDI step runs on
// without waiting; a note it learns meanwhile reaches the editor at the next idle.
TEST_F(PluginBaseTest, LearnedNotesReachTheEditorWhileTheAudioThreadRunsOn) {
  ASSERT_TRUE(Create());
  TFakeEditor& editor = OpenEditor();
  Plugin().MidiLearn()->SetStatus(mlsNote);
  // 0x92 is a note-on on channel 2 counted from zero, hence the 2 in the editor's entries.
  auto noteOn = [this](int Note) { SendMidi(Effect, 0x92, Note, 100); };
  noteOn(60);
  std::future<void> audio;  // outlives the editor's call, so a blocked thread cannot hold it up
  bool audioWaited = false;
  editor.OnMidiLearnNote = [&] {
    // The second note calls this hook again, and without this check it would start another thread.
    if (audio.valid()) return;
    audio = std::async(std::launch::async, [&] { noteOn(64); });
    // If the module held a lock during the editor's call, the other thread would block on it.
    // Waiting for a limited time turns that deadlock into a failed check.
    audioWaited = audio.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
  };
  Dispatch(effEditIdle);
  // The second note must have been taken in before the flag is checked and the next idle delivers
  // it.
  audio.wait();
  EXPECT_FALSE(audioWaited);
  ASSERT_TRUE(Plugin().EditorNeedUpdate());
  Dispatch(effEditIdle);
  EXPECT_EQ(editor.Calls, (std::vector<std::string>{"note 2 60", "note 2 64"}));
  EXPECT_EQ(Plugin().MidiLearn()->Status(), mlsNone);
  EXPECT_EQ(Plugin().MidiLearn()->NoteNo(), -1);
}

// A reset on a host thread (a set-chunk) ends a learn in progress; the editor's learn input is
// un-highlighted by the next idle on the user-interface thread, which the reset asks for.
TEST_F(PluginBaseTest, AResetOnAHostThreadUnhighlightsTheLearnInputAtTheNextIdle) {
  struct TInput : IMidiLearnControl {
    bool Highlight = false;
    float Value() const override { return 0; }
    void SetValue(float) override {}
    void SetHighlight(bool Value) override { Highlight = Value; }
  } input;
  ASSERT_TRUE(Create());
  OpenEditor();
  Plugin().MidiLearn()->SetControl(&input);
  Plugin().MidiLearn()->SetStatus(mlsNote);
  // Cleared so that the flag seen after the reset can only have been raised by the reset.
  Plugin().SetEditorNeedUpdate(false);
  // Joined at once, so the checks below run after the reset and do not race with it.
  std::thread([&] { Plugin().ResetToDefaults(); }).join();
  EXPECT_TRUE(input.Highlight);  // never touched from the host's thread
  EXPECT_EQ(Plugin().MidiLearn()->Status(), mlsNone);
  ASSERT_TRUE(Plugin().EditorNeedUpdate());
  Dispatch(effEditIdle);
  EXPECT_FALSE(input.Highlight);
}

TEST_F(PluginBaseTest, PresetNameReachesTheEditorOnlyThroughTheIdle) {
  ASSERT_TRUE(Create());
  TFakeEditor& editor = OpenEditor();
  Plugin().SetCurrentPresetName("Bright");
  EXPECT_TRUE(editor.Calls.empty());
  Dispatch(effEditIdle);
  EXPECT_EQ(editor.Calls, (std::vector<std::string>{"preset Bright"}));
  editor.Calls.clear();
  // Setting the name it already has queues nothing. With presets switched off, a new name is
  // ignored altogether and the old one stays.
  Plugin().SetCurrentPresetName("Bright");
  Dispatch(effEditIdle);
  Plugin().SetUsePresets(false);
  Plugin().SetCurrentPresetName("Other");
  Dispatch(effEditIdle);
  EXPECT_TRUE(editor.Calls.empty());
  EXPECT_EQ(Plugin().CurrentPresetName(), "Bright");
}

TEST_F(PluginBaseTest, WheelReachesOnlyAnActiveEditor) {
  ASSERT_TRUE(Create());
  const intptr_t whee = FourCC('W', 'h', 'e', 'e');
  EXPECT_EQ(Dispatch(effVendorSpecific, 0, whee), 0);
  TFakeEditor& editor = OpenEditor(false);
  EXPECT_EQ(Dispatch(effVendorSpecific, 0, whee), 0);
  editor.Active = true;
  EXPECT_EQ(Dispatch(effVendorSpecific, 0, FourCC('W', 'h', 'e', 'f')), 0);
  // The answer is 0 even when the wheel is delivered, so the host cannot tell from it and the test
  // has to look at the editor's calls. An index of 7 and an option of 1 do not prevent delivery.
  EXPECT_EQ(Dispatch(effVendorSpecific, 7, whee, nullptr, 1.0f), 0);
  EXPECT_EQ(editor.Calls, (std::vector<std::string>{"wheel"}));
}

TEST_F(PluginBaseTest, EditorRectIsTheOpenFormsSize) {
  ASSERT_TRUE(Create());
  OpenEditor();
  VstRect* rect = nullptr;
  // The module fills in a pointer to the rectangle, so the test must stop here on failure before
  // it reads through a null pointer.
  ASSERT_EQ(Dispatch(effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->right, 400);
  EXPECT_EQ(rect->bottom, 300);
}

}  // namespace
