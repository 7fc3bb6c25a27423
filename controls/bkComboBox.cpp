/*
 * Runs an owner-drawn combo box on top of TComboBox, whose handlers are overridden to filter or
 * delay what reaches them. Read-only mode works by remembering the text at focus gain and
 * selecting it again whenever the list is asked to open or an item is picked. A change made while
 * the list is open only sets a flag, which CloseUp turns into one notification. Painting goes from
 * CNDrawItem to DrawItem, and scaling starts from the font height noted in Loaded.
 */
#include "controls/bkComboBox.h"

#include "controls/bkCommonDraw.h"
#include "controls/bkCommonScreen.h"
#include "platform/ui/Styles.h"

TbkComboBox::TbkComboBox(TComponent* AOwner) : TComboBox(AOwner) {}

void TbkComboBox::Loaded() {
  TComboBox::Loaded();
  // Kept as the base for ChangeScale, so it must be read before any scaling changes the font.
  FontHeight_DesignTime = Font().Height();
}

void TbkComboBox::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  UpdateColor();
}

// The window colour needs both conditions, so each setter that changes one of them calls this.
void TbkComboBox::UpdateColor() { SetColor(!FReadOnly && Enabled() ? clWindow : clBtnFace); }

void TbkComboBox::SetEnabled(bool Value) {
  TComboBox::SetEnabled(Value);
  UpdateColor();
}

int TbkComboBox::FindItemTag(int Tag) const {
  for (int i = 0; i < Count(); ++i)
    if (Objects(i) == Tag) return i;
  return -1;
}

// An item whose own tag is -1 reads the same as no selection.
int TbkComboBox::ItemTag() const { return ItemIndex() >= 0 ? int(Objects(ItemIndex())) : -1; }

void TbkComboBox::DeleteSelected() {
  const int i = ItemIndex();
  if (i < 0) return;
  DeleteItem(i);
  // With items 0..2, deleting 1 selects the old item 2, now at 1; deleting 2 selects 1. An emptied
  // list has nothing to select, so only a repaint is requested.
  if (Count() > 0) SetItemIndex(i < Count() ? i : Count() - 1);
  else Invalidate();
}

void TbkComboBox::DoEnter() {
  if (FReadOnly) OldText = Text();
  TComboBox::DoEnter();
}

void TbkComboBox::SetDroppedDown(bool Value) {
  // Read-only: the list never opens, and the item shown at the focus gain comes back.
  if (FReadOnly) {
    SetItemIndex(OldText.empty() ? -1 : IndexOf(OldText));
    Value = false;
  }
  TComboBox::SetDroppedDown(Value);
}

void TbkComboBox::ListSelect(int Index) {
  if (FReadOnly) {
    // In read-only mode SetDroppedDown restores the remembered item even though the list is being
    // closed.
    SetDroppedDown(false);  // the choice is swallowed and undone
    return;
  }
  TComboBox::ListSelect(Index);
}

void TbkComboBox::Change() {
  // Moving through the open list can change the item many times; the flag folds these into one
  // report.
  if (DroppedDown()) {
    ActiveOnChange = true;
    return;
  }
  if (!FReadOnly) TComboBox::Change();
}

void TbkComboBox::CloseUp() {
  if (ActiveOnChange) {
    // Cleared before the handler runs, so that a nested CloseUp does not report again. The base
    // Change is called directly, since this class's own would defer the report again while
    // DroppedDown is still true.
    ActiveOnChange = false;
    TComboBox::Change();
  }
  TComboBox::CloseUp();
}

void TbkComboBox::Click() {
  if (!FReadOnly) TComboBox::Click();
}

void TbkComboBox::DropDown() {
  // The default of 0 means no minimum, and a minimum no wider than the control changes nothing.
  if (FMinWidth >= 1 && FMinWidth > Width()) SetDroppedWidth(FMinWidth);
  TComboBox::DropDown();
}

void TbkComboBox::KeyDown(int& Key, TShiftState Shift) {
  if (!DroppedDown() && Shift.Has(ssCtrl) && Key == VK_DOWN) {
    SetDroppedDown(true);
    // The open list has the keys now: this one is spent.
    Key = 0;
  }
  TComboBox::KeyDown(Key, Shift);
}

void TbkComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbRight && CanFocus()) SetFocus();
  TComboBox::MouseDown(Button, Shift, X, Y);
}

void TbkComboBox::ChangeScale(int M, int D) {
  TComboBox::ChangeScale(M, D);
  if (M == D) return;
  FPixelsPerInch = M;
  // Computed from the design height at 96 pixels per inch, not from the current height, so
  // repeated scaling gathers no rounding error: -12 at 144 gives -18.
  Font().SetHeight(MulDiv(FontHeight_DesignTime, M, 96));
  // Measured after the font changed; the extra 2 pixels scale as well, giving 3 at 144.
  SetItemHeight(MeasureTextHeight(Font(), "") + MulDiv(2, M, 96));
}

void TbkComboBox::CNDrawItem(TCanvas& Canvas, int Index, const TRect& Rect, TOwnerDrawState State) {
  // A negative index means the closed face has no item to show, so only its background is filled.
  if (Index >= 0) {
    DrawItem(Canvas, Index, Rect, State);
  } else {
    Canvas.Brush() = TBrush{TStyleManager::IsCustomStyleActive()
                                ? StyleServices().GetStyleColor(IfThenVariant(EnabledInChain(), scComboBox, scComboBoxDisabled))
                                : clWindow,
                            bsSolid};
    Canvas.FillRect(Rect);
  }
  // Drawn last, or the item's background fill would cover the dots.
  if ((State & odFocused) && FFocusRectangle) DrawDottedRect(Canvas, Rect);
}

void TbkComboBox::DrawItem(TCanvas& Canvas, int Index, const TRect& Rect, TOwnerDrawState State) {
  // The open list's items are drawn with the roll-up highlight; the face only with SelectionRollup.
  const bool rollup = FSelectionRollup || !(State & odComboBoxEdit);
  const bool selected = State & odSelected, enabled = EnabledInChain();
  TColor brush = clWindow, font = clWindowText;
  if (TStyleManager::IsCustomStyleActive()) {
    // The maker's controls keep every style element (client area and font).
    const TCustomStyleServices& s = StyleServices();
    if (selected && rollup) {
      brush = s.GetSystemColor(clHighlight);
      font = s.GetStyleFontColor(sfListItemTextSelected);
    } else if (selected) {
      brush = s.GetStyleColor(scComboBox);
      font = s.GetStyleFontColor(sfComboBoxItemNormal);
    } else {
      brush = s.GetStyleColor(enabled ? scComboBox : scComboBoxDisabled);
      font = s.GetStyleFontColor(enabled ? sfComboBoxItemNormal : sfComboBoxItemDisabled);
    }
  } else if (selected) {
    brush = rollup ? clHighlight : clWindow;
    font = rollup ? clHighlightText : clWindowText;
  } else {
    font = enabled ? clWindowText : clGrayText;
  }
  Canvas.Brush() = TBrush{brush, bsSolid};
  Canvas.FillRect(Rect);
  Canvas.Font() = Font();
  // Must follow the font assignment, which brings the control's own colour with it.
  Canvas.Font().SetColor(font);
  const int h = MeasureTextHeight(Font(), "");
  // A clear brush keeps the text from painting its own background box.
  Canvas.Brush().Style = bsClear;
  // In a rectangle 20 high with text 15 high the offset is 5 / 2 - 1, so the text starts 1 pixel
  // below the top.
  Canvas.TextOut(Rect.Left + 2, Rect.Top + (Rect.Bottom - Rect.Top - h) / 2 - 1, Strings(Index));
}
