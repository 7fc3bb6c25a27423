#pragma once
// The list box: a list of texts, each with an object pointer it does not own, one current item,
// standard or owner drawing with a fixed item height, one or more columns, scrolling by wheel, keys
// and its scroll bar, the item at a position, update brackets around changes of the items, and the
// form library's drag and drop within the box (BeginDrag, DragOver, DragDrop).

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/ListError.h"
#include "platform/ui/Controls.h"

class TCustomListBox;

class TListBoxStrings {
 public:
  explicit TListBoxStrings(TCustomListBox& Owner) : FOwner(Owner) {}

  int Count() const { return static_cast<int>(FItems.size()); }
  const std::string& Strings(int Index) const;
  void SetStrings(int Index, const std::string& Value);
  TObject* Objects(int Index) const;
  void SetObjects(int Index, TObject* Value);
  int Add(const std::string& S) { return AddObject(S, nullptr); }
  int AddObject(const std::string& S, TObject* Object);
  void Insert(int Index, const std::string& S, TObject* Object = nullptr);
  void Delete(int Index);
  void Exchange(int Index1, int Index2);
  void Clear();
  int IndexOf(const std::string& S) const;

  // Changes inside a bracket repaint once, at its end.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

 private:
  struct TItem {
    std::string Text;
    TObject* Object = nullptr;
  };
  void Check(int Index) const;
  void Changed();
  TCustomListBox& FOwner;
  std::vector<TItem> FItems;
  int FUpdateCount = 0;
};

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed };

enum TOwnerDrawStateItem : unsigned { odSelected = 1, odFocused = 2, odDisabled = 4 };
using TOwnerDrawState = unsigned;

enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;

class TCustomListBox : public TWinControl {
 public:
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;

  TListBoxStrings& Items() { return FItems; }
  const TListBoxStrings& Items() const { return FItems; }
  int Count() const { return FItems.Count(); }
  // -1 when no item is current; an index outside the items leaves none current.
  int ItemIndex() const { return FItemIndex; }
  virtual void SetItemIndex(int Value);
  virtual void Clear();

  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle Value) { FStyle = Value; Invalidate(); }
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);
  // Columns of items side by side (items run down each column, scrolled a column at a time);
  // 0: one column scrolled vertically.
  int Columns() const { return FColumns; }
  void SetColumns(int Value);
  // The first item shown.
  int TopIndex() const { return FTopIndex; }
  void SetTopIndex(int Value);
  // The item under a client point; when none is and Existing is false, the item count.
  int ItemAtPos(TPoint Pos, bool Existing) const;
  // The rectangle of an item in client coordinates (empty when it is out of view in a column list).
  TRect ItemRect(int Index) const;

  TCanvas& Canvas() { return FCanvas; }

  // Drag and drop within the box: a drag started by BeginDrag begins once the pointer moves
  // Threshold pixels with the left button held (at once when Immediate); while it runs, DragOver
  // asks whether a drop at the pointer is accepted, and releasing the button over an accepted point
  // drops there.
  void BeginDrag(bool Immediate, int Threshold = -1);
  void EndDrag(bool Drop);
  bool Dragging() const { return FDragging; }
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int X, int Y);

  TDrawItemEvent OnDrawItem;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  bool FocusOnClick() const override { return true; }
  bool WantsKey(int Key) const override;

 protected:
  // Draws one item on Canvas, which is prepared for the item's state: OnDrawItem for an owner-drawn
  // box that has one, else the filled rectangle with the text.
  virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
  void PaintWindow(TCanvas& Canvas) override;
  void Resize() override;

 private:
  friend class TListBoxStrings;
  void ItemsChanged();
  TRect ItemsArea() const;
  int RowsPerPage() const;
  // One scroll bar when the items overflow: vertical for one column, horizontal (across the
  // bottom) for several.
  bool HasScrollBar() const;
  TRect ScrollBarRect() const;
  TRect ThumbRect() const;
  void MakeVisible(int Index);
  void ClampTop();
  // After a change of the rows a page holds (a new size or item height, as when rescaled to
  // another density): the current item stays in view.
  void KeepCurrentInView();

  TListBoxStrings FItems;
  int FItemIndex = -1;
  TListBoxStyle FStyle = lbStandard;
  int FItemHeight = 16;
  int FColumns = 0;
  int FTopIndex = 0;
  TCanvas FCanvas;
  bool FDragPending = false;
  bool FDragging = false;
  bool FDragAccept = false;
  int FDragThreshold = 5;
  TPoint FDragOrigin;
  TPoint FLastMouse;
};

class TListBox : public TCustomListBox {
 public:
  explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};
