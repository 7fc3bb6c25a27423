#pragma once
// The list box of the system: items may carry an integer in a data object the box owns, the current
// item steps forward and back, the item height follows the font and the DPI, and with Rearrange on
// the user reorders items by dragging them or with Ctrl+Up and Ctrl+Down, each move reported
// through OnRearranged while the items' update is still open.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/bkDpiFont.h"
#include "platform/ui/ListBox.h"

class TbkListBoxData : public TObject {
 public:
  explicit TbkListBoxData(int AValue) : FValue(AValue) {}
  int Value() const { return FValue; }
  void SetValue(int AValue) { FValue = AValue; }

 private:
  int FValue;
};

// Index1: the moved item's old index; Index2: its new one.
using TbkRearrangedEvent = std::function<void(TObject* Sender, int Index1, int Index2)>;

class TbkListBox : public TbkDpiFont<TListBox> {
 public:
  explicit TbkListBox(TComponent* AOwner);
  ~TbkListBox() override;

  bool Rearrange() const { return FRearrange; }
  void SetRearrange(bool Value) { FRearrange = Value; }

  // Each adds the text at the end and makes it current; the second with a data object of its own.
  void AddItem(const std::string& Text);
  void AddItem(const std::string& Text, int DataValue);
  // The current item's (or item Index's) text and value.
  void UpdateItem(const std::string& Text, int DataValue);
  void UpdateItem(int Index, const std::string& Text, int DataValue);
  // An item without a data object answers -1.
  int GetDataValue() const;
  int GetDataValue(int Index) const;
  // An item without a data object gets one.
  void SetDataValue(int DataValue);
  void SetDataValue(int Index, int DataValue);
  // Frees the item's data object, deletes it and makes the item now at its index (or the last) current.
  void DeleteItem();
  void DeleteItem(int Index);
  void Clear() override;
  void Next();
  void Previous();
  bool MoveItemDown();
  bool MoveItemUp();

  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;

  TbkRearrangedEvent OnRearranged;

 protected:
  virtual void DoRearranged(int Index1, int Index2);
  void Loaded() override;
  void DpiChanged() override;

 private:
  void UpdateItemHeight();
  TbkListBoxData* OwnData(int Index) const;
  // Exchanges items A and B, reports the move A -> B and makes B current, in one update.
  void MoveItem(int From, int To, const std::function<void()>& Exchange);

  int DragFrom = -1;
  bool FreeDataObjects = false;
  bool FRearrange = false;
  std::vector<std::unique_ptr<TbkListBoxData>> FDataObjects;
};
