// The maker's message box on a real server looks as the headless picture of the same box, sits
// centred over the editor, answers the button the user clicks and takes its window with it.
#include "editor/bkMsgBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/x11/X11Backend.h"
#include "tests/platform_ui_x11/X11TestHost.h"
#include "tests/support/ScratchFolder.h"

namespace {

// Paints the form into a bitmap and returns its pixels row by row from the top, with the top byte
// masked off so that they compare as plain 24-bit colours.
std::vector<uint32_t> HeadlessPicture(TForm& Form) {
  TBitmap b;
  Form.PaintToBitmap(b);
  cairo_surface_t* s = b.Surface();
  // Cairo requires a flush before the surface's memory is read directly, or pending drawing could
  // be missed.
  cairo_surface_flush(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  std::vector<uint32_t> out;
  // Rows start stride bytes apart, which may be more than the width times four, so each row's
  // address is worked out from y.
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) out.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
  return out;
}

// The largest difference in any one colour channel: 0x102030 against 0x112540 differs by 1, 5 and
// 16, so the result is 16.
int ChannelDistance(uint32_t A, uint32_t B) {
  int d = 0;
  for (int shift = 0; shift < 24; shift += 8) d = std::max(d, std::abs(int((A >> shift) & 0xFF) - int((B >> shift) & 0xFF)));
  return d;
}

TEST(X11MsgBox, LooksAsItsHeadlessPictureAndAnswersTheClickedButton) {
  SKIP_WITHOUT_DISPLAY();
  ASSERT_TRUE(InstallX11Backend());
  THostWindow host(60, 40, 600, 480);
  ASSERT_TRUE(host.Connected());
  TForm editor(nullptr);
  editor.SetBorderStyle(bsNone);
  editor.SetParentWindow(host.Handle());
  editor.SetBounds(0, 0, 600, 480);
  editor.Show();
  Pump(100);

  // Copies taken while the box is open, because the box is gone by the time the checks below run.
  struct TSeen {
    uintptr_t Handle = 0;
    TPoint Origin;
    int Width = 0, Height = 0;
    std::vector<uint32_t> Screen, Headless;
  } seen;
  int ticks = 0;
  TTimer timer(nullptr);
  timer.SetInterval(150);
  timer.SetOnTimer([&](TObject*) {
    auto* box = dynamic_cast<TfrmMsgBox*>(Screen().ActiveForm());
    // Past 40 ticks, about six seconds, a box still open is ended, which is before the ten-second
    // wait below runs out.
    if (++ticks > 40 && box) box->SetModalResult(mrAbort);
    if (!box || ticks < 3) return;  // a moment to paint
    // The stored handle also marks the work as done, so the pictures are taken and the button
    // clicked only once. Both pictures come before the click, in the same tick.
    if (!seen.Handle) {
      seen.Handle = box->Handle();
      seen.Origin = box->ClientOrigin();
      seen.Width = box->Width();
      seen.Height = box->Height();
      seen.Screen = host.Pixels(seen.Origin.X, seen.Origin.Y, seen.Width, seen.Height);
      seen.Headless = HeadlessPicture(*box);
      const TPoint ok = box->btnOK->ClientToScreen(Point(box->btnOK->Width() / 2, box->btnOK->Height() / 2));
      Xdo("mousemove " + std::to_string(ok.X) + " " + std::to_string(ok.Y) + " click 1");
    }
  });
  int answer = -1;
  ShowMsgBox(&editor, "Error loading preset.\r\n\r\n\"The file is damaged\"", "Load Preset", MB_ICONERROR,
             [&](int Answer) { answer = Answer; });
  EXPECT_TRUE(PumpUntil([&] { return answer != -1; }, 10000));
  timer.SetEnabled(false);

  EXPECT_EQ(answer, 1) << "the OK button";
  // Fatal, since without a capture the vectors are empty and the pixel lookup below would read
  // past their end.
  ASSERT_NE(seen.Handle, 0u);
  const TPoint e = host.Origin();
  EXPECT_EQ(seen.Origin, Point(e.X + (600 - seen.Width) / 2, e.Y + (480 - seen.Height) / 2)) << "centred on the editor";
  ASSERT_EQ(seen.Screen.size(), seen.Headless.size());
  // The same drawing code fills both; only the smoothing of text edges may differ a little.
  size_t different = 0;
  // A pixel counts as different when some channel is more than 64 of 255 away. Fewer than one in a
  // hundred may be: a 300 by 150 box has 45000 pixels, so at most 449.
  for (size_t i = 0; i < seen.Screen.size(); ++i)
    if (ChannelDistance(seen.Screen[i], seen.Headless[i]) > 64) ++different;
  EXPECT_LT(different, seen.Screen.size() / 100) << different << " of " << seen.Screen.size() << " pixels differ";
  // The pixel at column 1, row 1 must match exactly, with no tolerance.
  EXPECT_EQ(seen.Screen[size_t(1) * size_t(seen.Width) + 1], seen.Headless[size_t(1) * size_t(seen.Width) + 1]);
  const std::string dir = ScratchFolder().string();
  host.SavePng(dir + "/msgbox_x11.png", seen.Screen, seen.Width, seen.Height);
  host.SavePng(dir + "/msgbox_headless.png", seen.Headless, seen.Width, seen.Height);
  Pump(50);
  EXPECT_FALSE(host.Exists(seen.Handle)) << "the box is freed with its window";
}

}  // namespace
