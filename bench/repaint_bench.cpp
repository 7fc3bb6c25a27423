// One step of a knob turned during a drag, as the editor repaints it: a 731 x 337 editor shown at
// 144 pixels per inch (1097 x 506 pixels), full of labels with a few panels, buttons and knobs,
// painted once; then each step changes one knob, which invalidates it, and the window system's
// pump draws what is due. For comparison, the same editor repainted whole.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/StdCtrls.h"

namespace {

// A dial with its value underneath, drawn the way the editor's knobs are: an arc and a text.
class TDial : public TGraphicControl {
 public:
  explicit TDial(TComponent* AOwner) : TGraphicControl(AOwner) {}
  void Step() {
    FValue = (FValue + 1) % 128;
    Invalidate();
  }

 protected:
  void Paint() override {
    cairo_t* cr = Canvas().Context();
    const double r = std::min(Width(), Height() - 16) / 2.0 - 2;
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_arc(cr, Width() / 2.0, r + 2, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.9, 0.6, 0.1);
    cairo_set_line_width(cr, 3);
    cairo_arc(cr, Width() / 2.0, r + 2, r - 3, 0.75 * M_PI, (0.75 + 1.5 * FValue / 127.0) * M_PI);
    cairo_stroke(cr);
    Canvas().Brush().Style = bsClear;
    TRect text = Rect(0, Height() - 16, Width(), Height());
    Canvas().DrawText(std::to_string(FValue), text, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  }

 private:
  int FValue = 64;
};

struct TEditor {
  THeadlessBackend& H = InstallHeadlessBackend();
  TForm Form{nullptr};
  std::vector<TDial*> Dials;

  TEditor() {
    Form.SetBounds(0, 0, 731, 337);
    Form.Font().SetName("Segoe UI");
    Form.Font().SetHeight(-12);
    // Three panels of labels and dials, a row of buttons at the bottom.
    for (int p = 0; p < 3; ++p) {
      auto* panel = new TPanel(&Form);
      panel->SetParent(&Form);
      panel->SetBounds(8 + p * 240, 8, 232, 280);
      for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 3; ++col) {
          auto* label = new TLabel(&Form);
          label->SetParent(panel);
          label->SetTransparent(true);
          label->SetBounds(8 + col * 74, 8 + row * 44, 70, 16);
          label->SetCaption("Velocity " + std::to_string(row * 3 + col));
          auto* value = new TLabel(&Form);
          value->SetParent(panel);
          value->SetTransparent(true);
          value->SetBounds(8 + col * 74, 26 + row * 44, 70, 16);
          value->SetCaption("+" + std::to_string(row * 10 + col) + "%");
        }
      }
      for (int k = 0; k < 2; ++k) {
        auto* dial = new TDial(&Form);
        dial->SetParent(panel);
        dial->SetBounds(40 + k * 100, 200, 56, 72);
        Dials.push_back(dial);
      }
    }
    for (int b = 0; b < 6; ++b) {
      auto* button = new TButton(&Form);
      button->SetParent(&Form);
      button->SetBounds(8 + b * 120, 298, 112, 30);
      button->SetCaption("Button " + std::to_string(b));
    }
    Form.ScaleBy(144, 96);
    Form.Show();
    H.PaintDue();
  }
};

void BM_KnobStepRepaint(benchmark::State& State) {
  TEditor editor;
  TDial* dial = editor.Dials[1];
  for (auto _ : State) {
    dial->Step();
    editor.H.PaintDue();
  }
}
BENCHMARK(BM_KnobStepRepaint)->Unit(benchmark::kMicrosecond);

void BM_WholeEditorRepaint(benchmark::State& State) {
  TEditor editor;
  for (auto _ : State) {
    editor.Form.Invalidate();
    editor.H.PaintDue();
  }
}
BENCHMARK(BM_WholeEditorRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
