#pragma once
// The maker's owner-drawn combo box: drawn in the colours of the active style, with a read-only
// mode (the list never stays open and the selection returns to what it was when the control got the
// focus), an optional dotted focus frame, a choice of whether the selected item is highlighted on
// the closed face too (SelectionRollup), a minimum width of the open list, a look-up of items by
// tag and scaling to the pixels per inch from the font height of its description.
//
// A change made while the list is open is reported once, when it closes.

#include <string>

#include "platform/ui/ComboBox.h"

class TbkComboBox : public TComboBox {
 public:
  explicit TbkComboBox(TComponent* AOwner);

  bool FocusRectangle() const { return FFocusRectangle; }
  void SetFocusRectangle(bool Value) { FFocusRectangle = Value; Invalidate(); }
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int Value) { FMinWidth = Value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool SelectionRollup() const { return FSelectionRollup; }
  void SetSelectionRollup(bool Value) { FSelectionRollup = Value; Invalidate(); }
  int PixelsPerInch() const { return FPixelsPerInch; }
  // The selected item's tag; -1 when none is selected.
  int ItemTag() const;
  // The first item whose tag is Tag; -1 when none.
  int FindItemTag(int Tag) const;
  // Deletes the selected item and selects the one now in its place (or the new last one).
  void DeleteSelected();

  void SetDroppedDown(bool Value) override;
  void SetEnabled(bool Value) override;
  void ListSelect(int Index) override;
  void CNDrawItem(TCanvas& Canvas, int Index, const TRect& Rect, TOwnerDrawState State) override;
  void ChangeScale(int M, int D) override;
  void Click() override;
  void KeyDown(int& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoEnter() override;

 protected:
  void Loaded() override;
  void Change() override;
  void CloseUp() override;
  void DropDown() override;
  void DrawItem(TCanvas& Canvas, int Index, const TRect& Rect, TOwnerDrawState State) override;

 private:
  void UpdateColor();

  bool ActiveOnChange = false;
  int FontHeight_DesignTime = -12;
  std::string OldText;
  bool FFocusRectangle = true;
  int FMinWidth = 0;
  int FPixelsPerInch = 96;
  bool FReadOnly = false;
  bool FSelectionRollup = true;
};
