/*
 * Runs the preset commands of an editor (init, load, save, copy and paste) against a real module
 * in a test host, with scripts answering the dialogs. Module() builds a module in a known user's
 * state, with its transport running, and commands bound to it. A case then queues the answers,
 * calls one command and lets AnswerModalForms carry it through, as the commands go on from the
 * dialogs' answers. Afterwards it compares the module, the preset folder, the recorded messages
 * and the editor's refresh count. Hooks called during a command record whether audio processing
 * was held off meanwhile.
 */
#include "editor/bkPresetCommands.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/BinClipboard.h"
#include "core/bkPluginEditor.h"
#include "editor/bkBaseForm.h"
#include "editor/bkEditorServices.h"
#include "editor/bkInputDlg.h"
#include "editor/bkMsgBox.h"
#include "editor/bkPresetsForm.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Styles.h"
#include "tests/core/PresetsTestPlugin.h"
#include "tests/support/BadFiles.h"
#include "tests/support/SkinFixture.h"

namespace fs = std::filesystem;
using namespace presets_test;

namespace {

// While it exists, no regular file of this process grows beyond Bytes: writes past it fail.
class TFileSizeLimit {
 public:
  // Growing a file past the limit raises SIGXFSZ, which by default ends the process. The signal is
  // therefore ignored before the limit drops, and the write fails with an error instead. Only the
  // soft limit is lowered: an ordinary process could not raise the hard one again.
  explicit TFileSizeLimit(rlim_t Bytes) {
    getrlimit(RLIMIT_FSIZE, &FOld);
    FOldHandler = signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{Bytes, FOld.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back first and the handler second, so the default action is never in force
  // while the low limit still is.
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FOld);
    signal(SIGXFSZ, FOldHandler);
  }

 private:
  rlimit FOld{};
  sighandler_t FOldHandler = SIG_DFL;
};

// The test module with a transport brain, so that the commands have a transport to stop.
class TBrainPlugin : public TTestPlugin {
 public:
  // Module() uses the brain as soon as the host has created the effect, so it has to be made
  // during creation.
  void VSTModuleCreate() override {
    TTestPlugin::VSTModuleCreate();
    CreatePluginBrain<TPluginBrainBase>();
  }
};

// Claims to be an open editor and counts what the commands ask of it. The cases reset it by
// assigning a fresh stub, which keeps the object in place for the commands that were given it.
class TEditorStub : public IVSTPluginEditor {
 public:
  bool IsEditorActive() const override { return true; }
  void UpdateValueAllControls() override { ++Refreshes; }
  void ControlSetValue(int) override {}
  void UpdateInfoPanel(const std::string& Text, TInfoPanelType) override { InfoTexts.push_back(Text); }
  void MidiLearnNote(int, int) override {}
  void MouseWheelFocus() override {}
  int Refreshes = 0;
  std::vector<std::string> InfoTexts;
};

struct TBox {
  std::string Caption, Text;
};

class PresetCommandsTest : public TPluginTest {
 protected:
  // The backend comes before the form, which needs one to be shown on. The services come before
  // any command, since without them the core's messages would not reach the message box.
  void SetUp() override {
    TPluginTest::SetUp();
    H = &InstallHeadlessBackend();
    InstallEditorServices();
    Application().NoteUserInterfaceThread();  // as the editor's opening does: the module's messages show here
    Form = std::make_unique<TBaseForm>(nullptr);
    Form->SetBounds(100, 100, 656, 396);
    Form->Show();
    // The paste cases put raw blocks on the clipboard under this same name; with another one the
    // commands would not find them.
    Clipboard.SetFormatName("DicewalkPreset");
  }
  // The style belongs to the whole process, and the picture case changes it, so it is put back for
  // the tests that follow.
  void TearDown() override {
    TStyleManager::SetStyle("Windows");
    TPluginTest::TearDown();
  }

  // A module in a state of the user's own, with its transport running, and the commands of an
  // editor on it that record what they saw while the preset was applied.
  TTestPlugin& Module() {
    // Each call makes a further module and replaces the commands, so a case with two modules acts
    // on the one made last.
    vst::VstEffectRecord* effect = Host.Create<TBrainPlugin>();
    auto* p = static_cast<TTestPlugin*>(TVSTModule::FromEffect(effect));
    p->WithSection = true;
    std::filesystem::create_directories(p->PresetFolder());
    p->Set("Gate", 80.0f);
    p->Set("Rate", 7.0f);
    p->MidiCCList()->Add(2, "Latch", 64);
    p->SetCurrentPresetName("Mine");
    // The transport must be running beforehand: otherwise neither switching it off nor restoring
    // it could be observed.
    p->PluginBrain()->SetTransportStatus(tstOn);
    // Reading a preset and initialising one each have a hook, and both record the same thing, so
    // HeldOff is filled for either path.
    p->WhileReading = [this, p] { Record(*p); };
    Commands = std::make_unique<TPresetCommands>(*p, *Form, Editor, Clipboard);
    Commands->AfterInitPreset = [this, p] { Record(*p); };
    Commands->BeforePresetLoad = [this] { Hooks += "before "; };
    Commands->AfterPresetLoad = [this] { Hooks += "after "; };
    H->AnswerModalForms();  // what the module's creation showed (an unreadable start-up preset) is closed
    return *p;
  }
  // Both conditions must hold at the same moment. A later call overwrites an earlier one, so the
  // last moment recorded is the one checked.
  void Record(TTestPlugin& P) {
    HeldOff = P.IsProcessingPreset() && P.PluginBrain()->TransportStatus() == tstOff;
  }

  // The values are those set by Module(), so true means that a command changed neither parameters,
  // assignments nor name. Whole numbers this small are exact as floats, and comparing with == is
  // sound.
  static bool InUsersState(TTestPlugin& P) {
    return P.Value("Gate") == 80.0f && P.Value("Rate") == 7.0f && P.MidiCCList()->Count() == 1 &&
           P.MidiCCList()->Items(0)->CC() == 64 && P.CurrentPresetName() == "Mine";
  }
  // The audio thread runs again and the transport is as before.
  static bool Resumed(TTestPlugin& P) { return !P.IsProcessingPreset() && P.PluginBrain()->TransportStatus() == tstOn; }

  // The next message box gets Answer; what it said goes to Boxes.
  void Box(TModalResult Answer = mrOk) {
    // Scripts are used up in the order they were pushed, one for each dialog, so a case pushes
    // them in the order the user would meet the dialogs.
    H->PushModalScript([this, Answer](TForm& F) {
      auto& box = dynamic_cast<TfrmMsgBox&>(F);
      Boxes.push_back({box.lblCaption->Caption(), box.lblMsg->Caption()});
      box.SetModalResult(Answer);
    });
  }
  // The name dialog: Typed replaces the offered name, then OK.
  void TypeName(const std::string& Typed, std::string* Offered = nullptr) {
    // Everything is captured by value because the script runs after this method has returned.
    // Offered is the exception: what it points to must outlive the command.
    H->PushModalScript([this, Typed, Offered](TForm& F) {
      auto& dlg = dynamic_cast<TfrmInputDlg&>(F);
      if (Offered) *Offered = dlg.txtValue->Text();
      EXPECT_EQ(dlg.lblTitle->Caption(), "Save Preset");
      H->PressKey(dlg, VK_DELETE);  // the offered name is all selected
      // The name is typed byte by byte, so it has to be ASCII; a longer UTF-8 character would
      // arrive in pieces.
      for (char c : Typed) H->TypeText(dlg, std::string(1, c));
      H->PressKey(dlg, VK_RETURN);
    });
  }
  // The browser: Choose picks the item of that name with OK; an empty one cancels.
  void Browse(const std::string& Choose, const std::function<void(TfrmPresets&)>& Before = nullptr) {
    H->PushModalScript([Choose, Before](TForm& F) {
      auto& b = dynamic_cast<TfrmPresets&>(F);
      if (Before) Before(b);
      // A name that is not listed leaves the selection as it was, and the dialog is still
      // confirmed with OK.
      for (int i = 0; i < b.lstPresets->Count(); ++i)
        if (b.lstPresets->Items().Strings(i) == Choose) b.lstPresets->SetItemIndex(i);
      b.SetModalResult(Choose.empty() ? mrCancel : mrOk);
    });
  }

  // The state of a preset other than the user's, written as a preset file.
  void WritePreset(TTestPlugin& P, const std::string& FileName, float Gate, const std::string& StoredName) {
    // The module is put briefly into the wanted state, saved, and put back to the gate and name of
    // Module(). The CC assignments it has at the time go into the file too.
    P.Set("Gate", Gate);
    P.SetCurrentPresetName(StoredName);
    TMemoryStreamChunk chunk;
    ASSERT_TRUE(P.SavePresetToStream(chunk, nullptr));
    P.WritePresetFile(P.PresetFolder() + FileName, chunk);
    P.Set("Gate", 80.0f);
    P.SetCurrentPresetName("Mine");
  }
  std::string StoredName(TTestPlugin& P, const std::string& FileName) {
    TMemoryStreamChunk chunk;
    P.ReadPresetFile(P.PresetFolder() + FileName, chunk);
    // The file is loaded into a second module, so looking at it does not disturb the one under
    // test.
    TTestPlugin& reader = Create();
    reader.WithSection = true;
    EXPECT_TRUE(reader.LoadPresetFromStream(chunk, false, nullptr));
    return reader.CurrentPresetName();
  }

  THeadlessBackend* H = nullptr;
  std::unique_ptr<TBaseForm> Form;
  TEditorStub Editor;
  TBinClipboard Clipboard;
  // Declared after the form, the editor stub and the clipboard it is given, so it is destroyed
  // before them.
  std::unique_ptr<TPresetCommands> Commands;
  std::vector<TBox> Boxes;
  bool HeldOff = false;
  std::string Hooks;
};

// With No the gate stays at the user's 80. With Yes it becomes 66 if an init file exists and the
// default of 50 if not.
TEST_F(PresetCommandsTest, InitAsksThenTakesTheStartUpPresetOrEveryDefault) {
  const struct {
    bool WithInitFile;
    TModalResult Answer;
    float Gate;  // afterwards
  } cases[] = {{false, mrNo, 80.0f}, {true, mrNo, 80.0f}, {false, mrYes, 50.0f}, {true, mrYes, 66.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.WithInitFile ? "with" : "without") + " init, answer " + std::to_string(c.Answer));
    TTestPlugin& p = Module();
    // The third case needs the folder without the file that the second one wrote.
    std::filesystem::remove(p.PresetFolder() + "init.brisklowp");
    if (c.WithInitFile) WritePreset(p, "init.brisklowp", 66.0f, "init");
    Boxes.clear();
    HeldOff = false;
    Editor = TEditorStub();
    Box(c.Answer);
    Commands->Init();
    H->AnswerModalForms();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Init");
    EXPECT_EQ(Boxes[0].Text, "Initialize preset?");
    EXPECT_EQ(p.Value("Gate"), c.Gate);
    EXPECT_TRUE(Resumed(p));
    if (c.Answer == mrNo) {
      EXPECT_TRUE(InUsersState(p));
      EXPECT_EQ(Editor.Refreshes, 0);
    } else {
      EXPECT_EQ(p.CurrentPresetName(), "");
      EXPECT_EQ(p.MidiCCList()->Count(), c.WithInitFile ? 1 : 0);  // "init" holds the assignment it was saved with
      EXPECT_TRUE(HeldOff) << "the audio thread was held off and the transport off";
      EXPECT_EQ(Editor.Refreshes, 1);
      // One empty text blanks the info panel; the vector comparison also rules out further ones.
      EXPECT_EQ(Editor.InfoTexts, std::vector<std::string>{""});
    }
  }
}

TEST_F(PresetCommandsTest, LoadTakesTheChosenFileUnderTheFileName) {
  TTestPlugin& p = Module();
  // The assignment is added for the file only and deleted again below. Finding CC 21 after the
  // load therefore proves that it came from the preset.
  p.MidiCCList()->Add(0, "Gate", 21);
  WritePreset(p, "Bass.brisklowp", 20.0f, "Stored Inside");
  p.MidiCCList()->Delete(1);
  Browse("Bass");
  Commands->LoadPreset();
  H->AnswerModalForms();
  EXPECT_EQ(p.Value("Gate"), 20.0f);
  ASSERT_EQ(p.MidiCCList()->Count(), 2);
  EXPECT_EQ(p.MidiCCList()->Items(1)->CC(), 21);
  // The file's name wins over "Stored Inside", the name saved within it.
  EXPECT_EQ(p.CurrentPresetName(), "Bass");
  EXPECT_TRUE(HeldOff);
  EXPECT_TRUE(Resumed(p));
  // The order in the string is the order of the calls, and each hook ran once.
  EXPECT_EQ(Hooks, "before after ");
  EXPECT_EQ(Editor.Refreshes, 1);
  EXPECT_TRUE(Boxes.empty());
  EXPECT_EQ(H->FlushCount(), 0) << "the cursor is not over the editor";
}

TEST_F(PresetCommandsTest, LoadCancelledDropsTheNameOnlyWhenItsFileWasDeleted) {
  TTestPlugin& p = Module();
  WritePreset(p, "Mine.brisklowp", 20.0f, "Mine");
  Browse("");
  H->MouseMove(*Form, 30, 30);  // the click that closed the browser lands on the editor
  Commands->LoadPreset();
  H->AnswerModalForms();
  EXPECT_TRUE(InUsersState(p));
  EXPECT_EQ(H->FlushCount(), 1) << "the pending mouse events of the editor are dropped";

  // The question about deleting appears while the browser is still open. Its answer is queued
  // before the click and handled by the nested AnswerModalForms, after which the browser is
  // cancelled as usual.
  Browse("", [this](TfrmPresets& B) {
    B.lstPresets->SetItemIndex(0);
    Box(mrYes);
    B.popMenu_DeleteClick(nullptr);
    H->AnswerModalForms();
  });
  Commands->LoadPreset();
  H->AnswerModalForms();
  // The module's preset file is gone, so its name goes too, while the sound stays as it was. In
  // the first half the file still existed and the name was kept.
  EXPECT_EQ(p.CurrentPresetName(), "");
  EXPECT_EQ(p.Value("Gate"), 80.0f);
  EXPECT_EQ(Editor.Refreshes, 0);
  EXPECT_EQ(Hooks, "");
}

TEST_F(PresetCommandsTest, AFileThatIsNoPresetChangesNothing) {
  const std::string sentence = "Error loading preset from file.\r\n\r\n\"";
  // Each case gets further than the one before. "Short" has 3 bytes where a chunk name takes 4,
  // and "Text" has enough bytes but a wrong name. "Damaged" has a valid chunk header with a length
  // of 4, so the file is accepted and the module rejects the content, which gives the other
  // sentence.
  const struct {
    const char* Name;
    std::function<void(const std::string& Path)> Make;
    std::string Text;
  } cases[] = {
      // What is no small regular file is turned away at once, with the reason after the file's name.
      {"FIFO", [](const std::string& Path) { MakeBadFile(Path, TBadFile::bfFifo); }, sentence + "Cannot open file \""},
      {"Zeros", [](const std::string& Path) { MakeBadFile(Path, TBadFile::bfLinkToDevZero); },
       sentence + "Cannot open file \""},
      {"Huge", [](const std::string& Path) { MakeBadFile(Path, TBadFile::bfHugeSparse); }, sentence + "Cannot open file \""},
      {"Short", [](const std::string& Path) { WriteFile(Path, {'m', 'm', 's'}); }, sentence + "Stream read error\""},
      {"Text", [](const std::string& Path) { WriteFile(Path, {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}); },
       sentence + "Invalid chunk name\""},
      {"Damaged", [](const std::string& Path) { WriteFile(Path, {'m', 'm', 's', 't', 4, 0, 0, 0, 'T', 'P', 'F', '1'}); },
       "Error loading preset.\r\n\r\n\"Invalid stream format\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestPlugin& p = Module();
    c.Make(p.PresetFolder() + c.Name + ".brisklowp");
    Boxes.clear();
    Editor = TEditorStub();
    Browse(c.Name);
    Box();
    // Opening a FIFO can wait for a writer and a device of zeros never ends, so a load that tried
    // to read them would hang instead of failing.
    EXPECT_LT(TimeOf([&] {
      Commands->LoadPreset();
      H->AnswerModalForms();
    }).count(), 1000);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Load Preset");
    // Only the beginning is compared, since the text after "Cannot open file" depends on the path
    // and the reason.
    EXPECT_EQ(Boxes[0].Text.substr(0, c.Text.size()), c.Text);
    EXPECT_TRUE(InUsersState(p)) << "parameters, CC assignments and the preset name as before";
    EXPECT_TRUE(Resumed(p));
    // A failed load from a file still refreshes the controls once, unlike a failed paste.
    EXPECT_EQ(Editor.Refreshes, 1);
  }
}

TEST_F(PresetCommandsTest, SaveCleansTheTypedNameAndAnEmptyOneClearsTheName) {
  TTestPlugin& p = Module();
  std::string offered;
  // The outer blanks are trimmed, and the colon and question mark, which not every file system
  // accepts, each become an underscore.
  TypeName("  Bass: Lead?  ", &offered);
  // Forgets what the host heard while the module was set up, so that the count below belongs to
  // the save.
  Host.Clear();
  Commands->SavePreset();
  H->AnswerModalForms();
  EXPECT_EQ(offered, "Mine");
  EXPECT_EQ(p.CurrentPresetName(), "Bass_ Lead_");
  EXPECT_TRUE(fs::is_regular_file(p.PresetFolder() + "Bass_ Lead_.brisklowp"));
  EXPECT_EQ(StoredName(p, "Bass_ Lead_.brisklowp"), "Bass_ Lead_");
  EXPECT_EQ(Host.Automations().size(), 1u) << "the host learns of the change";

  TypeName("   ");
  Commands->SavePreset();
  H->AnswerModalForms();
  EXPECT_EQ(p.CurrentPresetName(), "");
  // Still the one file from the first save: an empty name clears the preset's name and writes
  // nothing.
  EXPECT_EQ(std::distance(fs::directory_iterator(p.PresetFolder()), fs::directory_iterator()), 1);

  H->PushModalScript([](TForm& F) { F.SetModalResult(mrCancel); });
  p.SetCurrentPresetName("Mine");
  Commands->SavePreset();
  H->AnswerModalForms();
  EXPECT_EQ(p.CurrentPresetName(), "Mine");
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(PresetCommandsTest, SaveOverAnExistingPresetAsksFirst) {
  TTestPlugin& p = Module();
  const std::string file = p.PresetFolder() + "Bass.brisklowp";
  // These three bytes are no preset, so the content alone tells whether the file was overwritten.
  WriteFile(file, {'o', 'l', 'd'});
  TypeName("Bass");
  Box(mrNo);
  Commands->SavePreset();
  H->AnswerModalForms();
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Caption, "Preset Exists");
  EXPECT_EQ(Boxes[0].Text, "Overwrite existing preset?");
  EXPECT_EQ(ReadText(file), "old");
  EXPECT_EQ(p.CurrentPresetName(), "Mine");

  TypeName("Bass");
  Box(mrYes);
  Commands->SavePreset();
  H->AnswerModalForms();
  EXPECT_EQ(StoredName(p, "Bass.brisklowp"), "Bass");
  EXPECT_EQ(p.CurrentPresetName(), "Bass");

  // Only the letter case differs: the same question, and the preset carries the name as typed.
  TypeName("BASS");
  Box(mrYes);
  Commands->SavePreset();
  H->AnswerModalForms();
  EXPECT_EQ(Boxes.size(), 3u);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(p.PresetFolder())) names.push_back(e.path().filename().string());
  // On a file system that tells letter case apart, a plain write would leave "Bass" beside "BASS".
  // One entry means that the new file took the old one's place.
  EXPECT_EQ(names, std::vector<std::string>{"BASS.brisklowp"});
}

TEST_F(PresetCommandsTest, AFailedSaveKeepsTheOldFileAndTheOldName) {
  TTestPlugin& p = Module();
  const std::string file = p.PresetFolder() + "Bass.brisklowp";
  WriteFile(file, {'o', 'l', 'd'});
  TypeName("Bass");
  // The first box is the question about overwriting, the second the error that follows.
  Box(mrYes);
  Box();
  {
    // The disk takes no more than 3 bytes of a file: the new one cannot be written whole.
    TFileSizeLimit full(3);
    Commands->SavePreset();
    H->AnswerModalForms();
  }
  ASSERT_EQ(Boxes.size(), 2u);
  EXPECT_EQ(Boxes[1].Caption, "Save Preset");
  // The message names the preset's file, not the temporary one it was written to.
  EXPECT_EQ(Boxes[1].Text, "Error saving preset to file.\r\n\r\n\"Cannot create file \"" + file + "\". File too large\"");
  EXPECT_EQ(ReadText(file), "old");
  // The folder holds the old file alone, so the half-written temporary one was removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(p.PresetFolder()), fs::directory_iterator()), 1);
  EXPECT_EQ(p.CurrentPresetName(), "Mine");

  // The preset itself cannot be written: the module says so, and no file or name changes.
  p.FailWriting = true;
  // No preset of this name exists, so there is no question first and the single box queued is for
  // the error.
  TypeName("Lead");
  Box();
  Commands->SavePreset();
  H->AnswerModalForms();
  ASSERT_EQ(Boxes.size(), 3u);
  EXPECT_EQ(Boxes[2].Text, "Error saving preset.\r\n\r\n\"disk on fire\"");
  EXPECT_FALSE(fs::exists(p.PresetFolder() + "Lead.brisklowp"));
  EXPECT_EQ(p.CurrentPresetName(), "Mine");
}

TEST_F(PresetCommandsTest, CopyAndPasteCarryTheWholeStateToAnotherInstance) {
  TTestPlugin& from = Module();
  from.MidiCCList()->Add(0, "Gate", 21);
  from.SetCurrentPresetName("Shared");
  Commands->CopyPreset();
  H->AnswerModalForms();
  EXPECT_TRUE(Clipboard.HasFormat());
  EXPECT_TRUE(Resumed(from)) << "a copy leaves the transport alone";

  // The second module is moved away from the copied values and loses its assignments, so whatever
  // matches below must have come through the clipboard.
  TTestPlugin& to = Module();
  to.Set("Gate", 10.0f);
  to.Set("Rate", 1.0f);
  to.MidiCCList()->Clear();
  Commands->PastePreset();
  H->AnswerModalForms();
  EXPECT_EQ(to.Value("Gate"), 80.0f);
  EXPECT_EQ(to.Value("Rate"), 7.0f);
  ASSERT_EQ(to.MidiCCList()->Count(), 2);
  EXPECT_EQ(to.MidiCCList()->Items(0)->ParameterName(), "Latch");
  EXPECT_EQ(to.MidiCCList()->Items(1)->CC(), 21);
  EXPECT_EQ(to.CurrentPresetName(), "Shared") << "the name stored in the preset, file or not";
  EXPECT_TRUE(HeldOff);
  EXPECT_TRUE(Resumed(to));
  // Both entries stem from the paste; copying calls neither hook.
  EXPECT_EQ(Hooks, "before after ");
  EXPECT_EQ(Editor.Refreshes, 1);
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(PresetCommandsTest, PasteOfForeignDataChangesNothing) {
  const struct {
    const char* What;
    // The first block starts with a length of 5, low byte first, followed by 5 bytes, so it is
    // well formed and fails only as a preset. The second ends before the length is complete.
    std::vector<uint8_t> Block;  // in the product's format; empty: only text on the clipboard
    std::string Text;
  } cases[] = {
      {"not a preset", {5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'}, "Error loading preset.\r\n\r\n\"Invalid stream format\""},
      {"a block too short", {5, 0}, "Error loading preset.\r\n\r\n\"Invalid data in Clipboard!\""},
      {"text only", {}, "Error loading preset.\r\n\r\n\"Stream read error\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TTestPlugin& p = Module();
    if (c.Block.empty()) H->SetClipboardText("a preset?");
    else ClipboardService().SetData("DicewalkPreset", c.Block);
    Boxes.clear();
    Editor = TEditorStub();
    // The hooks append to one string, which would otherwise grow from case to case.
    Hooks.clear();
    Box();
    Commands->PastePreset();
    H->AnswerModalForms();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Load Preset");
    EXPECT_EQ(Boxes[0].Text, c.Text);
    EXPECT_TRUE(InUsersState(p));
    EXPECT_TRUE(Resumed(p));
    EXPECT_EQ(Editor.Refreshes, 0) << "the controls still show the state, which did not change";
    // The first hook runs before the data is read, the second only after a preset was applied.
    EXPECT_EQ(Hooks, "before ");
  }
}

// Pictures of the name dialog as Save Preset shows it, under every skin at 96 and 144 pixels per
// inch, kept for a look.
TEST_F(PresetCommandsTest, PicturesOfTheSaveDialogUnderEverySkin) {
  TTestPlugin& p = Module();
  // Set after Module(), which names the preset "Mine", because the dialog offers the current name.
  p.SetCurrentPresetName("Acid Bass & Lead");
  const fs::path dir = Home.parent_path() / "savedlg";
  fs::create_directories(dir);
  for (int ppi : {96, 144}) {
    // The dialog takes its density from the editor's form, so setting it there is enough.
    Form->SetPixelsPerInch(ppi);
    for (const char* skin : SkinNames) {
      SCOPED_TRACE(std::string(skin) + " " + std::to_string(ppi));
      TStyleManager::SetStyle(skin);
      H->PushModalScript([&](TForm& F) {
        auto& dlg = dynamic_cast<TfrmInputDlg&>(F);
        EXPECT_EQ(dlg.PixelsPerInch(), ppi);
        EXPECT_EQ(dlg.lblPrompt->Caption(), "Name");
        EXPECT_EQ(dlg.txtValue->Text(), "Acid Bass & Lead");
        EXPECT_TRUE(dlg.btnOK->Enabled());
        ASSERT_TRUE(dlg.SaveToPngFile((dir / ("SavePreset_" + std::string(skin) + "_" + std::to_string(ppi) + ".png")).string()));
        // Cancelling keeps the name and writes no preset, so every round starts from the same
        // state.
        dlg.SetModalResult(mrCancel);
      });
      Commands->SavePreset();
      H->AnswerModalForms();
    }
  }
}

}  // namespace
