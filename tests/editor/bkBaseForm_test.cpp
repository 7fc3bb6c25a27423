/*
 * Checks how a base form settles its density, size and position when shown, how it answers later
 * density changes, and how focus follows the mouse, all on the headless backend. The helpers that
 * look up monitor densities and climb parent and owner chains are covered too. Tests that show a
 * form describe the monitors first, because density and place are settled on showing.
 */
#include "editor/bkBaseForm.h"

#include <gtest/gtest.h>

#include "editor/bkCommonForms.h"
#include "editor/bkMonitorPPI.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StdCtrls.h"

namespace {

class BaseFormTest : public ::testing::Test {
 protected:
  void SetUp() override { H = &InstallHeadlessBackend(); }
  void OneMonitor(int Ppi) {
    TMonitorInfo m = THeadlessBackend::MakeMonitor(1, Rect(0, 0, 1920, 1080), true, Ppi);
    m.WorkareaRect = Rect(0, 40, 1920, 1080);  // a panel at the top: centring ignores it
    H->SetMonitors({m});
  }
  THeadlessBackend* H = nullptr;
};

TEST_F(BaseFormTest, ThePlainFormKeepsItsPlaceAndTakesItsMonitorsPixelsPerInchWhenShown) {
  OneMonitor(144);
  TBaseForm form(nullptr);
  form.SetBounds(30, 40, 401, 289);
  form.Show();
  EXPECT_EQ(form.PixelsPerInch(), 144);
  EXPECT_EQ(form.BoundsRect(), Bounds(30, 40, 602, 434));  // 601.5 and 433.5 away from zero
  EXPECT_TRUE(form.FormActivated());
  // Shown again at the same density: nothing rescales.
  form.Hide();
  form.Show();
  // Scaling by 1.5 a second time would give 903.
  EXPECT_EQ(form.Width(), 602);
}

TEST_F(BaseFormTest, AnEmbeddedFormTakesTheDensityOfTheMonitorItsHostWindowIsOn) {
  H->SetMonitors({THeadlessBackend::MakeMonitor(1, Rect(0, 0, 1920, 1080), true, 96),
                  THeadlessBackend::MakeMonitor(2, Rect(1920, 0, 3840, 1080), false, 144)});
  // x = 2000 lies past 1920, where the second monitor starts, so its 144 must win over the primary
  // monitor's 96.
  H->SetHostWindowOrigin(0x77, Point(2000, 100));
  TBaseForm editor(nullptr);
  editor.SetParentWindow(0x77);
  editor.Show();
  EXPECT_EQ(editor.PixelsPerInch(), 144);
  EXPECT_EQ(editor.ClientOrigin(), Point(2000, 100));
}

TEST_F(BaseFormTest, ACentredFormWithoutParentUsesTheWholeMonitorRectangle) {
  OneMonitor(96);
  TBaseForm form(nullptr, nullptr, true);
  form.Show();
  // Left 759 and top 395; centring in the work area would put the top at 415.
  EXPECT_EQ(form.BoundsRect(), Bounds((1920 - 401) / 2, (1080 - 289) / 2, 401, 289));
}

TEST_F(BaseFormTest, ADialogScalesToItsParentThenTakesItsStoredSizeThenCentres) {
  OneMonitor(96);
  TForm parent(nullptr);
  // Differs from the monitor's 96, so a dialog that ends up at 120 can only have taken it from its
  // parent.
  parent.SetPixelsPerInch(120);
  parent.SetBounds(100, 100, 800, 600);
  parent.Show();
  TBaseForm dialog(nullptr, &parent, true);
  auto* button = new TButton(&dialog);
  button->SetParent(&dialog);
  button->SetBounds(10, 10, 86, 28);
  dialog.SetBounds(0, 0, 200, 100);
  // This size counts in final pixels: it replaces 200 x 100 and is not scaled by 120/96, which
  // would give 375 x 250.
  dialog.SetSize(Point(300, 200));
  EXPECT_EQ(dialog.PopupParent(), &parent);
  dialog.Show();
  EXPECT_EQ(dialog.PixelsPerInch(), 120);
  EXPECT_EQ(button->BoundsRect(), Rect(13, 13, 120, 48));  // edges 12.5, 120 and 47.5, rounded
  EXPECT_EQ(dialog.BoundsRect(), Bounds(100 + (800 - 300) / 2, 100 + (600 - 200) / 2, 300, 200));

  // Wider than its parent: the offset from the parent's client origin is negative, truncated.
  TBaseForm wide(nullptr, &parent, true);
  // Already at the parent's density, so showing leaves the width at 805, five pixels more than the
  // parent's.
  wide.SetPixelsPerInch(120);
  wide.SetBounds(0, 0, 805, 600);
  wide.Show();
  // (800 - 805) / 2 is -2.5, truncated to -2; rounding down would give 97 instead of 98.
  EXPECT_EQ(wide.Left(), 100 - 2);
}

TEST_F(BaseFormTest, DpiChangesCountOnlyAfterTheFirstActivationAndOnlyWhenTheyDiffer) {
  OneMonitor(96);
  TBaseForm form(nullptr);
  // The message carries the horizontal density in the low word and the vertical one in the high
  // word. Sent before the first Show, it must change nothing.
  form.Perform(WM_DPICHANGED, 144 | (144 << 16), 0);
  EXPECT_EQ(form.PixelsPerInch(), 96);
  EXPECT_EQ(form.Width(), 401);
  form.Show();
  H->ChangeDpi(form, 96);
  EXPECT_EQ(form.Width(), 401);
  H->ChangeDpi(form, 144);
  EXPECT_EQ(form.PixelsPerInch(), 144);
  EXPECT_EQ(form.Width(), 602);
  H->ChangeDpi(form, 96);
  // 602 * 96 / 144 is 401.33, which rounds to 401, so the round trip restores the width.
  EXPECT_EQ(form.Width(), 401);
}

TEST_F(BaseFormTest, MonitorPixelsPerInchAreAtLeast96AndUnknownOnesRead96) {
  H->SetMonitors({THeadlessBackend::MakeMonitor(1, Rect(0, 0, 800, 600), true, 72),
                  THeadlessBackend::MakeMonitor(2, Rect(800, 0, 1600, 600), false, -1),
                  THeadlessBackend::MakeMonitor(3, Rect(1600, 0, 2400, 600), false, 168)});
  EXPECT_EQ(GetMonitorPPI(1), 96);
  // The minimum of 96 lifts 72 but not -1, and an unknown handle such as 99 gives the same -1.
  EXPECT_EQ(GetMonitorPPI(2), -1);
  EXPECT_EQ(GetMonitorPPI(3), 168);
  EXPECT_EQ(GetMonitorPPI(99), -1);
  // Unlike GetMonitorPPI, this lookup replaces -1 with 96, so its result can be used for scaling.
  EXPECT_EQ(GetMonitorHandlePPI(2), 96);
  TBaseForm form(nullptr);
  form.SetBounds(900, 10, 100, 100);
  EXPECT_EQ(GetFormMonitorPPI(&form), 96);
  form.SetBounds(1700, 10, 100, 100);
  EXPECT_EQ(GetFormMonitorPPI(&form), 168);
}

TEST_F(BaseFormTest, AWheelTurnFocusesTheControlUnderTheMouse) {
  OneMonitor(96);
  TBaseForm form(nullptr);
  auto* a = new TButton(&form);
  a->SetParent(&form);
  a->SetBounds(0, 0, 50, 20);
  auto* b = new TButton(&form);
  b->SetParent(&form);
  b->SetBounds(100, 0, 50, 20);
  form.Show();
  // Showing focuses the first button, so the later move to b must come from the wheel.
  EXPECT_EQ(form.ActiveControl(), a);
  H->Wheel(form, 110, 10, 120);
  EXPECT_EQ(form.ActiveControl(), b);
  // A click on the form itself does the same.
  H->MouseMove(form, 10, 10);
  form.FormClick(&form);
  EXPECT_EQ(form.ActiveControl(), a);
  // Without a cursor position no control can be found under the mouse, so the focus stays where it
  // was.
  H->SetCursorKnown(false);
  EXPECT_NO_THROW(form.MouseWheelFocus());
  EXPECT_EQ(form.ActiveControl(), a);
}

TEST_F(BaseFormTest, FormsAndMonitorsAreFoundUpTheirChains) {
  TBaseForm outer(nullptr);
  auto* panel = new TPanel(&outer);
  panel->SetParent(&outer);
  // Owned by the panel, not the form, so the owner search has to climb two steps.
  auto* button = new TButton(panel);
  button->SetParent(panel);
  EXPECT_EQ(FindParentBaseForm(button), &outer);
  EXPECT_EQ(FindParentBaseForm(&outer), nullptr);  // the control itself is not considered
  EXPECT_EQ(FindParentForm(&outer), &outer);
  EXPECT_EQ(FindParentForm(button), &outer);
  EXPECT_EQ(FindOwnerForm(button), &outer);
  TForm plain(nullptr);
  auto* lone = new TButton(&plain);
  lone->SetParent(&plain);
  // The parent here is a TForm but not a TBaseForm, so the search runs out.
  EXPECT_EQ(FindParentBaseForm(lone), nullptr);
  TButton orphan(nullptr);
  EXPECT_EQ(FindParentForm(&orphan), nullptr);
  EXPECT_EQ(FindOwnerForm(&orphan), nullptr);

  H->SetMonitors({THeadlessBackend::MakeMonitor(5, Rect(0, 0, 10, 10), false, 96),
                  THeadlessBackend::MakeMonitor(6, Rect(10, 0, 20, 10), true, 96)});
  // The primary flag decides, not the order in the list; with no flag set, as below, the first
  // monitor is taken.
  EXPECT_EQ(FindPrimaryMonitor()->Handle(), 6u);
  H->SetMonitors({THeadlessBackend::MakeMonitor(5, Rect(0, 0, 10, 10), false, 96),
                  THeadlessBackend::MakeMonitor(6, Rect(10, 0, 20, 10), false, 96)});
  EXPECT_EQ(FindPrimaryMonitor()->Handle(), 5u);
  H->SetMonitors({});
  ASSERT_NE(FindPrimaryMonitor(), nullptr);  // a system reporting no monitor still gives one
  EXPECT_EQ(FindPrimaryMonitor()->PixelsPerInch(), 96);
}

}  // namespace
