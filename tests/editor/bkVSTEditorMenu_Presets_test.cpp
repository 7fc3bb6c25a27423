// The menu editor's preset entries run their commands: through the main menu and the preset-name
// button of an editor the host opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/bkMidiCC.h"
#include "editor/bkInputDlg.h"
#include "editor/bkMsgBox.h"
#include "editor/bkPresetsForm.h"
#include "platform/ui/Menus.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

class EditorMenuPresetsTest : public EditorTest {
 protected:
  // Opens the main menu with its button and chooses the entry of that caption; Then answers the
  // dialog the entry opens.
  void Choose(TEditorTestForm& Form, const std::string& Caption, std::function<void(TForm&)> Then = nullptr,
              bool* Enabled = nullptr) {
    H->PushModalScript([Caption, Enabled](TForm& F) {
      auto& w = dynamic_cast<TPopupMenuWindow&>(F);
      for (size_t i = 0; i < w.Viewers().size(); ++i)
        if (w.Viewers()[i].Item->Caption() == Caption) {
          if (Enabled) *Enabled = w.Viewers()[i].Item->Enabled();
          w.ActivateItem(int(i), false);
          return;
        }
      ADD_FAILURE() << "no menu entry " << Caption;
    });
    if (Then) H->PushModalScript(Then);
    H->ClickControl(*Form.btnMenu);
  }
};

TEST_F(EditorMenuPresetsTest, TheEntriesAndThePresetButtonRunTheCommands) {
  TEditorTestForm& form = Open();
  form.BinClipboardPreset.SetFormatName("EditorTestPreset");
  // This module's presets carry its CC assignments (it has no section of its own).
  Module().MidiCCList()->Add(0, "Knob", 74);
  Parameter("Knob").SetValue(8);

  Choose(form, "Save Preset", [this](TForm& F) {
    auto& dlg = dynamic_cast<TfrmInputDlg&>(F);
    for (const char* c : {"L", "e", "a", "d"}) H->TypeText(dlg, c);
    H->PressKey(dlg, VK_RETURN);
  });
  Idle();
  EXPECT_TRUE(std::filesystem::is_regular_file(Module().PresetFolder() + "Lead.brisklowp"));
  EXPECT_EQ(form.btnPresets->Caption(), "Lead");

  Choose(form, "Init", [](TForm& F) { F.SetModalResult(mrYes); });  // "Initialize preset?"
  EXPECT_EQ(Parameter("Knob").Value(), 5.0f);
  EXPECT_EQ(form.Knob->Value, 5.0f) << "the controls show the defaults";
  EXPECT_EQ(Module().MidiCCList()->Count(), 0);

  // The preset-name button opens the browser over the editor, sized by the editor.
  TPoint size;
  H->PushModalScript([&size](TForm& F) {
    auto& browser = dynamic_cast<TfrmPresets&>(F);
    size = Point(browser.Width(), browser.Height());
    browser.SetModalResult(mrOk);  // "Lead", the only preset, is selected
  });
  H->ClickControl(*form.btnPresets);
  Idle();
  EXPECT_EQ(size, form.GetPresetsFormSize());
  EXPECT_EQ(Module().MidiCCList()->Count(), 1);
  EXPECT_EQ(form.btnPresets->Caption(), "Lead");

  bool pasteEnabled = true;
  H->PushModalScript([&pasteEnabled](TForm& F) {
    for (const TMenuItemViewer& v : dynamic_cast<TPopupMenuWindow&>(F).Viewers())
      if (v.Item->Caption() == "Paste Preset") pasteEnabled = v.Item->Enabled();
  });
  H->ClickControl(*form.btnMenu);
  EXPECT_FALSE(pasteEnabled) << "nothing of the format on the clipboard yet";
  Choose(form, "Copy Preset");
  Module().MidiCCList()->Clear();
  Choose(form, "Paste Preset", nullptr, &pasteEnabled);
  EXPECT_TRUE(pasteEnabled);
  ASSERT_EQ(Module().MidiCCList()->Count(), 1);
  EXPECT_EQ(Module().MidiCCList()->Items(0)->CC(), 74);
}

}  // namespace
