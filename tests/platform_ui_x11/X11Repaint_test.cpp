// Repainting only what changed, on a real server: a control that invalidates itself is drawn again
// inside the host's window, and the other controls of the editor are not painted for it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/x11/X11Backend.h"
// Last: it brings Xlib, whose macros (KeyPress, ...) the layer's names must not meet.
#include "tests/platform_ui_x11/X11TestHost.h"

namespace {

// Fills itself in its colour and counts its paints.
class TCounted : public TGraphicControl {
 public:
  TCounted(TComponent* AOwner, TColor Colour) : TGraphicControl(AOwner) { SetColor(Colour); }
  int Paints = 0;

 protected:
  void Paint() override {
    ++Paints;
    Canvas().Brush() = TBrush{Color(), bsSolid};
    Canvas().FillRect(ClientRect());
  }
};

TEST(X11Repaint, AnInvalidatedControlIsDrawnAgainAloneInsideTheHostWindow) {
  SKIP_WITHOUT_DISPLAY();
  ASSERT_TRUE(InstallX11Backend());
  THostWindow host(40, 30, 400, 300);
  ASSERT_TRUE(host.Connected());
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetColor(clBlue);
  form.SetParentWindow(host.Handle());
  form.SetBounds(0, 0, 300, 200);
  std::vector<TCounted*> all;
  for (int i = 0; i < 4; ++i) {
    auto* c = new TCounted(&form, clRed);
    c->SetParent(&form);
    c->SetBounds(10 + 70 * i, 10, 60, 60);
    all.push_back(c);
  }
  form.Show();
  ASSERT_TRUE(PumpUntil([&] { return host.Pixel(20, 20) == 0xFF0000 && host.Pixel(250, 150) == 0x0000FF; }));
  Pump(100);  // the first exposures are over

  for (TCounted* c : all) c->Paints = 0;
  all[1]->SetColor(clLime);  // invalidates the control
  EXPECT_TRUE(PumpUntil([&] { return host.Pixel(90, 20) == 0x00FF00; }));
  EXPECT_GE(all[1]->Paints, 1);
  EXPECT_EQ(all[0]->Paints + all[2]->Paints + all[3]->Paints, 0);
  EXPECT_EQ(host.Pixel(20, 20), 0xFF0000u);   // the others still show
  EXPECT_EQ(host.Pixel(250, 150), 0x0000FFu);
}

}  // namespace
