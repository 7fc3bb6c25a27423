/*
 * Mouse and key input, on the closed face or in the open list, ends in ListSelect, which stores
 * the new index and then reports it. Opening creates a TComboListWindow and shows it modally; the
 * callback given to ShowModal clears FList and reports the closing, so FList alone tells open from
 * closed. The list window keeps no items: it reads count, heights and selection from the combo box
 * through a reference, so the combo box must outlive it. Face and list both draw their items
 * through CNDrawItem.
 */
#include "platform/ui/ComboBox.h"

#include <algorithm>

#include "platform/ui/DropDown.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Styles.h"
#include "platform/ui/TextModel.h"

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 145, 23);
  SetTabStop(true);
  SetColor(clWindow);
}

int TCustomComboBox::AddItem(const std::string& Text, intptr_t Tag) {
  FItems.push_back(TItem{Text, Tag});
  Invalidate();
  return Count() - 1;
}

void TCustomComboBox::DeleteItem(int Index) {
  if (Index < 0 || Index >= Count()) return;
  FItems.erase(FItems.begin() + Index);
  // The selection stays with its item: with item 3 selected, deleting item 1 makes the index 2.
  // Deleting the selected item leaves none selected. Neither case calls Change.
  if (FItemIndex == Index) FItemIndex = -1;
  else if (FItemIndex > Index) --FItemIndex;
  Invalidate();
}

void TCustomComboBox::ClearItems() {
  FItems.clear();
  FItemIndex = -1;
  Invalidate();
}

int TCustomComboBox::IndexOf(const std::string& Text) const {
  const std::string wanted = Utf8CaseFold(Text);
  for (int i = 0; i < Count(); ++i)
    if (Utf8CaseFold(FItems[size_t(i)].Text) == wanted) return i;
  return -1;
}

void TCustomComboBox::SetItemIndex(int Value) {
  // An index out of range deselects instead of failing.
  FItemIndex = Value >= 0 && Value < Count() ? Value : -1;
  Invalidate();
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::ListSelect(int Index) {
  // Picking the item already selected reports nothing. End on an empty combo box arrives here as
  // -1 and Home as 0; both are refused.
  if (Index < 0 || Index >= Count() || Index == FItemIndex) return;
  SetItemIndex(Index);
  // A change handler may free the combo box.
  const TComponentRef<TCustomComboBox> alive(this);
  Change();
  // While the list is still open, Change goes out without a Click.
  if (alive && !DroppedDown()) Click();
}

void TCustomComboBox::SetDroppedDown(bool Value) {
  if (Value == DroppedDown()) return;
  // Closing only sets the list's modal result; FList is cleared in the callback at the end of this
  // method.
  if (!Value) {
    FList->Finish();
    return;
  }
  // Runs before the items are counted, so an OnDropDown handler can still fill them and the list
  // gets the right height.
  DropDown();
  auto* list = new TComboListWindow(*this);
  list->SetPopupParent(ParentFormOf());
  // An empty combo box still opens one blank row. With the default limit of 8, 20 items give 8
  // rows, and 8 * 16 + 2 = 130 pixels; the 2 are the frame lines above and below.
  const int rows = std::clamp(Count(), 1, FDropDownCount);
  const int width = std::max(Width(), FDroppedWidth);
  const int height = rows * FItemHeight + 2;
  const TRect r = DropDownBounds(*this, width, height);
  list->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  list->FinishLoading();
  list->SetFreeOnClose(true);
  FList = list;
  list->ShowModal([this](TModalResult) {
    // Cleared before CloseUp, so that an OnCloseUp handler already sees DroppedDown() as false.
    FList = nullptr;
    Invalidate();
    CloseUp();
  });
}

TCustomComboBox::~TCustomComboBox() {
  // The open list refers to the combo box: it goes first, without closing up.
  if (FList) FList->CancelModal();
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The inherited call runs OnMouseDown, whose handler may free the combo box.
  const TComponentRef<TCustomComboBox> alive(this);
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft && alive) SetDroppedDown(!DroppedDown());
}

void TCustomComboBox::KeyDown(int& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // A handler that set Key to 0 in the inherited call ends up in the default branch, which
  // suppresses the built-in action.
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
      if (Shift.Has(ssAlt)) {
        SetDroppedDown(true);
      } else {
        ListSelect(std::clamp(FItemIndex + (Key == VK_UP ? -1 : 1), 0, Count() - 1));
      }
      Key = 0;
      return;
    case VK_HOME:
    case VK_END:
      ListSelect(Key == VK_HOME ? 0 : Count() - 1);
      Key = 0;
      return;
    default:
      return;
  }
}

// The default height of 23 gives 15; heights of 13 and less get the minimum of 9.
int TCustomComboBox::ArrowWidth() const { return std::max(9, Height() * 2 / 3); }

void TCustomComboBox::DrawItem(TCanvas& Canvas, int Index, const TRect& Rect, TOwnerDrawState State) {
  if (FStyle == csOwnerDrawFixed && OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  const bool selected = State & odSelected;
  Canvas.Brush() = TBrush{selected ? clHighlight : clWindow, bsSolid};
  Canvas.FillRect(Rect);
  Canvas.Font() = Font();
  Canvas.Font().SetColor(selected ? clHighlightText : EnabledInChain() ? clWindowText : clGrayText);
  TRect t = Rect;
  t.Left += 2;
  Canvas.Brush().Style = bsClear;
  Canvas.DrawText(Strings(Index), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TCustomComboBox::CNDrawItem(TCanvas& Canvas, int Index, const TRect& Rect, TOwnerDrawState State) {
  // A negative index must not reach DrawItem: Strings would throw on it, and an owner-draw handler
  // would be asked for an item that does not exist.
  if (Index >= 0) {
    DrawItem(Canvas, Index, Rect, State);
    return;
  }
  Canvas.Brush() = TBrush{clWindow, bsSolid};
  Canvas.FillRect(Rect);
}

void TCustomComboBox::PaintWindow(TCanvas& Canvas) {
  const TRect r = ClientRect();
  Canvas.Brush() = TBrush{Color(), bsSolid};
  Canvas.FillRect(r);
  Canvas.Pen() = TPen{Focused() || DroppedDown() ? clHighlight : clBtnShadow, 1};
  Canvas.FrameRect(r);
  const int arrow = ArrowWidth();
  // At 145 by 23 with an arrow of 15 the face runs from 2 to 129 across and 2 to 21 down. The
  // inner max keeps the right edge from crossing the left one in a very narrow control.
  const TRect face = Rect(2, 2, std::max(2, Width() - arrow - 1), Height() - 2);
  TOwnerDrawState state = odComboBoxEdit;
  // While the list is open the highlight is shown there, not on the face.
  if (Focused() && !DroppedDown()) state |= odSelected | odFocused;
  if (!EnabledInChain()) state |= odDisabled;
  cairo_t* cr = Canvas.Context();
  cairo_save(cr);
  cairo_rectangle(cr, face.Left, face.Top, face.Width(), face.Height());
  // Keeps long texts and owner drawing off the arrow and the frame; the restore must come before
  // the arrow is drawn.
  cairo_clip(cr);
  CNDrawItem(Canvas, FItemIndex, face, state);
  cairo_restore(cr);
  // At 145 by 23: cx 137, cy 11, h 3, so the triangle has corners (134,10), (140,10) and (137,13).
  const int cx = Width() - arrow / 2 - 1, cy = Height() / 2, h = std::max(2, arrow / 5);
  const TColor c = EnabledInChain() ? clBtnText : clGrayText;
  Canvas.Pen() = TPen{c, 1};
  Canvas.Brush() = TBrush{c, bsSolid};
  Canvas.Polygon({Point(cx - h, cy - h / 2), Point(cx + h, cy - h / 2), Point(cx, cy + h / 2 + 1)});
}

// ---------------------------------------------------------------------------------------------

TComboListWindow::TComboListWindow(TCustomComboBox& Combo) : TForm(nullptr), FCombo(Combo) {
  SetBorderStyle(bsNone);
  SetName("ComboListWindow");
  SetColor(clWindow);
  SetFont(Combo.Font());
  ScrollTo(std::max(0, Combo.ItemIndex()));
}

// Moves the view by the least that shows Index: 8 rows from 0 and Index 10 give FTop 3. The last
// clamp holds a short list at 0 and also absorbs an Index of -1.
void TComboListWindow::ScrollTo(int Index) {
  const int rows = FCombo.DropDownCount();
  if (Index < FTop) FTop = Index;
  if (Index >= FTop + rows) FTop = Index - rows + 1;
  FTop = std::clamp(FTop, 0, std::max(0, FCombo.Count() - rows));
  Invalidate();
}

TRect TComboListWindow::ItemRect(int Index) const {
  const int row = Index - FTop;
  if (row < 0 || row >= FCombo.DropDownCount() || Index >= FCombo.Count()) return TRect{};
  const int h = FCombo.ItemHeight();
  return Rect(1, 1 + row * h, Width() - 1, 1 + (row + 1) * h);
}

int TComboListWindow::ItemAt(TPoint P) const {
  // The Y test must precede the division, which rounds toward zero and would put points just above
  // the list in the first row.
  if (P.X < 1 || P.X >= Width() - 1 || P.Y < 1) return -1;
  const int i = FTop + (P.Y - 1) / FCombo.ItemHeight();
  return i < FCombo.Count() && !ItemRect(i).IsEmpty() ? i : -1;
}

void TComboListWindow::Finish() {
  // The first result stands, so a Deactivate that follows a pick changes nothing.
  if (IsModal() && ModalResult() == mrNone) SetModalResult(mrOk);
}

void TComboListWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TForm::MouseDown(Button, Shift, X, Y);
  if (!ClientRect().Contains(Point(X, Y))) Finish();  // a press outside closes the list
}

void TComboListWindow::MouseMove(TShiftState Shift, int X, int Y) {
  TForm::MouseMove(Shift, X, Y);
  const int hot = ItemAt(Point(X, Y));
  if (hot != FHot && hot >= 0) {
    FHot = hot;
    Invalidate();
  }
}

void TComboListWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TForm::MouseUp(Button, Shift, X, Y);
  const int i = ItemAt(Point(X, Y));
  if (Button != mbLeft || i < 0) return;
  FCombo.ListSelect(i);
  FCombo.SetDroppedDown(false);
}

bool TComboListWindow::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TForm::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  // A wheel step of 120 moves the view three rows.
  FTop = std::clamp(FTop - WheelDelta / 40, 0, std::max(0, FCombo.Count() - FCombo.DropDownCount()));
  Invalidate();
  return true;
}

void TComboListWindow::KeyDown(int& Key, TShiftState Shift) {
  TForm::KeyDown(Key, Shift);
  const int current = FCombo.ItemIndex();
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
      if (Shift.Has(ssAlt)) {
        FCombo.SetDroppedDown(false);
        break;
      }
      FCombo.ListSelect(std::clamp(current + (Key == VK_UP ? -1 : 1), 0, FCombo.Count() - 1));
      ScrollTo(FCombo.ItemIndex());
      // Painting prefers FHot to the selection, so without this a row the mouse touched earlier
      // would stay highlighted.
      FHot = FCombo.ItemIndex();
      break;
    case VK_RETURN:
    // Escape does not undo: the arrows have already changed the selection.
    case VK_ESCAPE:
      FCombo.SetDroppedDown(false);
      break;
    default:
      return;
  }
  Key = 0;
}

void TComboListWindow::Deactivate() {
  TForm::Deactivate();
  Finish();
}

void TComboListWindow::PaintWindow(TCanvas& Canvas) {
  Canvas.Brush() = TBrush{clWindow, bsSolid};
  Canvas.FillRect(ClientRect());
  Canvas.Pen() = TPen{clWindowFrame, 1};
  Canvas.FrameRect(ClientRect());
  const int selected = FHot >= 0 ? FHot : FCombo.ItemIndex();
  for (int i = FTop; i < FCombo.Count(); ++i) {
    const TRect r = ItemRect(i);
    // Rows run downward from FTop, so the first empty rectangle means the rest are out of view
    // too.
    if (r.IsEmpty()) break;
    TOwnerDrawState state = 0;
    if (i == selected) state |= odSelected | odFocused;
    FCombo.CNDrawItem(Canvas, i, r, state);
  }
}
