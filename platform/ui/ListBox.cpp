/*
 * Keeps a list of strings with attached objects and shows it in one column scrolled vertically, or
 * in several scrolled sideways a column at a time. The strings object holds the items and moves
 * the control's current and top index itself when items come and go, then reports through Changed,
 * which has the control clamp its scroll position and repaint. Painting, hit testing, paging and
 * the scroll bar all take their measure from RowsPerPage, so they agree on where an item lies.
 * Keys and presses go through SetItemIndex, which scrolls the new item into view. A drag runs from
 * BeginDrag through the mouse moves to the release, with this list as both source and target.
 */
#include "platform/ui/ListBox.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/Styles.h"

// ---------------------------------------------------------------------------------------------
// TListBoxStrings

void TListBoxStrings::Check(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
}

const std::string& TListBoxStrings::Strings(int Index) const {
  Check(Index);
  return FItems[static_cast<size_t>(Index)].Text;
}

void TListBoxStrings::SetStrings(int Index, const std::string& Value) {
  Check(Index);
  FItems[static_cast<size_t>(Index)].Text = Value;
  Changed();
}

TObject* TListBoxStrings::Objects(int Index) const {
  Check(Index);
  return FItems[static_cast<size_t>(Index)].Object;
}

void TListBoxStrings::SetObjects(int Index, TObject* Value) {
  Check(Index);
  FItems[static_cast<size_t>(Index)].Object = Value;
}

int TListBoxStrings::AddObject(const std::string& S, TObject* Object) {
  FItems.push_back(TItem{S, Object});
  Changed();
  return Count() - 1;
}

// Index may equal Count(), which appends. A current item at or after Index moves down with its
// text: with item 2 current, inserting at 2 makes 3 current. With none current (-1) nothing
// shifts.
void TListBoxStrings::Insert(int Index, const std::string& S, TObject* Object) {
  if (Index < 0 || Index > Count()) throw EListError(Index);
  FItems.insert(FItems.begin() + Index, TItem{S, Object});
  if (FOwner.FItemIndex >= Index) ++FOwner.FItemIndex;
  Changed();
}

void TListBoxStrings::Delete(int Index) {
  Check(Index);
  FItems.erase(FItems.begin() + Index);
  // As the system's list box does, deleting the current item leaves none current.
  if (FOwner.FItemIndex == Index) FOwner.FItemIndex = -1;
  else if (FOwner.FItemIndex > Index) --FOwner.FItemIndex;
  // Comes after the index is put right, because it may repaint and scroll at once.
  Changed();
}

// The current index stays where it is, so if one of the two was current, the other item is current
// afterwards.
void TListBoxStrings::Exchange(int Index1, int Index2) {
  Check(Index1);
  Check(Index2);
  std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
  Changed();
}

void TListBoxStrings::Clear() {
  FItems.clear();
  FOwner.FItemIndex = -1;
  FOwner.FTopIndex = 0;
  Changed();
}

// Compares exactly, case included; of duplicates the first is found.
int TListBoxStrings::IndexOf(const std::string& S) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].Text == S) return static_cast<int>(i);
  return -1;
}

// Updates nest, and only the outermost end reports, once for all the changes made meanwhile. A
// surplus call does nothing.
void TListBoxStrings::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

// While an update is open the control hears nothing, so its top index may lie past the end until
// EndUpdate.
void TListBoxStrings::Changed() {
  if (FUpdateCount == 0) FOwner.ItemsChanged();
}

// ---------------------------------------------------------------------------------------------
// TCustomListBox

namespace {
constexpr int kScrollBarWidth = 16;
}

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner), FItems(*this) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::ItemsChanged() {
  ClampTop();
  Invalidate();
}

// An index out of range means no current item. Setting the index it already has does not scroll,
// and no Click is raised here; KeyDown raises it itself.
void TCustomListBox::SetItemIndex(int Value) {
  if (Value < 0 || Value >= Count()) Value = -1;
  if (Value == FItemIndex) return;
  FItemIndex = Value;
  if (Value >= 0) MakeVisible(Value);
  Invalidate();
}

void TCustomListBox::Clear() { FItems.Clear(); }

// Heights below 1 are refused, since RowsPerPage and ItemAtPos divide by this value.
void TCustomListBox::SetItemHeight(int Value) {
  if (Value < 1 || Value == FItemHeight) return;
  FItemHeight = Value;
  KeepCurrentInView();
  Invalidate();
}

// 0 (or less) gives the single column with a vertical bar; 1 or more gives columns with a
// horizontal bar.
void TCustomListBox::SetColumns(int Value) {
  FColumns = std::max(0, Value);
  ClampTop();
  Invalidate();
}

TRect TCustomListBox::ItemsArea() const {
  TRect r = Rect(1, 1, Width() - 1, Height() - 1);
  if (HasScrollBar()) (FColumns > 0 ? r.Bottom : r.Right) -= kScrollBarWidth;
  return r;
}

// Counts whole rows only, and at least 1, because callers divide by it. With height 97, item
// height 16 and 2 columns, 95 / 16 gives 5 rows; an 11th item overflows those 10 places, and the
// bar leaves 79 / 16 = 4 rows.
int TCustomListBox::RowsPerPage() const {
  const int rows = std::max(1, (Height() - 2) / FItemHeight);
  // Columns that overflow take a horizontal scroll bar, which takes its height from the rows.
  if (FColumns > 0 && Count() > rows * FColumns) return std::max(1, (Height() - 2 - kScrollBarWidth) / FItemHeight);
  return rows;
}

bool TCustomListBox::HasScrollBar() const { return Count() > RowsPerPage() * std::max(1, FColumns); }

TRect TCustomListBox::ScrollBarRect() const {
  if (!HasScrollBar()) return TRect{};
  if (FColumns > 0) return Rect(1, Height() - 1 - kScrollBarWidth, Width() - 1, Height() - 1);
  return Rect(Width() - 1 - kScrollBarWidth, 1, Width() - 1, Height() - 1);
}

TRect TCustomListBox::ThumbRect() const {
  const TRect bar = ScrollBarRect();
  // Items down a one-column list; columns across a multi-column one.
  const int rows = RowsPerPage();
  // At least 1, to keep the divisions below valid; a part-filled last column counts as a whole
  // one.
  const int total = std::max(1, FColumns > 0 ? (Count() + rows - 1) / rows : Count());
  const int first = FColumns > 0 ? FTopIndex / rows : FTopIndex;
  const int last = std::min(total, first + (FColumns > 0 ? FColumns : rows));
  if (FColumns > 0) {
    const int left = bar.Left + bar.Width() * first / total, right = bar.Left + bar.Width() * last / total;
    return Rect(left + 1, bar.Top + 3, std::max(left + 4, right - 1), bar.Bottom - 3);
  }
  // With 20 items, 5 rows, top item 10 and a bar from 1 to 96, top is 1 + 47 and bottom 1 + 71, so
  // the thumb runs from 49 to 71. In a very long list it keeps a length of at least 3 pixels.
  const int top = bar.Top + bar.Height() * first / total, bottom = bar.Top + bar.Height() * last / total;
  return Rect(bar.Left + 3, top + 1, bar.Right - 3, std::max(top + 4, bottom - 1));
}

void TCustomListBox::ClampTop() {
  const int rows = RowsPerPage();
  if (FColumns > 0) {
    // Scrolled a column at a time: the first item shown starts a column.
    const int maxTop = std::max(0, ((Count() - 1) / rows - FColumns + 1) * rows);
    // Dividing and multiplying by rows rounds down to a column start. With 11 items, 4 rows and 2
    // columns the last start is (10 / 4 - 2 + 1) * 4 = 4, so a top of 6 becomes 4.
    FTopIndex = std::clamp(FTopIndex / rows * rows, 0, maxTop);
  } else {
    FTopIndex = std::clamp(FTopIndex, 0, std::max(0, Count() - rows));
  }
}

void TCustomListBox::SetTopIndex(int Value) {
  FTopIndex = Value;
  ClampTop();
  Invalidate();
}

// Scrolls no further than needed and asks for no repaint. With 5 rows in one column and top 0,
// item 7 gives top 3. With 4 rows and 2 columns, item 9 lies in column 2, so the top becomes 4 and
// columns 1 and 2 show.
void TCustomListBox::MakeVisible(int Index) {
  const int rows = RowsPerPage();
  const int page = FColumns > 0 ? rows * FColumns : rows;
  if (Index < FTopIndex) FTopIndex = FColumns > 0 ? Index / rows * rows : Index;
  else if (Index >= FTopIndex + page) FTopIndex = FColumns > 0 ? (Index / rows - FColumns + 1) * rows : Index - rows + 1;
  ClampTop();
}

// In columns, an item off the page gets an empty rectangle, which PaintWindow skips. In a single
// column the rectangle is worked out for any index and may lie outside the area.
TRect TCustomListBox::ItemRect(int Index) const {
  const TRect area = ItemsArea();
  const int rel = Index - FTopIndex;
  if (FColumns > 0) {
    const int rows = RowsPerPage();
    const int colWidth = area.Width() / FColumns;
    if (rel < 0 || rel >= rows * FColumns) return TRect{};
    const int col = rel / rows, row = rel % rows;
    return Bounds(area.Left + col * colWidth, area.Top + row * FItemHeight, colWidth, FItemHeight);
  }
  return Bounds(area.Left, area.Top + rel * FItemHeight, area.Width(), FItemHeight);
}

// Where no item lies, the answer is -1 if Existing is set, else Count(), the index at which Insert
// appends.
int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const {
  const TRect area = ItemsArea();
  if (area.Contains(Pos)) {
    int index;
    if (FColumns > 0) {
      const int colWidth = std::max(1, area.Width() / FColumns);
      const int col = (Pos.X - area.Left) / colWidth;
      const int row = (Pos.Y - area.Top) / FItemHeight;
      // Items run down each column first. The leftover strip beside the last column and the part
      // row at the bottom belong to no item; without the row test, that part row would answer with
      // the top item of the next column.
      index = col < FColumns && row < RowsPerPage() ? FTopIndex + col * RowsPerPage() + row : Count();
    } else {
      index = FTopIndex + (Pos.Y - area.Top) / FItemHeight;
    }
    if (index < Count()) return index;
  }
  return Existing ? -1 : Count();
}

// These are the keys KeyDown acts on; the two lists must stay in step.
bool TCustomListBox::WantsKey(int Key) const {
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
      return true;
    default:
      return false;
  }
}

void TCustomListBox::KeyDown(int& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (Count() == 0) return;
  const int rows = RowsPerPage();
  int target;
  switch (Key) {
    case VK_UP: target = FItemIndex - 1; break;
    case VK_DOWN: target = FItemIndex + 1; break;
    case VK_LEFT: target = FColumns > 0 ? FItemIndex - rows : FItemIndex - 1; break;
    case VK_RIGHT: target = FColumns > 0 ? FItemIndex + rows : FItemIndex + 1; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count() - 1; break;
    // Paging keeps one row of overlap: with 5 rows, Page Down goes from item 2 to item 6.
    case VK_PRIOR: target = FItemIndex - rows + 1; break;
    case VK_NEXT: target = FItemIndex + rows - 1; break;
    default: return;
  }
  // The key counts as used even when the current item cannot move further. With none current, any
  // of these keys picks the first item.
  Key = 0;
  if (FItemIndex < 0) target = 0;
  target = std::clamp(target, 0, Count() - 1);
  if (target == FItemIndex) return;
  SetItemIndex(target);
  Click();
}

bool TCustomListBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TWinControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  const int notches = WheelDelta / 120;
  if (notches == 0) return true;
  // A positive delta scrolls towards the start: 240 is 2 notches, so 6 items back in one column,
  // or 2 columns back.
  SetTopIndex(FTopIndex - notches * (FColumns > 0 ? RowsPerPage() : 3));
  return true;
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Set before the inherited handling, so that a BeginDrag called from there takes this press as
  // its origin.
  FLastMouse = Point(X, Y);
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (ScrollBarRect().Contains(Point(X, Y))) {
    // A page towards the side of the thumb that was clicked.
    const TRect thumb = ThumbRect();
    const bool before = FColumns > 0 ? X < thumb.Left : Y < thumb.Top;
    const int page = RowsPerPage() * std::max(1, FColumns);
    SetTopIndex(FTopIndex + (before ? -page : page));
    return;
  }
  // A press below the last item leaves the current item as it was.
  const int index = ItemAtPos(Point(X, Y), true);
  if (index >= 0) SetItemIndex(index);
}

void TCustomListBox::MouseMove(TShiftState Shift, int X, int Y) {
  FLastMouse = Point(X, Y);
  TWinControl::MouseMove(Shift, X, Y);
  // A pending drag starts once the pointer is the threshold away along either axis: with 5 and
  // origin (10, 10), (14, 13) still waits and (15, 10) starts it.
  if (FDragPending && !FDragging && Shift.Has(ssLeft) &&
      (std::abs(X - FDragOrigin.X) >= FDragThreshold || std::abs(Y - FDragOrigin.Y) >= FDragThreshold))
    FDragging = true;
  // A move without the left button means the press is over, so the drag ends without a drop.
  if (!Shift.Has(ssLeft)) FDragPending = FDragging = false;
  if (FDragging) {
    bool accept = false;
    DragOver(this, X, Y, dsDragMove, accept);
    FDragAccept = accept;
    SetCursor(accept ? crDefault : crArrow);
  }
}

void TCustomListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FLastMouse = Point(X, Y);
  if (Button == mbLeft && FDragging) {
    bool accept = false;
    // Asks again at the release point, which may differ from that of the last move.
    DragOver(this, X, Y, dsDragMove, accept);
    // Cleared before the drop, so that an EndDrag called by its handler cannot drop a second time.
    FDragPending = FDragging = false;
    if (accept) DragDrop(this, X, Y);
  }
  FDragPending = false;
  TWinControl::MouseUp(Button, Shift, X, Y);
}

// Does nothing while a drag is pending or under way. A negative Threshold means 5 pixels;
// Immediate skips the wait for movement.
void TCustomListBox::BeginDrag(bool Immediate, int Threshold) {
  if (FDragPending || FDragging) return;
  FDragPending = true;
  FDragThreshold = Threshold < 0 ? 5 : Threshold;
  FDragOrigin = FLastMouse;
  FDragging = Immediate;
}

// Relies on the answer and position of the last mouse event instead of asking DragOver anew. A
// drag still pending is just called off.
void TCustomListBox::EndDrag(bool Drop) {
  if (!FDragging) {
    FDragPending = false;
    return;
  }
  FDragPending = FDragging = false;
  if (Drop && FDragAccept) DragDrop(this, FLastMouse.X, FLastMouse.Y);
}

// Without a handler every drop is refused; with one, it is accepted unless the handler clears
// Accept.
void TCustomListBox::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = false;
  if (OnDragOver) {
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
  }
}

void TCustomListBox::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TCustomListBox::Resize() {
  KeepCurrentInView();
  TWinControl::Resize();
}

// A new height changes the rows per page, which can push the current item off the page.
void TCustomListBox::KeepCurrentInView() {
  ClampTop();
  if (FItemIndex >= 0) MakeVisible(FItemIndex);
}

// Owner drawing needs both the style and a handler; otherwise the default drawing applies.
// PaintWindow has already set the font, pen and brush for the item's state.
void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  if (FStyle == lbOwnerDrawFixed && OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  FCanvas.FillRect(Rect);
  TRect t = Rect;
  t.Left += 2;
  FCanvas.DrawText(FItems.Strings(Index), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TCustomListBox::PaintWindow(TCanvas& Canvas) {
  const bool styled = TStyleManager::IsCustomStyleActive();
  const bool enabled = EnabledInChain();
  Canvas.Brush() = TBrush{Color(), bsSolid};
  Canvas.FillRect(ClientRect());
  cairo_t* cr = Canvas.Context();
  const TRect area = ItemsArea();
  cairo_save(cr);
  cairo_rectangle(cr, area.Left, area.Top, area.Width(), area.Height());
  cairo_clip(cr);
  // The item canvas borrows the context for this loop only, so owner drawing must happen inside
  // DrawItem.
  FCanvas.SetContext(cr);
  // One row more than a page in a single column, so that the part row at the bottom is drawn; the
  // clip cuts it off at the area's edge.
  const int page = FColumns > 0 ? RowsPerPage() * FColumns : RowsPerPage() + 1;
  for (int i = FTopIndex; i < Count() && i < FTopIndex + page; ++i) {
    const TRect r = ItemRect(i);
    if (r.IsEmpty()) continue;
    TOwnerDrawState state = 0;
    if (i == FItemIndex) state |= odSelected;
    if (i == FItemIndex && Focused()) state |= odFocused;
    if (!enabled) state |= odDisabled;
    // Font, pen and brush are set anew for each item, since a draw handler may have changed them
    // for the one before.
    FCanvas.Font() = Font();
    FCanvas.Pen() = TPen{};
    if (state & odSelected) {
      FCanvas.Brush() = TBrush{clHighlight, bsSolid};
      FCanvas.Font().SetColor(clHighlightText);
    } else {
      FCanvas.Brush() = TBrush{Color(), bsSolid};
      if (!enabled) FCanvas.Font().SetColor(clGrayText);
    }
    DrawItem(i, r, state);
  }
  FCanvas.SetContext(nullptr);
  cairo_restore(cr);
  if (HasScrollBar()) {
    const TRect bar = ScrollBarRect();
    Canvas.Brush() = TBrush{styled ? StyleServices().GetStyleColor(scButtonNormal) : clBtnFace, bsSolid};
    Canvas.FillRect(bar);
    Canvas.Brush() = TBrush{styled ? StyleServices().GetStyleColor(scButtonPressed) : clBtnShadow, bsSolid};
    Canvas.FillRect(ThumbRect());
  }
  // The frame comes last and unfilled, so that it lies over the edges without covering the items.
  Canvas.Pen() = TPen{styled ? StyleServices().GetStyleColor(scBorder) : clBtnShadow, 1};
  Canvas.Brush().Style = bsClear;
  Canvas.Rectangle(ClientRect());
}
