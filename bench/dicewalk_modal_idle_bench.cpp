// Dicewalk's effEditIdle with each of its dialogs and menus open (see ModalIdleBench.h).

#include "arpeggiator/bkEditor.h"
#include "arpeggiator/bkPlugin.h"
#include "bench/ModalIdleBench.h"
#include "editor/bkInputDlg.h"
#include "editor/bkMsgBox.h"

namespace {

// The benchmark argument indexes this list, from 0 for the message box to 8 for the drop-down
// menu, so adding or removing a kind means changing both DenseRange calls below.
const modal_idle::TKinds<TfrmEditor>& Kinds() {
  static const modal_idle::TKinds<TfrmEditor> kinds = {
      {"message box", [](TfrmEditor& E) { ShowMsgBox(&E, "Initialize preset?", "Init", 36); }},
      {"input dialog", [](TfrmEditor& E) { InputTextDialog(&E, "Save Preset", "Name", "Lead", 50, true, [](const std::string&) {}); }},
      {"enter value", [](TfrmEditor& E) { E.dialGate->EnterValue(); }},
      {"speed dialog", [](TfrmEditor& E) { E.dialSpeed->EnterValue(); }},
      {"set cc", [](TfrmEditor& E) { E.MidiSetCC("Gate"); }},
      {"preset browser", [](TfrmEditor& E) { E.MainMenu_LoadPreset->Click(); }},
      {"save name", [](TfrmEditor& E) { E.MainMenu_SavePreset->Click(); }},
      {"popup menu", [](TfrmEditor& E) {
         // Popup is given screen coordinates, so the point 10 pixels into the dial is converted
         // first.
         const TPoint p = E.dialGate->ClientToScreen(Point(10, 10));
         E.dialGate->Popup()->Popup(p.X, p.Y);
       }},
      {"drop-down menu", [](TfrmEditor& E) {
         const TPoint p = E.ClientToScreen(Point(10, 30));
         E.MainMenu->Popup(p.X, p.Y);
       }},
  };
  return kinds;
}

void BM_IdleWithKindOpenHeadless(benchmark::State& State) { modal_idle::Headless<TVSTPlugin>(State, Kinds()); }
// The fixed count makes max_ms the longest of 200 calls for each kind.
BENCHMARK(BM_IdleWithKindOpenHeadless)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->Iterations(200);

// Registered after the headless case because cases run in registration order and the X11 backend,
// once installed, stays.
void BM_IdleWithKindOpenX11(benchmark::State& State) { modal_idle::X11<TVSTPlugin>(State, Kinds()); }
BENCHMARK(BM_IdleWithKindOpenX11)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
