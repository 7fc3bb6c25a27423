/*
 * Works a colour button on a headless form the way a user would, then checks the colour it
 * reports. A click on the button opens its swatch window, and a script queued beforehand presses
 * one entry while that window is open. Results come back through the selected colour and the
 * change event. The last test checks the parsing of colour text by itself.
 */
#include "platform/ui/OfficeColorButton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ui/HeadlessBackend.h"

namespace {

class OfficeColorButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    H = &InstallHeadlessBackend();
    form.SetBounds(100, 100, 300, 200);
    button = new TJvOfficeColorButton(&form);
    button->SetParent(&form);
    button->SetBounds(14, 131, 96, 23);
    button->SetDefaultColor(5063997);
    form.FinishLoading();
    form.Show();
  }
  // Opens the drop-down and clicks the entry in it (nothing: a press outside it).
  void Choose(int Entry) {
    // The script must be queued before the click: the swatch window exists only while ClickControl
    // runs and is gone when it returns.
    H->PushModalScript([this, Entry](TForm& F) {
      auto& w = dynamic_cast<TColorSwatchWindow&>(F);
      EXPECT_EQ(button->SwatchWindow(), &w);
      const TRect r = w.EntryRect(Entry);
      if (Entry == TColorSwatchWindow::seNone) {
        // Negative coordinates lie left of and above the window, so this press hits no entry.
        H->Click(w, -20, -20);
      } else {
        H->Click(w, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
      }
    });
    H->ClickControl(*button);
    EXPECT_EQ(button->SwatchWindow(), nullptr);
  }

  THeadlessBackend* H = nullptr;
  TForm form{nullptr};
  TJvOfficeColorButton* button = nullptr;
};

TEST_F(OfficeColorButtonTest, EntriesChooseAColourAndDefaultGivesTheDefaultColourNeverASentinel) {
  int changes = 0;
  button->OnColorChange = [&](TObject*) { ++changes; };
  // A sentinel, as a design-time description sets it, reads as the default colour.
  button->SetSelectedColor(clDefault);
  EXPECT_EQ(button->SelectedColor(), 5063997);
  Choose(13);
  // TColor keeps blue in its high byte, so 16711680 is 0xFF0000, the same as RGB(0, 0, 255).
  EXPECT_EQ(button->SelectedColor(), 16711680);  // Blue
  EXPECT_EQ(button->StandardCaption(13), "Blue");
  Choose(TColorSwatchWindow::seNone);
  EXPECT_EQ(button->SelectedColor(), 16711680);
  Choose(TColorSwatchWindow::seDefault);
  EXPECT_EQ(button->SelectedColor(), 5063997);
  // Entry 13 and the default entry count; the press outside and the earlier SetSelectedColor add
  // nothing.
  EXPECT_EQ(changes, 2);
  button->SetSelectedColor(clNone);
  EXPECT_EQ(button->SelectedColor(), 5063997);
}

TEST_F(OfficeColorButtonTest, OtherColorsHandsOverToTheOwnersDialog) {
  int asked = 0;
  button->OnShowOwnerColorDialog = [&](TObject* Sender) {
    EXPECT_EQ(Sender, button);
    EXPECT_EQ(button->SwatchWindow(), nullptr);  // the swatch window is gone first
    ++asked;
    button->SetSelectedColor(RGB(1, 2, 3));
  };
  Choose(TColorSwatchWindow::seOther);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(button->SelectedColor(), RGB(1, 2, 3));
}

TEST(StringToColor, NumbersAndConstantNames) {
  TColor c = 0;
  EXPECT_TRUE(StringToColor("5063997", c));
  EXPECT_EQ(c, 5063997);
  EXPECT_TRUE(StringToColor("clCream", c));
  EXPECT_EQ(c, clCream);
  // 16777216 is 0x1000000, one more than three colour bytes can hold.
  for (const char* bad : {"", "-1", "16777216", "12a", "clNoSuch"}) EXPECT_FALSE(StringToColor(bad, c)) << bad;
}

}  // namespace
