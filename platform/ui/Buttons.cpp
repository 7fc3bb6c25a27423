/*
 * Stores masked pictures and paints a button that can show one of them and open a menu. Mouse
 * events change the button's pressed and hot flags and ask for a repaint; Paint then derives the
 * whole look from those flags, the enabled state and the active style. A press that opens the menu
 * is remembered, so that the click belonging to it is swallowed. The menu and image list are
 * borrowed, and the button asks to be told when either is freed.
 */
#include "platform/ui/Buttons.h"

#include <cstring>

#include "platform/ui/Menus.h"
#include "platform/ui/Styles.h"
#include "platform/ui/UiBackend.h"

// ---------------------------------------------------------------------------------------------
// TImageList

int TImageList::AddMasked(const TBitmap& Image, TColor MaskColor) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf32bit);
  b->SetSize(Image.Width(), Image.Height());
  if (!b->Empty()) {
    // Pixel answers plain RGB values, so the mask is brought to the same form before comparing.
    const TColor mask = ColorToRGB(MaskColor);
    cairo_surface_flush(b->Surface());
    uint8_t* data = cairo_image_surface_get_data(b->Surface());
    const int stride = cairo_image_surface_get_stride(b->Surface());
    for (int y = 0; y < Image.Height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
      for (int x = 0; x < Image.Width(); ++x) {
        const TColor c = Image.Pixel(x, y);
        // Pixels are either fully transparent or fully opaque, so the premultiplied words cairo
        // expects need no scaling.
        row[x] = c == mask ? 0u
                           : 0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) |
                                 (static_cast<uint32_t>(GetGValue(c)) << 8) | static_cast<uint32_t>(GetBValue(c));
      }
    }
    cairo_surface_mark_dirty(b->Surface());
  }
  // An empty picture is stored too, so each call adds exactly one index. The picture keeps its own
  // size, whatever the list's Width and Height say.
  FImages.push_back(std::move(b));
  return Count() - 1;
}

void TImageList::Draw(TCanvas& Canvas, int X, int Y, int Index) const {
  if (Index < 0 || Index >= Count()) return;
  Canvas.Draw(X, Y, *FImages[static_cast<size_t>(Index)]);
}

// ---------------------------------------------------------------------------------------------
// TSpeedButton

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 23, 22); }

void TSpeedButton::SetDropDownMenu(TPopupMenu* Value) {
  FDropDownMenu = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TSpeedButton::SetImages(TImageList* Value) {
  FImages = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TSpeedButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove) Invalidate();  // the arrow goes with the menu, the image with its list
}

void TSpeedButton::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    // Cleared at each left press, because the menu may have taken the last release and no click
    // came to clear it.
    FMenuDropped = false;
    FPressed = true;
    Invalidate();
  }
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  // Checked after the inherited handler has run, so a menu or enabled state changed there already
  // counts for this press.
  if (Button != mbLeft || !FDropDownMenu || !EnabledInChain()) return;
  FMenuDropped = true;
  // The open menu ends the button's press (its release goes to the menu).
  DropDown();
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    FPressed = false;
    Invalidate();
  }
  TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::MouseEnter() {
  FHot = true;
  Invalidate();
  TGraphicControl::MouseEnter();
}

void TSpeedButton::MouseLeave() {
  FHot = false;
  Invalidate();
  TGraphicControl::MouseLeave();
}

void TSpeedButton::Click() {
  // Swallows one click only; the next one goes through unless another press opens the menu.
  if (FMenuDropped) {
    FMenuDropped = false;
    return;
  }
  TGraphicControl::Click();
}

void TSpeedButton::DropDown() {
  if (!FDropDownMenu) return;
  // The menu's corner is the button's bottom left: for the initial height of 22, client point 0,
  // 22 turned into screen coordinates.
  const TPoint p = ClientToScreen(Point(0, Height()));
  FDropDownMenu->SetPopupComponent(this);
  FDropDownMenu->Popup(p.X, p.Y);
}

void TSpeedButton::Paint() {
  const TRect r = ClientRect();
  bool paintDefault = true;
  // The handler may clear paintDefault to replace the standard picture; the call after painting is
  // made either way.
  if (OnDraw) OnDraw(this, Canvas(), r, bpsPrePaint, paintDefault);
  if (paintDefault) PaintButton(Canvas(), r);
  if (OnDraw) OnDraw(this, Canvas(), r, bpsPostPaint, paintDefault);
}

void TSpeedButton::PaintButton(TCanvas& Canvas, const TRect& R) {
  const bool styled = TStyleManager::IsCustomStyleActive();
  const bool enabled = EnabledInChain();
  // A disabled button shows neither the pressed nor the hot look, even while the flags are set.
  const bool down = FPressed && enabled;
  const bool hot = FHot && enabled;
  // A flat button at rest gets no face or frame, so what lies behind it stays visible.
  if (!FFlat || down || hot) {
    TColor face;
    if (styled) face = StyleServices().GetStyleColor(!enabled ? scButtonDisabled : down ? scButtonPressed : hot ? scButtonHot : scButtonNormal);
    else face = down ? cl3DLight : clBtnFace;
    Canvas.Brush() = TBrush{face, bsSolid};
    Canvas.Pen() = TPen{styled ? StyleServices().GetStyleColor(scBorder) : clBtnShadow, 1};
    Canvas.Rectangle(R);
  }
  TColor text;
  if (styled) text = StyleServices().GetStyleFontColor(!enabled ? sfButtonTextDisabled : down ? sfButtonTextPressed : hot ? sfButtonTextHot : sfButtonTextNormal);
  else text = enabled ? Font().Color() : clGrayText;

  TRect content = R;
  const bool arrow = FDropDownMenu && FDropDownArrow;
  // The arrow's strip is cut from the right before image and caption are placed, so they do not
  // run under it. A height of 22 gives 11 pixels, and the strip is never narrower than 9.
  const int arrowWidth = arrow ? std::max(9, R.Height() / 2) : 0;
  content.Right -= arrowWidth;
  const bool image = FImages && FImageIndex >= 0 && FImageIndex < FImages->Count();
  const std::string& caption = Caption();
  if (image) {
    const int iw = FImages->Width(), ih = FImages->Height();
    const int iy = content.Top + (content.Height() - ih) / 2;
    // Alone, the image is centred; with a caption it sits 4 pixels from the left and the caption
    // is centred in what remains. Without an arrow, a 16 by 16 image alone in a 23 by 22 button
    // lands at 3, 3.
    const int ix = caption.empty() ? content.Left + (content.Width() - iw) / 2 : content.Left + 4;
    FImages->Draw(Canvas, ix, iy, FImageIndex);
    if (!caption.empty()) content.Left = ix + iw;
  }
  if (!caption.empty()) {
    Canvas.Font() = Font();
    Canvas.Font().SetColor(text);
    // The clear brush keeps the text from painting a background over the face.
    Canvas.Brush().Style = bsClear;
    TRect t = content;
    Canvas.DrawText(caption, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (arrow) {
    // For a 23 by 22 button at 0, 0 the strip is 11 wide, so cx is 16, cy 11 and s 2: a triangle
    // pointing down from 14, 10 and 18, 10 to 16, 13.
    const int cx = R.Right - arrowWidth / 2 - 2, cy = R.Top + R.Height() / 2, s = std::max(2, arrowWidth / 4);
    Canvas.Brush() = TBrush{text, bsSolid};
    Canvas.Pen() = TPen{text, 1};
    Canvas.Polygon({Point(cx - s, cy - s / 2), Point(cx + s, cy - s / 2), Point(cx, cy + s / 2 + 1)});
  }
}
