/*
 * A list box whose items can carry an integer and be reordered by keyboard or by dragging. The
 * integers live in TbkListBoxData objects owned by FDataObjects, while the items hold plain
 * pointers to them, so freeing an object must go together with unlinking or removing its item.
 * Keyboard moves and drops both go through MoveItem, which reorders the list, raises OnRearranged
 * and selects the moved item.
 */
#include "controls/bkListBox.h"

#include <algorithm>

#include "controls/bkCommonDraw.h"
#include "platform/os/ScopeExit.h"

TbkListBox::TbkListBox(TComponent* AOwner) : TbkDpiFont<TListBox>(AOwner) {}

TbkListBox::~TbkListBox() { Clear(); }

// Compares addresses only, so an object put into the list by other code gives null and is not
// freed here.
TbkListBoxData* TbkListBox::OwnData(int Index) const {
  TObject* o = Items().Objects(Index);
  for (const auto& d : FDataObjects)
    if (d.get() == o) return d.get();
  return nullptr;
}

void TbkListBox::UpdateItemHeight() {
  // The extra room of 4 pixels at 96 per inch becomes 4 * 144 / 96 = 6 at 144.
  SetItemHeight(MeasureTextHeight(Font(), "") + MulDiv(4, PixelsPerInch(), 96));
}

void TbkListBox::Loaded() {
  TbkDpiFont<TListBox>::Loaded();
  UpdateItemHeight();
}

void TbkListBox::DpiChanged() { UpdateItemHeight(); }

void TbkListBox::AddItem(const std::string& Text) {
  Items().Add(Text);
  SetItemIndex(Count() - 1);
}

void TbkListBox::AddItem(const std::string& Text, int DataValue) {
  // The container holds pointers, so its growth doesn't move the objects and the addresses kept by
  // the items stay valid.
  FDataObjects.push_back(std::make_unique<TbkListBoxData>(DataValue));
  Items().AddObject(Text, FDataObjects.back().get());
  SetItemIndex(Count() - 1);
  FreeDataObjects = true;
}

void TbkListBox::UpdateItem(const std::string& Text, int DataValue) { UpdateItem(ItemIndex(), Text, DataValue); }

void TbkListBox::UpdateItem(int Index, const std::string& Text, int DataValue) {
  Items().SetStrings(Index, Text);
  SetDataValue(Index, DataValue);
}

int TbkListBox::GetDataValue() const { return GetDataValue(ItemIndex()); }

int TbkListBox::GetDataValue(int Index) const {
  const auto* data = dynamic_cast<const TbkListBoxData*>(Items().Objects(Index));
  return data ? data->Value() : -1;
}

void TbkListBox::SetDataValue(int DataValue) { SetDataValue(ItemIndex(), DataValue); }

void TbkListBox::SetDataValue(int Index, int DataValue) {
  // An existing data object is changed in place; an item with none, or with an object of another
  // type, gets a new one.
  if (auto* data = dynamic_cast<TbkListBoxData*>(Items().Objects(Index))) {
    data->SetValue(DataValue);
    return;
  }
  FDataObjects.push_back(std::make_unique<TbkListBoxData>(DataValue));
  Items().SetObjects(Index, FDataObjects.back().get());
  FreeDataObjects = true;
}

void TbkListBox::DeleteItem() { DeleteItem(ItemIndex()); }

void TbkListBox::DeleteItem(int Index) {
  // Looked up before the item goes, because afterwards the index names another item.
  if (TbkListBoxData* data = OwnData(Index))
    FDataObjects.erase(std::find_if(FDataObjects.begin(), FDataObjects.end(), [data](const auto& d) { return d.get() == data; }));
  Items().Delete(Index);
  // Selects the item that moved up into the gap, or else the new last one: deleting index 2 of 3
  // items selects 1.
  if (Count() > 0) SetItemIndex(Index < Count() ? Index : Count() - 1);
}

void TbkListBox::Clear() {
  if (FreeDataObjects) {
    for (int i = 0; i < Count(); ++i)
      if (OwnData(i)) Items().SetObjects(i, nullptr);
    FDataObjects.clear();
    FreeDataObjects = false;
  }
  TListBox::Clear();
}

void TbkListBox::Next() {
  // On an empty list this is -1 + 1 == 0, so nothing happens; with items but no selection the
  // first one is selected.
  if (ItemIndex() + 1 == Count()) return;
  SetItemIndex(ItemIndex() + 1);
  Click();
}

void TbkListBox::Previous() {
  if (ItemIndex() <= 0) return;
  SetItemIndex(ItemIndex() - 1);
  Click();
}

void TbkListBox::DoRearranged(int Index1, int Index2) {
  if (OnRearranged) OnRearranged(this, Index1, Index2);
}

void TbkListBox::MoveItem(int From, int To, const std::function<void()>& Exchange) {
  Items().BeginUpdate();
  const TScopeExit endUpdate([this] { Items().EndUpdate(); });
  Exchange();
  // The handler runs with the items already in their new order but before the selection is set to
  // the moved item; if it throws, the update is still ended.
  DoRearranged(From, To);
  SetItemIndex(To);
}

bool TbkListBox::MoveItemDown() {
  const int i = ItemIndex();
  if (i < 0 || i + 1 >= Count()) return false;
  MoveItem(i, i + 1, [&] { Items().Exchange(i, i + 1); });
  return true;
}

bool TbkListBox::MoveItemUp() {
  const int i = ItemIndex();
  if (i <= 0) return false;
  MoveItem(i, i - 1, [&] { Items().Exchange(i, i - 1); });
  return true;
}

void TbkListBox::KeyDown(int& Key, TShiftState Shift) {
  if (FRearrange && Shift.Has(ssCtrl)) {
    if (Key == VK_DOWN) MoveItemDown();
    else if (Key == VK_UP) MoveItemUp();
    // While rearranging no Ctrl combination reaches the list.
    Key = 0;
  }
  TListBox::KeyDown(Key, Shift);
}

void TbkListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TListBox::MouseDown(Button, Shift, X, Y);
  if (Button != mbRight) return;
  // A popup menu acts on the item that was right-clicked (the last one below all items).
  const int index = ItemAtPos(Point(X, Y), true);
  SetItemIndex(index >= 0 ? index : Count() - 1);
  Click();
}

void TbkListBox::MouseMove(TShiftState Shift, int X, int Y) {
  TListBox::MouseMove(Shift, X, Y);
  if (!FRearrange || !Shift.Has(ssLeft) || Dragging()) return;
  BeginDrag(false);
  // DragDrop moves the item from this index, whatever the selection becomes during the drag.
  DragFrom = ItemIndex();
}

void TbkListBox::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  if (!FRearrange || Source != this) {
    TListBox::DragOver(Source, X, Y, State, Accept);
    return;
  }
  Accept = ItemAtPos(Point(X, Y), true) >= 0;
}

void TbkListBox::DragDrop(TObject* Source, int X, int Y) {
  if (!FRearrange || Source != this) {
    TListBox::DragDrop(Source, X, Y);
    return;
  }
  const int to = ItemAtPos(Point(X, Y), true);
  const int from = DragFrom;
  if (to < 0 || from < 0 || to == from) return;
  // Moves neighbour by neighbour so that the items in between keep their order: taking A B C D
  // from 0 to 2 gives B A C D, then B C A D, where a single Exchange(0, 2) would give C B A D.
  MoveItem(from, to, [&] {
    if (to < from)
      for (int i = from - 1; i >= to; --i) Items().Exchange(i, i + 1);
    else
      for (int i = from + 1; i <= to; ++i) Items().Exchange(i, i - 1);
  });
}
