/*
 * Builds a flat panel around a label that carries the caption, and frames it in one of three
 * colours. The border setters store a value and repaint only when it differs, and Paint chooses
 * the colour by FBorderColorType. With an active skin, Loaded overwrites the ground, frame and
 * text colours; without one they stay as they were set.
 */
#include "controls/bkPanel.h"

#include "controls/bkCommonDraw.h"
#include "controls/bkSkinColors.h"
#include "platform/ui/Styles.h"

TbkPanel::TbkPanel(TComponent* AOwner) : TbkDpiFont<TCustomPanel>(AOwner) {
  SetBevelOuter(bvNone);
  SetParentColor(false);
  SetColor(clBtnFace);
  SetParentBackground(false);
  // Zero also means no frame, since Paint skips the frame drawing until a width is set.
  SetBorderWidth(0);
  Font().SetColor(clWindowText);
  Lbl = new TLabel(this);
  Lbl->SetParent(this);
  Lbl->SetAlign(alClient);
  Lbl->SetAlignment(taCenter);
  Lbl->SetLayout(tlCenter);
  // An ampersand in the caption is shown as it is instead of underlining the next character.
  Lbl->SetShowAccelChar(false);
  Lbl->SetTransparent(true);
  // A click on the caption counts as a click on the panel.
  Lbl->OnClick = [this](TObject*) {
    if (OnClick) OnClick(this);
  };
}

TbkPanel::~TbkPanel() {
  delete Lbl;
  Lbl = nullptr;
}

void TbkPanel::SetBorderColor(TColor Value) {
  if (Value == FBorderColor) return;
  FBorderColor = Value;
  Invalidate();
}

void TbkPanel::SetBorderColorDark(TColor Value) {
  if (Value == FBorderColorDark) return;
  FBorderColorDark = Value;
  Invalidate();
}

void TbkPanel::SetBorderColorLight(TColor Value) {
  if (Value == FBorderColorLight) return;
  FBorderColorLight = Value;
  Invalidate();
}

void TbkPanel::SetBorderColorType(TBorderColorType Value) {
  if (Value == FBorderColorType) return;
  FBorderColorType = Value;
  Invalidate();
}

void TbkPanel::SetBorderRadius(int Value) {
  if (Value == FBorderRadius) return;
  FBorderRadius = Value;
  Invalidate();
}

void TbkPanel::Paint() {
  // The base painting comes first so that the frame lies on top of it; OnPaint runs last and can
  // draw over both.
  TCustomPanel::Paint();
  if (BorderWidth() != 0) {
    const TColor frame = FBorderColorType == bctDark ? FBorderColorDark
                         : FBorderColorType == bctLight ? FBorderColorLight : FBorderColor;
    DrawRoundedBackground(this, clNone, BorderWidth(), frame, FBorderRadius);
  }
  if (OnPaint) OnPaint(this);
}

void TbkPanel::Loaded() {
  TbkDpiFont<TCustomPanel>::Loaded();
  const TSkinColors* skin = ActiveSkinColors();
  if (!skin) return;
  SetColor(StyleShadeColor(skin->PanelGround));
  // The order matters: the frame is derived from the ground set just above, and the dark and light
  // edges below are derived from this new frame colour.
  SetBorderColor(DarkenColor(Color(), 40));
  SetBorderColorDark(skin->DarkPanels ? clBlack : DarkenColor(FBorderColor, 25));
  SetBorderColorLight(LightenColor(FBorderColor, skin->DarkPanels ? 2 : 40));
  Font().SetColor(StyleServices().GetStyleFontColor(sfTextLabelNormal));
}
