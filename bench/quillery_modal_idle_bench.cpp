// Quillery's effEditIdle with its overlay, its preferences, a colour drop-down and the colour dialog
// open (see ModalIdleBench.h): each opens from the one before, as the user reaches it.

#include "bench/ModalIdleBench.h"
#include "notepad/bkEditor.h"
#include "notepad/bkOverlay.h"
#include "notepad/bkPlugin.h"
#include "notepad/bkPreferences.h"

namespace {

// The plug-in as its library's entry makes it, with its editor.
class TQuillery : public TVSTPlugin {
 public:
  TQuillery() { SetEditorFormClass(EditorFormClassOf<TfrmEditor, TVSTPlugin>()); }
};

TfrmPreferences* OpenPreferences(TfrmEditor& E) {
  E.OpenOverlay();
  frmOverlay()->ShowPreferences();
  for (TForm* f : TForm::AllForms())
    if (auto* p = dynamic_cast<TfrmPreferences*>(f)) return p;
  return nullptr;
}

const modal_idle::TKinds<TfrmEditor>& Kinds() {
  static const modal_idle::TKinds<TfrmEditor> kinds = {
      {"overlay", [](TfrmEditor& E) { E.OpenOverlay(); }},
      {"preferences", [](TfrmEditor& E) { OpenPreferences(E); }},
      {"colour drop-down", [](TfrmEditor& E) { OpenPreferences(E)->clbColorBorder->DropDown(); }},
      {"colour dialog", [](TfrmEditor& E) { OpenPreferences(E)->clbColorBorder->ShowColorDialog(nullptr); }},
  };
  return kinds;
}

void BM_IdleWithKindOpenHeadless(benchmark::State& State) { modal_idle::Headless<TQuillery>(State, Kinds()); }
BENCHMARK(BM_IdleWithKindOpenHeadless)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_IdleWithKindOpenX11(benchmark::State& State) { modal_idle::X11<TQuillery>(State, Kinds()); }
BENCHMARK(BM_IdleWithKindOpenX11)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
