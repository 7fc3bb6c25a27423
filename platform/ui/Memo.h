#pragma once
// The multi-line text control: read-only or editable text with word wrap and a vertical scroll bar,
// a caret and a selection counted in characters (code points; a CR LF line break counts as two),
// the first visible line and scrolling by lines or to the caret, the clipboard commands as plain
// text, OnChange after every change of the text, and the keyboard of a text editor (arrows,
// Home/End, Ctrl with the arrows by word, Page Up/Down, Shift to select, Ctrl+A), with undo and
// redo (Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y), each reported as a change like any other edit.
//
// The editing state lives in a TTextModel, the laid-out lines in a TTextLines (pango), so that
// what the control does is tested without pixels and a keystroke lays out only its paragraph.
// Line breaks the control makes (Enter, paste) are CR LF; the clipboard gets LF breaks.
//
// A right-button release asks for the context menu before it reports the release (OnContextPopup,
// then OnMouseUp), so a handler of the release knows the menu was asked for.

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TextEditingKeys.h"
#include "platform/ui/TextLines.h"
#include "platform/ui/TextModel.h"

enum TScrollStyle { ssNone, ssVertical };

class TCustomMemo : public TWinControl, private TTextEditingCommands {
 public:
  explicit TCustomMemo(TComponent* AOwner);

  // The text, kept once, in the model (long notes are not copied into the control's caption):
  // these take the place of the control's own.
  const std::string& Text() const { return FModel.Text(); }
  const std::string& Caption() const { return FModel.Text(); }
  void SetText(std::string Value);
  // Text others hold too, shown without a copy until the first edit (see TTextModel).
  void SetText(std::shared_ptr<const std::string> Value);
  // The text to share with another view or owner, without a copy.
  std::shared_ptr<const std::string> SharedText();
  void SetCaption(std::string Value) { SetText(std::move(Value)); }

  // Selection and caret, in characters from 0 (see TTextModel).
  int SelStart() const { return FModel.SelStart(); }
  void SetSelStart(int Value);
  int SelLength() const { return FModel.SelLength(); }
  void SetSelLength(int Value);
  int CaretPos() const { return FModel.CaretPos(); }
  std::string SelText() const { return FModel.SelText(); }
  // Replaces the selection by Value (its line breaks made CR LF); the caret ends after it.
  void SetSelText(const std::string& Value);
  void SelectAll() override;
  void ClearSelection() { SetSelText(""); }

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  TEditBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TEditBorderStyle Value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value) { FHideSelection = Value; Invalidate(); }

  // Visual lines (wrapped parts count). In long notes the lines beyond those shown so far are
  // estimated (see TTextLines): the view keeps its place by the text at its top.
  int LineCount();
  int FirstVisibleLine();
  // The first character shown, and showing the line that holds Index first: what another view of
  // the same text shows, exactly, however much of it either has laid out.
  int FirstVisibleChar() const { return FModel.CharIndexOfOffset(FTopOffset); }
  void ScrollToChar(int Index);
  // Scrolls by Lines (negative: up), kept within the text.
  void LineScroll(int Lines);
  // Scrolls the least that brings the caret's line into view.
  void ScrollCaret();
  // The character nearest to a client point, and the client position of a character's caret.
  int CharFromPos(TPoint P);
  TPoint PosFromChar(int Index);

  void CutToClipboard() override;
  void CopyToClipboard() override;
  void PasteFromClipboard() override;
  void Undo() override;
  void Redo() override;
  bool CanUndo() const { return FModel.CanUndo(); }
  bool CanRedo() const { return FModel.CanRedo(); }

  TNotifyEvent OnChange;

  void KeyDown(int& Key, TShiftState Shift) override;
  void KeyPress(std::string& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  void DoExit() override;
  bool FocusOnClick() const override { return true; }
  // Every key but Tab and Escape is the text's (Enter makes a line, the arrows move the caret).
  bool WantsKey(int Key) const override { return Key != VK_TAB && Key != VK_ESCAPE; }
  // Typed text is the memo's, read-only or not: a plain letter or space never presses a button.
  bool WantsTextInput() const override { return true; }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // The area the text is laid out in, in client coordinates.
  TRect TextRect() const;
  TRect ScrollBarRect() const;
  // The scroll bar's thumb, as drawn and as a press finds it (empty when all lines show).
  TRect ThumbRect();
  // The layout as it stands for the current text, font and width.
  TTextLines& Layout();

 protected:
  virtual void Change();
  void TextChanged() override;
  void FontChanged() override;
  void PaintWindow(TCanvas& Canvas) override;

 private:
  void EnsureLayout();
  // Puts the model's text into the control after an edit and reports it.
  void CommitEdit();
  void InsertTyped(const std::string& Text, TTextModel::TEditKind Kind = TTextModel::ekTyping);
  void DeleteBackward() override;
  void MoveCaret(size_t Offset, bool Extend, bool KeepGoalX = false);
  int VisibleLines();
  int MaxTopLine();
  // Makes Line the first one shown (clamped to the text).
  void SetTopLine(int Line);
  // Lays out the lines around the caret and those shown, so the keys and the drawing walk exact ones.
  void PrepareView();
  int ScrollBarWidth() const;
  void ScrollBarPress(int Y);

  TTextModel FModel;
  TTextLines FLayout;
  bool FLayoutValid = false;
  bool FReadOnly = false;
  bool FWordWrap = true;
  TScrollStyle FScrollBars = ssNone;
  TEditBorderStyle FBorderStyle = ebsSingle;
  bool FHideSelection = true;
  size_t FTopOffset = 0;  // where the first line shown starts
  int FGoalX = -1;  // x the caret keeps while it moves up and down
  bool FMouseSelecting = false;
  int FThumbGrab = -1;  // y within the thumb while it is dragged
  bool FContextAsked = false;
};

class TMemo : public TCustomMemo {
 public:
  explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};

// Line breaks of outside text made CR LF (and NUL characters dropped), and the reverse for the
// clipboard.
std::string ToCrLf(const std::string& Text);
std::string ToLf(const std::string& Text);
