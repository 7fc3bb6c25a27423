#pragma once
// The single-line edit: text with a caret and a selection counted in code points, alignment,
// read-only, a maximum length, the clipboard commands and a context menu.
//
// Input runs in two steps, as in the form library: the hook (DoKeyDown, DoKeyPress) fires the
// control's event and may change or consume the key (set it to 0 or empty); what remains then gets
// the edit's standard handling (caret movement, Delete, Backspace, insertion, Ctrl+C/V/X as the
// characters 3, 22 and 24, undo and redo as Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y). SendChar runs a character through both steps as if it was typed.
// The clipboard commands are virtual so that a derived edit can carry them out its own way.

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/TextEditingKeys.h"
#include "platform/ui/TextModel.h"


enum TEditBorderStyle { ebsNone, ebsSingle };

class TCustomEdit : public TWinControl, private TTextEditingCommands {
 public:
  explicit TCustomEdit(TComponent* AOwner);

  // Selection and caret, in code points from 0. SetSelStart collapses the selection there;
  // SetSelLength selects from SelStart on (both clamped to the text).
  int SelStart() const;
  void SetSelStart(int Value);
  int SelLength() const;
  void SetSelLength(int Value);
  // The caret: the end of the selection that moves.
  int CaretPos() const { return FModel.CaretPos(); }
  std::string SelText() const;
  // Replaces the selection by Value (the caret ends after it).
  void SetSelText(const std::string& Value);
  void SelectAll() override;
  void ClearSelection() { SetSelText(""); }

  bool ReadOnly() const { return FReadOnly; }
  virtual void SetReadOnly(bool Value);
  // Code points the user may type or paste; 0: no limit. Text set by code is not cut.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value) { FMaxLength = Value < 0 ? 0 : Value; }
  TAlignment Alignment() const { return FAlignment; }
  virtual void SetAlignment(TAlignment Value);
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value) { FHideSelection = Value; Invalidate(); }
  TEditBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TEditBorderStyle Value) { FBorderStyle = Value; Invalidate(); }

  // The clipboard commands (the messages WM_CUT, WM_COPY and WM_PASTE of the form library).
  void CutToClipboard() override;
  void CopyToClipboard() override;
  void PasteFromClipboard() override;
  void Undo() override;
  void Redo() override;

  // A character (one code point, UTF-8) as if typed: DoKeyPress, then the standard handling.
  void SendChar(const std::string& Ch);

  TNotifyEvent OnChange;

  // Called by the form's dispatch; derived edits extend DoKeyDown and DoKeyPress instead.
  void KeyDown(int& Key, TShiftState Shift) final;
  void KeyPress(std::string& Key) final;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void DoEnter() override;
  void DoExit() override;
  bool FocusOnClick() const override { return true; }
  bool WantsKey(int Key) const override;
  bool WantsTextInput() const override { return true; }

 protected:
  // Fires OnChange; runs after every change of the text.
  virtual void Change();
  virtual void DoKeyDown(int& Key, TShiftState Shift) { TWinControl::KeyDown(Key, Shift); }
  virtual void DoKeyPress(std::string& Key) { TWinControl::KeyPress(Key); }
  void TextChanged() override;
  void PaintWindow(TCanvas& Canvas) override;
  // The code point index nearest to the client x position X.
  int PositionFromX(int X);

 private:
  void DefaultKeyDown(int& Key, TShiftState Shift);
  void DefaultKeyPress(const std::string& Key);
  void DeleteBackward() override;
  void MoveCaret(size_t Offset, bool Extend);
  void InsertTyped(const std::string& Text, TTextModel::TEditKind Kind);
  void ReplaceSelection(const std::string& Value, TTextModel::TEditKind Kind);
  // Left edge of the text and the width of the text area.
  TRect TextRect() const;
  int TextLeft(TCanvas& Canvas);

  // The text (as the caption holds it), the caret and the anchor.
  TTextModel FModel;
  bool FReadOnly = false;
  int FMaxLength = 0;
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSelect = true;
  bool FHideSelection = true;
  TEditBorderStyle FBorderStyle = ebsSingle;
  int FScroll = 0;  // pixels the text is scrolled to the left to keep the caret in view
  bool FMouseSelecting = false;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};
