// Dicewalk's dialogs and menus while the host drives the editor through its effect record: each
// shows and the host's calls return at once, the editor goes on following its parameters, the
// host's effEditClose takes whatever is open with it, a dialog in one editor leaves another editor
// of the host free, and the press that opened a dialog ends there, whichever way it closes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "arpeggiator/bkEditor.h"
#include "arpeggiator/bkPlugin.h"
#include "editor/bkInputDlg.h"
#include "editor/bkInputDlgNumeric.h"
#include "editor/bkMsgBox.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

class DicewalkModalTest : public TEditorFixture<TVSTPlugin, TfrmEditor> {
 protected:
  static TPoint Centre(TForm& Form, const TControl& Control) {
    return Form.ScreenToClient(Control.ClientToScreen(Point(Control.Width() / 2, Control.Height() / 2)));
  }
  // Every form of the layer on the screen now.
  static int FormsShown() {
    int n = 0;
    for (const TForm* f : TForm::AllForms()) n += f->Visible() ? 1 : 0;
    return n;
  }
};

struct TKind {
  const char* Name;
  std::function<void(TfrmEditor&)> Open;
};

const std::vector<TKind> Kinds = {
    {"message box", [](TfrmEditor& E) { E.MainMenu_InitClick(nullptr); }},
    {"input dialog", [](TfrmEditor& E) { InputTextDialog(&E, "Name", "Name", "", 10, true, [](const std::string&) {}); }},
    {"enter value", [](TfrmEditor& E) { E.dialGate->EnterValue(); }},
    {"speed dialog", [](TfrmEditor& E) { E.dialSpeed->EnterValue(); }},
    {"set cc", [](TfrmEditor& E) { E.MidiSetCC("Gate"); }},
    {"preset browser", [](TfrmEditor& E) { E.MainMenu_LoadPreset->Click(); }},
    {"save name", [](TfrmEditor& E) { E.MainMenu_SavePreset->Click(); }},
    {"popup menu", [](TfrmEditor& E) { E.dialGate->Popup()->Popup(10, 10); }},
    {"drop-down menu", [](TfrmEditor& E) { E.MainMenu->Popup(10, 10); }},
};

TEST_F(DicewalkModalTest, EachKindStaysOpenAcrossIdleCallsAndEditCloseTakesItAlong) {
  for (const TKind& kind : Kinds) {
    SCOPED_TRACE(kind.Name);
    H->HoldModalForms(true);
    TfrmEditor& form = Open();
    const int shownBefore = FormsShown();
    kind.Open(form);
    ASSERT_TRUE(TForm::ModalFormOpen()) << "returned with it open";
    EXPECT_GT(FormsShown(), shownBefore);
    // The host moves a parameter meanwhile: its idle calls keep the editor following it.
    const float before = form.dialSwing->Value();
    Effect->setParameter(Effect, dpSwing, before > 60 ? 0.0f : 1.0f);
    Wait(50);
    EXPECT_NE(form.dialSwing->Value(), before) << "the editor stood still";
    EXPECT_TRUE(TForm::ModalFormOpen()) << "the idle calls closed it";
    const float gate = Parameter("Gate").Value();
    Dispatch(vst::effEditClose);
    EXPECT_FALSE(TForm::ModalFormOpen());
    EXPECT_EQ(FormsShown(), 0) << "a window was left on the screen";
    H->HoldModalForms(false);
    Wait(50);  // nothing of the closed ones runs later
    EXPECT_EQ(Parameter("Gate").Value(), gate);
    EXPECT_EQ(Module().EditorForm(), nullptr);
  }
}

TEST_F(DicewalkModalTest, ClosingTheModuleAndADialogOverAFreedEditorRunNothing) {
  H->HoldModalForms(true);
  TfrmEditor& form = Open();
  bool ran = false;
  ShowMsgBox(&form, "Text", "Caption", 36, [&](int) { ran = true; });
  InputNumberDialog(&form, "T", "P", 1, 0, 0, 10, [&](bool, float) { ran = true; });
  Host.Close(Effect);  // the host removes the plug-in with both open
  Effect = nullptr;
  EXPECT_FALSE(TForm::ModalFormOpen());
  H->HoldModalForms(false);
  H->AnswerModalForms();
  EXPECT_FALSE(ran);
}

TEST_F(DicewalkModalTest, ADialogInOneEditorLeavesAnotherEditorOfTheHostFree) {
  TfrmEditor& first = Open();
  vst::VstEffectRecord* other = Host.Create<TVSTPlugin>();
  ASSERT_EQ(other->dispatcher(other, vst::effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(0x78)), 0), 1);
  auto& second = *dynamic_cast<TfrmEditor*>(TVSTModule::FromEffect(other)->EditorForm());
  Wait(100);
  H->HoldModalForms(true);
  first.MidiSetCC("Gate");
  ASSERT_TRUE(TForm::ModalFormOpen());
  // The user works the other editor, as its host's same thread idles both.
  const TPoint d = Centre(second, *second.dialSwing->Dial());
  const float before = second.dialSwing->Value();
  const int painted = H->InvalidateCount();
  H->MouseDown(second, mbLeft, d.X, d.Y);
  H->MouseMove(second, d.X, d.Y - 60);
  H->MouseUp(second, mbLeft, d.X, d.Y - 60);
  Wait(20);
  other->dispatcher(other, vst::effEditIdle, 0, 0, nullptr, 0);
  EXPECT_GT(second.dialSwing->Value(), before) << "the other editor took no press";
  EXPECT_GT(H->InvalidateCount(), painted) << "the other editor did not repaint";
  // The editor under the dialog takes none.
  const float gate = first.dialGate->Value();
  const TPoint g = Centre(first, *first.dialGate->Dial());
  H->MouseDown(first, mbLeft, g.X, g.Y);
  H->MouseMove(first, g.X, g.Y - 60);
  H->MouseUp(first, mbLeft, g.X, g.Y - 60);
  EXPECT_EQ(first.dialGate->Value(), gate);
  Host.Close(other);
  EXPECT_TRUE(TForm::ModalFormOpen()) << "the first editor's dialog stays";
  Dispatch(vst::effEditClose);
  EXPECT_FALSE(TForm::ModalFormOpen());
}

// How each way of closing the Enter Value dialog is done.
enum TClose { cOK, cCancel, cEscape };

TEST_F(DicewalkModalTest, AfterADialogFromAControlTheNextPressDragMovesOnlyTheControlUnderIt) {
  struct TOpener {
    const char* Name;
    int Index;  // the parameter the dialog sets
    std::function<TPoint(TfrmEditor&)> At;  // where the double-click goes
  };
  const std::vector<TOpener> openers = {
      {"knob", dpGate, [](TfrmEditor& E) { return Centre(E, *E.dialGate->Dial()); }},
      {"knob's value label", dpGate,
       [](TfrmEditor& E) {
         const TbkKnob& k = *E.dialGate;
         return E.ScreenToClient(k.ClientToScreen(Point(k.Width() / 2, k.Height() - 4)));
       }},
      {"slider", dpVelocityFixed, [](TfrmEditor& E) { return Centre(E, *E.sliderVelocityFixed); }},
      {"numeric input", dpTranspose, [](TfrmEditor& E) { return Centre(E, *E.inputTranspose); }},
  };
  for (const TOpener& opener : openers)
    for (const TClose close : {cOK, cCancel, cEscape}) {
      SCOPED_TRACE(std::string(opener.Name) + (close == cOK ? " OK" : close == cCancel ? " Cancel" : " Escape"));
      TfrmEditor& form = Open();
      H->PushModalScript([this, close](TForm& F) {
        auto& dlg = dynamic_cast<TfrmInputDlgNumeric&>(F);
        dlg.txtValue->SelectAll();
        H->TypeText(F, "7");
        if (close == cOK) H->ClickControl(*dlg.btnOK);
        else if (close == cCancel) H->ClickControl(*dlg.btnCancel);
        else H->PressKey(F, VK_ESCAPE);
      });
      const TPoint p = opener.At(form);
      H->DoubleClick(form, p.X, p.Y);
      EXPECT_EQ(H->PendingModalScripts(), 0u) << "no dialog opened";
      EXPECT_FALSE(TForm::ModalFormOpen());
      const float after = Parameter(Module().ParameterProperty(opener.Index).DisplayName).Value();
      if (close == cOK) EXPECT_EQ(after, 7.0f);
      // A press and drag on another control: that one moves, and nothing else.
      H->AdvanceTime(1000);
      Host.Clear();
      const TPoint d = Centre(form, *form.dialSwing->Dial());
      const float swing = form.dialSwing->Value();
      const int dy = swing > 50 ? 60 : -60;  // up raises the value
      H->MouseDown(form, mbLeft, d.X, d.Y);
      H->MouseMove(form, d.X, d.Y + dy);
      H->MouseUp(form, mbLeft, d.X, d.Y + dy);
      EXPECT_NE(form.dialSwing->Value(), swing) << "the press went elsewhere";
      EXPECT_EQ(Parameter(Module().ParameterProperty(opener.Index).DisplayName).Value(), after);
      ASSERT_FALSE(Host.Automations().empty());
      for (const auto& a : Host.Automations()) EXPECT_EQ(a.first, dpSwing);
      Dispatch(vst::effEditClose);
    }
}

}  // namespace
