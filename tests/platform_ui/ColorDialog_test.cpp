/*
 * Tests the colour conversions by themselves and then the colour dialog through scripted use. A
 * script is pushed first; Execute opens the dialog and has the backend run that script, which
 * clicks, types and checks inside the open form; the test then looks at the answer and the
 * dialog's colour. The fixture starts each dialog test with RGB(10, 20, 30), or #0A141E, and runs
 * it at two pixel densities. The texts and the colour field must show the same colour throughout.
 */
#include "platform/ui/ColorDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/Clipboard.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessBackend.h"
#include "tests/support/ScratchFolder.h"

namespace {

TEST(ColorArithmetic, HsvAndHexRoundTrip) {
  // H is in degrees, S and V run from 0 to 1. For #3D454D the channels are 61, 69, 77: V is 77 /
  // 255, S is (77 - 61) / 77 = 16 / 77, and with blue largest H is 240 + 60 * (61 - 69) / 16 =
  // 210.
  struct Case { TColor C; double H, S, V; const char* Hex; };
  for (const Case c : {Case{RGB(255, 0, 0), 0, 1, 1, "#FF0000"}, Case{RGB(0, 255, 0), 120, 1, 1, "#00FF00"},
                       Case{RGB(0, 0, 255), 240, 1, 1, "#0000FF"}, Case{RGB(128, 128, 128), 0, 0, 128 / 255.0, "#808080"},
                       Case{RGB(0x3D, 0x45, 0x4D), 210, 16 / 77.0, 77 / 255.0, "#3D454D"}}) {
    double h = 0, s = 0, v = 0;
    ColorToHSV(c.C, h, s, v);
    EXPECT_NEAR(h, c.H, 1e-9) << c.Hex;
    EXPECT_NEAR(s, c.S, 1e-9) << c.Hex;
    EXPECT_NEAR(v, c.V, 1e-9) << c.Hex;
    EXPECT_EQ(HSVToColor(h, s, v), c.C) << c.Hex;
    EXPECT_EQ(ColorToHex(c.C), c.Hex);
    // Starts at a value that none of the cases has, so a success that writes nothing would show.
    TColor back = 1;
    EXPECT_TRUE(HexToColor(c.Hex, back));
    EXPECT_EQ(back, c.C);
  }
  TColor c = 7;
  // Empty, too short, too long, and two with six characters of which one is no hex digit; the
  // minus sign would get past a parser for signed numbers. The 7 must survive all of them.
  for (const char* bad : {"", "#12345", "#1234567", "12345G", "#-12345"}) EXPECT_FALSE(HexToColor(bad, c)) << bad;
  EXPECT_EQ(c, 7);
}

class ColorDialogTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    H = &InstallHeadlessBackend();
    owner.SetPixelsPerInch(GetParam());
    owner.SetBounds(400, 300, 354, 282);
    owner.FinishLoading();
    owner.Show();
    dialog.SetColor(RGB(10, 20, 30));
  }
  // Name has to be that of a TEdit on the form: the result of the cast is dereferenced without a
  // check.
  static TEdit& EditOf(TForm& F, const char* Name) { return *dynamic_cast<TEdit*>(F.FindComponent(Name)); }
  void TypeInto(TForm& F, const char* Name, const std::string& Text) {
    TEdit& e = EditOf(F, Name);
    // The click gives the edit the focus that TypeText relies on, and the selection makes the new
    // text replace the old one.
    H->ClickControl(e);
    e.SelectAll();
    H->TypeText(F, Text);
  }
  // Opens the dialog, lets the pushed script answer it, and tells whether it was confirmed.
  bool Execute() {
    // Stays false if the callback never reports. It is read after AnswerModalForms, because the
    // script that presses a button runs there and not in dialog.Execute.
    bool confirmed = false;
    dialog.Execute(&owner, [&](bool Confirmed) { confirmed = Confirmed; });
    H->AnswerModalForms();
    return confirmed;
  }

  THeadlessBackend* H = nullptr;
  TForm owner{nullptr};
  TColorDialog dialog{nullptr};
};

TEST_P(ColorDialogTest, TheHexAndRgbTextsAndTheFieldAgreeAndOkTakesTheColour) {
  H->PushModalScript([&](TForm& F) {
    EXPECT_EQ(EditOf(F, "txtHex").Text(), "#0A141E");
    EXPECT_EQ(EditOf(F, "txtGreen").Text(), "20");
    TypeInto(F, "txtHex", "#12345");
    EXPECT_EQ(EditOf(F, "txtRed").Text(), "10");  // not a colour yet
    // Typed without selecting, so it completes the five digits to #123456, which is 18, 52, 86 in
    // decimal. Until then the number fields kept the old colour.
    H->TypeText(F, "6");
    EXPECT_EQ(EditOf(F, "txtRed").Text(), "18");
    EXPECT_EQ(EditOf(F, "txtBlue").Text(), "86");
    TypeInto(F, "txtBlue", "255");
    EXPECT_EQ(EditOf(F, "txtHex").Text(), "#1234FF");
    TypeInto(F, "txtGreen", "256");  // out of range: the colour stays
    EXPECT_EQ(EditOf(F, "txtHex").Text(), "#1234FF");
    // 52 is 0x34, the green already in force, so the text becomes valid again while the colour
    // stays #1234FF.
    TypeInto(F, "txtGreen", "52");
    H->ClickControl(*dynamic_cast<TControl*>(F.FindComponent("btnOK")));
  });
  ASSERT_TRUE(Execute());
  EXPECT_EQ(dialog.Color(), RGB(0x12, 52, 0xFF));
  EXPECT_EQ(dialog.DialogForm(), nullptr);
}

// Each text takes only what the colour uses, typed or pasted, and shows the colour again when it
// is left unfinished.
TEST_P(ColorDialogTest, TheTextsTakeOnlyWhatTheColourUses) {
  struct Case {
    const char* field;
    std::vector<std::string> keys;  // after selecting the whole text, one character at a time
    const char* shown;
    const char* hex;
  };
  // The rows run in order in one dialog, and each starts from the colour left by the row before.
  // The first leaves red at 99, or 63 in hex, with green 14 and blue 1E untouched. In the fourth
  // the G is refused, the 6 completes the colour and the 7 no longer fits.
  const Case cases[] = {
      {"txtRed", {"9", "9", "9"}, "99", "#63141E"},       // 999 is no red
      {"txtGreen", {"z", "z"}, "20", "#63141E"},          // nor are letters a number
      {"txtBlue", {"3", "x", "0"}, "30", "#63141E"},
      {"txtHex", {"#", "1", "2", "3", "4", "5", "G", "6", "7"}, "#123456", "#123456"},
      {"txtBlue", {"\x16"}, "86", "#123456"},             // Ctrl+V of "12z"
      {"txtHex", {"\x16"}, "#123456", "#123456"},
  };
  // Set before the dialog opens, for the two paste rows. The paste is refused as a whole, not
  // trimmed to "12", so the selected text stays.
  Clipboard().SetAsText("12z");
  H->PushModalScript([&](TForm& F) {
    for (const Case& c : cases) {
      TEdit& e = EditOf(F, c.field);
      H->ClickControl(e);
      e.SelectAll();
      for (const std::string& k : c.keys) H->TypeText(F, k);
      EXPECT_EQ(e.Text(), c.shown) << c.field;
      EXPECT_EQ(EditOf(F, "txtHex").Text(), c.hex) << c.field;
    }
    // An emptied number, left, shows the colour's again.
    TEdit& red = EditOf(F, "txtRed");
    H->ClickControl(red);
    red.SelectAll();
    // Backspace removes the selection. The field may be empty while it has the focus; the click on
    // another field makes it show the colour's red again, 0x12 = 18.
    H->TypeText(F, "\b");
    EXPECT_EQ(red.Text(), "");
    H->ClickControl(EditOf(F, "txtGreen"));
    EXPECT_EQ(red.Text(), "18");
    H->ClickControl(*dynamic_cast<TControl*>(F.FindComponent("btnOK")));
  });
  ASSERT_TRUE(Execute());
  EXPECT_EQ(dialog.Color(), RGB(0x12, 0x34, 0x56));
}

TEST_P(ColorDialogTest, TheFieldPicksSaturationAcrossAndValueDownAndCancelKeepsTheColour) {
  H->PushModalScript([&](TForm& F) {
    auto& field = *dynamic_cast<TColorField*>(F.FindComponent("fldColor"));
    const TRect sq = field.SquareRect();
    // Clicks are given in the form's client coordinates, but SquareRect and HueRect are relative
    // to the field, so its origin has to be added.
    const TPoint origin = F.ScreenToClient(field.ClientOrigin());
    // The top-right corner: full saturation and value of the strip's hue (red at its top).
    H->Click(F, origin.X + field.HueRect().Left + 2, origin.Y);
    // Right lies just outside the square, hence the minus one. The hue was picked first because
    // the starting colour has a blue hue, and this corner would give that instead of red.
    H->Click(F, origin.X + sq.Right - 1, origin.Y);
    EXPECT_EQ(EditOf(F, "txtHex").Text(), "#FF0000");
    // The bottom edge is black whatever the hue.
    H->Click(F, origin.X + sq.Left + sq.Width() / 2, origin.Y + sq.Bottom - 1);
    EXPECT_EQ(EditOf(F, "txtHex").Text(), "#000000");
    H->ClickControl(*dynamic_cast<TControl*>(F.FindComponent("btnCancel")));
  });
  EXPECT_FALSE(Execute());
  EXPECT_EQ(dialog.Color(), RGB(10, 20, 30));
}

TEST_P(ColorDialogTest, ItIsCentredOnItsOwnerScaledToItAndMovableFromOnShow) {
  TRect shown;
  dialog.OnShow = [&](TObject*) {
    TForm* f = dialog.DialogForm();
    // Recorded before the move, since the dialog is already centred when OnShow runs. The script
    // comes later and must find it at 5, 6, which shows that nothing centres it again.
    shown = f->BoundsRect();
    f->SetBounds(5, 6, f->Width(), f->Height());
  };
  H->PushModalScript([&](TForm& F) {
    EXPECT_EQ(F.Left(), 5);
    EXPECT_EQ(F.Top(), 6);
    // 384 is the width at 96 pixels per inch; at 144 it becomes 576.
    EXPECT_EQ(F.Width(), MulDiv(384, GetParam(), 96));
    EXPECT_TRUE(F.SaveToPngFile((ScratchFolder() / ("color_dialog_" + std::to_string(GetParam()) + ".png")).string()));
  });
  Execute();
  EXPECT_EQ(shown.Left, owner.Left() + (owner.Width() - shown.Width()) / 2);
  EXPECT_EQ(shown.Top, owner.Top() + (owner.Height() - shown.Height()) / 2);
}

// The parameter is the owner's pixels per inch, so each TEST_P above runs once at 96 and once at
// 144.
INSTANTIATE_TEST_SUITE_P(PixelsPerInch, ColorDialogTest, ::testing::Values(96, 144));

}  // namespace
