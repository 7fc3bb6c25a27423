// The menu editor as a user meets it: the learn modes from the main menu and a click on a control,
// the CC dialog, the remove submenu, the info panel's three kinds of text and their timers, the
// preset name in the heading bar, the entries the menu hides, scaling and skin choices.
#include "editor/bkVSTEditorMenu.h"

#include <gtest/gtest.h>

#include <fstream>

#include "EditorTestSupport.h"
#include "controls/bkCommonDraw.h"
#include "core/bkCommon.h"
#include "editor/bkInputDlgNumeric.h"
#include "editor/bkMsgBox.h"
#include "platform/ui/Screen.h"

namespace {

class EditorMenuTest : public EditorTest {
 protected:
  // The entries of one open menu level as the user sees them: captions of the visible items ("-"
  // for a line), with "(off)" after a disabled one and "(x)" after a ticked one.
  static std::vector<std::string> Shown(TPopupMenuWindow& W) {
    std::vector<std::string> result;
    for (const TMenuItemViewer& v : W.Viewers()) {
      if (v.Item->IsLine()) {
        result.push_back("-");
        continue;
      }
      result.push_back(v.Item->Caption() + (v.Item->Enabled() ? "" : " (off)") + (v.Item->Checked() ? " (x)" : ""));
    }
    return result;
  }
  // The entries of the main menu, or of one of its submenus, as shown.
  std::vector<std::string> MenuShown(TEditorTestForm& Form, const std::string& Submenu = "") {
    std::vector<std::string> result;
    auto record = [&result](TForm& F) { result = Shown(dynamic_cast<TPopupMenuWindow&>(F)); };
    if (Submenu.empty()) {
      H->PushModalScript(record);
    } else {
      PushChoice(Submenu);
      H->PushModalScript(record);
    }
    H->ClickControl(*Form.btnMenu);
    return result;
  }
  // Answers the next message box, recording its caption.
  void PushMessageBox(std::string& Caption) {
    H->PushModalScript([&Caption](TForm& F) { Caption = dynamic_cast<TfrmMsgBox&>(F).lblCaption->Caption(); });
  }
  TMidiCCList& CCList() { return *Module().MidiCCList(); }
  std::vector<std::string> Assignments() {
    std::vector<std::string> result;
    for (int i = 0; i < CCList().Count(); ++i)
      result.push_back(std::to_string(CCList().Items(i)->CC()) + " " + CCList().Items(i)->ParameterName());
    return result;
  }
};

TEST_F(EditorMenuTest, CCLearnFromTheMenuAndAClickOnAControl) {
  TEditorTestForm& form = Open();
  Choose(form, {"MIDI CC Learn"});
  EXPECT_EQ(Learn().Status(), mlsLearnCC);
  EXPECT_EQ(Learn().TeachCC(), -1);
  EXPECT_EQ(form.panInfo->Caption(), "MIDI Learn: Click control");
  // Chosen again: cancelled, the prompt cleared.
  Choose(form, {"MIDI CC Learn"});
  EXPECT_EQ(Learn().Status(), mlsNone);
  EXPECT_EQ(form.panInfo->Caption(), "");

  Choose(form, {"MIDI CC Learn"});
  const std::vector<std::string> menu = MenuShown(form);
  EXPECT_NE(std::find(menu.begin(), menu.end(), "MIDI CC Learn (x)"), menu.end());
  EXPECT_TRUE(form.MainMenu_MidiCCLearn->Default());
  EXPECT_FALSE(form.MainMenu_MidiSetCC->Default());
  // A click picks the target and changes no value; a click on another control changes the target.
  H->ClickControl(*form.Knob);
  EXPECT_EQ(Learn().LearnParameter(), "Knob");
  EXPECT_EQ(form.panInfo->Caption(), "MIDI Learn: Knob - Move MIDI controller");
  H->ClickControl(*form.Depth);
  EXPECT_EQ(Learn().LearnParameter(), "Depth");
  EXPECT_EQ(form.panInfo->Caption(), "MIDI Learn: Depth - Move MIDI controller");
  EXPECT_EQ(form.Knob->Value, 5);
  EXPECT_EQ(form.Depth->Value, 3);
  EXPECT_EQ(Parameter("Depth").Value(), 3);

  // The controller moves: learnt by the module, told by the next idle for 2.5 s.
  SendCC(20, 64);
  EXPECT_EQ(Assignments(), std::vector<std::string>{"20 Depth"});
  EXPECT_EQ(Learn().Status(), mlsNone);
  Idle();
  EXPECT_EQ(form.panInfo->Caption(), "Depth = CC# 20");
  Wait(2490);
  EXPECT_EQ(form.panInfo->Caption(), "Depth = CC# 20");
  Wait(10);
  EXPECT_EQ(form.panInfo->Caption(), "");
  // From now on the controller moves the parameter, and its control at the next idle.
  SendCC(20, 127);
  EXPECT_EQ(Parameter("Depth").Value(), 10);
  Idle();
  EXPECT_EQ(form.Depth->Value, 10);

  // A click on the empty client panel cancels a learn mode.
  Choose(form, {"MIDI CC Learn"});
  H->Click(form, form.Width() - 20, form.Height() - 20);
  EXPECT_EQ(Learn().Status(), mlsNone);
  EXPECT_EQ(form.panInfo->Caption(), "");
}

TEST_F(EditorMenuTest, EachLearnModeShowsItsPromptAndAnotherModeStartsWithoutACancel) {
  TEditorTestForm& form = Open();
  const struct {
    std::function<void()> Start;
    TMidiLearnStatus Status;
    int TeachCC;
    const char* Prompt;
  } modes[] = {
      {[&] { Choose(form, {"MIDI CC Learn"}); }, mlsLearnCC, -1, "MIDI Learn: Click control"},
      {[&] { Choose(form, {"MIDI Set CC"}); }, mlsSetCC, -1, "MIDI Set CC: Click control"},
      // The menu keeps CC Teach hidden; its handler is the product's to call.
      {[&] { form.MainMenu_TeachCCClick(nullptr); }, mlsTeachCC, 1, "MIDI Teach CC: Sending CC#1"},
  };
  Learn().SetStatus(mlsNote);
  Learn().SetLearnParameter("Depth");
  for (const auto& m : modes) {
    m.Start();
    EXPECT_EQ(Learn().Status(), m.Status);
    EXPECT_EQ(Learn().TeachCC(), m.TeachCC);
    EXPECT_EQ(Learn().LearnParameter(), "");  // the mode before was reset
    EXPECT_EQ(form.panInfo->Caption(), m.Prompt);
  }
  // While teaching, a click on a control cancels.
  H->ClickControl(*form.Knob);
  EXPECT_EQ(Learn().Status(), mlsNone);
  EXPECT_EQ(form.panInfo->Caption(), "");
  EXPECT_EQ(form.Knob->Value, 5);
}

TEST_F(EditorMenuTest, NoteAndOctaveLearnWriteIntoTheInputWhosePopupMenuStartedThem) {
  TEditorTestForm& form = Open();
  for (const char* mode : {"Learn Note", "Learn Octave"}) {
    SCOPED_TRACE(mode);
    PushChoice(mode);
    H->ClickControl(*form.NoteInput, mbRight);
    EXPECT_EQ(Learn().Status(), std::string(mode) == "Learn Note" ? mlsNote : mlsOctave);
    EXPECT_TRUE(form.NoteInput->Highlighted);
    EXPECT_EQ(form.panInfo->Caption(), std::string(mode) + ": Press key on your MIDI keyboard");
    SendMidi(0x93, 64, 100);
    Idle();
    EXPECT_EQ(form.NoteInput->Note, std::string(mode) == "Learn Note" ? 64 : NoteOctave(64));
    EXPECT_EQ(form.panInfo->Caption(), "");
    EXPECT_EQ(Learn().Status(), mlsNone);
    EXPECT_FALSE(form.NoteInput->Highlighted);
  }
  // A click on a bound control cancels the note learn.
  PushChoice("Learn Note");
  H->ClickControl(*form.NoteInput, mbRight);
  H->ClickControl(*form.Depth);
  EXPECT_EQ(Learn().Status(), mlsNone);
  EXPECT_EQ(form.Depth->Value, 3);
}

TEST_F(EditorMenuTest, ADonationPageThatCannotOpenSaysSo) {
  TEditorTestForm& form = Open();
  const std::string path = std::getenv("PATH");
  setenv("PATH", (Home / "no-programs").c_str(), 1);  // no opener to start
  std::string caption, text;
  PushChoice("Make a Donation");
  H->PushModalScript([&](TForm& F) {
    auto& box = dynamic_cast<TfrmMsgBox&>(F);
    caption = box.lblCaption->Caption();
    text = box.lblMsg->Caption();
  });
  H->ClickControl(*form.btnMenu);
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(caption, "Make a Donation");
  EXPECT_EQ(text, "Error opening web browser.");
}

TEST_F(EditorMenuTest, SetCCDialogOKReplacesTheAssignmentAndCancelLeavesItAlone) {
  TEditorTestForm& form = Open();
  CCList().Add(0, "Knob", 7);
  Choose(form, {"MIDI Set CC"});
  EXPECT_EQ(form.panInfo->Caption(), "MIDI Set CC: Click control");
  std::string title, prompt, shown;
  H->PushModalScript([&](TForm& F) {
    auto& dlg = dynamic_cast<TfrmInputDlgNumeric&>(F);
    title = dlg.lblTitle->Caption();
    prompt = dlg.lblPrompt->Caption();
    shown = dlg.txtValue->Text();
    dlg.txtValue->SelectAll();
    for (char c : std::string("12")) H->TypeText(F, std::string(1, c));
    H->PressKey(F, VK_RETURN);
  });
  Host.Clear();
  H->ClickControl(*form.Knob);
  EXPECT_EQ(title, "MIDI Set CC: Knob");
  EXPECT_EQ(prompt, "CC# (0-127)");
  EXPECT_EQ(shown, "7");
  EXPECT_EQ(Assignments(), std::vector<std::string>{"12 Knob"});
  EXPECT_EQ(Host.Automations().size(), 1u);  // the project is modified
  EXPECT_EQ(Learn().Status(), mlsNone);
  EXPECT_EQ(form.Knob->Value, 5);
  EXPECT_EQ(form.panInfo->Caption(), "Knob = CC# 12");
  Wait(2500);
  EXPECT_EQ(form.panInfo->Caption(), "");

  // Cancel for a parameter without an assignment: none is made; the starting number is shown.
  Choose(form, {"MIDI Set CC"});
  H->PushModalScript([&](TForm& F) {
    shown = dynamic_cast<TfrmInputDlgNumeric&>(F).txtValue->Text();
    H->PressKey(F, VK_ESCAPE);
  });
  H->ClickControl(*form.Depth);
  EXPECT_EQ(shown, "1");
  EXPECT_EQ(Assignments(), std::vector<std::string>{"12 Knob"});
  EXPECT_EQ(Learn().Status(), mlsNone);
  EXPECT_EQ(form.panInfo->Caption(), "Depth = CC# 1");
}

TEST_F(EditorMenuTest, TheRemoveSubmenuListsByCCThenNameAndRemovesTheAssignmentItShowed) {
  TEditorTestForm& form = Open();
  CCList().Add(0, "Knob", 74);
  CCList().Add(2, "Spread", 7);
  CCList().Add(1, "Depth", 7);
  EXPECT_EQ(MenuShown(form, "MIDI CC Remove"),
            (std::vector<std::string>{"CC# 7 - Depth", "CC# 7 - Spread", "CC# 74 - Knob"}));

  // While the submenu is open a host's set-chunk replaces the list: Knob's assignment goes, the
  // others move up and a new one arrives. The entry shown still removes Spread's assignment.
  PushChoice("MIDI CC Remove");
  PushChoice("CC# 7 - Spread", [&] {
    CCList().Clear();
    CCList().Add(2, "Spread", 7);
    CCList().Add(1, "Depth", 7);
    CCList().Add(0, "Knob", 9);
  });
  Host.Clear();
  H->ClickControl(*form.btnMenu);
  EXPECT_EQ(Assignments(), (std::vector<std::string>{"7 Depth", "9 Knob"}));
  EXPECT_EQ(form.panInfo->Caption(), "Removed: CC# 7 - Spread");
  EXPECT_EQ(Host.Automations().size(), 1u);

  // An entry whose assignment went meanwhile removes nothing and says nothing.
  form.UpdateInfoPanel("", iptStandard);
  Wait(2500);
  PushChoice("MIDI CC Remove");
  PushChoice("CC# 7 - Depth", [&] { CCList().SetItems(0, TMidiCCItem(CCList().Items(0)->ParameterIndex(), "Depth", 8)); });
  H->ClickControl(*form.btnMenu);
  EXPECT_EQ(Assignments(), (std::vector<std::string>{"8 Depth", "9 Knob"}));
  EXPECT_EQ(form.panInfo->Caption(), "");
}

TEST_F(EditorMenuTest, PromptsAndSystemMessagesStandAgainstValueTexts) {
  TEditorTestForm& form = Open();
  // A prompt stays; a standard request (the Init command's empty text) does not replace it, and
  // 2.5 s after it the prompt goes while the mode goes on.
  Choose(form, {"MIDI CC Learn"});
  Wait(5000);
  EXPECT_EQ(form.panInfo->Caption(), "MIDI Learn: Click control");
  form.UpdateInfoPanel("", iptStandard);
  Wait(2490);
  EXPECT_EQ(form.panInfo->Caption(), "MIDI Learn: Click control");
  Wait(10);
  EXPECT_EQ(form.panInfo->Caption(), "");
  EXPECT_EQ(Learn().Status(), mlsLearnCC);
  form.MidiLearnCancel();

  // A short system message is never overwritten by value texts; each one pushes its end ahead.
  form.UpdateInfoPanel("Knob = CC# 3", iptSystemShort);
  Wait(1000);
  H->ClickControl(*form.Knob);  // the value text of a left press
  Wait(2490);
  EXPECT_EQ(form.panInfo->Caption(), "Knob = CC# 3");
  Wait(10);
  EXPECT_EQ(form.panInfo->Caption(), "");
  // With nothing standing, a value text shows and goes 2.5 s later.
  H->ClickControl(*form.Knob);
  EXPECT_EQ(form.panInfo->Caption(), "Knob: 7");
  Wait(2500);
  EXPECT_EQ(form.panInfo->Caption(), "");
}

TEST_F(EditorMenuTest, ThePresetNameIsCutToFitTheButton) {
  TEditorTestForm& form = Open();
  EXPECT_EQ(form.btnPresets->Caption(), "-");
  const std::string name = "A preset name much too long for the heading bar's preset button: \xC3\xA9t\xC3\xA9";
  Module().SetCurrentPresetName(name);
  Idle();
  const std::string caption = form.btnPresets->Caption();
  const int room = form.btnPresets->ClientWidth() - 8;
  EXPECT_LT(caption.size(), name.size());
  EXPECT_EQ(name.substr(0, caption.size()), caption);  // no ellipsis
  EXPECT_LE(MeasureTextWidth(form.btnPresets->Font(), caption), room);
  EXPECT_GT(MeasureTextWidth(form.btnPresets->Font(), LeftChars(name, CharCount(caption) + 1)), room);

  Module().SetCurrentPresetName("Basic");
  Idle();
  EXPECT_EQ(form.btnPresets->Caption(), "Basic");
  Module().SetCurrentPresetName("");
  Idle();
  EXPECT_EQ(form.btnPresets->Caption(), "-");
}

TEST_F(EditorMenuTest, TheMenuHidesWhatTheProductLacks) {
  TEditorTestForm& form = Open();
  // Hidden entries leave no doubled line behind.
  EXPECT_EQ(MenuShown(form), (std::vector<std::string>{"Init", "-", "Load Preset", "Save Preset", "-",
                                                       "MIDI CC Learn", "MIDI Set CC", "MIDI CC Remove (off)", "-",
                                                       "Lowest Octave", "Scaling", "Skin", "-", "Make a Donation",
                                                       "-", "About"}));
  // A clipboard format, a user guide on disk and an update address bring their entries; Paste
  // stays disabled while the clipboard holds no preset of the format.
  form.BinClipboardPreset.SetFormatName("EditorTestPreset");
  std::ofstream(Module().DocFolder() + "EditorTest User Guide.pdf") << "guide";
  Module().SetUserGuideFilename("EditorTest User Guide.pdf");
  Module().SetUrlCheckVersion("https://example.org/editortest/checkupdate.php?ver=1.0");
  const std::vector<std::string> shown = MenuShown(form);
  for (const char* entry : {"Copy Preset", "Paste Preset (off)", "Open User Guide", "Check for Update"})
    EXPECT_NE(std::find(shown.begin(), shown.end(), entry), shown.end()) << entry;
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "MIDI CC Teach"), shown.end());
}

TEST_F(EditorMenuTest, LowestOctaveAndScalingAndSkinChoices) {
  SetMonitorPPI(96);
  TEditorTestForm& form = Open();
  EXPECT_EQ(Module().Scaling(), 96);
  EXPECT_EQ(MenuShown(form, "Lowest Octave"), (std::vector<std::string>{"0", "-1", "-2 (x)"}));
  Choose(form, {"Lowest Octave", "-1"});
  EXPECT_EQ(Module().LowestOctave(), -1);
  EXPECT_EQ(MenuShown(form, "Lowest Octave"), (std::vector<std::string>{"0", "-1 (x)", "-2"}));
  EXPECT_EQ(MenuShown(form, "Scaling"),
            (std::vector<std::string>{"100% (x)", "125%", "150%", "175%", "200%", "-", "Auto"}));

  // The active choice does nothing: no message, the cursor left alone.
  Screen().SetCursor(crHandPoint);
  size_t levels = H->ModalLog().size();
  Choose(form, {"Scaling", "100%"});
  Choose(form, {"Skin", "Vudaro"});
  EXPECT_EQ(Screen().Cursor(), crHandPoint);
  EXPECT_EQ(H->ModalLog().size(), levels + 4);  // only the menu levels ran
  EXPECT_TRUE(Host.SizeRequests().empty());

  // Any other host: the window rescales at once, no message.
  levels = H->ModalLog().size();
  Choose(form, {"Scaling", "150%"});
  EXPECT_EQ(Module().Scaling(), 144);
  EXPECT_EQ(form.PixelsPerInch(), 144);
  EXPECT_EQ(Host.SizeRequests(), (std::vector<std::pair<int, int>>{{984, 594}}));
  EXPECT_EQ(H->ModalLog().size(), levels + 2);
  EXPECT_EQ(Screen().Cursor(), crDefault);

  // A skin is stored and takes effect at the next opening, in every host.
  std::string caption;
  PushChoice("Skin");
  PushChoice("Dark");
  PushMessageBox(caption);
  H->ClickControl(*form.btnMenu);
  EXPECT_EQ(caption, "Change Skin");
  EXPECT_EQ(Module().Skin(), 1);
  EXPECT_EQ(StyleServices().Name(), "Vudaro");  // applied when the editor opened
  Dispatch(vst::effEditClose);
  TEditorTestForm& reopened = Open();
  EXPECT_EQ(StyleServices().Name(), "Amakrits");
  EXPECT_EQ(reopened.Color(), StyleServices().GetStyleColor(scBorder));
  EXPECT_EQ(reopened.PixelsPerInch(), 144);  // the stored scaling
  EXPECT_EQ(MenuShown(reopened, "Skin"), (std::vector<std::string>{"Vudaro", "Dark (x)", "Light", "Luna", "Silver"}));
}

TEST_F(EditorMenuTest, InCubaseAScalingChoiceWaitsForTheNextOpening) {
  Host.Product = "Cubase VST";
  SetMonitorPPI(96);
  TEditorTestForm& form = Open();
  std::string caption;
  PushChoice("Scaling");
  PushChoice("150%");
  PushMessageBox(caption);
  H->ClickControl(*form.btnMenu);
  EXPECT_EQ(caption, "Change Scale");
  EXPECT_EQ(Module().Scaling(), 144);
  EXPECT_EQ(form.PixelsPerInch(), 96);
  EXPECT_EQ(form.Width(), 656);
  EXPECT_EQ(Screen().Cursor(), crDefault);
  Dispatch(vst::effEditClose);
  EXPECT_EQ(Open().PixelsPerInch(), 144);
}

}  // namespace
