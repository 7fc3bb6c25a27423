/*
 * Keeps a single-line text in two places, the control's caption and FModel, which also holds the
 * caret, the selection and the undo steps. Edits change the model first and then pass its text to
 * SetText; text set by the program takes the opposite way and enters the model in TextChanged.
 * Keys go through the Do steps before the default handling, so a handler can consume them.
 * Painting and mouse hits both take the text's position from TextLeft, which also updates the
 * shared scroll offset FScroll.
 */
#include "platform/ui/Edit.h"

#include <algorithm>

#include "platform/ui/Clipboard.h"
#include "platform/ui/Styles.h"
#include "platform/ui/UiBackend.h"

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 23);
  SetTabStop(true);
  SetColor(clWindow);
  SetCursor(crIBeam);
}

int TCustomEdit::SelStart() const { return FModel.SelStart(); }
int TCustomEdit::SelLength() const { return FModel.SelLength(); }

void TCustomEdit::SetSelStart(int Value) {
  FModel.SetSelStart(Value);
  Invalidate();
}

void TCustomEdit::SetSelLength(int Value) {
  FModel.SetSelLength(Value);
  Invalidate();
}

std::string TCustomEdit::SelText() const { return FModel.SelText(); }

void TCustomEdit::SetSelText(const std::string& Value) { ReplaceSelection(Value, TTextModel::ekOther); }

void TCustomEdit::ReplaceSelection(const std::string& Value, TTextModel::TEditKind Kind) {
  // The caret is in place before the change is reported, so a change handler reads it right.
  FModel.ReplaceSelection(Value, Kind);
  Invalidate();
  // The caption now equals the model's text, so TextChanged does not load it into the model again.
  SetText(FModel.Text());
}

void TCustomEdit::Undo() {
  // The read-only test comes first, so the model's undo state stays untouched in a read-only edit.
  if (FReadOnly || !FModel.Undo()) return;
  Invalidate();
  SetText(FModel.Text());
}

void TCustomEdit::Redo() {
  if (FReadOnly || !FModel.Redo()) return;
  Invalidate();
  SetText(FModel.Text());
}

void TCustomEdit::SelectAll() {
  FModel.SelectAll();
  Invalidate();
}

void TCustomEdit::SetReadOnly(bool Value) {
  FReadOnly = Value;
  Invalidate();
}

void TCustomEdit::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  Invalidate();
}

void TCustomEdit::CutToClipboard() {
  // A read-only edit does not even copy here; CopyToClipboard itself still works for it.
  if (FReadOnly || SelLength() == 0) return;
  CopyToClipboard();
  ClearSelection();
}

void TCustomEdit::CopyToClipboard() {
  if (SelLength() > 0) Clipboard().SetAsText(SelText());
}

void TCustomEdit::PasteFromClipboard() {
  if (FReadOnly) return;
  std::string text = Clipboard().AsText();
  // Nothing to paste, or a read that failed: the selection stays.
  if (text.empty()) return;
  // A single-line edit takes the clipboard's first line.
  const size_t eol = text.find_first_of("\r\n");
  if (eol != std::string::npos) text.resize(eol);
  InsertTyped(text, TTextModel::ekOther);
}

void TCustomEdit::InsertTyped(const std::string& Text, TTextModel::TEditKind Kind) {
  std::string piece = Text;
  if (FMaxLength > 0) {
    // The limit counts characters, not bytes, and the selected ones make room because they are
    // replaced: with a limit of 10, 8 characters and 3 of them selected, 5 more fit.
    const int room = FMaxLength - (Utf8Length(this->Text()) - SelLength());
    piece = Utf8Left(piece, room);
  }
  // An empty piece still deletes a selection; without one there is nothing to change and OnChange
  // stays silent.
  if (piece.empty() && SelLength() == 0) return;
  ReplaceSelection(piece, Kind);
}

void TCustomEdit::SendChar(const std::string& Ch) {
  std::string key = Ch;
  KeyPress(key);
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::TextChanged() {
  // Text set by code: the caret and the anchor keep their characters where the text still has them.
  if (Text() != FModel.Text()) FModel.SetText(Text());
  Invalidate();
  // Fired last, when caption and model agree, so a handler can read text and caret together.
  Change();
}

// Tab and Enter are left out and so stay with the dialog navigation. Up and Down are claimed
// although there is only one line, and DefaultKeyDown swallows them.
bool TCustomEdit::WantsKey(int Key) const {
  switch (Key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_DELETE:
      return true;
    default:
      return false;
  }
}

void TCustomEdit::KeyDown(int& Key, TShiftState Shift) {
  DoKeyDown(Key, Shift);
  // A handler that sets Key to 0 has consumed it.
  if (Key != 0) DefaultKeyDown(Key, Shift);
}

void TCustomEdit::KeyPress(std::string& Key) {
  DoKeyPress(Key);
  if (!Key.empty()) DefaultKeyPress(Key);
}

// Offset is in bytes of the UTF-8 text, while SelStart and SelLength count characters;
// OffsetOfCharIndex converts. Extend moves the caret and leaves the anchor.
void TCustomEdit::MoveCaret(size_t Offset, bool Extend) {
  FModel.MoveTo(Offset, Extend);
  Invalidate();
}

void TCustomEdit::DefaultKeyDown(int& Key, TShiftState Shift) {
  if (RunEditingKey(*this, Key, Shift)) {
    Key = 0;
    return;
  }
  const bool shift = Shift.Has(ssShift);
  switch (Key) {
    case VK_LEFT:
    case VK_RIGHT: {
      const bool left = Key == VK_LEFT;
      const size_t caret = FModel.Caret();
      // A plain arrow first collapses a selection to its edge on that side: with bytes 2 to 5
      // selected, Left goes to 2 and Right to 5.
      if (!shift && !Shift.Has(ssCtrl) && FModel.HasSelection()) MoveCaret(left ? FModel.SelBegin() : FModel.SelEnd(), false);
      else if (Shift.Has(ssCtrl)) MoveCaret(left ? FModel.PrevWord(caret) : FModel.NextWord(caret), shift);
      else MoveCaret(left ? FModel.PrevChar(caret) : FModel.NextChar(caret), shift);
      Key = 0;
      return;
    }
    case VK_HOME:
    case VK_END:
      MoveCaret(Key == VK_HOME ? 0 : Text().size(), shift);
      Key = 0;
      return;
    case VK_UP:
    case VK_DOWN:
      Key = 0;
      return;
    case VK_DELETE:
      if (shift) {
        CutToClipboard();
      } else if (!FReadOnly && FModel.DeleteForward()) {
        SetText(FModel.Text());
      }
      Key = 0;
      return;
    case VK_INSERT:
      if (Shift.Has(ssCtrl)) CopyToClipboard();
      else if (shift) PasteFromClipboard();
      return;
    default:
      return;
  }
}

void TCustomEdit::DefaultKeyPress(const std::string& Key) {
  // Enter, Escape, Tab and the rest of the control characters are the dialog's.
  if (RunEditingCharacter(*this, Key) || IsControlCharacter(Key)) return;
  if (!FReadOnly) InsertTyped(Key, TTextModel::ekTyping);
}

void TCustomEdit::DeleteBackward() {
  if (!FReadOnly && FModel.DeleteBackward()) SetText(FModel.Text());
}

TRect TCustomEdit::TextRect() const {
  // The inset is 3 pixels with a border and 2 without. In a very narrow edit the max below makes
  // the area empty instead of giving it a negative width.
  const int inset = (FBorderStyle == ebsSingle ? 1 : 0) + 2;
  return Rect(inset, 0, std::max(inset, Width() - inset), Height());
}

int TCustomEdit::TextLeft(TCanvas& Canvas) {
  const TRect area = TextRect();
  const int textWidth = Canvas.TextWidth(Text());
  if (textWidth <= area.Width()) {
    FScroll = 0;
    // The spare pixel leaves room for the caret behind the last character.
    if (FAlignment == taRightJustify) return area.Right - textWidth - 1;
    if (FAlignment == taCenter) return area.Left + (area.Width() - textWidth) / 2;
    return area.Left;
  }
  const int caretX = Canvas.TextWidth(Text().substr(0, FModel.Caret()));
  // Scrolls just far enough to show the caret: in an area 100 wide, a caret at 180 with no scroll
  // gives 81, which puts it in the last column, 99.
  if (caretX - FScroll > area.Width() - 1) FScroll = caretX - area.Width() + 1;
  if (caretX - FScroll < 0) FScroll = caretX;
  // Takes back scroll that is no longer needed after the text got shorter; the extra 1 is the
  // caret's column at the end.
  FScroll = std::clamp(FScroll, 0, textWidth - area.Width() + 1);
  return area.Left - FScroll;
}

// Gives the character index of the boundary nearest to X. Whole prefixes are measured, as painting
// does, so the result matches the drawn text.
int TCustomEdit::PositionFromX(int X) {
  TCanvas measure;
  measure.Font() = Font();
  const int left = TextLeft(measure);
  const std::string& t = Text();
  const int len = Utf8Length(t);
  int prev = 0;
  for (int i = 1; i <= len; ++i) {
    const int w = measure.TextWidth(Utf8Left(t, i));
    // Compares with the middle of character i: with left 3 and prefix widths 10 and 18 the middle
    // is 17, so X = 17 gives 1 and X = 18 goes past it.
    if (left + (prev + w) / 2 >= X) return i - 1;
    prev = w;
  }
  return len;
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // Selecting by drag has to end here, or the next move with the button still down would change
  // the full selection.
  if (Shift.Has(ssDouble)) {
    // A double click of the left button selects the whole text.
    FMouseSelecting = false;
    SelectAll();
    return;
  }
  MoveCaret(FModel.OffsetOfCharIndex(PositionFromX(X)), Shift.Has(ssShift));
  FMouseSelecting = true;
}

void TCustomEdit::MouseMove(TShiftState Shift, int X, int Y) {
  TWinControl::MouseMove(Shift, X, Y);
  // A drag ends at the first move without the left button, as this class sets no flag on release.
  if (!Shift.Has(ssLeft)) FMouseSelecting = false;
  if (FMouseSelecting) MoveCaret(FModel.OffsetOfCharIndex(PositionFromX(X)), true);
}

void TCustomEdit::DoEnter() {
  // Focus that arrives by a press on the edit (a right press too, which opens its menu) leaves the
  // selection to the press.
  TPoint cursor;
  const bool pressedHere = (UiBackend().IsKeyDown(VK_LBUTTON) || UiBackend().IsKeyDown(VK_RBUTTON)) &&
                           UiBackend().GetCursorPos(cursor) && FindControlAtScreen(cursor) == this;
  // Done before the inherited step, so whatever that step runs finds the selection in place.
  if (FAutoSelect && !pressedHere) SelectAll();
  TWinControl::DoEnter();
}

void TCustomEdit::DoExit() {
  FMouseSelecting = false;
  // The caret, and with FHideSelection the highlight, are drawn only while focused; the selection
  // itself is kept.
  Invalidate();
  TWinControl::DoExit();
}

void TCustomEdit::PaintWindow(TCanvas& Canvas) {
  const TRect r = ClientRect();
  Canvas.Brush() = TBrush{Color(), bsSolid};
  Canvas.FillRect(r);
  if (FBorderStyle == ebsSingle) {
    Canvas.Pen() = TPen{TStyleManager::IsCustomStyleActive() ? StyleServices().GetStyleColor(scBorder)
                                                             : (Focused() ? clHighlight : clBtnShadow),
                        1};
    Canvas.Brush().Style = bsClear;
    Canvas.Rectangle(r);
  }
  cairo_t* cr = Canvas.Context();
  const TRect area = TextRect();
  // The clip keeps scrolled text off the border, and the matching restore lifts it again for later
  // drawing.
  cairo_save(cr);
  cairo_rectangle(cr, area.Left, area.Top, area.Width(), area.Height());
  cairo_clip(cr);
  Canvas.Font() = Font();
  // Only the canvas's font turns grey; the control's own font keeps its colour.
  if (!EnabledInChain()) Canvas.Font().SetColor(clGrayText);
  const int left = TextLeft(Canvas);
  // Empty text is measured by a sample, so the caret keeps a line's height.
  const int h = Canvas.TextHeight(Text().empty() ? std::string("Wj") : Text());
  const int top = (Height() - h) / 2;
  Canvas.Brush().Style = bsClear;
  Canvas.TextOut(left, top, Text());
  if (SelLength() > 0 && (Focused() || !FHideSelection)) {
    const int x1 = left + Canvas.TextWidth(Utf8Left(Text(), SelStart()));
    const int x2 = left + Canvas.TextWidth(Utf8Left(Text(), SelStart() + SelLength()));
    // The selected part is drawn a second time over the normal text, on its own background.
    Canvas.Brush() = TBrush{clHighlight, bsSolid};
    Canvas.FillRect(Rect(x1, top, x2, top + h));
    Canvas.Font().SetColor(clHighlightText);
    Canvas.Brush().Style = bsClear;
    Canvas.TextOut(x1, top, SelText());
  }
  if (Focused() && !FReadOnly) {
    const int x = left + Canvas.TextWidth(Text().substr(0, FModel.Caret()));
    // Takes the control's font colour, since the canvas's may now be the highlight one.
    Canvas.Brush() = TBrush{Font().Color(), bsSolid};
    Canvas.FillRect(Rect(x, top, x + 1, top + h));
  }
  cairo_restore(cr);
}
