/*
 * Checks the message box by showing it on a headless backend and looking at it from inside a
 * queued script. Show queues the script, opens the box, lets the script inspect it and press a
 * button, and returns the answer the callback received. Layout cases skip the showing and call
 * SetProps on a box of their own, which is enough to choose the buttons and compute the sizes. The
 * sizes are written for 96 pixels per inch and scaled with MulDiv for other densities.
 */
#include "editor/bkMsgBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/bkCommonDraw.h"
#include "core/bkUserInterface.h"
#include "editor/bkEditorServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Styles.h"
#include "tests/support/SkinFixture.h"

namespace {

class MsgBoxTest : public SkinTest {
 protected:
  // The title has to be known before a box is laid out, because a box with an empty caption shows
  // it instead.
  void SetUp() override {
    SkinTest::SetUp();
    Application().SetTitle("Dicewalk");
  }

  // Runs Inspect on the box while it is shown, then presses the named button (or closes the window).
  int Show(TForm* Parent, const std::string& Text, const std::string& Caption, int Flags,
           const std::function<void(TfrmMsgBox&)>& Inspect, const std::string& Press) {
    // The script runs inside AnswerModalForms, while Show's arguments are still alive, so
    // capturing them by reference is sound.
    H->PushModalScript([&, this](TForm& F) {
      auto& box = dynamic_cast<TfrmMsgBox&>(F);
      // Inspect may itself close the box, for instance by pressing Enter. The reference is taken
      // beforehand so that the box can be tested afterwards without touching a form that is gone.
      const TComponentRef<TForm> open(&box);
      if (Inspect) Inspect(box);
      if (!open || !open->Visible()) return;  // the box has closed (and gone) already
      if (Press.empty()) H->CloseWindow(box);
      else H->ClickControl(*dynamic_cast<TControl*>(box.FindComponent(Press)));
    });
    // No button answers -1, so a box that was never answered fails the comparison in the case.
    int answer = -1;
    ShowMsgBox(Parent, Text, Caption, Flags, [&](int Answer) { answer = Answer; });
    H->AnswerModalForms();
    return answer;
  }

  // Gives the names of the visible buttons from left to right. Sorting by Left makes the result
  // follow the layout on screen, not the order in which the buttons are listed here.
  static std::vector<std::string> Row(TfrmMsgBox& Box) {
    std::vector<std::pair<int, std::string>> shown;
    for (TbkButton* b : {Box.btnYes, Box.btnNo, Box.btnCancel, Box.btnOK, Box.btnRetry})
      if (b->Visible()) shown.emplace_back(b->Left(), b->Name());
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> names;
    for (auto& s : shown) names.push_back(s.second);
    return names;
  }
};

TEST_F(MsgBoxTest, AYesNoQuestionStartsOnNoAndAnswersTheButtonPressed) {
  std::vector<std::string> row;
  std::string focus;
  EXPECT_EQ(Show(nullptr, "Delete the preset?", "Delete Preset", 36,
                 [&](TfrmMsgBox& B) {
                   row = Row(B);
                   focus = B.ActiveControl() ? B.ActiveControl()->Name() : "";
                   // The left margin is Yes's Left and the right one is the width less No's right
                   // edge. Setting them equal gives this sum: in a box 242 wide, 30 + 126 + 86 =
                   // 242.
                   EXPECT_EQ(B.btnYes->Left() + B.btnNo->Left() + B.btnNo->Width(), B.Width());  // centred
                 },
                 "btnNo"),
            IDNO);
  // The script has filled row and focus by now, since Show returns only after the box was
  // answered.
  EXPECT_EQ(row, (std::vector<std::string>{"btnYes", "btnNo"}));
  EXPECT_EQ(focus, "btnNo");
  EXPECT_EQ(Show(nullptr, "Delete?", "Delete Preset", 36, nullptr, "btnYes"), IDYES);
  EXPECT_EQ(Show(nullptr, "Error loading preset.", "Load Preset", 16, [&](TfrmMsgBox& B) { row = Row(B); }, "btnOK"),
            IDOK);
  EXPECT_EQ(row, (std::vector<std::string>{"btnOK"}));
  EXPECT_EQ(H->ModalLog().back().ClassName, "TfrmMsgBox");
}

// The low bits choose the row and the icon bits leave it alone: 64 | 4 gives the same buttons as
// 4, and 48 the same as 0. The values 2 and 6 have no row of their own here: 2 shows OK alone and
// 6 shows Yes and No.
TEST_F(MsgBoxTest, TheFlagsChooseTheButtonRow) {
  struct TCase {
    int Flags;
    std::vector<std::string> Row;
  } cases[] = {
      {0, {"btnOK"}},
      {1, {"btnOK", "btnCancel"}},
      {2, {"btnOK"}},
      {3, {"btnYes", "btnNo", "btnCancel"}},
      {4, {"btnYes", "btnNo"}},
      {5, {"btnRetry", "btnCancel"}},
      {6, {"btnYes", "btnNo"}},
      {64 | 4, {"btnYes", "btnNo"}},
      {48, {"btnOK"}},
  };
  for (const auto& c : cases) {
    // The box is never shown: SetProps alone decides which buttons are visible.
    TfrmMsgBox box(nullptr);
    box.SetProps("Caption", "Text", c.Flags);
    EXPECT_EQ(Row(box), c.Row) << c.Flags;
  }
}

TEST_F(MsgBoxTest, ClosingTheBoxThroughTheWindowSystemNeverConfirms) {
  // Closing answers Cancel where the row has it, otherwise No, and OK only where it is the sole
  // button.
  struct TCase {
    int Flags;
    int Answer;
  } cases[] = {{36, IDNO}, {4, IDNO}, {3, IDCANCEL}, {1, IDCANCEL}, {5, IDCANCEL}, {0, IDOK}, {16, IDOK}};
  for (const auto& c : cases) EXPECT_EQ(Show(nullptr, "Text", "Caption", c.Flags, nullptr, ""), c.Answer) << c.Flags;
}

TEST_F(MsgBoxTest, KeysMoveTheFocusAndEnterPressesTheFocusedButton) {
  EXPECT_EQ(Show(nullptr, "Text", "Caption", 3,
                 [&](TfrmMsgBox& B) {
                   EXPECT_EQ(B.ActiveControl(), B.btnCancel);
                   // Retry comes next in the tab order but is hidden in this row, so the focus
                   // skips it and lands on No.
                   H->PressKey(B, VK_TAB);  // tab order: Cancel, Retry, No, Yes, OK
                   EXPECT_EQ(B.ActiveControl(), B.btnNo);
                   H->PressKey(B, VK_RETURN);
                 },
                 "btnOK"),  // not reached: the box has closed
            IDNO);
}

TEST_F(MsgBoxTest, TheBoxIsAtLeastAsWideAsItsRowAndGrowsForCaptionAndText) {
  TfrmMsgBox small(nullptr);
  small.SetProps("Hi", "Ok", 4);
  // Two buttons of 86 with a gap of 10 make 182. With 30 on each side the box is 242 wide, and the
  // second button starts at 126.
  const int row = 2 * 86 + 10;
  EXPECT_EQ(small.Width(), row + 60);
  EXPECT_EQ(small.btnYes->Left(), 30);
  EXPECT_EQ(small.btnNo->Left(), 30 + 86 + 10);

  TfrmMsgBox wideCaption(nullptr);
  const std::string caption = "A rather long caption for such a short message";
  wideCaption.SetProps(caption, "Ok", 0);
  // The caption is measured with three blanks on each side, so the width has to include them. The
  // remaining 16 are the margins of the strip, 8 on each side.
  EXPECT_EQ(wideCaption.Width(), MeasureTextWidth(wideCaption.lblCaption->Font(), "   " + caption + "   ") + 16);

  TfrmMsgBox longText(nullptr);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
  longText.SetProps("Caption", text, 0);
  // The text wraps at 398, and the label is then made 2 wider than the widest line that came out.
  const TRect measured = MeasureTextRect(longText.lblMsg->Font(), text, 398);
  // Guards the case itself: the text must really wrap to more than two lines, or the sums below
  // would prove little.
  EXPECT_GT(measured.Height(), 2 * MeasureTextHeight(longText.lblMsg->Font(), "jt"));
  EXPECT_EQ(longText.lblMsg->Width(), measured.Width() + 2);
  EXPECT_EQ(longText.Width(), 2 * 20 + longText.lblMsg->Width());
  // The text starts at 64 and the buttons follow 40 below its end. Under the button's height of 28
  // remain 18 to the bottom edge.
  EXPECT_EQ(longText.btnOK->Top(), 64 + measured.Height() + 40);
  EXPECT_EQ(longText.Height(), longText.btnOK->Top() + 28 + 18);
}

TEST_F(MsgBoxTest, AnEmptyCaptionShowsTheApplicationsTitle) {
  std::string shown;
  Show(nullptr, "Text", "", 0, [&](TfrmMsgBox& B) { shown = B.lblCaption->Caption(); }, "btnOK");
  EXPECT_EQ(shown, "Dicewalk");
}

TEST_F(MsgBoxTest, TheBoxTakesItsParentsDensityAndCentresOnIt) {
  // Laid out without a parent, this box supplies the sizes that the shown one must have times 1.5.
  TfrmMsgBox at96(nullptr);
  at96.SetProps("Caption", "Some message text", 36);
  TForm parent(nullptr);
  parent.SetPixelsPerInch(144);
  parent.SetBounds(200, 100, 900, 700);
  parent.Show();
  Show(&parent, "Some message text", "Caption", 36,
       [&](TfrmMsgBox& B) {
         EXPECT_EQ(B.PixelsPerInch(), 144);
         EXPECT_EQ(B.Width(), MulDiv(at96.Width(), 144, 96));
         EXPECT_EQ(B.Height(), MulDiv(at96.Height(), 144, 96));
         // 86 and 28 at 96 pixels per inch become 129 and 42 at 144.
         EXPECT_EQ(B.btnNo->Width(), 129);
         EXPECT_EQ(B.btnNo->Height(), 42);
         EXPECT_EQ(B.btnNo->Font().Height(), -20);
         EXPECT_EQ(B.lblCaption->Height(), 42);
         EXPECT_EQ(B.lblCaption->Font().Height(), -24);
         EXPECT_EQ(B.lblCaption->Left(), 4 + 12);  // inside the 4-pixel frame, the margin of 8 scaled to 12
         // Half of the width left over goes to each side, counted from the parent's own corner and
         // not from the screen's.
         EXPECT_EQ(B.Left(), 200 + (900 - B.Width()) / 2);
         EXPECT_EQ(B.Top(), 100 + (700 - B.Height()) / 2);
         EXPECT_EQ(B.PopupParent(), &parent);
       },
       "btnYes");
}

// The fonts round to whole pixels at each density, so the box is laid out in the fonts it shows:
// the text wrapped at the label's width takes no more lines than the box was laid out for.
TEST_F(MsgBoxTest, TheTextFitsItsLinesAtEveryDensity) {
  const char* texts[] = {
      "The preset \"Bass & Lead\" could not be read.\r\n\r\nDo you want to try again?",
      "Error loading preset.\r\n\r\n\"The file is not a preset of this plug-in.\"",
      "Overwrite the preset \"Init\"?",
  };
  for (const int ppi : {96, 120, 144, 168, 192}) {
    TForm parent(nullptr);
    parent.SetPixelsPerInch(ppi);
    parent.SetBounds(0, 0, 1200, 900);
    parent.Show();
    for (const char* text : texts) {
      SCOPED_TRACE(std::to_string(ppi) + " " + text);
      Show(&parent, text, "Load Preset", 36,
           [&](TfrmMsgBox& B) {
             ASSERT_EQ(B.PixelsPerInch(), ppi);
             // The height given to the text is recovered from the buttons: their distance from the
             // label's top less the gap of 40, which is 60 at 144 pixels per inch.
             const int laidOut = B.btnYes->Top() - B.lblMsg->Top() - MulDiv(40, ppi, 96);
             // Measured again at the label's final width, the text must come to the same height.
             // One more line from a rounded font would show here.
             EXPECT_EQ(MeasureTextRect(B.lblMsg->Font(), text, B.lblMsg->Width()).Height(), laidOut);
             EXPECT_GE(B.lblMsg->Height(), laidOut);
             EXPECT_LE(B.lblMsg->Left() + B.lblMsg->Width(), B.Width());
           },
           "btnNo");
    }
  }
}

TEST_F(MsgBoxTest, TheCaptionDragsTheBoxOnlyWhileTheLeftButtonIsHeld) {
  Show(nullptr, "Text", "Caption", 0,
       [&](TfrmMsgBox& B) {
         const TRect start = B.BoundsRect();
         const TPoint c = THeadlessBackend::CenterOf(*B.lblCaption);
         // The screen point is fixed before anything moves. Client coordinates travel with the
         // box, so they could not describe how far the mouse went.
         const TPoint screen = B.ClientToScreen(c);
         H->MouseMove(B, c.X, c.Y);
         H->MouseMoveScreen(Point(screen.X + 30, screen.Y + 20));
         EXPECT_EQ(B.BoundsRect(), start);  // hovering moves nothing
         H->MouseMove(B, c.X, c.Y);
         H->MouseDown(B, mbLeft, c.X, c.Y);
         H->MouseMove(B, c.X, c.Y);  // held: the move by the caption starts here
         H->MouseMoveScreen(Point(screen.X + 30, screen.Y + 20));
         EXPECT_EQ(B.Left(), start.Left + 30);
         EXPECT_EQ(B.Top(), start.Top + 20);
         // The box followed the mouse by the same 30 and 20, so the pointer is over the same
         // client point as before.
         H->MouseUp(B, mbLeft, c.X, c.Y);
         // After the release even a long move must leave the box where the drag put it.
         H->MouseMoveScreen(Point(screen.X + 300, screen.Y + 200));
         EXPECT_EQ(B.Left(), start.Left + 30);
       },
       "btnOK");
}

TEST_F(MsgBoxTest, TheCoresMessagesGoThroughTheBox) {
  InstallEditorServices();
  Application().ProcessMessages();  // this thread pumps: it is the user-interface thread
  // This click is only queued. It reaches the box in AnswerModalForms, after ShowMessage has
  // already returned No to its caller.
  H->PushModalClick("btnYes");
  // Nothing of the core waits for the user: the box shows and the call answers its safe answer.
  EXPECT_EQ(UserInterface().ShowMessage(nullptr, "Overwrite", "Overwrite the preset?", 36), IDNO);
  // The log gets its entry once the box is answered, so it is still empty while the box waits.
  EXPECT_TRUE(H->ModalLog().empty());
  H->AnswerModalForms();
  ASSERT_EQ(H->ModalLog().size(), 1u);
  EXPECT_EQ(H->ModalLog().back().ClassName, "TfrmMsgBox");
  // The user's Yes is recorded for the form, though the core went on with No.
  EXPECT_EQ(H->ModalLog().back().Result, mrYes);
  UserInterface().ApplyStyle("Luna");
  EXPECT_EQ(UserInterface().ActiveStyleName(), "Luna");
  EXPECT_THROW(UserInterface().ApplyStyle("Nothing"), EStyleNotFound);
  EXPECT_EQ(UserInterface().PrimaryMonitorPixelsPerInch(), 96);
}

// Pictures of every button row under every skin, kept in the build tree for a look.
TEST_F(MsgBoxTest, EveryRowUnderEverySkinShowsTheSkinsBackgroundFrameAndCaptionStrip) {
  std::filesystem::path dir;
  // A fatal failure inside a helper leaves only the helper. Without this wrapper the case would go
  // on with an empty folder path.
  ASSERT_NO_FATAL_FAILURE(MakePictureFolder("msgbox", dir));
  const struct {
    int Flags;
    const char* Name;
  } rows[] = {{0, "ok"}, {1, "okcancel"}, {3, "yesnocancel"}, {36, "yesno"}, {5, "retrycancel"}};
  for (const int ppi : {96, 144})
  for (const char* skin : SkinNames) {
    TStyleManager::SetStyle(skin);
    TForm parent(nullptr);
    ShowParentAt(parent, ppi);
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(skin) + " " + row.Name + " " + std::to_string(ppi));
      const std::string file = (dir / (std::string(skin) + "_" + row.Name + "_" + std::to_string(ppi) + ".png")).string();
      Show(&parent, "The preset \"Bass & Lead\" could not be read.\r\n\r\nDo you want to try again?", "Load Preset",
           row.Flags,
           [&](TfrmMsgBox& B) {
             ExpectTextFits(*B.lblCaption, B.lblCaption->Caption());
             for (TbkButton* b : {B.btnYes, B.btnNo, B.btnCancel, B.btnOK, B.btnRetry})
               if (b->Visible()) ExpectTextFits(*b, b->Caption());
             ASSERT_TRUE(B.SaveToPngFile(file));
             TBitmap picture;
             B.PaintToBitmap(picture);
             const int w = B.Width(), h = B.Height();
             // A colour may be a symbolic one that the style resolves, so it is turned into plain
             // RGB before being compared with a pixel.
             const TColor frame = ColorToRGB(B.panMain->BorderColorDark());
             // Positions within the box scale with the density. The frame does not: it stays 4
             // pixels wide, which is why 0 and 3 are used unscaled above and below.
             auto S = [ppi](int X) { return MulDiv(X, ppi, 96); };
             EXPECT_EQ(picture.Pixel(0, h / 2), frame);
             EXPECT_EQ(picture.Pixel(3, h / 2), frame);
             EXPECT_EQ(picture.Pixel(w - 1, h / 2), frame);
             EXPECT_EQ(picture.Pixel(w / 2, h - 1), frame);
             // At 8, or 12 at 144 pixels per inch, the point lies past the frame and before the
             // strip, which starts at 12 or 16.
             EXPECT_EQ(picture.Pixel(S(8), h / 2), ColorToRGB(B.panMain->Color()));
             EXPECT_EQ(picture.Pixel(S(8), h - S(8)), ColorToRGB(B.panMain->Color()));
             EXPECT_EQ(picture.Pixel(S(14), S(14)), ColorToRGB(B.lblCaption->Color()));
             EXPECT_EQ(picture.Pixel(w - S(14), S(38)), ColorToRGB(B.lblCaption->Color()));
             EXPECT_NE(picture.Pixel(S(14), S(14)), picture.Pixel(S(8), h / 2));  // the strip stands out
           },
           "");
    }
  }
  // The checks above run inside scripts and would pass silently if no box were shown. A picture on
  // disk proves that they ran.
  EXPECT_TRUE(std::filesystem::exists(dir / "Vudaro_yesno_144.png"));
}

}  // namespace
