/*
 * Checks how a panel and the labels, caption strip, button and static text on it come by their
 * colours, frames and font heights once their form has loaded. Every test builds a TDescribed of
 * its own, then reads properties back, clicks the form or paints it into a bitmap and samples
 * single pixels. Skin colours are taken at load, so a style must be active before the form is
 * constructed. What the constructor assigns is a design value: load may replace a colour, and
 * scaling starts from the font heights given there.
 */
#include "controls/bkPanel.h"

#include <gtest/gtest.h>

#include "controls/bkButton.h"
#include "controls/bkCommonDraw.h"
#include "controls/bkLabel.h"
#include "controls/bkStaticText.h"
#include "controls/bkWindowCaption.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Styles.h"
#include "tests/support/SkinFixture.h"

namespace {

// A form described in its constructor, as the dialogs are: its components load at FinishLoading.
struct TDescribed : TForm {
  TbkPanel* Panel;
  TbkLabel* Opaque;
  TbkLabel* Clear;
  TbkWindowCaption* Caption;
  TbkButton* Button;
  TbkStaticText* Static;
  // Parents, colours and font heights are all set before FinishLoading, because load works on what
  // it finds; a height set later would not be the design height the scaling test counts on.
  TDescribed() : TForm(nullptr) {
    SetBounds(0, 0, 200, 120);
    Panel = new TbkPanel(this);
    Panel->SetParent(this);
    Panel->SetAlign(alClient);
    Opaque = new TbkLabel(this);
    Opaque->SetParent(Panel);
    // Both labels start out red, so a test sees at once which of them load has recoloured: the
    // opaque one changes, the transparent one stays red.
    Opaque->SetColor(clRed);
    Clear = new TbkLabel(this);
    Clear->SetParent(Panel);
    Clear->SetTransparent(true);
    Clear->SetColor(clRed);
    Caption = new TbkWindowCaption(this);
    Caption->SetParent(Panel);
    Button = new TbkButton(this);
    Button->SetParent(Panel);
    Button->Font().SetHeight(-16);
    Static = new TbkStaticText(this);
    Static->SetParent(Panel);
    Static->Font().SetHeight(-11);
    FinishLoading();
  }
};

class PanelTest : public SkinTest {};

TEST_F(PanelTest, TheFrameFollowsBorderWidthAndTheBorderColourType) {
  TDescribed form;
  form.Panel->SetColor(clWhite);
  form.Panel->SetBorderColor(clRed);
  form.Panel->SetBorderColorDark(clBlue);
  form.Panel->SetBorderColorLight(clLime);
  // The children lie on the panel and would cover the sampled pixels, so they are hidden and only
  // frame and ground remain.
  for (TControl* c : {static_cast<TControl*>(form.Opaque), static_cast<TControl*>(form.Clear),
                      static_cast<TControl*>(form.Caption), static_cast<TControl*>(form.Button),
                      static_cast<TControl*>(form.Static)})
    c->Hide();
  TBitmap b;
  form.PaintToBitmap(b);
  EXPECT_EQ(b.Pixel(0, 60), clWhite);  // BorderWidth 0: no frame whatever the colours
  form.Panel->SetBorderWidth(4);
  form.Panel->SetBorderColorType(bctDark);
  form.PaintToBitmap(b);
  EXPECT_EQ(b.Pixel(0, 60), clBlue);
  // A width of 4 takes columns 0 to 3, so 3 is the last frame pixel and 4 the first of the ground.
  EXPECT_EQ(b.Pixel(3, 60), clBlue);
  EXPECT_EQ(b.Pixel(4, 60), clWhite);
  form.Panel->SetBorderColorType(bctLight);
  form.PaintToBitmap(b);
  // Column 199 is the last of the 200 wide form and row 119 below the last of its 120 rows, so the
  // right and bottom edges are covered too.
  EXPECT_EQ(b.Pixel(199, 60), clLime);
  form.Panel->SetBorderColorType(bctStandard);
  form.PaintToBitmap(b);
  EXPECT_EQ(b.Pixel(100, 119), clRed);
}

TEST_F(PanelTest, AClickOnTheCaptionIsAClickOnThePanel) {
  TDescribed form;
  form.Panel->SetCaption("Caption");
  TObject* sender = nullptr;
  form.Panel->OnClick = [&](TObject* S) { sender = S; };
  form.Show();
  // The label showing the caption is what the mouse hits here, so the panel has to pass the click
  // on and name itself as the sender.
  ASSERT_EQ(form.ControlAtPos(Point(100, 100)), form.Panel->CaptionLabel());
  H->Click(form, 100, 100);
  EXPECT_EQ(sender, form.Panel);
  EXPECT_EQ(form.Panel->Caption(), "Caption");
  // The text lives apart from the base class's caption, which stays empty; code reading the panel
  // through TControl does not see it.
  EXPECT_EQ(form.Panel->TControl::Caption(), "");
}

TEST_F(PanelTest, UnderTheSystemLookPanelsKeepTheirColoursAndOpaqueLabelsTakeButtonShadow) {
  TDescribed form;
  EXPECT_EQ(form.Panel->Color(), clBtnFace);
  EXPECT_EQ(form.Panel->BorderColor(), clWindowFrame);
  EXPECT_EQ(form.Panel->BorderColorDark(), clBlack);
  EXPECT_EQ(form.Panel->BorderColorLight(), clCream);
  EXPECT_EQ(form.Opaque->Color(), clBtnShadow);
  EXPECT_EQ(form.Caption->Color(), clBtnShadow);
  EXPECT_EQ(form.Clear->Color(), clRed);
}

TEST_F(PanelTest, EachSkinColoursPanelsAndOpaqueLabelsAtLoad) {
  struct TCase {
    const char* Skin;
    bool DarkFrameBlack;
  } skins[] = {{"Vudaro", true}, {"Amakrits", true}, {"Light", false}, {"Luna", false}, {"Silver", false}};
  for (const auto& skin : skins) {
    SCOPED_TRACE(skin.Skin);
    TStyleManager::SetStyle(skin.Skin);
    ASSERT_TRUE(TStyleManager::IsCustomStyleActive());
    const TCustomStyleServices& s = StyleServices();
    ASSERT_EQ(s.Name(), skin.Skin);
    // Built inside the loop, after SetStyle, so that each form loads under the skin being checked.
    TDescribed form;
    const std::string name = skin.Skin;
    const TColor panel = name == "Vudaro" ? DarkenColor(s.GetStyleColor(scPanel), 15) : s.GetStyleColor(scPanel);
    EXPECT_EQ(form.Panel->Color(), panel);
    // The frame colours form a chain: the border derives from the panel colour, and the dark and
    // light variants derive from the border, so a changed panel colour shifts them all except a
    // black dark frame.
    EXPECT_EQ(form.Panel->BorderColor(), DarkenColor(panel, 40));
    EXPECT_EQ(form.Panel->BorderColorDark(),
              skin.DarkFrameBlack ? clBlack : DarkenColor(form.Panel->BorderColor(), 25));
    EXPECT_EQ(form.Panel->BorderColorLight(), LightenColor(form.Panel->BorderColor(), skin.DarkFrameBlack ? 2 : 40));
    EXPECT_EQ(form.Panel->Font().Color(), s.GetStyleFontColor(sfTextLabelNormal));
    // Silver has no name test of its own and takes the last branch.
    const TColor label = name == "Vudaro"     ? LightenColor(s.GetStyleColor(scListBox), 3)
                         : name == "Amakrits" ? s.GetStyleColor(scListBox)
                         : name == "Light"    ? s.GetStyleColor(scGenericBackground)
                         : name == "Luna"     ? s.GetStyleColor(scToolBarGradientEnd)
                                              : DarkenColor(s.GetStyleColor(scToolBarGradientEnd), 5);
    EXPECT_EQ(form.Opaque->Color(), label);
    EXPECT_EQ(form.Caption->Color(), label);
    EXPECT_EQ(form.Clear->Color(), clRed);
  }
}

TEST_F(PanelTest, TheCaptionStripPadsItsTextUnlessCentred) {
  TDescribed form;
  form.Caption->SetCaption("Title");
  EXPECT_EQ(form.Caption->Layout(), tlCenter);
  EXPECT_EQ(form.Caption->GetLabelText(), "Title");
  form.Caption->SetLayout(tlTop);
  // The spaces belong to the label text only and depend on the layout at the time of asking, as
  // the unpadded result before SetLayout shows.
  EXPECT_EQ(form.Caption->GetLabelText(), " Title ");
  EXPECT_EQ(form.Caption->Height(), 28);
  EXPECT_EQ(form.Caption->Font().Height(), -16);  // 12 points at 96 pixels per inch
  EXPECT_TRUE(form.Caption->Font().Style() & fsBold);
}

TEST_F(PanelTest, FontsDeriveFromTheirDesignHeightAtEveryScaleChange) {
  TDescribed form;
  form.ScaleBy(144, 96);
  EXPECT_EQ(form.Button->Font().Height(), -24);
  EXPECT_EQ(form.Static->Font().Height(), -17);  // -16.5 away from zero
  EXPECT_EQ(form.Button->PixelsPerInch(), 144);
  // The second argument is the density the form has now, so the calls chain 96, 144, 120, 96. The
  // button's -16 gives -16 * 120 / 96 = -20 here.
  form.ScaleBy(120, 144);
  EXPECT_EQ(form.Button->Font().Height(), -20);
  form.ScaleBy(96, 120);
  EXPECT_EQ(form.Button->Font().Height(), -16);
  EXPECT_EQ(form.Static->Font().Height(), -11);
  EXPECT_EQ(form.Caption->Font().Height(), -16);
  EXPECT_EQ(form.Button->PixelsPerInch(), 96);
}

}  // namespace
