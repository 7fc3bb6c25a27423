#pragma once
// The combo box: a face showing the selected item, and a drop-down list of the items that opens
// under it (a click on the face, Alt+Down) and closes when an item is clicked, on Enter or
// Escape, or on a press outside. Only the styles without an edit field exist: a plain list and an
// owner-drawn one with fixed item heights. Each item carries a tag (the item's object value).
//
// The steps are virtual, for combo boxes that change them: SetDroppedDown opens and closes the list
// (DropDown before it opens, CloseUp after it closed), ListSelect takes a selection the user made
// in the open list or with the arrows on the closed face (then Change and Click), CNDrawItem draws
// one item (the face's with odComboBoxEdit; Index -1 where there is none) through DrawItem.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListBox.h"

enum TComboBoxStyle { csDropDownList, csOwnerDrawFixed };
constexpr TOwnerDrawState odComboBoxEdit = 0x1000;

class TComboListWindow;

class TCustomComboBox : public TWinControl {
 public:
  ~TCustomComboBox() override;
  explicit TCustomComboBox(TComponent* AOwner);

  // ---- the items ----
  int Count() const { return int(FItems.size()); }
  const std::string& Strings(int Index) const { return FItems.at(size_t(Index)).Text; }
  intptr_t Objects(int Index) const { return FItems.at(size_t(Index)).Tag; }
  int AddItem(const std::string& Text, intptr_t Tag = 0);
  void DeleteItem(int Index);
  void ClearItems();
  // The first item of that text, letter case ignored; -1 when none.
  int IndexOf(const std::string& Text) const;

  int ItemIndex() const { return FItemIndex; }
  // Selects by code: no change is reported.
  void SetItemIndex(int Value);
  // The selected item's text; empty when none is selected.
  std::string Text() const { return FItemIndex >= 0 ? Strings(FItemIndex) : std::string(); }

  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value) { FStyle = Value; Invalidate(); }
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value) { FItemHeight = Value > 0 ? Value : FItemHeight; Invalidate(); }
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int Value) { FDropDownCount = Value > 0 ? Value : 1; }
  // The open list's width when wider than the control (the CB_SETDROPPEDWIDTH message).
  int DroppedWidth() const { return FDroppedWidth; }
  void SetDroppedWidth(int Value) { FDroppedWidth = Value; }
  bool DroppedDown() const { return FList.Get() != nullptr; }
  virtual void SetDroppedDown(bool Value);
  // The open list (null while closed).
  TComboListWindow* ListWindow() const { return FList.Get(); }

  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  bool FocusOnClick() const override { return true; }
  bool WantsKey(int Key) const override { return Key == VK_UP || Key == VK_DOWN || Key == VK_HOME || Key == VK_END; }
  bool WantsDoubleClicks() const override { return false; }

  // The user chose Index (in the open list, or with the keys on the closed face).
  virtual void ListSelect(int Index);
  virtual void CNDrawItem(TCanvas& Canvas, int Index, const TRect& Rect, TOwnerDrawState State);

 protected:
  virtual void Change();
  virtual void DropDown();
  virtual void CloseUp();
  // One item drawn on Canvas: OnDrawItem for an owner-drawn combo box, else its text.
  virtual void DrawItem(TCanvas& Canvas, int Index, const TRect& Rect, TOwnerDrawState State);
  void PaintWindow(TCanvas& Canvas) override;
  int ArrowWidth() const;

 private:
  struct TItem {
    std::string Text;
    intptr_t Tag = 0;
  };
  std::vector<TItem> FItems;
  int FItemIndex = -1;
  TComboBoxStyle FStyle = csDropDownList;
  int FItemHeight = 16;
  int FDropDownCount = 8;
  int FDroppedWidth = 0;
  TComponentRef<TComboListWindow> FList;
};

class TComboBox : public TCustomComboBox {
 public:
  explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};

// The open list of a combo box (shown modally as a popup).
class TComboListWindow : public TForm {
 public:
  explicit TComboListWindow(TCustomComboBox& Combo);
  int TopIndex() const { return FTop; }
  // The item under a client point, -1 when none.
  int ItemAt(TPoint P) const;
  TRect ItemRect(int Index) const;
  void Finish();

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  bool WantsKey(int) const override { return true; }
  bool IsPopup() const override { return true; }
  bool WantsDoubleClicks() const override { return false; }

 protected:
  void PaintWindow(TCanvas& Canvas) override;
  void Deactivate() override;

 private:
  void ScrollTo(int Index);
  TCustomComboBox& FCombo;
  int FTop = 0;
  int FHot = -1;
};
